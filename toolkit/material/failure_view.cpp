/*
 * Sets up a label that shows a startup failure centred, word-wrapped, with a 24 px margin and
 * selectable by mouse.
 */
#include "toolkit/material/failure_view.h"

namespace toolkit {

FailureView::FailureView(const QString &message, QWidget *parent)
    : QLabel(message, parent)
{
    setAlignment(Qt::AlignCenter);
    setWordWrap(true);
    setMargin(24);
    setTextInteractionFlags(Qt::TextSelectableByMouse);
}

} // namespace toolkit
