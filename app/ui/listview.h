#pragma once

// The list form of a result view: one row 40 high per record, with the
// icon's glyph in a 40 by 40 box, its name above its licence label and set
// key, and a heart and a copy button at the right end. Rows are built only
// for the positions in or near view.

#include "app/model/searchresult.h"

#include <QList>

class QWidget;

namespace app {

// The height of a row: the glyph box, and the name over the licence line.
constexpr int resultRowHeight = 40;

// The list over results for the screen context, filling the rest of the
// screen's column. A previous list of the same screen is updated in place
// and returned, so that its scroll position and its rows survive the rebuild.
QWidget *buildListView(QWidget *context, const QList<SearchResult> &results, bool showOpenPackage,
                       QWidget *previous = nullptr);

} // namespace app
