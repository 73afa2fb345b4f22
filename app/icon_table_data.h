#pragma once

// Internal to the icon tables: the layout of the constant tables that
// tools/gen_icon_tables.py writes into icon_table_data.cpp. Readers of the
// tables use icon_index.h instead.

#include "app/icon_index.h"

#include <QStringView>
#include <QtGlobal>

#include <span>

namespace app::icontables {

// One font file of a package.
struct FontFileRow
{
    QStringView name;
    qint64 size;
};

// One icon set of the registry, in registry order.
struct IconSetRow
{
    QStringView setKey;
    QStringView name;
    QStringView license;
    QStringView page;    // empty for Flutter's own "Icons"
    QStringView version; // free-form text, empty for "Icons"
    qint64 iconCount;
    bool hasFontList; // false only for "Icons", whose record has no "font" field
    quint8 firstFont; // the set's font files: fontFileRows[firstFont, firstFont + fontCount)
    quint8 fontCount;
};

inline constexpr quint8 noFontPackage = 0xFF;

// One distinct glyph. Keys that share a glyph (aliases) share its row.
struct GlyphRow
{
    char32_t codePoint;
    quint8 family;  // index into fontFamilies
    quint8 package; // index into fontPackages, or noFontPackage
    bool matchTextDirection;
};

// One entry of the glyph index, in index order: its key is
// iconKeyPool[keyOffset, keyOffset + keyLength).
struct EntryRow
{
    quint32 keyOffset;
    quint8 keyLength;
    quint16 glyph; // index into glyphRows
};

extern const std::span<const IconSetRow> iconSetRows;
extern const std::span<const FontFileRow> fontFileRows;
extern const std::span<const QStringView> fontFamilies;
extern const std::span<const QStringView> fontPackages;
extern const std::span<const GlyphRow> glyphRows;
extern const std::span<const EntryRow> entryRows;
// Positions in entryRows, in the order of the entries' keys (as QStringView
// compares them).
extern const std::span<const quint16> entriesByKey;
extern const char16_t *const iconKeyPool;

inline QStringView entryKey(const EntryRow &entry)
{
    return QStringView(iconKeyPool + entry.keyOffset, entry.keyLength);
}

} // namespace app::icontables
