#include "icon_font_registry.h"

#include <QCoreApplication>
#include <QDir>
#include <QGlyphRun>
#include <QPainter>
#include <QPointF>

namespace toolkit {

IconFontGlyph::IconFontGlyph(QRawFont font, quint32 glyphIndex)
    : m_font(std::move(font)), m_glyphIndex(glyphIndex)
{
}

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
    return {advances.constFirst().x(), m_font.ascent() + m_font.descent()};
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
    painter.drawGlyphRun(topLeft + QPointF(0, m_font.ascent()), run);
    painter.restore();
}

IconFontRegistry::IconFontRegistry(QString fontsDirectory) : m_fontsDirectory(std::move(fontsDirectory)) {}

IconFontRegistry &IconFontRegistry::instance()
{
    static IconFontRegistry registry(defaultFontsDirectory());
    return registry;
}

QString IconFontRegistry::defaultFontsDirectory()
{
    return QDir::cleanPath(QCoreApplication::applicationDirPath() + QStringLiteral("/../share/glyphhound/fonts"));
}

QString IconFontRegistry::fontFileName(const QString &package, const QString &family)
{
    QString name = family;
    name.remove(QLatin1Char(' '));
    name += QStringLiteral(".ttf");
    return package.isEmpty() ? name : package + QLatin1Char('/') + name;
}

QRawFont IconFontRegistry::font(const QString &package, const QString &family, qreal pixelSize)
{
    const QString fileName = fontFileName(package, family);
    auto it = m_fonts.find(fileName);
    if (it == m_fonts.end())
        it = m_fonts.insert(fileName, QRawFont(QDir(m_fontsDirectory).filePath(fileName), pixelSize));
    else if (it->isValid() && it->pixelSize() != pixelSize)
        it->setPixelSize(pixelSize);
    return *it;
}

IconFontGlyph IconFontRegistry::glyph(const QString &package, const QString &family, char32_t codePoint,
                                      qreal pixelSize)
{
    QRawFont rawFont = font(package, family, pixelSize);
    const QList<quint32> indexes = rawFont.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
    // A code point above 0xFFFF is one character of two UTF-16 units: one glyph.
    return IconFontGlyph(std::move(rawFont), indexes.size() == 1 ? indexes.constFirst() : 0);
}

} // namespace toolkit
