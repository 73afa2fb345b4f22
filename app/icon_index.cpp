#include "app/icon_index.h"

#include "app/generated/icon_table_data.h"

#include <algorithm>
#include <future>
#include <numeric>

namespace app {

IconSetInfo::IconSetInfo(QList<Field> fields)
    : m_fields(std::move(fields))
{}

QVariant IconSetInfo::value(QStringView key) const
{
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
    const auto it = m_glyphOfKey.constFind(iconKey);
    return it == m_glyphOfKey.constEnd() ? nullptr : &m_glyphs[*it];
}

namespace {

IconSetInfo iconSetInfo(const icontables::IconSetRow &row)
{
    QList<IconSetInfo::Field> fields{
        {QStringLiteral("name"), row.name.toString()}, {QStringLiteral("license"), row.license.toString()},
        {QStringLiteral("page"), row.page.toString()}, {QStringLiteral("version"), row.version.toString()},
        {QStringLiteral("iconCount"), row.iconCount},
    };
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
    const qint64 fontSize = std::accumulate(fonts.begin(), fonts.end(), qint64(0),
                                            [](qint64 sum, const auto &font) { return sum + font.size; });
    fields.append({QStringLiteral("fontSize"), fontSize});
    return IconSetInfo(std::move(fields));
}

} // namespace

const PackageInfoMap &packageInfoMap()
{
    static const PackageInfoMap map = [] {
        PackageInfoMap built;
        built.m_entries.reserve(qsizetype(icontables::iconSetRows.size()));
        for (const auto &row : icontables::iconSetRows)
            built.m_entries.append({row.setKey.toString(), iconSetInfo(row)});
        return built;
    }();
    return map;
}

namespace icontables {

IconIndex buildIconIndex()
{
    QList<QString> families;
    for (QStringView family : fontFamilies)
        families.append(family.toString());
    QList<QString> packages;
    for (QStringView package : fontPackages)
        packages.append(package.toString());

    IconIndex index;
    index.m_glyphs.reserve(qsizetype(glyphRows.size()));
    for (const GlyphRow &row : glyphRows) {
        index.m_glyphs.append({row.codePoint, families[row.family],
                               row.package == noFontPackage ? std::nullopt : std::optional(packages[row.package]),
                               row.matchTextDirection});
    }
    index.m_glyphOfKey.reserve(qsizetype(entryRows.size()));
    for (const EntryRow &entry : entryRows)
        index.m_glyphOfKey.insert(entryKey(entry), entry.glyph);
    return index;
}

} // namespace icontables

namespace {

// Started by the first call, on a thread of its own.
const std::shared_future<IconIndex> &indexBuild()
{
    static const std::shared_future<IconIndex> build =
        std::async(std::launch::async, &icontables::buildIconIndex).share();
    return build;
}

} // namespace

void startBuildingIconIndex()
{
    indexBuild();
}

const IconIndex &iconIndex()
{
    return indexBuild().get();
}

} // namespace app
