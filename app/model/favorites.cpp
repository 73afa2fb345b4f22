/*
 * Keeps the favourite keys in memory and changes them at once for listeners. When a change's write
 * completes with no other change under way, the list is replaced by the stored one from Settings.
 */
#include "app/model/favorites.h"

#include "app/model/settings.h"

#include <QDebug>

namespace app {

Favorites::Favorites()
{
    load();
}

Favorites &Favorites::singleton()
{
    static Favorites *const store = new Favorites; // lives until the process ends
    return *store;
}

void Favorites::add(const QString &iconKey)
{
    if (!m_favoriteKeys.contains(iconKey))
        m_favoriteKeys.append(iconKey);
    followStoredList(Settings::addFavorite(iconKey));
    notifyListeners();
}

void Favorites::remove(const QString &iconKey)
{
    // The key may be an element of the list itself, which the removal ends.
    const QString key = iconKey;
    m_favoriteKeys.removeOne(key);
    followStoredList(Settings::removeFavorite(key));
    notifyListeners();
}

void Favorites::followStoredList(QFuture<void> written)
{
    ++m_changesUnderWay;
    written.then([this] {
        // Only the completion that ends the last pending change reloads. For example, two quick
        // adds raise the count to 2: the first completion drops it to 1 and returns, and the
        // second reloads.
        if (--m_changesUnderWay > 0)
            return;
        const QStringList stored = Settings::getFavorites();
        if (stored == m_favoriteKeys)
            return;
        m_favoriteKeys = stored;
        notifyListeners();
    });
}

bool Favorites::isFavorite(const QString &iconKey) const
{
    return m_favoriteKeys.contains(iconKey);
}

void Favorites::load()
{
    m_favoriteKeys = Settings::getFavorites();
    qInfo().noquote() << "favorites loaded: [" + m_favoriteKeys.join(QStringLiteral(", ")) + "]";
}

} // namespace app
