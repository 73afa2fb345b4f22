#include "toolkit/framework/single_child.h"

#include <QVBoxLayout>

namespace toolkit {

void setSoleChild(QWidget *container, QWidget *child)
{
    // A box layout: adding does not show (and so polish) the child before
    // the container is shown.
    auto *layout = new QVBoxLayout(container);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    if (child)
        layout->addWidget(child);
}

} // namespace toolkit
