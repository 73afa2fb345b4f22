#include "tests/support/program_run.h"

#include "host/program_entry.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <sys/resource.h>

namespace {

using namespace programRun;

TEST_F(GlyphhoundStartTest, UnreadablePreferencesAreShownInTheWindow)
{
    beforeLoading = [] {
        QDir().mkpath(QFileInfo(preferencesPath()).path());
        QFile file(preferencesPath());
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{ not json");
    };
    EXPECT_EQ(runProgram(), 0);
    EXPECT_TRUE(observed.shownText.startsWith(QStringLiteral("The preferences could not be loaded")))
        << observed.shownText.toStdString();
}

// Set in the copy of this test program that runs the program under a file
// size limit: the preferences file, larger than the limit, that it starts with.
constexpr char largePreferences[] = "GLYPHHOUND_LARGE_PREFERENCES";

TEST_F(GlyphhoundStartTest, AWritePastTheFileSizeLimitFailsAndTheProgramRunsOn)
{
    if (qEnvironmentVariableIsSet(largePreferences)) {
        // The copy: the program, started as its main does. Its writes past
        // the limit (the catalogue's install at this first start, then the
        // change of a preference, which rewrites the whole file) fail, and it
        // runs on until the test closes its window.
        beforeLoading = [] {
            QDir().mkpath(QFileInfo(preferencesPath()).path());
            ASSERT_TRUE(QFile::rename(qEnvironmentVariable(largePreferences), preferencesPath()));
        };
        storePreference = true;
        char program[] = "glyphhound";
        char *argv[] = {program, nullptr};
        EXPECT_EQ(programEntry(1, argv), 0);
        EXPECT_FALSE(observed.preferenceStored);
        EXPECT_TRUE(observed.preferenceFailure.endsWith(QString::fromLocal8Bit(std::strerror(EFBIG))))
            << observed.preferenceFailure.toStdString();
        return;
    }
    const QString preferences = home.filePath(QStringLiteral("preferences.json"));
    {
        QFile file(preferences);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("{\"filler\": \"" + QByteArray(16 * 1024, 'x') + "\"}");
    }
    // This test again, in a process with the limit and the signal's
    // disposition that a shell's "ulimit -f 8" gives it.
    QProcess copy;
    copy.setProcessChannelMode(QProcess::ForwardedChannels);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(largePreferences), preferences);
    copy.setProcessEnvironment(environment);
    copy.setChildProcessModifier([] {
        std::signal(SIGXFSZ, SIG_DFL);
        rlimit limit{};
        ::getrlimit(RLIMIT_FSIZE, &limit);
        limit.rlim_cur = 8 * 1024;
        ::setrlimit(RLIMIT_FSIZE, &limit);
    });
    const ::testing::TestInfo *test = ::testing::UnitTest::GetInstance()->current_test_info();
    copy.start(QFileInfo(QStringLiteral("/proc/self/exe")).canonicalFilePath(),
               {QStringLiteral("--gtest_filter=%1.%2").arg(test->test_suite_name(), test->name())});
    ASSERT_TRUE(copy.waitForFinished(120000));
    ASSERT_EQ(copy.exitStatus(), QProcess::NormalExit) << "ended by signal " << copy.exitCode();
    EXPECT_EQ(copy.exitCode(), 0);
}

} // namespace
