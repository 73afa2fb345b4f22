#include "toolkit/services/icon_font_registry.h"

#include "toolkit/services/data_directory.h"

#include <QDir>
#include <QFile>
#include <QGlyphRun>
#include <QPainter>
#include <QPainterPath>
#include <QPointF>

#include <cmath>
#include <memory>
#include <tuple>
#include <vector>

namespace toolkit {

struct SizedIconFont
{
    QRawFont font;
    qreal ascent = 0; // the line metrics in pixels
    qreal descent = 0;
    QHash<char32_t, IconFontGlyph::Metrics> glyphs; // by code point

    IconFontGlyph::Metrics measure(char32_t codePoint) const
    {
        IconFontGlyph::Metrics metrics;
        const QList<quint32> indexes = font.glyphIndexesForString(QString::fromUcs4(&codePoint, 1));
        // A code point above 0xFFFF is one character of two UTF-16 units: one glyph.
        metrics.glyphIndex = indexes.size() == 1 ? indexes.constFirst() : 0;
        metrics.advance = font.advancesForGlyphIndexes(QList<quint32>{metrics.glyphIndex}).constFirst().x();
        // Index 0 is the font's stand-in for a missing character.
        metrics.isDrawable = metrics.glyphIndex != 0 && !font.boundingRect(metrics.glyphIndex).isEmpty();
        // The outline's own bounds: the font's bounding box for the glyph can
        // be a little smaller than what is drawn.
        if (metrics.isDrawable)
            metrics.inkBounds = font.pathForGlyph(metrics.glyphIndex).boundingRect().translated(0, ascent);
        return metrics;
    }
};

IconFontGlyph::IconFontGlyph(std::shared_ptr<const SizedIconFont> font, const Metrics &metrics)
    : m_font(std::move(font))
    , m_metrics(metrics)
{}

bool IconFontGlyph::isDrawable() const
{
    return m_metrics.isDrawable;
}

QSizeF IconFontGlyph::boxSize() const
{
    if (!m_font)
        return {};
    return {m_metrics.advance, m_font->ascent + m_font->descent};
}

QRectF IconFontGlyph::inkBounds() const
{
    return m_metrics.inkBounds;
}

void IconFontGlyph::draw(QPainter &painter, const QPointF &topLeft, const QColor &color) const
{
    if (!isDrawable())
        return;
    QGlyphRun run;
    run.setRawFont(m_font->font);
    run.setGlyphIndexes({m_metrics.glyphIndex});
    run.setPositions({QPointF(0, 0)});
    painter.save();
    painter.setPen(color);
    QPointF boxCorner = topLeft;
    if (painter.deviceTransform().type() <= QTransform::TxTranslate) {
        // The outline is placed at the corner's fraction of a pixel and moved
        // by whole pixels, so its edge rounds the same whatever translation
        // of the painter brings the corner to its place on the device.
        const QPointF onDevice = painter.deviceTransform().map(topLeft);
        const QPointF wholePixels(std::floor(onDevice.x()), std::floor(onDevice.y()));
        painter.resetTransform();
        painter.translate(wholePixels - painter.deviceTransform().map(QPointF(0, 0)));
        boxCorner = onDevice - wholePixels;
    }
    painter.drawGlyphRun(boxCorner + QPointF(0, m_font->ascent), run);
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

// Whether every table that the font's table directory lists lies within
// data. FreeType drops the tables that a truncated file cuts off and loads
// the rest, which gives a font that draws nothing.
bool tablesAreComplete(const QByteArray &data)
{
    const auto number = [&data](qsizetype offset, int bytes) {
        quint64 value = 0;
        for (int i = 0; i < bytes; ++i)
            value = value << 8 | quint8(data[offset + i]);
        return value;
    };
    constexpr qsizetype directoryStart = 12, recordSize = 16;
    if (data.size() < directoryStart)
        return false;
    const quint64 tableCount = number(4, 2);
    if (quint64(data.size()) < directoryStart + tableCount * recordSize)
        return false;
    for (quint64 table = 0; table < tableCount; ++table) {
        const qsizetype record = directoryStart + qsizetype(table) * recordSize;
        if (number(record + 8, 4) + number(record + 12, 4) > quint64(data.size()))
            return false;
    }
    return true;
}

// The whole of the file at path, mapped into memory rather than read: a
// font engine touches only the few tables and glyphs that it draws, so
// opening a font of a megabyte costs next to nothing. A mapped file stays
// mapped for the life of the process, since fonts made from it (and their
// copies) may be in use anywhere. An empty array, and the reason, when the
// file cannot be mapped.
QByteArray mapFile(const QString &path, QString *failure)
{
    // Never destroyed: destroying a file would end its mapping.
    static auto *mappedFiles = new std::vector<std::unique_ptr<QFile>>;
    auto file = std::make_unique<QFile>(path);
    if (!file->open(QIODevice::ReadOnly)) {
        *failure = file->errorString();
        return {};
    }
    if (file->size() == 0)
        return {};
    const uchar *data = file->map(0, file->size());
    if (!data) {
        *failure = file->errorString();
        return {};
    }
    const QByteArray bytes = QByteArray::fromRawData(reinterpret_cast<const char *>(data), file->size());
    mappedFiles->push_back(std::move(file));
    return bytes;
}

// The font in the file at path; an invalid font, and one console line with
// the path and the reason, when the file cannot be read or holds no font.
QRawFont readFont(const QString &path)
{
    const auto unreadable = [&path](const QString &reason) {
        qWarning().noquote() << QStringLiteral("cannot load the icon font %1: %2").arg(path, reason);
        return QRawFont();
    };
    QString failure;
    const QByteArray data = mapFile(path, &failure);
    if (!failure.isEmpty())
        return unreadable(failure);
    if (!tablesAreComplete(data))
        return unreadable(QStringLiteral("the file is cut short"));
    QRawFont font(data, 1, QFont::PreferNoHinting);
    if (!font.isValid())
        return unreadable(QStringLiteral("not a font"));
    return font;
}

} // namespace

IconFontRegistry::LoadedFont &IconFontRegistry::loaded(const QString &package, const QString &family)
{
    const QString fileName = fontFileName(package, family);
    auto it = m_fonts.find(fileName);
    if (it == m_fonts.end()) {
        const QString path = QDir(m_fontsDirectory).filePath(fileName);
        LoadedFont font;
        font.font = readFont(path);
        if (font.font.isValid())
            std::tie(font.ascent, font.descent) = lineMetricsInEms(font.font);
        it = m_fonts.insert(fileName, font);
    }
    return *it;
}

std::shared_ptr<SizedIconFont> IconFontRegistry::atSize(LoadedFont &font, qreal pixelSize)
{
    auto &kept = font.sized[pixelSize];
    std::shared_ptr<SizedIconFont> sized = kept.lock();
    if (!sized) {
        sized = std::make_shared<SizedIconFont>();
        sized->font = font.font;
        sized->font.setPixelSize(pixelSize);
        sized->ascent = font.ascent * pixelSize;
        sized->descent = font.descent * pixelSize;
        kept = sized;
    }
    // Held at a recent size, also when a glyph in use kept it through a time
    // when its size was not recent.
    QList<std::shared_ptr<SizedIconFont>> &recent = m_recentFonts[pixelSize];
    if (!recent.contains(sized))
        recent.append(sized);
    return sized;
}

void IconFontRegistry::markRecent(qreal pixelSize)
{
    if (!m_recentSizes.isEmpty() && m_recentSizes.constLast() == pixelSize)
        return;
    m_recentSizes.removeOne(pixelSize);
    m_recentSizes.append(pixelSize);
    if (m_recentSizes.size() <= kRecentSizes)
        return;
    m_recentFonts.remove(m_recentSizes.takeFirst());
    // The fonts that no glyph holds any more are gone now, or went earlier.
    for (LoadedFont &font : m_fonts)
        font.sized.removeIf([](const auto &entry) { return entry.value().expired(); });
}

IconFontGlyph IconFontRegistry::glyph(const QString &package, const QString &family, char32_t codePoint,
                                      qreal pixelSize)
{
    LoadedFont &font = loaded(package, family);
    if (!font.font.isValid())
        return {};
    markRecent(pixelSize);
    const std::shared_ptr<SizedIconFont> sized = atSize(font, pixelSize);
    auto known = sized->glyphs.constFind(codePoint);
    if (known == sized->glyphs.constEnd())
        known = sized->glyphs.insert(codePoint, sized->measure(codePoint));
    return IconFontGlyph(sized, *known);
}

QList<qreal> IconFontRegistry::cachedSizes() const
{
    QList<qreal> sizes;
    for (const LoadedFont &font : m_fonts) {
        for (auto it = font.sized.cbegin(); it != font.sized.cend(); ++it) {
            if (!it.value().expired() && !sizes.contains(it.key()))
                sizes.append(it.key());
        }
    }
    return sizes;
}

} // namespace toolkit
