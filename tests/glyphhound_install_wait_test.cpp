// The whole program, started in-process while another running copy installs
// the catalogue.

#include "tests/support/program_run.h"

#include <QDir>
#include <QFileInfo>
#include <QLockFile>
#include <QStandardPaths>

#include <chrono>
#include <memory>

namespace {

using namespace programRun;
using namespace std::chrono_literals;

TEST_F(GlyphhoundStartTest, AQuitWhileTheInstallWaitsForAnotherCopyEndsTheProgramAtOnce)
{
    // Another running copy installs the catalogue for as long as this one runs.
    std::unique_ptr<QLockFile> otherCopysLock;
    QString databasePath;
    beforeLoading = [&] {
        const QString databases = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation)
            + QStringLiteral("/databases");
        ASSERT_TRUE(QDir().mkpath(databases));
        databasePath = databases + QStringLiteral("/icon.db");
        otherCopysLock = std::make_unique<QLockFile>(databasePath + QStringLiteral(".lock"));
        ASSERT_TRUE(otherCopysLock->tryLock());
    };
    keepOpen = 1s; // the install waits for the lock meanwhile
    EXPECT_EQ(runProgram(), 0);
    EXPECT_LT(std::chrono::steady_clock::now() - observed.closedAt, 3s);
    EXPECT_FALSE(databasePath.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(databasePath));
}

} // namespace
