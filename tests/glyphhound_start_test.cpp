/*
 * Runs the whole program in-process through the shared start fixture, records where the
 * preferences file should go before loading, asks for one preference to be stored, and checks the
 * title, the shown text, the first frame and the stored value after the window closes.
 */
#include "tests/support/program_run.h"

namespace {

using namespace programRun;

TEST_F(GlyphhoundStartTest, StartsShowsTheTitleStoresPreferencesAndEndsWhenTheWindowCloses)
{
    QString path;
    beforeLoading = [&path] {
        path = preferencesPath();
    };
    storePreference = true;
    EXPECT_EQ(runProgram(), 0);

    EXPECT_EQ(observed.windowTitle, QStringLiteral("Glyphhound for Flutter"));
    EXPECT_EQ(observed.shownText, QStringLiteral("Glyphhound for Flutter"));
    EXPECT_EQ(observed.frameAfterStart, observed.interfaceFrame);
    EXPECT_TRUE(observed.preferenceStored);
    ASSERT_TRUE(path.startsWith(home.path())) << path.toStdString();
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(QJsonDocument::fromJson(file.readAll()).object().value(QStringLiteral("startTest")), QJsonValue(true));
}

} // namespace
