#pragma once

// The icon detail sheet: the modal sheet that rises over a results screen
// when the user taps an icon. Its upper box shows the glyph drawn large, the
// code snippet, a copy button, the favourite heart and the words of the
// icon's name as chips, each of which opens a word page over the sheet. Its
// lower box tells which icon set the icon belongs to (package name and
// version, licence, web page, icon count and font size), with a button that
// opens the set's web page in the system browser and one that opens the set's
// own page over the sheet.
//
//     // a tap on a result row:
//     app::showSearchBottomSheet(screen, result, /*showOpenPackage=*/true);
//
// The sheet reads the favourites store through the provider above the
// navigator and is rebuilt whenever the store changes. A sheet for an icon
// set the registry lacks shows a short error text in place of its content.

#include "app/icon_index.h"
#include "app/model/searchresult.h"

#include <QFuture>
#include <QList>
#include <QString>

class QWidget;

namespace toolkit {
class State;
}

namespace app {

// Opens the detail sheet of result over the navigator of context (scroll
// controlled: as high as its content, 350 for the set "Icons", 380 for any
// other, on a black54 scrim). Returns at once; the sheet stays until the user
// taps the scrim or drags it down.
QFuture<void> showSearchBottomSheet(QWidget *context, const SearchResult &result, bool showOpenPackage);

// The sheet's content. showOpenPackage offers the button that opens the
// set's own page (false on that page itself).
struct SearchBottomSheet
{
    SearchResult result;
    bool showOpenPackage = true;

    // The content's view, with a state of its own.
    toolkit::State *createState() const;
};

// The row items of the word chips of iconName, left to right: a blank of
// inset's width when inset is above 0, then one action chip per word of two
// or more characters with a blank 5 wide between chips. The words: "_"
// becomes " ", an all-capital name is lower-cased, a space goes before every
// capital and digit, and the lower-cased text is split at every space. A
// chip's tap pushes the word page "Search" for its word over the navigator of
// context. The caller takes ownership of the items.
QList<QWidget *> buildChips(QWidget *context, const QString &iconName, qreal inset);

// The count line of an icon set box: the set's "iconCount", " icons" and,
// when its "fontSize" is above 0, " / " and that size as prettyFileSize
// writes it ("7296 icons / 1.2 MB", "8825 icons"). Throws std::runtime_error
// when "fontSize" is not a whole number.
QString iconSetCountLine(const IconSetInfo &info);

} // namespace app
