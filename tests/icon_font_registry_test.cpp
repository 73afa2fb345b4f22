// Icon fonts are found by (package, family) alone, read lazily, and tell
// whether they can draw a code point.

#include "tests/support/icon_rendering.h"

#include "toolkit/services/icon_font_registry.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>
#include <QTemporaryDir>

namespace {

using toolkit::IconFontRegistry;

TEST(IconFontRegistryTest, FontFileNameIsPackageFolderAndFamilyWithoutSpaces)
{
    // An empty package gives the bare file name with no folder; a non-empty package becomes a
    // folder before the file name, and the spaces in "Material Design Icons" are dropped from the
    // name.
    EXPECT_EQ(IconFontRegistry::fontFileName(QString(), QStringLiteral("MaterialIcons")),
              QStringLiteral("MaterialIcons.ttf"));
    EXPECT_EQ(IconFontRegistry::fontFileName(QStringLiteral("material_design_icons_flutter"),
                                             QStringLiteral("Material Design Icons")),
              QStringLiteral("material_design_icons_flutter/MaterialDesignIcons.ttf"));
    EXPECT_EQ(
        IconFontRegistry::fontFileName(QStringLiteral("font_awesome_flutter"), QStringLiteral("FontAwesomeSolid")),
        QStringLiteral("font_awesome_flutter/FontAwesomeSolid.ttf"));
}

TEST(IconFontRegistryTest, MissingFontGivesGlyphsThatDrawNothing)
{
    testing_support::ensureApplication<QApplication>();
    // The directory holds no font file, so every lookup through this registry finds nothing; the
    // directory is removed when the test ends.
    QTemporaryDir empty;
    IconFontRegistry registry(empty.path());
    const toolkit::IconFontGlyph glyph = registry.glyph(QStringLiteral("fluttericon"), QStringLiteral("Iconic"), 0xE800,
                                                        40);
    // A glyph from a missing font is still returned rather than null, so callers can draw it
    // without checking; it just reports that it cannot draw and has an empty box.
    EXPECT_FALSE(glyph.isDrawable());
    EXPECT_TRUE(glyph.boxSize().isEmpty());
    QImage image(40, 40, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    glyph.draw(painter, QPointF(0, 0), Qt::black);
    painter.end();
    // Drawing such a glyph leaves every pixel of the 40 by 40 transparent image untouched.
    EXPECT_EQ(testing_support::inkedPixels(image), 0);
}

TEST(IconFontRegistryTest, TellsWhichCodePointsAFontCanDraw)
{
    testing_support::ensureApplication<QApplication>();
    auto &registry = IconFontRegistry::instance();
    const QString package = QStringLiteral("material_design_icons_flutter");
    const QString family = QStringLiteral("Material Design Icons");
    // A code point above 0xFFFF is one character and one glyph.
    EXPECT_TRUE(registry.glyph(package, family, 0xF01C9, 24).isDrawable());
    // 0x10FFFD lies in this font's plane but has no glyph in it, so the answer comes from the
    // font's own coverage and not from the range alone.
    EXPECT_FALSE(registry.glyph(package, family, 0x10FFFD, 24).isDrawable());
    // A composed font lacks the code points without a registry source.
    EXPECT_TRUE(registry.glyph(QStringLiteral("fluttericon"), QStringLiteral("Elusive"), 0xE800, 24).isDrawable());
    EXPECT_FALSE(registry.glyph(QStringLiteral("fluttericon"), QStringLiteral("Elusive"), 0xE8E1, 24).isDrawable());
}

TEST(IconFontRegistryTest, GlyphBoxFollowsThePixelSizeOfEachRequest)
{
    testing_support::ensureApplication<QApplication>();
    auto &registry = IconFontRegistry::instance();
    const QString package = QStringLiteral("line_awesome_flutter");
    const QString family = QStringLiteral("LineAwesomeIcons");
    // The same code point is asked for at two pixel sizes from one registry, so each request must
    // get its own box rather than the first size's box.
    const QSizeF large = registry.glyph(package, family, 0xEC39, 100).boxSize();
    const QSizeF small = registry.glyph(package, family, 0xEC39, 30).boxSize();
    EXPECT_NEAR(large.height(), 100, 1);
    EXPECT_NEAR(small.height(), 30, 1);
    // Width scales with the pixel size: the 30-pixel width times 100/30 must be within 1 of the
    // 100-pixel width.
    EXPECT_NEAR(small.width() * 100 / 30, large.width(), 1);
}

// A glyph drawn alone on a transparent image of its box.
QImage drawn(const toolkit::IconFontGlyph &glyph)
{
    // toSize rounds the fractional box to whole pixels, so the image may be up to half a pixel
    // larger or smaller on each side.
    QImage image(glyph.boxSize().toSize(), QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    glyph.draw(painter, QPointF(0, 0), Qt::black);
    return image;
}

// A grid whose glyph size follows the window's width asks for a new size at
// every pixel of a resize, while the app bar's glyphs stay at theirs.
TEST(IconFontRegistryTest, KeepsTheSizesInUseAndTheLastFewOfAThousand)
{
    testing_support::ensureApplication<QApplication>();
    // A fresh registry starts with an empty size cache, unlike the shared instance used by the
    // other tests.
    IconFontRegistry registry(IconFontRegistry::defaultFontsDirectory());
    const QString package = QStringLiteral("material_design_icons_flutter");
    const QString family = QStringLiteral("Material Design Icons");
    // This glyph is kept alive for the whole loop, standing for an app bar glyph that stays on
    // screen while the grid resizes.
    const toolkit::IconFontGlyph inUse = registry.glyph(package, family, 0xF01C9, 24);
    const QImage inUseDrawn = drawn(inUse);
    for (int step = 0; step < 1000; ++step) {
        // Sizes run from 30 up to 30 + 999 × 0.07 = 99.93, so all 1000 are distinct and none
        // equals 24.
        const qreal size = 30 + step * 0.07;
        drawn(registry.glyph(package, family, 0xF01C9, size));
        drawn(registry.glyph(QStringLiteral("fluttericon"), QStringLiteral("Elusive"), 0xE800, size));
    }
    const QList<qreal> sizes = registry.cachedSizes();
    // At most kRecentSizes recent sizes may stay, plus one for the size 24 still held by inUse.
    EXPECT_LE(sizes.size(), IconFontRegistry::kRecentSizes + 1);
    EXPECT_TRUE(sizes.contains(24)) << "the size of a glyph in use was dropped";
    // The expected size is computed with the same expression as in the loop, so the exact
    // floating-point comparison is fair.
    EXPECT_TRUE(sizes.contains(30 + 999 * 0.07)) << "the size asked for last was dropped";
    // After the churn, drawing at size 24 again must give exactly the same pixels as before it.
    EXPECT_EQ(drawn(registry.glyph(package, family, 0xF01C9, 24)), inUseDrawn);
}

} // namespace
