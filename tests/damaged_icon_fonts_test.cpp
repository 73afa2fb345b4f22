// Damaged icon fonts: a truncated font file and a missing one each give one
// console line with the path and the reason, and the glyph view still draws
// the missing-glyph marker when the marker's own font is the damaged one.
//
// The application reads its fonts from the data directory beside its
// libraries, so the test builds a copy of the build's library folder (links
// to the same files) beside a data folder with damaged fonts, and runs
// itself again on those libraries.

#include "tests/support/console_lines.h"
#include "tests/support/icon_rendering.h"

#include "app/icon_index.h"
#include "app/ui/my_icon.h"
#include "toolkit/services/data_directory.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

using namespace testing_support;

namespace {

constexpr char damagedRunVariable[] = "GLYPHHOUND_DAMAGED_FONTS_RUN";

const app::IconGlyph *glyphOf(const char *key)
{
    return app::iconIndex().find(QString::fromLatin1(key));
}

TEST(DamagedIconFontsTest, EachUnreadableFontFileIsReportedAndTheMarkerStillDraws)
{
    ensureApplication<QApplication>();
    if (!qEnvironmentVariableIsSet(damagedRunVariable)) {
        QTemporaryDir tree;
        const QDir libraries(QStringLiteral(GLYPHHOUND_LIBRARY_DIR));
        ASSERT_TRUE(QDir(tree.path()).mkpath(QStringLiteral("lib/glyphhound")));
        for (const QString &library : libraries.entryList({QStringLiteral("*.so")}, QDir::Files)) {
            ASSERT_TRUE(
                QFile::link(libraries.filePath(library), tree.filePath(QStringLiteral("lib/glyphhound/") + library)));
        }
        const QString fonts = tree.filePath(QStringLiteral("share/glyphhound/fonts"));
        const QString lineAwesome = QStringLiteral("/line_awesome_flutter/LineAwesomeIcons.ttf");
        const QString mdi = QStringLiteral("/material_design_icons_flutter/MaterialDesignIcons.ttf");
        ASSERT_TRUE(QDir().mkpath(fonts + QStringLiteral("/line_awesome_flutter")));
        ASSERT_TRUE(QDir().mkpath(fonts + QStringLiteral("/material_design_icons_flutter")));
        QFile original(QDir(QStringLiteral(GLYPHHOUND_FONTS_DIR)).filePath(lineAwesome.mid(1)));
        ASSERT_TRUE(original.open(QIODevice::ReadOnly));
        QFile truncated(fonts + lineAwesome);
        ASSERT_TRUE(truncated.open(QIODevice::WriteOnly));
        truncated.write(original.read(original.size() / 3));
        truncated.close();
        ASSERT_TRUE(QFile::copy(QStringLiteral(GLYPHHOUND_FONTS_DIR) + mdi, fonts + mdi));
        // MaterialIcons.ttf, the font of the set "Icons", is missing.

        QProcess run;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert(QString::fromLatin1(damagedRunVariable), QStringLiteral("1"));
        environment.insert(QStringLiteral("LD_LIBRARY_PATH"), tree.filePath(QStringLiteral("lib/glyphhound")));
        run.setProcessEnvironment(environment);
        run.setProcessChannelMode(QProcess::ForwardedChannels);
        run.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=DamagedIconFontsTest.*")});
        ASSERT_TRUE(run.waitForFinished(60000));
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit);
        EXPECT_EQ(run.exitCode(), 0);
        return;
    }

    // On the damaged data folder.
    const QString fonts = toolkit::dataDirectory() + QStringLiteral("/fonts/");
    ASSERT_TRUE(QFile::exists(fonts + QStringLiteral("line_awesome_flutter/LineAwesomeIcons.ttf")));
    const ConsoleLines console;

    // The marker, drawn without its font: a red question circle at alpha 100
    // in its square, the same in every theme, as large as the font's own.
    const QImage light = renderIcon(nullptr, 100, Qt::black);
    EXPECT_EQ(light, renderIcon(nullptr, 100, Qt::white));
    EXPECT_EQ(light.size(), QSize(100, 100));
    EXPECT_GT(inkedPixels(light), 1500);
    int fullyRed = 0;
    for (int y = 0; y < light.height(); ++y) {
        for (int x = 0; x < light.width(); ++x) {
            const QRgb pixel = light.pixel(x, y);
            ASSERT_LE(qAlpha(pixel), 100);
            if (qAlpha(pixel) == 100) {
                ++fullyRed;
                ASSERT_NEAR(qRed(pixel), 0xF4, 3);
                ASSERT_NEAR(qGreen(pixel), 0x43, 3);
                ASSERT_NEAR(qBlue(pixel), 0x36, 3);
            }
        }
    }
    EXPECT_GT(fullyRed, 1000);
    // The middle of the circle is empty but for the question mark's parts.
    EXPECT_EQ(qAlpha(light.pixel(30, 50)), 0);
    EXPECT_EQ(qAlpha(light.pixel(70, 50)), 0);

    // A glyph of a missing font draws the marker; a glyph of a sound font draws itself.
    EXPECT_EQ(renderIcon(glyphOf("Icons.settings"), 100), light);
    EXPECT_NE(renderIcon(glyphOf("MdiIcons.abTesting"), 100), light);
    renderIcon(glyphOf("Icons.settings"), 30);

    const QStringList expected{
        QStringLiteral("cannot load the icon font %1line_awesome_flutter/LineAwesomeIcons.ttf: the file is cut short")
            .arg(fonts),
        QStringLiteral("cannot load the icon font %1MaterialIcons.ttf: No such file or directory").arg(fonts),
    };
    EXPECT_EQ(console.lines().join(QLatin1Char('\n')).toStdString(), expected.join(QLatin1Char('\n')).toStdString());
}

} // namespace
