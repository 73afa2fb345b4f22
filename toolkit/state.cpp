/*
 * Queues and runs the builds of State views. setState applies a change and, for a mounted view,
 * queues it once with BuildScheduler, which posts one flush per event-loop turn; the flush builds
 * parents first, then refreshes the snapshot of each route holding a built view. A view mounts on
 * Polish and unmounts once, for good. An exception from initState, dispose or build is reported,
 * and one from build also lays an error label over the view.
 */
#include "toolkit/state.h"

#include "toolkit/future.h"
#include "toolkit/route.h"
#include "toolkit/theme_data.h"

#include <QCoreApplication>
#include <QEvent>
#include <QLabel>
#include <QPointer>

#include <algorithm>

namespace toolkit {

// The views waiting for a build, built together once per event-loop turn.
class BuildScheduler
{
public:
    static void schedule(State *state)
    {
        // m_dirty keeps a view queued at most once, however many setState calls come before the
        // flush.
        if (state->m_dirty)
            return;
        state->m_dirty = true;
        dirty().append(state);
        if (!s_posted) {
            s_posted = true;
            QMetaObject::invokeMethod(QCoreApplication::instance(), &BuildScheduler::flush, Qt::QueuedConnection);
        }
    }

    static void flush()
    {
        s_posted = false;
        // A build may schedule other views (or itself) again: run rounds
        // until none is left.
        QList<QPointer<State>> built;
        while (!dirty().isEmpty()) {
            QList<QPointer<State>> round = std::exchange(dirty(), {});
            // Shallower widgets come first, so a parent builds before its children; the stable
            // sort keeps the queueing order among views of equal depth.
            std::stable_sort(round.begin(), round.end(),
                             [](const QPointer<State> &a, const QPointer<State> &b) { return depth(a) < depth(b); });
            for (const QPointer<State> &state : round) {
                // QPointer skips views destroyed since they were queued; a cleared m_dirty means
                // the view was unmounted since.
                if (!state || !state->m_dirty)
                    continue;
                state->m_dirty = false;
                if (state->m_mounted) {
                    state->runBuild();
                    built.append(state);
                }
            }
        }
        // A route that is moving shows a picture of itself: one taken again,
        // once per route, shows what the builds changed.
        QList<QPointer<Route>> routes;
        for (const QPointer<State> &state : std::as_const(built)) {
            Route *route = state ? Route::of(state) : nullptr;
            if (route && !routes.contains(route))
                routes.append(route);
        }
        for (const QPointer<Route> &route : std::as_const(routes)) {
            if (route)
                route->refreshPanelSnapshot();
        }
    }

private:
    static QList<QPointer<State>> &dirty()
    {
        static QList<QPointer<State>> states;
        return states;
    }

    static int depth(const QWidget *widget)
    {
        int result = 0;
        for (; widget; widget = widget->parentWidget())
            ++result;
        return result;
    }

    static inline bool s_posted = false;
};

State::State(QWidget *parent)
    : QWidget(parent)
{}

void State::setState(const std::function<void()> &change)
{
    if (m_disposed)
        return;
    if (change)
        change();
    if (m_mounted)
        BuildScheduler::schedule(this);
}

void State::disposeTree(QWidget *root)
{
    if (!root)
        return;
    // findChildren lists ancestors before their descendants: walk it backwards.
    const QList<State *> states = root->findChildren<State *>();
    // Descendants unmount before their ancestors, so a child's dispose runs while its parent still
    // stands.
    for (auto it = states.crbegin(); it != states.crend(); ++it)
        (*it)->unmount();
    if (auto *state = qobject_cast<State *>(root))
        state->unmount();
}

void State::flushBuilds()
{
    BuildScheduler::flush();
}

bool State::event(QEvent *event)
{
    // m_disposed keeps an unmounted view from mounting again at a later Polish.
    if (event->type() == QEvent::Polish && !m_mounted && !m_disposed)
        mount();
    else if (event->type() == QEvent::Resize && m_errorView)
        m_errorView->setGeometry(rect());
    return QWidget::event(event);
}

void State::mount()
{
    m_mounted = true;
    Theme::changes().addListener(this, [this] { setState(); });
    try {
        initState();
    } catch (...) {
        reportUncaughtError(std::current_exception());
    }
    // The first build runs at once; clearing m_dirty makes the flush skip a setState queued from
    // initState, which would otherwise build twice.
    m_dirty = false;
    runBuild();
}

void State::unmount()
{
    if (!m_mounted)
        return;
    m_mounted = false;
    // Unmounting is final: setState does nothing afterwards.
    m_disposed = true;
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
    // A successful build removes the error label left by an earlier failure.
    if (m_errorView) {
        delete m_errorView;
        m_errorView = nullptr;
    }
}

} // namespace toolkit
