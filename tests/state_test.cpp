// A stateful view: initState before the first build, setState coalesced into
// one build per event-loop turn (parents first), dispose once, late results
// dropped, failed builds shown in place.

#include "tests/support/widget_testing.h"

#include "toolkit/framework/state.h"
#include "toolkit/framework/theme_data.h"

#include <gtest/gtest.h>

#include <QFuture>
#include <QLabel>
#include <QPointer>
#include <QPromise>

#include <stdexcept>

using namespace testing_support;
using toolkit::State;

namespace {

// A view that counts its lifecycle calls and can log each build and disposal under its name to a
// shared list, which lets a test check order across parents and children.
class Counter : public State
{
public:
    explicit Counter(QStringList *log = nullptr, const QString &name = {}, QWidget *parent = nullptr)
        : State(parent)
        , m_log(log)
        , m_name(name)
    {}

    int value = 0;
    int initCount = 0;
    int builds = 0;
    int disposals = 0;
    bool failBuild = false;
    QLabel *label = nullptr;

    using State::setState;

protected:
    void initState() override
    {
        ++initCount;
        // The first build already sees what initState sets.
        value = 1;
        // The label is created here and build dereferences it, so the test relies on build never
        // running before initState.
        label = new QLabel(this);
        label->resize(100, 20);
    }

    void build() override
    {
        ++builds;
        if (m_log)
            m_log->append(m_name);
        // Throwing before setText leaves the label as it was; the error text is what the
        // failed-build display must show.
        if (failBuild)
            throw std::runtime_error("the counter broke");
        label->setText(QString::number(value));
    }

    void dispose() override
    {
        ++disposals;
        if (m_log)
            m_log->append(m_name + QStringLiteral(" disposed"));
    }

private:
    QStringList *m_log;
    QString m_name;
};

TEST(StateTest, InitStateAndTheFirstBuildRunWhenTheViewIsFirstShown)
{
    Counter counter;
    EXPECT_FALSE(counter.mounted());
    EXPECT_EQ(counter.builds, 0);
    counter.show();
    EXPECT_TRUE(counter.mounted());
    EXPECT_EQ(counter.initCount, 1);
    EXPECT_EQ(counter.builds, 1);
    EXPECT_EQ(counter.label->text(), QStringLiteral("1"));
    // Hiding and showing again neither runs initState again nor builds.
    counter.hide();
    counter.show();
    EXPECT_EQ(counter.initCount, 1);
    EXPECT_EQ(counter.builds, 1);
}

TEST(StateTest, SetStateRunsTheChangeAtOnceAndBuildsOncePerEventLoopTurn)
{
    Counter counter;
    counter.show();
    // Each call runs its change at once, taking value from 1 to 4, while the build waits for the
    // event loop; the second processEvents shows no build is left pending.
    for (int i = 0; i < 3; ++i)
        counter.setState([&] { ++counter.value; });
    EXPECT_EQ(counter.value, 4);
    EXPECT_EQ(counter.builds, 1);
    EXPECT_EQ(counter.label->text(), QStringLiteral("1"));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.builds, 2);
    EXPECT_EQ(counter.label->text(), QStringLiteral("4"));
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.builds, 2);
}

TEST(StateTest, ParentsBuildBeforeTheirChildrenAndDisposeAfterThem)
{
    QStringList log;
    Counter parent(&log, QStringLiteral("parent"));
    auto *child = new Counter(&log, QStringLiteral("child"), &parent);
    parent.show();
    log.clear();
    // The child asks first, yet the log must show the parent building before it.
    child->setState();
    parent.setState();
    QCoreApplication::processEvents();
    EXPECT_EQ(log, QStringList({QStringLiteral("parent"), QStringLiteral("child")}));

    log.clear();
    State::disposeTree(&parent);
    EXPECT_EQ(log, QStringList({QStringLiteral("child disposed"), QStringLiteral("parent disposed")}));
    EXPECT_FALSE(parent.mounted());
    EXPECT_FALSE(child->mounted());
    // A second disposeTree on a disposed tree must not call dispose again.
    State::disposeTree(&parent);
    EXPECT_EQ(parent.disposals, 1);
}

TEST(StateTest, ADisposedViewIgnoresSetStateAndALateResult)
{
    Counter counter;
    counter.show();
    QPromise<int> promise;
    promise.start();
    // The continuation runs with counter as its context and checks mounted, so a result arriving
    // after disposal changes nothing: value stays 1 and builds stays 1.
    promise.future().then(&counter, [&counter](int value) {
        if (!counter.mounted())
            return;
        counter.setState([&] { counter.value = value; });
    });
    counter.setState(); // scheduled before the dispose: dropped with it
    State::disposeTree(&counter);
    promise.addResult(42);
    promise.finish();
    QCoreApplication::processEvents();
    EXPECT_EQ(counter.value, 1);
    EXPECT_EQ(counter.builds, 1);
    bool ran = false;
    // After disposal, setState does not even run its change.
    counter.setState([&] { ran = true; });
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
    EXPECT_EQ(counter.builds, 1);
}

TEST(StateTest, AResultForADeletedViewIsDropped)
{
    auto *counter = new Counter;
    counter->show();
    QPromise<int> promise;
    promise.start();
    bool ran = false;
    // counter is the context of the continuation; once it is deleted, Qt drops the continuation,
    // so ran stays false.
    promise.future().then(counter, [&ran](int) { ran = true; });
    State::disposeTree(counter);
    delete counter;
    promise.addResult(1);
    promise.finish();
    QCoreApplication::processEvents();
    EXPECT_FALSE(ran);
}

TEST(StateTest, AFailedBuildShowsItsErrorUntilABuildSucceeds)
{
    Counter counter;
    counter.resize(300, 200);
    counter.show();
    counter.setState([&] { counter.failBuild = true; });
    QCoreApplication::processEvents();
    // Looks for a visible label carrying the exception's message that covers the whole view.
    const auto errorShown = [&] {
        for (QLabel *label : counter.findChildren<QLabel *>()) {
            if (label->isVisible() && label->text() == QStringLiteral("the counter broke"))
                return label->geometry() == counter.rect();
        }
        return false;
    };
    EXPECT_TRUE(errorShown());
    counter.setState([&] {
        counter.failBuild = false;
        counter.value = 7;
    });
    QCoreApplication::processEvents();
    EXPECT_FALSE(errorShown());
    EXPECT_EQ(counter.label->text(), QStringLiteral("7"));
}

TEST(StateTest, AThemeChangeRebuildsEveryMountedView)
{
    Counter shown;
    shown.show();
    // Setting the current theme again still counts as a change, so the shown view builds a second
    // time.
    toolkit::Theme::setCurrent(toolkit::Theme::current());
    QCoreApplication::processEvents();
    EXPECT_EQ(shown.builds, 2);
}

} // namespace
