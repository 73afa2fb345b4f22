#include "toolkit/framework/hover_tracking.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QMouseEvent>
#include <QPointer>
#include <QWidget>
#include <QWindow>

#include <utility>

namespace toolkit {

namespace {

// Watches every widget's moves and resizes (an application event filter,
// which sees nothing while the program rests) and, once in a turn of the
// event loop in which one of the window under the pointer moved, tells that
// window that the pointer moved to where it already is.
class HoverTracker : public QObject
{
public:
    explicit HoverTracker(QCoreApplication *application)
        : QObject(application)
    {
        application->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        const QEvent::Type type = event->type();
        if ((type == QEvent::Move || type == QEvent::Resize) && !m_window && watched->isWidgetType()) {
            QWidget *window = static_cast<QWidget *>(watched)->window();
            // Qt marks the window the pointer is in as under the mouse.
            if (window->underMouse()) {
                m_window = window;
                QMetaObject::invokeMethod(this, &HoverTracker::pointAgain, Qt::QueuedConnection);
            }
        }
        return false;
    }

private:
    // Sends m_window a move without buttons to the pointer's place: the
    // window hands Enter and Leave to the widgets as for a real move.
    void pointAgain()
    {
        const QPointer<QWidget> window = std::exchange(m_window, nullptr);
        if (!window || !window->underMouse() || QGuiApplication::mouseButtons() != Qt::NoButton)
            return;
        QWindow *handle = window->windowHandle();
        if (!handle)
            return;
        const QPointF global = QCursor::pos(handle->screen());
        const QPointF local = handle->mapFromGlobal(global);
        if (!QRectF(QPointF(), handle->size()).contains(local))
            return;
        QMouseEvent move(QEvent::MouseMove, local, local, global, Qt::NoButton, Qt::NoButton,
                         QGuiApplication::keyboardModifiers());
        QCoreApplication::sendEvent(handle, &move);
    }

    // The window under the pointer in which something moved, while its
    // pointAgain() is queued.
    QPointer<QWidget> m_window;
};

} // namespace

void useHoverTracking()
{
    static QPointer<HoverTracker> tracker;
    if (!tracker)
        tracker = new HoverTracker(QCoreApplication::instance());
}

} // namespace toolkit
