#pragma once

// A view with a state of its own: a screen, a sheet's content, a drawer. The
// view is a QWidget; its fields are the state. It makes its child widgets
// once in initState() and brings them up to date from its fields in build().
// setState() changes fields and asks for one build: all requests of one
// event-loop turn, of every view, give one build each, parents first. A
// theme change (Theme::changes()) rebuilds every mounted view.
//
// Lifecycle: initState() and the first build() run when the view is first
// polished: just before it is first shown or grabbed (a window: at the latest
// on the first event-loop turn after it is made); mounted() is true from
// then until dispose(). Whoever removes a view for good disposes its subtree
// with State::disposeTree() (the Navigator does so for popped routes) before
// deleting it; deleting a view without that skips its dispose().
//
// A late asynchronous result is applied only while the view is mounted:
// continue with the view as context (so the continuation never runs once it
// is deleted) and check mounted() (false once it is disposed):
//
//     class CounterView : public toolkit::State
//     {
//         QLabel *m_label = nullptr;
//         int m_count = 0;
//
//         void initState() override
//         {
//             m_label = new QLabel(this);
//             loadCount().then(this, [this](int count) {
//                 if (!mounted())
//                     return;
//                 setState([&] { m_count = count; });
//             });
//         }
//         void build() override { m_label->setText(QString::number(m_count)); }
//     };
//
// A build that throws is reported (reportUncaughtError) and the view shows
// the error text in place of its content until a later build succeeds.

#include <QList>
#include <QPointer>
#include <QWidget>

#include <functional>

namespace toolkit {

class State : public QWidget
{
    Q_OBJECT
public:
    explicit State(QWidget *parent = nullptr);

    // True from the first polish (initState) until dispose.
    bool mounted() const { return m_mounted; }

    // Runs change (if any) at once, then schedules one build of this view
    // for the current event-loop turn. Does nothing once disposed.
    void setState(const std::function<void()> &change = {});

    // Disposes every mounted State in root's subtree (root included),
    // descendants before their ancestors.
    static void disposeTree(QWidget *root);

    // Runs every scheduled build now, parents first. For callers that must
    // see the built result before returning to the event loop (a snapshot).
    static void flushBuilds();

protected:
    // Once, before the first build: make the child widgets, start work.
    virtual void initState() {}
    // Brings the child widgets up to date from the fields. Changes no field.
    virtual void build() = 0;
    // Once, when the view leaves for good: end subscriptions and timers.
    virtual void dispose() {}

    bool event(QEvent *event) override;

private:
    friend class BuildScheduler;
    void mount();
    void unmount();
    void runBuild();

    bool m_mounted = false;
    bool m_disposed = false;
    bool m_dirty = false;
    QWidget *m_errorView = nullptr;
};

} // namespace toolkit
