/*
 * Builds State views in rounds driven by one shared scheduler. A view mounts on its first Polish
 * event: initState() runs and then the first build. After that, setState() puts the view in the
 * scheduler's queue, and a single queued flush builds every queued view, shallowest first. The
 * per-view m_dirty flag shows whether the view is in the queue. m_mounted and m_disposed decide
 * whether a build or a setState() still has any effect. A build that throws puts an error label
 * over the view until a later build succeeds.
 */
#include "toolkit/framework/state.h"

#include "toolkit/framework/future.h"
#include "toolkit/framework/theme_data.h"

#include <QEvent>
#include <QLabel>

#include <algorithm>

namespace toolkit {

namespace {

// Counts the widget and each of its ancestors, so a top-level window gives 1, its child gives 2,
// and null gives 0.
int depth(const QWidget *widget)
{
    int result = 0;
    for (; widget; widget = widget->parentWidget())
        ++result;
    return result;
}

} // namespace

// Runs the builds that setState() asks for in one round per event-loop
// turn: parents first, then whatever those builds ask for, until none is
// left.
class BuildScheduler : public QObject
{
public:
    static BuildScheduler *instance();

    void schedule(State *state);
    void flush();

private:
    BuildScheduler() = default;

    QList<QPointer<State>> m_dirty; // waiting for a build
    bool m_posted = false;
};

BuildScheduler *BuildScheduler::instance()
{
    static BuildScheduler scheduler;
    return &scheduler;
}

void BuildScheduler::schedule(State *state)
{
    // The m_dirty flag stops a view from being queued twice, so several setState() calls in one
    // turn give one build.
    if (state->m_dirty)
        return;
    state->m_dirty = true;
    m_dirty.append(state);
    // Only one flush is posted per turn, however many views are queued.
    if (!m_posted) {
        m_posted = true;
        QMetaObject::invokeMethod(this, &BuildScheduler::flush, Qt::QueuedConnection);
    }
}

void BuildScheduler::flush()
{
    // The flag is cleared before any build runs, so a setState() during a build posts a fresh
    // flush. The while loop below usually empties the queue first, and that later flush then finds
    // it empty.
    m_posted = false;
    // A build may schedule other views (or itself) again.
    while (!m_dirty.isEmpty()) {
        // Views queued by this round's builds go into a new list and are built in the next pass of
        // the loop.
        QList<QPointer<State>> round = std::exchange(m_dirty, {});
        // Parents are built before their children. stable_sort keeps the request order among views
        // at the same depth.
        std::stable_sort(round.begin(), round.end(),
                         [](const QPointer<State> &a, const QPointer<State> &b) { return depth(a) < depth(b); });
        for (const QPointer<State> &state : round) {
            // A deleted view is null here, and a view disposed after it was queued has m_dirty
            // cleared, so both are skipped.
            if (!state || !state->m_dirty)
                continue;
            state->m_dirty = false;
            if (state->m_mounted)
                state->runBuild();
        }
    }
}

State::State(QWidget *parent)
    : QWidget(parent)
{}

void State::setState(const std::function<void()> &change)
{
    if (m_disposed)
        return;
    if (change)
        change();
    // Before mounting, only the change runs. The first build in mount() will pick it up.
    if (m_mounted)
        BuildScheduler::instance()->schedule(this);
}

void State::disposeTree(QWidget *root)
{
    if (!root)
        return;
    // findChildren lists ancestors before their descendants: walk it backwards.
    const QList<State *> states = root->findChildren<State *>();
    for (auto it = states.crbegin(); it != states.crend(); ++it)
        (*it)->unmount();
    // findChildren() does not list root itself, so root is disposed last.
    if (auto *state = qobject_cast<State *>(root))
        state->unmount();
}

void State::flushBuilds()
{
    BuildScheduler::instance()->flush();
}

bool State::event(QEvent *event)
{
    // The !m_disposed check stops a disposed view from mounting again if it is polished again.
    if (event->type() == QEvent::Polish && !m_mounted && !m_disposed)
        mount();
    else if (event->type() == QEvent::Resize && m_errorView)
        m_errorView->setGeometry(rect());
    return QWidget::event(event);
}

void State::mount()
{
    m_mounted = true;
    // Uses this view as the listener's context, so each theme change schedules a rebuild of this
    // view.
    Theme::changes().addListener(this, [this] { setState(); });
    try {
        initState();
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
    // setState() calls made inside initState() have queued this view already. Clearing the flag
    // makes the flush skip that entry, because the build just below covers it.
    m_dirty = false;
    runBuild();
}

void State::unmount()
{
    if (!m_mounted)
        return;
    m_mounted = false;
    m_disposed = true;
    // A build that is still queued is skipped once the view is disposed.
    m_dirty = false;
    try {
        dispose();
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
}

void State::runBuild()
{
    try {
        build();
    } catch (...) {
        const std::exception_ptr error = std::current_exception();
        reportUncaughtError(error);
        // The error label is made once and reused by later failing builds. A successful build
        // deletes it and shows the content again.
        if (!m_errorView) {
            auto *label = new QLabel(this);
            label->setWordWrap(true);
            label->setAlignment(Qt::AlignCenter);
            label->setAutoFillBackground(true);
            label->setMargin(16);
            m_errorView = label;
        }
        static_cast<QLabel *>(m_errorView)->setText(errorMessage(error));
        m_errorView->setGeometry(rect());
        m_errorView->raise();
        m_errorView->show();
        return;
    }
    if (m_errorView) {
        delete m_errorView;
        m_errorView = nullptr;
    }
}

} // namespace toolkit
