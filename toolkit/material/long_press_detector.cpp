/*
 * Lays its child out edge to edge and watches it through an event filter: a left press starts a
 * single-shot 500 ms timer, and a move past 18 px, a release, a hide or a disable stops it. The
 * timer's timeout calls fire(), which sets m_fired, cancels the press of the child's direct
 * InkResponse children and emits longPressed(). The release that follows a fired press clears a
 * button child's down state. A keyboard context menu event or Shift+F10 calls fire() at once and
 * is consumed.
 */
#include "toolkit/material/long_press_detector.h"

#include "toolkit/material/ink.h"

#include <QAbstractButton>
#include <QContextMenuEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QVBoxLayout>

namespace toolkit {

LongPressDetector::LongPressDetector(QWidget *child, QWidget *parent)
    : QWidget(parent)
    , m_child(child)
{
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(child);
    // Copying the child's size policy lets the wrapper stand in the child's place in a layout.
    setSizePolicy(child->sizePolicy());
    m_timer.setSingleShot(true);
    m_timer.setInterval(kLongPressTimeoutMs);
    connect(&m_timer, &QTimer::timeout, this, &LongPressDetector::fire);
    child->installEventFilter(this);
}

QSize LongPressDetector::sizeHint() const
{
    return m_child->sizeHint();
}

bool LongPressDetector::eventFilter(QObject *watched, QEvent *event)
{
    // Filters only the child's events; everything else passes unchanged.
    if (watched != m_child)
        return false;
    switch (event->type()) {
    case QEvent::MouseButtonPress: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            // Each new press starts unfired, so a long press never carries over to the next click.
            m_fired = false;
            m_pressPosition = mouse->globalPosition().toPoint();
            m_timer.start();
        }
        break;
    }
    case QEvent::MouseMove: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        // Measured in global coordinates as a Manhattan distance: 10 px right and 9 px down gives
        // 19, past the 18 px slop, so the press stays a short click.
        if ((mouse->globalPosition().toPoint() - m_pressPosition).manhattanLength() > kTouchSlop)
            m_timer.stop();
        break;
    }
    case QEvent::MouseButtonRelease: {
        const auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->button() == Qt::LeftButton) {
            m_timer.stop();
            if (m_fired) {
                // The press was a long press: no click on release.
                if (auto *button = qobject_cast<QAbstractButton *>(m_child))
                    button->setDown(false);
                m_fired = false;
            }
        }
        break;
    }
    case QEvent::ContextMenu:
        if (static_cast<QContextMenuEvent *>(event)->reason() != QContextMenuEvent::Keyboard)
            break;
        fire();
        return true;
    case QEvent::KeyPress: {
        const auto *key = static_cast<QKeyEvent *>(event);
        if (key->key() != Qt::Key_F10 || key->modifiers() != Qt::ShiftModifier)
            break;
        // Auto-repeats of a held Shift+F10 are consumed without firing again.
        if (!key->isAutoRepeat())
            fire();
        return true;
    }
    case QEvent::Hide:
    case QEvent::EnabledChange:
        // A child that is hidden or disabled mid-press gets no long press.
        m_timer.stop();
        break;
    default:
        break;
    }
    return false;
}

void LongPressDetector::fire()
{
    // A disabled child gets no long press and m_fired stays as it was, though the keyboard events
    // that called fire() are still consumed.
    if (!m_child->isEnabled())
        return;
    m_fired = true;
    for (auto *ink : m_child->findChildren<InkResponse *>(Qt::FindDirectChildrenOnly))
        ink->cancelPress();
    emit longPressed();
}

} // namespace toolkit
