// The program entry returns 0 once the application loop ends, whatever the
// loop answered.

#include "host/program_entry.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QTimer>

namespace {

TEST(HostEntryTest, ReturnsZeroWhateverTheLoopAnswers)
{
    const QTemporaryDir home;
    for (const char *variable : {"HOME", "XDG_CONFIG_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
        qputenv(variable, home.filePath(QString::fromLatin1(variable)).toLocal8Bit());
    // The loop ends with 3 as soon as it runs, before the engine loads the
    // application library.
    qAddPreRoutine([] { QTimer::singleShot(0, [] { QCoreApplication::exit(3); }); });
    char name[] = "glyphhound";
    char *argv[] = {name, nullptr};
    EXPECT_EQ(programEntry(1, argv), 0);
}

} // namespace
