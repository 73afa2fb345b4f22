#pragma once

// The grid form of a result view: one square tile per record, as many
// columns as the window's width holds tiles of the grid icon size (the
// "gridviewIconSize" preference). The grid icon size also sets how large a
// glyph is drawn in its tile and, from 100 and 120 up, whether a tile offers
// its own heart and copy buttons and shows its names. Tiles are built only
// for the positions in or near view.
//
// Also here: the three item actions that grid tiles and list rows share.

#include "app/model/searchresult.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QtGlobal>

class QWidget;

namespace app {

class Favorites;

// What one grid build derives from the window's width and the grid icon size.
struct GridGeometry
{
    int columnCount;        // width / size rounded to nearest, halves up; at least 1
    qreal cellSize;         // width / columnCount
    qreal glyphSize;        // cellSize times 0.45 (sizes 100, 200), 0.4 (140), else 0.6
    qreal glyphTopInset;    // 20 (100, 200), 10 (140), else 0
    qreal glyphBottomInset; // 5 (100), 20 (140), 30 (200), else 0
    bool namesShown;        // size 120 and up
    bool buttonsShown;      // size 100 and up

    bool operator==(const GridGeometry &) const = default;
};

GridGeometry gridGeometry(qreal windowWidth, qint64 gridIconSize);

// The grid over results for the screen context, filling the rest of the
// screen's column. Geometry comes from the width of context's window and
// Settings::gridViewIconSize(), read at this call and whenever the grid is
// resized. A previous grid of the same screen is updated in place and
// returned, so that its scroll position and its tiles survive the rebuild.
QWidget *buildGridView(QWidget *context, const QList<SearchResult> &results, bool showOpenPackage,
                       QWidget *previous = nullptr);

// Opens the detail sheet of the record at position in results over the screen.
void openResultSheet(QWidget *context, const QList<SearchResult> &results, qsizetype position, bool showOpenPackage);
// Copies the snippet of the icon and shows the confirmation (copyToClipboard).
QFuture<void> copyResultSnippet(QWidget *itemContext, const QString &setKey, const QString &iconName);
// Removes the icon key from the favourites when isFavorite, else adds it.
void toggleResultFavorite(Favorites &store, const QString &iconKey, bool isFavorite);

} // namespace app
