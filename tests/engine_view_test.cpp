/*
 * Tests an engine view controller that loads an application library from a path, lets it register
 * on the view's messenger and then runs its main, which mounts a root widget inside the view.
 * SetUp installs a message handler that keeps critical log lines and TearDown restores the
 * previous one, so failures are checked both in the log and in the text the view shows. The
 * library paths come from build definitions.
 */
#include "engine/engine_view_controller.h"
#include "tests/support/test_application.h"
#include "toolkit/framework/root_view_host.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QLabel>
#include <QTest>

namespace {

using engine::EngineViewController;

class EngineViewTest : public ::testing::Test
{
protected:
    // A QApplication, since the view and its labels are widgets.
    static void SetUpTestSuite() { testing_support::ensureApplication<QApplication>(); }

    void SetUp() override
    {
        criticalLines().clear();
        // The handler is a plain function pointer with no captures, which is why the lines live in
        // a static accessor.
        previousHandler = qInstallMessageHandler([](QtMsgType type, const QMessageLogContext &, const QString &text) {
            if (type == QtCriticalMsg)
                criticalLines().append(text);
        });
    }
    void TearDown() override { qInstallMessageHandler(previousHandler); }

    static QStringList &criticalLines()
    {
        static QStringList lines;
        return lines;
    }

    // The text the view shows once it has started its application library.
    static QString shownText(EngineViewController &view)
    {
        QLabel *label = nullptr;
        // Polls for up to five seconds, because the library starts only after control returns to
        // the event loop.
        EXPECT_TRUE(QTest::qWaitFor([&] { return (label = view.findChild<QLabel *>()) != nullptr; }, 5000));
        return label ? label->text() : QString();
    }

    QtMessageHandler previousHandler = nullptr;
};

TEST_F(EngineViewTest, RegistrarCarriesTheKeyAndTheViewsMessenger)
{
    EngineViewController view(nullptr, QStringLiteral(ENGINE_TEST_APP));
    const std::unique_ptr<engine::PluginRegistrar> registrar = view.registrarForPlugin(QStringLiteral("SomePlugin"));
    EXPECT_EQ(registrar->pluginKey(), QStringLiteral("SomePlugin"));
    // The registrar hands out the view's own messenger, not a copy.
    EXPECT_EQ(registrar->messenger(), view.messenger());
}

TEST_F(EngineViewTest, LoadsTheLibraryAfterCreationLetsItRegisterThenRunsItsMain)
{
    EngineViewController view(nullptr, QStringLiteral(ENGINE_TEST_APP));
    // Straight after construction nothing is mounted yet: the load is deferred.
    EXPECT_EQ(view.findChild<QLabel *>(), nullptr) << "the library must not start before control returns";
    EXPECT_EQ(shownText(view), QStringLiteral("test root view"));
    EXPECT_EQ(EngineViewController::running(), &view);
    // The channel made in main exists only if the registration step received this view's
    // messenger.
    EXPECT_TRUE(view.messenger()->hasMessageHandler(QStringLiteral("test/registered-before-main")));
    EXPECT_TRUE(criticalLines().isEmpty());

    // A second runApp replaces the mounted root view rather than adding another.
    toolkit::runApp(new QLabel(QStringLiteral("replacement")));
    const QList<QLabel *> labels = view.findChildren<QLabel *>();
    ASSERT_EQ(labels.size(), 1);
    EXPECT_EQ(labels.first()->text(), QStringLiteral("replacement"));
}

TEST_F(EngineViewTest, UnusableLibraryGivesOneLineOnStderrAndAVisibleMessage)
{
    const struct
    {
        const char *library;
        const char *expected;
    } cases[] = {
        {"/nonexistent/libApp.so", "/nonexistent/libApp.so"},
        {ENGINE_LIBRARY, "lacks its entry points"},
        {ENGINE_TEST_APP_NEEDS_UNDEFINED_SYMBOL, "glyphhound_test_symbol_defined_nowhere"},
        {ENGINE_TEST_APP_THROWS_NON_EXCEPTION, "failed to start: it threw something that is not an exception"},
    };
    for (const auto &testCase : cases) {
        SCOPED_TRACE(testCase.library);
        criticalLines().clear();
        EngineViewController view(nullptr, QString::fromLocal8Bit(testCase.library));
        const QString shown = shownText(view);
        EXPECT_TRUE(shown.contains(QLatin1String(testCase.expected))) << shown.toStdString();
        // Exactly one critical line per failure, and it matches what the view shows.
        ASSERT_EQ(criticalLines().size(), 1);
        EXPECT_EQ(criticalLines().first(), shown);
    }
}

} // namespace
