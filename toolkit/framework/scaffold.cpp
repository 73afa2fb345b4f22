/*
 * Lays out an app bar above a body in a margin-free vertical layout, opens a drawer freshly built
 * by the stored builder through the enclosing navigator, and sends messages to a snack bar queue.
 * snackBars() prefers the navigator's shared queue and makes its own queue, hosted on this
 * scaffold, only when no navigator encloses it.
 */
#include "toolkit/framework/scaffold.h"

#include "toolkit/framework/navigator.h"
#include "toolkit/framework/snack_bar_queue.h"
#include "toolkit/framework/theme_data.h"

#include <QPainter>
#include <QVBoxLayout>

namespace toolkit {

Scaffold::Scaffold(QWidget *parent)
    : QWidget(parent)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
}

// Starts at from itself, so a scaffold passed in is its own result; a null from returns null at
// once.
Scaffold *Scaffold::of(const QWidget *from)
{
    for (const QWidget *widget = from; widget; widget = widget->parentWidget()) {
        if (auto *scaffold = qobject_cast<Scaffold *>(const_cast<QWidget *>(widget)))
            return scaffold;
    }
    return nullptr;
}

// The old widget is deleted first; at index 0 the widget gets stretch 0, elsewhere stretch 1, so
// the body takes the spare height.
void Scaffold::setSlot(QWidget *&slot, QWidget *widget, int index)
{
    delete slot;
    slot = widget;
    if (widget)
        static_cast<QVBoxLayout *>(layout())->insertWidget(index, widget, index == 0 ? 0 : 1);
}

void Scaffold::setAppBar(QWidget *appBar)
{
    setSlot(m_appBar, appBar, 0);
}

void Scaffold::setBody(QWidget *body)
{
    // Index 1 places the body below an app bar already set.
    setSlot(m_body, body, m_appBar ? 1 : 0);
}

void Scaffold::setDrawer(DrawerBuilder builder)
{
    m_drawerBuilder = std::move(builder);
}

void Scaffold::openDrawer()
{
    Navigator *navigator = Navigator::of(this);
    if (m_drawerBuilder && navigator)
        navigator->openDrawer(m_drawerBuilder());
}

void Scaffold::showSnackBar(const QString &message, std::chrono::milliseconds duration)
{
    snackBars()->show(message, nullptr, duration);
}

void Scaffold::showSnackBar(const QWidget *from, const QString &message, std::chrono::milliseconds duration)
{
    if (Scaffold *scaffold = of(from))
        scaffold->showSnackBar(message, duration);
}

void Scaffold::showSnackBar(const QWidget *from, QWidget *content, std::chrono::milliseconds duration)
{
    Scaffold *scaffold = of(from);
    if (!scaffold) {
        // The bar would have owned content, so without a scaffold it is deleted here.
        delete content;
        return;
    }
    scaffold->snackBars()->show(QString(), content, duration);
}

SnackBarQueue *Scaffold::snackBars()
{
    if (Navigator *navigator = Navigator::of(this))
        return navigator->m_snackBars;
    if (!m_snackBars)
        m_snackBars = new SnackBarQueue([this] { return this; }, this);
    return m_snackBars;
}

void Scaffold::paintEvent(QPaintEvent *)
{
    QPainter(this).fillRect(rect(), Theme::current().scaffoldBackgroundColor);
}

} // namespace toolkit
