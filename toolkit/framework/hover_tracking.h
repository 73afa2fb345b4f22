#pragma once

// Hover that stays true while content moves under a still pointer.
//
// Qt tells widgets that the pointer entered or left them (QEvent::Enter and
// Leave, the hover events of WA_Hover widgets, the cursor's shape) when the
// pointer moves, and when a widget under it is shown or hidden; not when
// content moves under a pointer that stands still: a view scrolled by the
// wheel, its scroll bar or the keys, or a route that slides its panel. What
// follows Enter and Leave (the ink's hover layer, the overlay scroll bar's
// pointer over its view) would keep the state of the place that moved away.
//
// With hover tracking, in every turn of the event loop in which a widget of
// the window under the pointer moved or changed size, the window gets one
// mouse move without buttons at the pointer's place, as the window system
// sends for a real move, so that Qt hands Enter and Leave to what now lies
// under the pointer. Nothing is sent while a mouse button is held (a drag
// owns the pointer) or while the pointer is outside the application's
// windows, and nothing at all happens while nothing moves. The pointer's
// place is asked of the window system once in such a turn, never at rest.
//
//     toolkit::useHoverTracking(); // the application shell does this

namespace toolkit {

// Starts hover tracking for every window of the application, unless it
// runs already.
void useHoverTracking();

} // namespace toolkit
