// The glyph view draws real glyphs from the right fonts, and the red marker
// where there is no glyph to draw.

#include "tests/support/icon_rendering.h"

#include "app/icon_index.h"
#include "app/icon_table_data.h"
#include "app/ui/my_icon.h"
#include "toolkit/services/icon_font_registry.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QDir>
#include <QPainter>

#include <cmath>

using namespace testing_support;

namespace {

const app::IconGlyph *glyphOf(const char *key)
{
    return app::iconIndex().find(QString::fromLatin1(key));
}

QImage renderKey(const char *key, const QColor &iconColor = Qt::black)
{
    return renderIcon(glyphOf(key), 100, iconColor);
}

QImage markerImage()
{
    return renderIcon(nullptr, 100);
}

TEST(MyIconTest, DrawsASupplementaryPlaneGlyphAsOneCharacter)
{
    const QImage image = renderKey("MdiIcons.abTesting");
    EXPECT_GT(inkedPixels(image), image.width() * image.height() / 10);
    EXPECT_NE(image, markerImage());
}

TEST(MyIconTest, DrawsEachGlyphFromItsOwnPackagesFont)
{
    // Both Material Design Icons fonts call themselves "Material Design Icons"
    // and share code points, but draw different icons at 0xF002D.
    ASSERT_EQ(glyphOf("MdiIcons.greenhouse")->codePoint, glyphOf("CommunityMaterialIcons.amazon")->codePoint);
    EXPECT_NE(renderKey("MdiIcons.greenhouse"), renderKey("CommunityMaterialIcons.amazon"));
    // Where the two fonts agree, both draw it.
    const QImage mdi = renderKey("MdiIcons.abTesting");
    const QImage community = renderKey("CommunityMaterialIcons.ab_testing");
    EXPECT_EQ(mdi, community);
    EXPECT_NE(community, markerImage());
    // Font Awesome's regular and solid faces are two families of one package.
    EXPECT_NE(renderKey("FontAwesomeIcons.addressBook"), renderKey("FontAwesomeIcons.solidAddressBook"));
}

TEST(MyIconTest, DrawsTheFourStylesOfAMaterialIcon)
{
    const char *keys[] = {"Icons.ten_k", "Icons.ten_k_sharp", "Icons.ten_k_rounded", "Icons.ten_k_outlined"};
    QList<QImage> images;
    for (const char *key : keys) {
        SCOPED_TRACE(key);
        images.append(renderKey(key));
        EXPECT_GT(inkedPixels(images.last()), 500);
        EXPECT_NE(images.last(), markerImage());
    }
    for (qsizetype i = 0; i < images.size(); ++i)
        for (qsizetype j = i + 1; j < images.size(); ++j)
            EXPECT_NE(images[i], images[j]) << keys[i] << " and " << keys[j];
}

TEST(MyIconTest, AbsentGlyphDrawsTheRedMarkerInASquareInEveryTheme)
{
    const QImage light = renderIcon(nullptr, 100, Qt::black);
    const QImage dark = renderIcon(nullptr, 100, Qt::white);
    EXPECT_EQ(light.size(), QSize(100, 100));
    EXPECT_EQ(light, dark);
    EXPECT_GT(inkedPixels(light), 1000);
    for (int y = 0; y < light.height(); ++y) {
        for (int x = 0; x < light.width(); ++x) {
            const QRgb pixel = light.pixel(x, y);
            ASSERT_LE(qAlpha(pixel), 100);
            if (qAlpha(pixel) == 100) {
                // Within the rounding of a colour stored with its alpha.
                ASSERT_NEAR(qRed(pixel), 0xF4, 3);
                ASSERT_NEAR(qGreen(pixel), 0x43, 3);
                ASSERT_NEAR(qBlue(pixel), 0x36, 3);
            }
        }
    }
}

TEST(MyIconTest, TheMarkersOwnKeyDrawsInTheIconColour)
{
    const QImage image = renderKey("LineAwesomeIcons.question_circle", Qt::blue);
    const int ink = inkedPixels(image);
    // Same symbol as the marker, but opaque and in the icon colour.
    EXPECT_NEAR(ink, inkedPixels(markerImage()), ink / 20);
    bool opaqueBlue = false;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaqueBlue |= image.pixel(x, y) == qRgba(0, 0, 255, 255);
    EXPECT_TRUE(opaqueBlue);
}

TEST(MyIconTest, GlyphThatItsFontCannotDrawShowsTheMarker)
{
    // A family without a font, and a code point missing from a composed font.
    EXPECT_EQ(renderKey("Iconic.cog"), markerImage());
    EXPECT_EQ(renderKey("Elusive.asl"), markerImage());
    // An absent family as well.
    const app::IconGlyph unknownFamily{0xE800, QStringLiteral("NoSuchFamily"), QStringLiteral("no_such_package"),
                                       false};
    EXPECT_EQ(renderIcon(&unknownFamily, 100), markerImage());
}

TEST(MyIconTest, NeverMirrors)
{
    // A glyph that asks to follow the text direction, and is no mirror image of itself.
    const app::IconGlyph *mirrored = glyphOf("Icons.arrow_back");
    ASSERT_TRUE(mirrored->matchTextDirection);
    const QImage leftToRight = renderIcon(mirrored, 60);
    ASSERT_NE(leftToRight.mirrored(true, false), leftToRight);

    QGuiApplication::setLayoutDirection(Qt::RightToLeft);
    const QImage rightToLeft = renderIcon(mirrored, 60);
    QGuiApplication::setLayoutDirection(Qt::LeftToRight);
    EXPECT_EQ(rightToLeft, leftToRight);
}

TEST(MyIconTest, BoxIsTheTextBoxOfTheGlyph)
{
    ensureApplication<QApplication>();
    const app::MyIcon icon(glyphOf("MdiIcons.abTesting"), 30);
    // Material Design Icons: an em of 512 units, ascent 448 and descent 64.
    EXPECT_EQ(icon.sizeHint(), QSize(30, 30));
    const app::MyIcon marker(nullptr, 30);
    EXPECT_EQ(marker.sizeHint(), QSize(30, 30));
}

TEST(MyIconTest, IsLeftOutOfTheAccessibilityTree)
{
    ensureApplication<QApplication>();
    for (const app::IconGlyph *glyph : {glyphOf("MdiIcons.abTesting"), static_cast<const app::IconGlyph *>(nullptr)}) {
        QWidget window;
        auto *icon = new app::MyIcon(glyph, 30, &window);
        window.show();
        QAccessibleInterface *accessible = QAccessible::queryAccessibleInterface(icon);
        ASSERT_NE(accessible, nullptr);
        EXPECT_EQ(accessible->role(), QAccessible::NoRole);
        EXPECT_TRUE(accessible->state().invisible);
        EXPECT_TRUE(accessible->text(QAccessible::Name).isEmpty());
        EXPECT_TRUE(accessible->text(QAccessible::Description).isEmpty());
    }
}

// The pixels with ink in expected that have none in actual. The faintest
// edge pixels are left out: a clipped drawing may round them to nothing.
int inkMissing(const QImage &actual, const QImage &expected)
{
    constexpr int faint = 8;
    int missing = 0;
    for (int y = 0; y < expected.height(); ++y) {
        const auto *expectedLine = reinterpret_cast<const QRgb *>(expected.constScanLine(y));
        const auto *actualLine = reinterpret_cast<const QRgb *>(actual.constScanLine(y));
        for (int x = 0; x < expected.width(); ++x)
            missing += qAlpha(expectedLine[x]) > faint && qAlpha(actualLine[x]) == 0;
    }
    return missing;
}

// The glyph's ink is not clipped to the view's box: placed in a parent with
// room around it, every drawable glyph of the index at size 100 shows as
// much ink as the glyph drawn alone without any clip. Many glyphs reach
// beyond their text box (Zocial's badges, Feather's strokes).
TEST(MyIconTest, NoDrawableGlyphOfTheIndexLosesInkAtSize100)
{
    ensureApplication<QApplication>();
    constexpr qreal glyphSize = 100;
    QWidget parent;
    parent.setPalette(paletteWithIconColor(Qt::black));
    parent.resize(320, 320);
    QImage drawn(parent.size(), QImage::Format_ARGB32_Premultiplied);
    QImage alone(parent.size(), QImage::Format_ARGB32_Premultiplied);
    auto &fonts = toolkit::IconFontRegistry::instance();
    int checked = 0, overflowing = 0;
    for (const auto &entry : app::icontables::entryRows) {
        const QString key = app::icontables::entryKey(entry).toString();
        const app::IconGlyph *glyph = app::iconIndex().find(key);
        if (!glyph)
            continue;
        const toolkit::IconFontGlyph fontGlyph = fonts.glyph(glyph->fontPackage.value_or(QString()), glyph->fontFamily,
                                                             glyph->codePoint, glyphSize);
        if (!fontGlyph.isDrawable())
            continue;
        ++checked;
        const QSizeF box = fontGlyph.boxSize();
        const QSize viewSize(int(std::ceil(box.width())), int(std::ceil(box.height())));
        const QPoint viewTopLeft(110, 110);
        const QPointF textTopLeft = viewTopLeft
            + QPointF((viewSize.width() - box.width()) / 2, (viewSize.height() - box.height()) / 2);
        // Only a glyph whose outline reaches beyond the box can lose ink to a clip.
        const QRectF reach = fontGlyph.inkBounds().translated(textTopLeft);
        if (QRectF(viewTopLeft, viewSize).contains(reach))
            continue;
        ++overflowing;

        alone.fill(Qt::transparent);
        QPainter painter(&alone);
        painter.setRenderHint(QPainter::Antialiasing);
        fontGlyph.draw(painter, textTopLeft, Qt::black);
        painter.end();

        app::MyIcon icon(glyph, glyphSize, &parent);
        icon.placeIn(QRect(viewTopLeft, viewSize));
        icon.show();
        drawn.fill(Qt::transparent);
        parent.render(&drawn, QPoint(), QRegion(), QWidget::DrawChildren);
        ASSERT_EQ(inkMissing(drawn, alone), 0) << key.toStdString();
    }
    EXPECT_GT(checked, 32000);
    EXPECT_GT(overflowing, 500);
}

// The pixels outside box that have ink in roomy and none in laidOut.
int inkLostOutside(const QImage &laidOut, const QImage &roomy, const QRect &box)
{
    int lost = 0;
    const int width = roomy.width();
    for (int y = 0; y < roomy.height(); ++y) {
        const auto *roomyLine = reinterpret_cast<const QRgb *>(roomy.constScanLine(y));
        const auto *laidOutLine = reinterpret_cast<const QRgb *>(laidOut.constScanLine(y));
        const bool besideBox = y >= box.top() && y <= box.bottom();
        for (int x = 0; x < width; ++x) {
            if (besideBox && x == box.left())
                x = box.right() + 1;
            if (x < width)
                lost += qAlpha(roomyLine[x]) > 0 && qAlpha(laidOutLine[x]) == 0;
        }
    }
    return lost;
}

// Whether any pixel on the image's outer edge has ink.
bool inkOnEdge(const QImage &image)
{
    for (int x = 0; x < image.width(); ++x)
        if (qAlpha(image.pixel(x, 0)) > 0 || qAlpha(image.pixel(x, image.height() - 1)) > 0)
            return true;
    for (int y = 0; y < image.height(); ++y)
        if (qAlpha(image.pixel(0, y)) > 0 || qAlpha(image.pixel(image.width() - 1, y)) > 0)
            return true;
    return false;
}

// Every key of the index, drawn at size 100 in a parent with ample room,
// once by a view placed at its size hint in the middle and once by a view
// that is the whole room: each pixel outside the first view's box that the
// second inks, the faintest antialiased edge included, the first inks too.
// The room is as much larger than the size hint on each side, so that both
// views centre the glyph on the same point.
TEST(MyIconTest, NoKeyOfTheIndexLosesInkOutsideItsBoxAtSize100)
{
    ensureApplication<QApplication>();
    constexpr qreal glyphSize = 100;
    constexpr int room = 100; // on each side of the size hint
    int checked = 0;
    QStringList losing;
    QImage laidOut, roomy;
    for (const auto &entry : app::icontables::entryRows) {
        const QString key = app::icontables::entryKey(entry).toString();
        QWidget parent;
        parent.setPalette(paletteWithIconColor(Qt::black));
        auto *icon = new app::MyIcon(app::iconIndex().find(key), glyphSize, &parent);
        const QRect box(QPoint(room, room), icon->sizeHint());
        parent.resize(box.size() + QSize(2 * room, 2 * room));
        if (laidOut.size() != parent.size()) { // most keys of a set share a size
            laidOut = QImage(parent.size(), QImage::Format_ARGB32_Premultiplied);
            roomy = QImage(parent.size(), QImage::Format_ARGB32_Premultiplied);
        }

        icon->placeIn(box);
        icon->show();
        laidOut.fill(Qt::transparent);
        parent.render(&laidOut, QPoint(), QRegion(), QWidget::DrawChildren);

        icon->setGeometry(parent.rect());
        roomy.fill(Qt::transparent);
        parent.render(&roomy, QPoint(), QRegion(), QWidget::DrawChildren);
        ASSERT_FALSE(inkOnEdge(roomy)) << key.toStdString() << ": the room is too small";

        ++checked;
        if (inkLostOutside(laidOut, roomy, box) > 0)
            losing.append(key);
    }
    EXPECT_EQ(checked, 32795);
    EXPECT_TRUE(losing.isEmpty()) << losing.size() << " keys lose ink: " << losing.join(u' ').toStdString();
}

// A view whose ink stops reaching beyond its box while it is hidden (a
// reused row given a larger box) takes just that box when it is shown
// again, while its parent is still showing its children one by one.
TEST(MyIconTest, InkThatFitsAgainWhileHiddenShowsWithoutFault)
{
    ensureApplication<QApplication>();
    QWidget parent;
    parent.resize(200, 200);
    auto *icon = new app::MyIcon(app::iconIndex().find(u"Icons.home"), 100, &parent);
    icon->placeIn(QRect(90, 90, 20, 20)); // the ink reaches far beyond this box
    auto *later = new QWidget(&parent);
    parent.show();
    ASSERT_TRUE(icon->geometry().contains(QRect(90, 90, 20, 20)) && icon->rect().contains(icon->inkRect()))
        << "the view takes room around its box for the ink";
    parent.hide();
    icon->placeIn(QRect(0, 0, 200, 200)); // the ink fits; the resize is sent at the next show
    parent.show();
    QCoreApplication::processEvents();
    EXPECT_TRUE(later->isVisible());
    EXPECT_TRUE(icon->rect().contains(icon->inkRect()));
}

// Specimen sheets for looking at the fonts: the first 100 glyphs of every set,
// each centred in a cell whose middle square of the glyph size is outlined.
// Written only when GLYPHHOUND_SPECIMEN_DIR names a folder.
TEST(MyIconTest, SpecimenSheets)
{
    const QString folder = qEnvironmentVariable("GLYPHHOUND_SPECIMEN_DIR");
    if (folder.isEmpty())
        GTEST_SKIP() << "set GLYPHHOUND_SPECIMEN_DIR to write specimen sheets";
    ensureApplication<QApplication>();
    QDir().mkpath(folder);
    constexpr int columns = 10, cell = 72, glyphSize = 40;
    QHash<QString, QList<QString>> keysBySet;
    QList<QString> setOrder;
    for (const auto &entry : app::icontables::entryRows) {
        const QString key = app::icontables::entryKey(entry).toString();
        const QString set = key.section(QLatin1Char('.'), 0, 0);
        if (!keysBySet.contains(set))
            setOrder.append(set);
        if (keysBySet[set].size() < 100)
            keysBySet[set].append(key);
    }
    for (const QString &set : setOrder) {
        const QList<QString> &keys = keysBySet[set];
        QImage sheet(columns * cell, int((keys.size() + columns - 1) / columns) * cell, QImage::Format_RGB32);
        sheet.fill(Qt::white);
        QPainter painter(&sheet);
        for (qsizetype i = 0; i < keys.size(); ++i) {
            const QPoint cellOrigin(int(i % columns) * cell, int(i / columns) * cell);
            painter.setPen(QColor(0xE0, 0xE0, 0xE0));
            painter.drawRect(QRect(cellOrigin, QSize(cell - 1, cell - 1)));
            painter.setPen(QColor(0x90, 0xC0, 0xFF));
            const int inset = (cell - glyphSize) / 2;
            painter.drawRect(QRect(cellOrigin + QPoint(inset, inset), QSize(glyphSize - 1, glyphSize - 1)));
            app::MyIcon icon(app::iconIndex().find(keys[i]), glyphSize);
            icon.setPalette(paletteWithIconColor(Qt::black));
            icon.resize(icon.sizeHint());
            const QPoint offset((cell - icon.width()) / 2, (cell - icon.height()) / 2);
            icon.render(&painter, cellOrigin + offset, QRegion(), QWidget::RenderFlags());
        }
        painter.end();
        ASSERT_TRUE(sheet.save(QDir(folder).filePath(set + QStringLiteral(".png"))));
    }
}

} // namespace
