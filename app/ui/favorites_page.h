#pragma once

// The favourites screen: the icons the user has marked, in the order they
// were marked, as a list or a grid with the search screen's rows and tiles.
// The list is read from the favourites store once, when the screen opens: an
// icon un-marked here stays (drawn as no favourite) until the next opening,
// and one marked elsewhere shows then. A key stored twice shows twice. The
// app bar's toggle switches between list and grid and stores the choice in
// the "isListView" preference; a long press on it in grid mode opens the
// grid-size sheet. A grid redraws at each new grid icon size.
//
// A stored key whose icon set the registry lacks is left out, with one
// console line, and stays stored.
//
//     app::pushPage(context, app::FavoritesPage{}.createState());

namespace toolkit {
class State;
}

namespace app {

struct FavoritesPage
{
    // The screen's view, with a state of its own.
    toolkit::State *createState() const;
};

} // namespace app
