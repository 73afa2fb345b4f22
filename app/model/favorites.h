#pragma once

// The user's favourite icons: icon keys in the order they were added, kept in
// the "favorites" preference and announced to listeners after every change.
// The list holds each key once; the store does not check the keys' form. With
// nothing stored the list holds one empty key, which stays first from then on.
// Several running copies of the application may share the preference: each
// change is stored as that one key added to or taken out of the list as it is
// stored then, and the list becomes the stored one once the change is written.

#include "toolkit/framework/change_notifier.h"

#include <QFuture>
#include <QString>
#include <QStringList>

namespace app {

class Favorites : public toolkit::ChangeNotifier
{
public:
    // The one store of the process, created and loaded on first use;
    // requires Settings::loadSettings() to have completed.
    static Favorites &singleton();

    const QStringList &favoriteKeys() const { return m_favoriteKeys; }

    // Appends the key unless the list holds it; stores the change and
    // notifies either way.
    void add(const QString &iconKey);
    // Takes out the key, if there; stores the change and notifies either way.
    void remove(const QString &iconKey);
    bool isFavorite(const QString &iconKey) const;

    // Replaces the list with the stored one and prints it; no notification.
    void load();

private:
    Favorites();
    // Once the change has been written and no later one is under way, takes
    // the stored list, which holds the other copies' changes too, and
    // notifies when that differs from the list shown.
    void followStoredList(QFuture<void> written);

    QStringList m_favoriteKeys;
    int m_changesUnderWay = 0;
};

} // namespace app
