/*
 * Builds the icon-set registry and the icon index from the compiled-in icontables. The registry is
 * made once from iconSetRows, and each set's fields become ordered name and value pairs. The index
 * binary-searches the entries by key and makes glyphs lazily, caching one per glyph row under a
 * mutex.
 */
#include "app/icon_index.h"

#include "app/icon_table_data.h"

#include <algorithm>
#include <numeric>

namespace app {

IconSetInfo::IconSetInfo(QList<Field> fields)
    : m_fields(std::move(fields))
{}

QVariant IconSetInfo::value(QStringView key) const
{
    // The first field with the name wins. A missing name gives an invalid QVariant, which
    // contains() reads as absent.
    const auto it = std::find_if(m_fields.cbegin(), m_fields.cend(),
                                 [key](const Field &field) { return field.first == key; });
    return it == m_fields.cend() ? QVariant() : it->second;
}

bool IconSetInfo::contains(QStringView key) const
{
    return value(key).isValid();
}

const IconSetInfo *PackageInfoMap::find(QStringView setKey) const
{
    // 27 sets: a scan is as fast as hashing the key.
    for (const auto &[key, info] : m_entries)
        if (key == setKey)
            return &info;
    return nullptr;
}

const IconGlyph *IconIndex::find(QStringView iconKey) const
{
    using namespace icontables;
    // entriesByKey holds entryRows indices ordered by key, so lower_bound lands on the first entry
    // whose key is not below iconKey. With keys "add", "alarm" and "zoom", "alarm" finds itself,
    // but "alp" lands on "zoom", whose key differs, so the result is nullptr.
    const auto keyAt = [](quint16 entry) {
        return entryKey(entryRows[entry]);
    };
    const auto found = std::lower_bound(entriesByKey.begin(), entriesByKey.end(), iconKey,
                                        [&keyAt](quint16 entry, QStringView key) { return keyAt(entry) < key; });
    if (found == entriesByKey.end() || keyAt(*found) != iconKey)
        return nullptr;

    // Entries that share a glyph row share one cached glyph, made on the first lookup of that row.
    const quint16 glyphRow = entryRows[*found].glyph;
    // find is const yet fills the cache, so the lock serialises callers.
    const std::lock_guard lock(m_mutex);
    auto made = m_glyphs.find(glyphRow);
    if (made == m_glyphs.end()) {
        // The tables' texts are compiled in: the glyph's texts view them.
        const auto text = [](QStringView view) {
            return QString::fromRawData(view.data(), view.size());
        };
        const GlyphRow &row = glyphRows[glyphRow];
        // noFontPackage marks a glyph without a font package, which leaves the package absent.
        IconGlyph glyph{row.codePoint, text(fontFamilies[row.family]),
                        row.package == noFontPackage ? std::nullopt : std::optional(text(fontPackages[row.package])),
                        row.matchTextDirection};
        made = m_glyphs.emplace(glyphRow, std::move(glyph)).first;
    }
    return &made->second;
}

qsizetype IconIndex::size() const
{
    // This counts index entries, not the glyphs made so far.
    return qsizetype(icontables::entryRows.size());
}

namespace {

IconSetInfo iconSetInfo(const icontables::IconSetRow &row)
{
    QList<IconSetInfo::Field> fields{
        {QStringLiteral("name"), row.name.toString()}, {QStringLiteral("license"), row.license.toString()},
        {QStringLiteral("page"), row.page.toString()}, {QStringLiteral("version"), row.version.toString()},
        {QStringLiteral("iconCount"), row.iconCount},
    };
    // A set's fonts are a contiguous run of fontFileRows that starts at firstFont.
    const auto fonts = icontables::fontFileRows.subspan(row.firstFont, row.fontCount);
    if (row.hasFontList) {
        QVariantList fontList;
        for (const auto &font : fonts)
            fontList.append(QVariant::fromValue(FontRecord({
                {QStringLiteral("name"), font.name.toString()},
                {QStringLiteral("size"), font.size},
            })));
        fields.append({QStringLiteral("font"), fontList});
    }
    // fontSize sums the run whether or not the list is added: fonts of 100 and 250 give 350, and
    // no fonts give 0.
    const qint64 fontSize = std::accumulate(fonts.begin(), fonts.end(), qint64(0),
                                            [](qint64 sum, const auto &font) { return sum + font.size; });
    fields.append({QStringLiteral("fontSize"), fontSize});
    return IconSetInfo(std::move(fields));
}

} // namespace

const PackageInfoMap &packageInfoMap()
{
    // Entries keep the order of iconSetRows, and find scans them in that order.
    static const PackageInfoMap map = [] {
        PackageInfoMap built;
        built.m_entries.reserve(qsizetype(icontables::iconSetRows.size()));
        for (const auto &row : icontables::iconSetRows)
            built.m_entries.append({row.setKey.toString(), iconSetInfo(row)});
        return built;
    }();
    return map;
}

const IconIndex &iconIndex()
{
    static const IconIndex index;
    return index;
}

} // namespace app
