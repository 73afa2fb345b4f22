#pragma once

// Icon fonts by font package and font family.
//
// Every (package, family) pair is one TrueType file below the fonts directory:
// <package>/<Family>.ttf, or <Family>.ttf for a family registered without a
// package, where <Family> is the family name without its spaces. Fonts are
// found by that pair alone, never through the system's font database: icon
// fonts share code points and even internal family names (the two Material
// Design Icons fonts), and one package carries several families (Font
// Awesome's solid, regular and brands faces).
//
// Use the application's registry, instance(), to draw an icon glyph; make a
// registry of your own only to read fonts from another directory (a test, a
// benchmark). Keep the glyph for as long as its size does not change: the
// registry keeps a font at a pixel size while a glyph drawn from it lives,
// and otherwise only for the few sizes asked for last.
//
//     const toolkit::IconFontGlyph glyph = toolkit::IconFontRegistry::instance().glyph(
//         QStringLiteral("material_design_icons_flutter"), QStringLiteral("Material Design Icons"), 0xF1C80, 24);
//     resize(glyph.boxSize().toSize());
//     glyph.draw(painter, QPointF(0, 0), palette().color(QPalette::WindowText)); // in paintEvent()

#include <QColor>
#include <QHash>
#include <QRawFont>
#include <QRectF>
#include <QSizeF>
#include <QString>

#include <memory>

class QPainter;
class QPointF;

namespace toolkit {

// An icon font at one pixel size, with the glyphs measured at that size; the
// glyphs drawn from it share it.
struct SizedIconFont;

// One code point of an icon font, laid out at a pixel size as a one-character text.
class IconFontGlyph
{
public:
    IconFontGlyph() = default;

    // Whether the font has an outline for the code point; drawing a glyph
    // that is not drawable shows nothing.
    bool isDrawable() const;
    // The box of the one-character text: advance width by ascent plus descent.
    QSizeF boxSize() const;
    // The rectangle that the glyph's outline covers, relative to its text
    // box's top left corner; it may reach beyond the box.
    QRectF inkBounds() const;
    // Draws the glyph with its text box's top left corner at topLeft. Under a
    // painter that only translates, the pixels drawn depend only on where
    // topLeft lands on the device, not on the translation that brings it
    // there: a glyph drawn in parts by several widgets joins without a seam.
    void draw(QPainter &painter, const QPointF &topLeft, const QColor &color) const;

private:
    friend class IconFontRegistry;
    friend struct SizedIconFont;

    // Measured once per code point and size: a glyph is drawn and measured many times over.
    struct Metrics
    {
        quint32 glyphIndex = 0;
        bool isDrawable = false;
        qreal advance = 0;
        QRectF inkBounds;
    };

    IconFontGlyph(std::shared_ptr<const SizedIconFont> font, const Metrics &metrics);

    std::shared_ptr<const SizedIconFont> m_font;
    Metrics m_metrics;
};

class IconFontRegistry
{
public:
    // Reads the fonts below fontsDirectory.
    explicit IconFontRegistry(QString fontsDirectory);

    // The registry the application draws with, reading the fonts folder of
    // the application's data directory (toolkit::dataDirectory()).
    static IconFontRegistry &instance();
    static QString defaultFontsDirectory();

    // Where the font of a family lives, relative to the fonts directory.
    static QString fontFileName(const QString &package, const QString &family);

    // The glyph of a code point at a pixel size. An empty package names a
    // family registered without one. A font file is read once, on first use;
    // a missing or unreadable file gives glyphs that are not drawable, and
    // one console line with its path and the reason. Glyphs are kept, once
    // measured, by font, code point and pixel size, as long as their font
    // at that size is kept.
    IconFontGlyph glyph(const QString &package, const QString &family, char32_t codePoint, qreal pixelSize);

    // How many of the pixel sizes asked for last are kept while no glyph of
    // theirs is in use. A size that follows the window's width changes with
    // every pixel of a resize: the sizes left behind are dropped, and the
    // fixed sizes of the other views still in use stay.
    static constexpr qsizetype kRecentSizes = 8;

    // The pixel sizes at which any font is kept now: those of the glyphs in
    // use and the kRecentSizes asked for last, each once.
    QList<qreal> cachedSizes() const;

private:
    struct LoadedFont
    {
        QRawFont font;    // invalid when the file cannot be read
        qreal ascent = 0; // line metrics of the font's hhea table, in ems
        qreal descent = 0;
        // The font at each pixel size, while a glyph in use or a recent size holds it.
        QHash<qreal, std::weak_ptr<SizedIconFont>> sized;
    };

    LoadedFont &loaded(const QString &package, const QString &family);
    // The font at a pixel size: the one kept, or a new one.
    std::shared_ptr<SizedIconFont> atSize(LoadedFont &font, qreal pixelSize);
    // Makes pixelSize the size asked for last; the sizes beyond kRecentSizes
    // are no longer kept for their own sake.
    void markRecent(qreal pixelSize);

    QString m_fontsDirectory;
    QHash<QString, LoadedFont> m_fonts; // by font file name
    QList<qreal> m_recentSizes;         // the sizes asked for last, the latest at the end
    // The fonts at the recent sizes, held so that they stay while no glyph holds them.
    QHash<qreal, QList<std::shared_ptr<SizedIconFont>>> m_recentFonts;
};

} // namespace toolkit
