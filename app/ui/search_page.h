#pragma once

// The search screen, in three kinds decided by the fields it is made with:
//
// - the main page (neither packageName nor initialSearch): the home of the
//   application; it installs the catalogue when it opens, and searches every
//   set as the user types;
// - a package page (packageName): every icon of one set, searched within it;
// - a word page (initialSearch): searches one word at once, with the search
//   field in its app bar.
//
// Every change of the search text searches at once with the raw text: empty
// text shows the help panel (every icon of the set on a package page), one
// UTF-16 code unit an empty result view, two or more the hits of the
// catalogue, applied only while the field still holds the same text.
//
//     auto *page = app::SearchPage{.title = u"Search"_s, .initialSearch = word}.createState();
//     app::pushPage(context, page);

#include "app/model/searchresult.h"

#include <QFuture>
#include <QList>
#include <QString>
#include <QVariant>

#include <functional>
#include <optional>

class QWidget;

namespace toolkit {
class State;
}

namespace app {

// What a search page asks of the rest of the application: the catalogue
// install and the version check (main page), the word search, and the
// listing of one set (package page).
struct SearchPageServices
{
    std::function<QFuture<void>()> install;
    std::function<QFuture<QList<SearchResult>>(const QString &query, const QString &packageName)> search;
    std::function<QFuture<QList<SearchResult>>(const QString &packageName)> listPackage;
    std::function<QFuture<void>()> checkVersion;

    // copyDatabaseFromAsset, dbSearch and dbListPackage of the shipped
    // catalogue, and checkMacVersion against the maker's server.
    static SearchPageServices standard();
};

struct SearchPage
{
    std::optional<QString> title = {};         // the app bar's title
    std::optional<QString> packageName = {};   // the set of a package page
    std::optional<QString> initialSearch = {}; // the word of a word page

    // The page's view, with a state of its own.
    toolkit::State *createState(const SearchPageServices &services = SearchPageServices::standard()) const;
};

// Pushes page onto the navigation stack of context; it slides in from the
// right (linear, 200 ms each way). The future completes when it is popped.
QFuture<QVariant> pushPage(QWidget *context, QWidget *page);

// Opens the sheet "Select Grid Icon Size:" over the screen of context, one
// button per grid icon size with "✓ " before the current one. A button
// stores its size, notifies gridIconSizeChanged() and closes the sheet.
// Prints the five sizes plus 10 ("60" ... "210") as it opens.
void selectGridSize(QWidget *context);

// The help panel: "Search from 32795 icons" under a shimmer, and, while an
// update is known, the update banner at its foot.
QWidget *buildHelp();

// The number of icons the help panel names.
constexpr int totalIconCount = 32795;

} // namespace app
