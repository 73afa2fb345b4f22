#pragma once

// The user's favourite icons: icon keys in the order they were added, kept in
// the "favorites" preference and announced to listeners after every change.
// The store checks keys neither for duplicates nor for their form. With
// nothing stored the list holds one empty key, which stays first from then on.

#include "toolkit/framework/change_notifier.h"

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

    // Appends the key (a second copy if it is there already), saves, notifies.
    void add(const QString &iconKey);
    // Takes out the first equal key, if any; saves and notifies either way.
    void remove(const QString &iconKey);
    bool isFavorite(const QString &iconKey) const;

    // Replaces the list with the stored one and prints it; no notification.
    void load();
    // Stores the list; the platform write is not awaited.
    void save();

private:
    Favorites();

    QStringList m_favoriteKeys;
};

} // namespace app
