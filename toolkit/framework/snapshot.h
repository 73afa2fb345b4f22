#pragma once

// Pictures of live widgets, for motions that move a picture in place of the
// widgets (the routes below a scrim, the theme's cross-fade) and for effects
// that paint a widget through a picture. Take
// every such picture through these functions, never through
// QWidget::grab() or render() directly.
//
// Before it draws, QWidget::render() lays out a hidden widget as if shown
// and delivers the move and resize events that Qt still holds for the
// widgets of the window, and it switches updates off on each widget while
// its events run. A widget that such a handler makes, such as the rows that
// a lazy list lays out in its resizeEvent, takes "updates off" from its
// parent and keeps it: it is never drawn again, on the screen or in a
// picture. After each picture these functions switch updates back on for
// every widget of the window that has them off only by that inheritance,
// so what the handlers built is drawn once it is shown.
//
//     m_from = toolkit::opaqueSnapshot(page);    // on its window background
//     toolkit::renderSnapshot(canvas, layer, layer->pos());

#include <QPixmap>
#include <QPoint>

class QWidget;

namespace toolkit {

// The widget on its window background, as QWidget::grab() draws it.
QPixmap opaqueSnapshot(QWidget *widget);
// Draws the widget and its children into target with its top left at offset.
void renderSnapshot(QPixmap &target, QWidget *widget, QPoint offset);

// Switches updates on again for every widget of widget's window whose
// updates are off though neither it nor an ancestor switched them off
// (QWidget::setUpdatesEnabled). For code that has Qt render a widget in
// another way, such as a QGraphicsEffect's source picture.
void restoreUpdates(QWidget *widget);

} // namespace toolkit
