#include "tests/support/program_run.h"

#include <QDir>
#include <QFileInfo>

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

} // namespace
