#include "toolkit/icon_font_registry.h"

#include "toolkit/data_directory.h"

#include <QDir>
#include <QGlyphRun>
#include <QPainter>
#include <QPointF>

#include <tuple>

namespace toolkit {

IconFontGlyph::IconFontGlyph(QRawFont font, quint32 glyphIndex, qreal ascent, qreal descent)
    : m_font(std::move(font))
    , m_glyphIndex(glyphIndex)
    , m_ascent(ascent)
    , m_descent(descent)
{}

bool IconFontGlyph::isDrawable() const
{
    // Index 0 is the font's stand-in for a missing character.
    return m_font.isValid() && m_glyphIndex != 0 && !m_font.boundingRect(m_glyphIndex).isEmpty();
}

QSizeF IconFontGlyph::boxSize() const
{
    if (!m_font.isValid())
        return {};
    const QList<QPointF> advances = m_font.advancesForGlyphIndexes(QList<quint32>{m_glyphIndex});
    return {advances.constFirst().x(), m_ascent + m_descent};
}

void IconFontGlyph::draw(QPainter &painter, const QPointF &topLeft, const QColor &color) const
{
    if (!isDrawable())
        return;
    QGlyphRun run;
    run.setRawFont(m_font);
    run.setGlyphIndexes({m_glyphIndex});
    run.setPositions({QPointF(0, 0)});
    painter.save();
    painter.setPen(color);
    painter.drawGlyphRun(topLeft + QPointF(0, m_ascent), run);
    painter.restore();
}

IconFontRegistry::IconFontRegistry(QString fontsDirectory)
    : m_fontsDirectory(std::move(fontsDirectory))
{}

IconFontRegistry &IconFontRegistry::instance()
{
    // Never destroyed: fonts released during the program's exit would reach
    // font engine state that is already gone by then.
    static auto *registry = new IconFontRegistry(defaultFontsDirectory());
    return *registry;
}

QString IconFontRegistry::defaultFontsDirectory()
{
    return QDir(dataDirectory()).filePath(QStringLiteral("fonts"));
}

QString IconFontRegistry::fontFileName(const QString &package, const QString &family)
{
    QString name = family;
    name.remove(QLatin1Char(' '));
    name += QStringLiteral(".ttf");
    return package.isEmpty() ? name : package + QLatin1Char('/') + name;
}

namespace {

// The text box of a font follows its horizontal header (hhea), as on the
// platforms the icon fonts were made for; FreeType's own metrics prefer the
// Windows ones.
std::pair<qreal, qreal> lineMetricsInEms(const QRawFont &font)
{
    const QByteArray hhea = font.fontTable("hhea");
    if (hhea.size() < 8 || font.unitsPerEm() <= 0)
        return {font.ascent() / font.pixelSize(), font.descent() / font.pixelSize()};
    const auto at = [&hhea](int offset) {
        return qint16(quint8(hhea[offset]) << 8 | quint8(hhea[offset + 1]));
    };
    return {at(4) / font.unitsPerEm(), -at(6) / font.unitsPerEm()};
}

} // namespace

IconFontRegistry::LoadedFont &IconFontRegistry::loaded(const QString &package, const QString &family)
{
    const QString fileName = fontFileName(package, family);
    auto it = m_fonts.find(fileName);
    if (it == m_fonts.end()) {
        LoadedFont font{QRawFont(QDir(m_fontsDirectory).filePath(fileName), 1, QFont::PreferNoHinting)};
        if (font.font.isValid())
            std::tie(font.ascent, font.descent) = lineMetricsInEms(font.font);
        it = m_fonts.insert(fileName, font);
    }
    return *it;
}

IconFontGlyph IconFontRegistry::glyph(const QString &package, const QString &family, char32_t codePoint,
                                      qreal pixelSize)
{
    LoadedFont &font = loaded(package, family);
    if (!font.font.isValid())
        return {};
    if (font.font.pixelSize() != pixelSize)
        font.font.setPixelSize(pixelSize);
    const QList<quint32> indexes = font.font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    // A code point above 0xFFFF is one character of two UTF-16 units: one glyph.
    return IconFontGlyph(font.font, indexes.size() == 1 ? indexes.constFirst() : 0, font.ascent * pixelSize,
                         font.descent * pixelSize);
}

} // namespace toolkit
