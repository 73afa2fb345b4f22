// The change between the light and the dark theme, frame by frame on a
// manual animation clock, on the settings screen as a user reaches it from
// the drawer, in the program's main window of 1000 by 720. In every frame of
// the 200 ms change, each pixel that the window shows is the picture at rest
// before the change and the one at rest after it, blended at that frame's
// fraction of the 200 ms: the window's menu strip, the page's background,
// the app bar, the texts and the controls move together. The dark-mode switch is left out: its thumb
// slides over 300 ms by a motion of its own.

#include "tests/support/user_journeys.h"

#include "app/main.h"
#include "app/ui/switch_row.h"
#include "engine/main_interface.h"
#include "engine/window.h"
#include "toolkit/material/switch.h"

namespace {

constexpr int fadeMs = 200;
constexpr int frameMs = 16;
// Levels by which a pixel may differ from the exact blend: the fade's
// opacity and the blend itself are rounded to 8 bits.
constexpr int tolerance = 4;

struct Mismatch
{
    int pixels = 0;
    QPoint first;
    QRgb shown = 0;
    QRgb wanted = 0;
};

// The pixels of shown, outside left, that differ by more than the tolerance
// from before and after blended at fraction.
Mismatch compareWithBlend(const QImage &shown, const QImage &before, const QImage &after, qreal fraction,
                          const QRect &left)
{
    const QImage seen = shown.convertToFormat(QImage::Format_RGB32);
    const QImage from = before.convertToFormat(QImage::Format_RGB32);
    const QImage to = after.convertToFormat(QImage::Format_RGB32);
    const auto blend = [fraction](int a, int b) {
        return qRound(a + (b - a) * fraction);
    };
    Mismatch mismatch;
    for (int y = 0; y < seen.height(); ++y) {
        const auto *seenLine = reinterpret_cast<const QRgb *>(seen.constScanLine(y));
        const auto *fromLine = reinterpret_cast<const QRgb *>(from.constScanLine(y));
        const auto *toLine = reinterpret_cast<const QRgb *>(to.constScanLine(y));
        for (int x = 0; x < seen.width(); ++x) {
            if (left.contains(x, y))
                continue;
            const QRgb wanted = qRgb(blend(qRed(fromLine[x]), qRed(toLine[x])),
                                     blend(qGreen(fromLine[x]), qGreen(toLine[x])),
                                     blend(qBlue(fromLine[x]), qBlue(toLine[x])));
            const QRgb pixel = seenLine[x];
            if (std::abs(qRed(pixel) - qRed(wanted)) <= tolerance
                && std::abs(qGreen(pixel) - qGreen(wanted)) <= tolerance
                && std::abs(qBlue(pixel) - qBlue(wanted)) <= tolerance)
                continue;
            if (mismatch.pixels++ == 0) {
                mismatch.first = QPoint(x, y);
                mismatch.shown = pixel;
                mismatch.wanted = wanted;
            }
        }
    }
    return mismatch;
}

class ThemeFadeTest : public FrameByFrameJourneys
{
protected:
    // The application as it starts in the program's main window, under its
    // menu strip, then its settings screen from the drawer; the dark-mode
    // switch, once every motion has ended.
    toolkit::Switch *openSettingsFromDrawer()
    {
        std::unique_ptr<engine::Window> mainWindow = engine::MainInterface::instance()->makeMainWindow();
        mainWindow->setCentralWidget(app::MyApp::build(catalogueServices()));
        showWindow(mainWindow.release(), {1000, 720});
        EXPECT_TRUE(waitFor([&] { return !showsSpinner(window()); }, 10000));
        openDrawerEntry(window(), QStringLiteral("Settings"));
        auto *row = window()->findChild<app::SwitchRowState *>();
        return row ? row->findChild<toolkit::Switch *>() : nullptr;
    }

    // Clicks the switch with the pointer resting on it, then checks every
    // frame of the change against the pictures at rest before and after it.
    void expectEveryFrameBlended(toolkit::Switch *toggle)
    {
        // The pointer comes to rest on the switch first, so that its hover
        // has faded in before the picture of the old look is taken.
        const QPoint onSwitch = toggle->rect().center();
        testing_support::move(toggle, onSwitch);
        waitForStillness();
        const QImage before = shownImage();

        testing_support::click(toggle, onSwitch);
        QList<QImage> frames;
        for (int elapsed = frameMs; elapsed < fadeMs + frameMs; elapsed += frameMs) {
            m_clock.pass(frameMs);
            paintFrame();
            frames.append(shownImage());
        }
        waitForStillness();
        const QImage after = shownImage();

        const QRect switchBox = inWindow(toggle, toggle->rect());
        for (int frame = 0; frame < frames.size(); ++frame) {
            const qreal fraction = std::min(1.0, qreal((frame + 1) * frameMs) / fadeMs);
            SCOPED_TRACE(testing::Message() << "frame " << frame << ", " << fraction * 100 << " % of the change");
            const Mismatch mismatch = compareWithBlend(frames[frame], before, after, fraction, switchBox);
            EXPECT_EQ(mismatch.pixels, 0)
                << "first at (" << mismatch.first.x() << ", " << mismatch.first.y() << "): shown #" << std::hex
                << mismatch.shown << ", blend #" << mismatch.wanted;
        }
    }

    // Passes frames until every motion of the window has ended (the fade,
    // the switch's thumb, its ripple), as a picture at rest needs.
    void waitForStillness()
    {
        for (int frame = 0; frame < 40; ++frame) {
            m_clock.pass(frameMs);
            paintFrame();
        }
    }
};

TEST_F(ThemeFadeTest, EveryPixelFadesFromLightToDarkAndBackTogether)
{
    toolkit::Switch *toggle = openSettingsFromDrawer();
    ASSERT_TRUE(toggle);
    ASSERT_FALSE(toolkit::Theme::current().isDark());
    {
        SCOPED_TRACE("light to dark");
        expectEveryFrameBlended(toggle);
        EXPECT_TRUE(toolkit::Theme::current().isDark());
    }
    {
        SCOPED_TRACE("dark to light");
        expectEveryFrameBlended(toggle);
        EXPECT_FALSE(toolkit::Theme::current().isDark());
    }
}

} // namespace
