/*
 * Answers lookups of icon sets and glyphs through hash tables keyed by string. A set key maps to a
 * position in the set entries, and an icon key maps straight to its glyph. Both registries are
 * function-local statics, built once on first call.
 */
#include "generated/icon_index.h"

namespace app {

IconSetInfo::IconSetInfo(QList<Field> fields) : m_fields(std::move(fields)) {}

QVariant IconSetInfo::value(QStringView key) const
{
    for (const auto &[name, value] : m_fields)
        if (name == key)
            return value;
    return {};
}

bool IconSetInfo::contains(QStringView key) const
{
    // A field whose value is an invalid QVariant counts as absent.
    return value(key).isValid();
}

const IconSetInfo *PackageInfoMap::find(QStringView setKey) const
{
    const auto it = m_positions.constFind(setKey.toString());
    return it == m_positions.constEnd() ? nullptr : &m_entries[*it].second;
}

const IconGlyph *IconIndex::find(QStringView iconKey) const
{
    const auto it = m_glyphs.constFind(iconKey.toString());
    return it == m_glyphs.constEnd() ? nullptr : &*it;
}

qsizetype IconIndex::size() const
{
    return m_glyphs.size();
}

const PackageInfoMap &packageInfoMap()
{
    static const PackageInfoMap map;
    return map;
}

const IconIndex &iconIndex()
{
    static const IconIndex index;
    return index;
}

} // namespace app
