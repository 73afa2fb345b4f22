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
    m_favoriteKeys.append(iconKey);
    save();
    notifyListeners();
}

void Favorites::remove(const QString &iconKey)
{
    m_favoriteKeys.removeOne(iconKey);
    save();
    notifyListeners();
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

void Favorites::save()
{
    Settings::saveFavorites(m_favoriteKeys);
}

} // namespace app
