#pragma once

// Tab and Shift+Tab in the order in which the screen reads.
//
// Qt moves the keyboard focus along a chain of widgets that stand in the
// order they were made or moved into the window. Screens built piece by
// piece (a sheet whose chips are made after its buttons, a page whose
// results arrive later) and views that reuse their items as they scroll
// leave that chain far from what the window shows.
//
// Reading order: a widget comes before the widgets inside it; of two
// widgets beside each other in the same parent, the upper one comes first,
// and of two on the same line (their heights overlap), the left one.
// Widgets that lie over each other (pages of a stack, a drawer over its
// page) keep the order of their parent's children. Only shown widgets that
// take the focus by Tab count; a widget whose focus goes to a proxy counts
// through its proxy.
//
// With useReadingOrder(), every Tab or Shift+Tab pressed in a window first
// puts the window's shown Tab stops into reading order along the chain, so
// the focus moves as a reader's eye would, whatever the order in which the
// widgets were made, and at no cost while no Tab is pressed.
//
//     toolkit::useReadingOrder(); // the application shell does this

#include <QList>

class QWidget;

namespace toolkit {

// Starts keeping every window's Tab chain in reading order, unless it runs
// already.
void useReadingOrder();

// The shown Tab stops under root (root included), in reading order.
QList<QWidget *> tabStopsInReadingOrder(QWidget *root);

} // namespace toolkit
