/*
 * Checks the generated icon tables against fixed expectations: the set registry reached through
 * packageInfoMap() and the glyph index reached through iconIndex() and the raw entry rows.
 * indexEntries() builds, once, a vector holding every entry row in index order with its key, set
 * prefix and looked-up glyph, and most index tests walk that vector, so a 0-based position plus
 * one is the entry number used in the tables of expectations. setRuns records where each set's run
 * begins and what its glyphs share, and later tests reuse it to find a set's first entry. The
 * counts cross-check one another: registry icon counts, run lengths, distinct glyphs and the index
 * size must all agree.
 */
#include "app/icon_index.h"
#include "app/icon_table_data.h"

#include <gtest/gtest.h>

#include <QMetaType>

#include <map>
#include <optional>
#include <set>
#include <tuple>
#include <vector>

// Lets gtest print QString values as quoted text in failure messages; it sits in the global
// namespace, outside the anonymous one, so gtest's lookup by argument type finds it for QString.
void PrintTo(const QString &text, std::ostream *os)
{
    *os << '"' << text.toStdString() << '"';
}

namespace {

using app::IconGlyph;
using app::iconIndex;
using app::IconSetInfo;
using app::packageInfoMap;

// Family names shared by setRuns and tellingRows; as char16_t arrays they convert both to
// QStringView and through QString::fromUtf16.
constexpr char16_t MaterialIcons[] = u"MaterialIcons";
constexpr char16_t FaSolid[] = u"FontAwesomeSolid";
constexpr char16_t FaRegular[] = u"FontAwesomeRegular";
constexpr char16_t FaBrands[] = u"FontAwesomeBrands";

// ---------------------------------------------------------------- registry

const IconSetInfo &setInfo(QStringView setKey)
{
    // find returns nullptr for an unknown key; throwing instead makes gtest report the test as
    // failed with the missing key named, rather than dereferencing null.
    const IconSetInfo *info = packageInfoMap().find(setKey);
    if (!info)
        throw std::runtime_error("no registry record for " + setKey.toString().toStdString());
    return *info;
}

// Returns the field names in stored order, so comparing the result with a QStringList checks both
// which fields exist and their order.
QStringList fieldKeys(const IconSetInfo &info)
{
    QStringList keys;
    for (const auto &field : info.fields())
        keys.append(field.first);
    return keys;
}

// The Icons record is the only one without a font list; the other records are covered by the next
// test.
TEST(PackageInfoMap, IconsRecordHasSixFieldsAndNoFontList)
{
    const IconSetInfo &icons = setInfo(u"Icons");
    EXPECT_EQ(fieldKeys(icons), QStringList({"name", "license", "page", "version", "iconCount", "fontSize"}));
    // Asking for an absent field gives an invalid QVariant, not an empty one, which is how "no
    // font list" shows.
    EXPECT_FALSE(icons.contains(u"font"));
    EXPECT_FALSE(icons.value(u"font").isValid());
    EXPECT_EQ(icons.value(u"name").toString(), "Icons");
    EXPECT_EQ(icons.value(u"license").toString(), "BSD");
    // page and version are present but hold empty strings; an invalid QVariant would not compare
    // equal to QVariant(QString()).
    EXPECT_EQ(icons.value(u"page"), QVariant(QString()));
    EXPECT_EQ(icons.value(u"version"), QVariant(QString()));
    EXPECT_EQ(icons.value(u"iconCount"), QVariant(qint64(8825)));
    EXPECT_EQ(icons.value(u"fontSize"), QVariant(qint64(0)));
}

TEST(PackageInfoMap, LookupsAreExact)
{
    // Keys must match exactly: a change of case, a trailing space, the empty key, a full icon key,
    // a font family name and a package name all miss.
    for (QStringView key : {u"icons", u"MaterialIcons", u"", u"Icons ", u"MdiIcons.abTesting", u"fluttericon"})
        EXPECT_EQ(packageInfoMap().find(key), nullptr) << key.toString().toStdString();
    EXPECT_NE(packageInfoMap().find(u"Icons"), nullptr);
}

TEST(PackageInfoMap, EveryOtherRecordHasSevenTypedFieldsInOrder)
{
    // 27 records: the 24 sets that have glyphs in setRuns plus EvilIcons, EvaIcons and
    // SimpleIcons, whose iconCount is 0 in registryRows.
    ASSERT_EQ(packageInfoMap().size(), 27);
    qint64 iconTotal = 0;
    for (const auto &[setKey, info] : packageInfoMap().entries()) {
        SCOPED_TRACE(setKey.toStdString());
        // entries() must hand out the very objects that find() returns, so the address is compared
        // and not just the content.
        EXPECT_EQ(packageInfoMap().find(setKey), &info);
        for (const char16_t *text : {u"name", u"license", u"page", u"version"})
            EXPECT_EQ(info.value(text).typeId(), QMetaType::QString);
        EXPECT_EQ(info.value(u"iconCount").typeId(), QMetaType::LongLong);
        EXPECT_EQ(info.value(u"fontSize").typeId(), QMetaType::LongLong);
        iconTotal += info.value(u"iconCount").toLongLong();
        // Icons has six fields and no font list, so the checks below would fail for it.
        if (setKey == u"Icons")
            continue;
        EXPECT_EQ(fieldKeys(info),
                  QStringList({"name", "license", "page", "version", "iconCount", "font", "fontSize"}));
        // The page field is a fixed prefix followed by the record's own name field.
        EXPECT_EQ(info.value(u"page").toString(), "https://pub.dev/packages/" + info.value(u"name").toString());
        qint64 fontTotal = 0;
        // Each element of the font list is a FontRecord with a name and a size, in that order; the
        // sizes are summed for the check below.
        for (const QVariant &font : info.value(u"font").toList()) {
            const auto record = font.value<app::FontRecord>();
            EXPECT_EQ(fieldKeys(record), QStringList({"name", "size"}));
            EXPECT_EQ(record.value(u"name").typeId(), QMetaType::QString);
            fontTotal += record.value(u"size").toLongLong();
        }
        EXPECT_GT(fontTotal, 0);
        // The record's fontSize must equal the sum of its fonts' sizes, and the sum must be above
        // zero, so every record other than Icons has at least one font with a size.
        EXPECT_EQ(info.value(u"fontSize").toLongLong(), fontTotal);
    }
    // 32795 is also the index size checked in HoldsEveryKeyOnceAndIsBuiltOnce, so the registry
    // counts and the index agree in total.
    EXPECT_EQ(iconTotal, 32795);
}

// The expected values of one registry record; fontCount is the length of its font list.
struct RegistryRow
{
    const char16_t *setKey;
    const char16_t *name;
    const char16_t *license;
    const char16_t *version;
    qint64 iconCount;
    qint64 fontSize;
    int fontCount;
};

// An iconCount of 0 marks a set with no entries in the index: EvilIcons, EvaIcons and SimpleIcons
// have no run in setRuns. Maki stands for the fluttericon sets, which all share its 18 fonts and
// 1165312 bytes.
const RegistryRow registryRows[] = {
    {u"MdiIcons", u"material_design_icons_flutter", u"MIT", u"7.0.7296", 7296, 1279992, 1},
    {u"CommunityMaterialIcons", u"community_material_icon", u"MIT", u"5.9.55", 5955, 1026176, 1},
    {u"FontAwesomeIcons", u"font_awesome_flutter", u"MIT", u"10.7.0", 2727, 695696, 3},
    {u"LineAwesomeIcons", u"line_awesome_flutter", u"MIT", u"3.0.1", 1552, 387248, 1},
    {u"EvilIcons", u"evil_icons_flutter", u"MIT", u"0.5.0", 0, 13456, 1},
    {u"EvaIcons", u"eva_icons_flutter", u"MIT", u"3.1.0", 0, 78824, 1},
    {u"FeatherIcons", u"flutter_feather_icons", u"MIT", u"2.0.0+1", 280, 80488, 1},
    {u"Maki", u"fluttericon", u"BSD", u"2.0.0", 63, 1165312, 18},
    {u"SimpleIcons", u"simple_icons", u"CreativeCommons", u"10.1.3", 0, 1318664, 1},
    {u"Boxicons", u"flutter_boxicons", u"MIT", u"3.1.0", 1500, 279336, 1},
};

TEST(PackageInfoMap, TellingRecords)
{
    for (const RegistryRow &row : registryRows) {
        SCOPED_TRACE(QString::fromUtf16(row.setKey).toStdString());
        const IconSetInfo &info = setInfo(row.setKey);
        EXPECT_EQ(info.value(u"name").toString(), QString::fromUtf16(row.name));
        EXPECT_EQ(info.value(u"license").toString(), QString::fromUtf16(row.license));
        EXPECT_EQ(info.value(u"version").toString(), QString::fromUtf16(row.version));
        EXPECT_EQ(info.value(u"iconCount").toLongLong(), row.iconCount);
        EXPECT_EQ(info.value(u"fontSize").toLongLong(), row.fontSize);
        // The font list's length is checked here; its contents are checked per record in the
        // previous test.
        EXPECT_EQ(info.value(u"font").toList().size(), row.fontCount);
    }
    const auto mdiFonts = setInfo(u"MdiIcons").value(u"font").toList();
    const auto communityFonts = setInfo(u"CommunityMaterialIcons").value(u"font").toList();
    const auto fontName = [](const QVariant &font) {
        return font.value<app::FontRecord>().value(u"name");
    };
    // The first font of MdiIcons and of CommunityMaterialIcons carry the same name.
    EXPECT_EQ(fontName(mdiFonts.front()), fontName(communityFonts.front()));
    // A FontRecord's fields are only name and size, so with equal names the two records must
    // differ in size; a lookup keyed by font name alone could not tell them apart.
    EXPECT_NE(mdiFonts.front().value<app::FontRecord>().fields(),
              communityFonts.front().value<app::FontRecord>().fields());
}

TEST(PackageInfoMap, FluttericonSetsShareEighteenFontRecords)
{
    // The 15 sets whose registry record names the fluttericon package.
    const QStringList fluttericonSets{"Brandico", "Elusive",          "Entypo",   "FontAwesome", "Fontelico",
                                      "Iconic",   "LineariconsFree",  "Linecons", "Maki",        "Meteocons",
                                      "MfgLabs",  "ModernPictograms", "Typicons", "WebSymbols",  "Zocial"};
    int found = 0;
    // Brandico's font list serves as the reference that every other fluttericon record must match
    // element by element.
    const QVariantList fonts = setInfo(u"Brandico").value(u"font").toList();
    ASSERT_EQ(fonts.size(), 18);
    const auto first = fonts.front().value<app::FontRecord>();
    const auto last = fonts.back().value<app::FontRecord>();
    EXPECT_EQ(first.value(u"name").toString(), "Octicons.ttf");
    EXPECT_EQ(first.value(u"size").toLongLong(), 39472);
    EXPECT_EQ(last.value(u"name").toString(), "ModernPictograms.ttf");
    EXPECT_EQ(last.value(u"size").toLongLong(), 19912);
    // Records of other packages are skipped; each fluttericon record found must be one of the
    // listed sets.
    for (const auto &[setKey, info] : packageInfoMap().entries()) {
        if (info.value(u"name").toString() != u"fluttericon")
            continue;
        SCOPED_TRACE(setKey.toStdString());
        ++found;
        EXPECT_TRUE(fluttericonSets.contains(setKey));
        EXPECT_EQ(info.value(u"license").toString(), "BSD");
        EXPECT_EQ(info.value(u"version").toString(), "2.0.0");
        EXPECT_EQ(info.value(u"fontSize").toLongLong(), 1165312);
        const QVariantList setFonts = info.value(u"font").toList();
        // Lengths are asserted first so the indexed loop below cannot run past the shorter list.
        ASSERT_EQ(setFonts.size(), fonts.size());
        for (qsizetype i = 0; i < fonts.size(); ++i)
            EXPECT_EQ(setFonts[i].value<app::FontRecord>().fields(), fonts[i].value<app::FontRecord>().fields());
    }
    // 15 records found, matching the 15 names listed.
    EXPECT_EQ(found, 15);
}

// ------------------------------------------------------------- glyph index

// Every entry of the index in index order, each looked up through iconIndex().
struct IndexEntry
{
    // The full key, such as "Icons.ten_k".
    QString key;
    // The text before the first dot, such as "Icons".
    QString setKey;
    // nullptr when the index lacks the key; HoldsEveryKeyOnceAndIsBuiltOnce asserts that this
    // never happens.
    const IconGlyph *glyph;
};

const std::vector<IndexEntry> &indexEntries()
{
    // A function-local static, so the 32795 lookups run once, on first use, and every later test
    // shares the result.
    static const std::vector<IndexEntry> entries = [] {
        std::vector<IndexEntry> all;
        for (const auto &row : app::icontables::entryRows) {
            const QString key = app::icontables::entryKey(row).toString();
            // section with both bounds 0 keeps the text before the first dot; a key with no dot
            // would keep the whole key.
            all.push_back({key, key.section(u'.', 0, 0), iconIndex().find(key)});
        }
        return all;
    }();
    return entries;
}

using GlyphValue = std::tuple<char32_t, QString, std::optional<QString>, bool>;

// All four glyph fields as one tuple, so glyphs can be ordered and stored in a std::set; two
// entries with equal tuples count as one glyph.
GlyphValue valueOf(const IconGlyph &glyph)
{
    return {glyph.codePoint, glyph.fontFamily, glyph.fontPackage, glyph.matchTextDirection};
}

TEST(IconIndex, HoldsEveryKeyOnceAndIsBuiltOnce)
{
    // Two calls give the same address, so the index is a single object built once.
    EXPECT_EQ(&iconIndex(), &iconIndex());
    EXPECT_EQ(iconIndex().size(), 32795);
    ASSERT_EQ(indexEntries().size(), 32795u);
    std::set<QString> keys;
    for (const IndexEntry &entry : indexEntries()) {
        ASSERT_NE(entry.glyph, nullptr) << entry.key.toStdString();
        // Each key holds exactly one dot, so the set prefix and the icon name split cleanly.
        EXPECT_EQ(entry.key.count(u'.'), 1) << entry.key.toStdString();
        keys.insert(entry.key);
    }
    // 32795 distinct keys out of 32795 entries: no key appears twice.
    EXPECT_EQ(keys.size(), 32795u);
}

TEST(IconIndex, SetCountsEqualRegistryIconCounts)
{
    std::map<QString, qint64> counts;
    // operator[] starts each new set at zero.
    for (const IndexEntry &entry : indexEntries())
        ++counts[entry.setKey];
    for (const auto &[setKey, info] : packageInfoMap().entries()) {
        // operator[] inserts zero for a registry set with no entries, so EvilIcons, EvaIcons and
        // SimpleIcons compare 0 with their iconCount of 0; each set is then erased so only sets
        // without a record remain.
        EXPECT_EQ(counts[setKey], info.value(u"iconCount").toLongLong()) << setKey.toStdString();
        counts.erase(setKey);
    }
    EXPECT_TRUE(counts.empty()) << "index holds a set the registry lacks";
}

TEST(IconIndex, GlyphCountsAliasesMirrorFlagsAndWideCodePoints)
{
    std::set<GlyphValue> glyphs;
    std::map<QString, int> aliases, mirrored, wide;
    for (const IndexEntry &entry : indexEntries()) {
        // insert reports false when the tuple was already seen, so each later entry of an existing
        // glyph counts as an alias of its set. Worked: 32795 entries − 31906 glyphs = 889 = 199 +
        // 690.
        if (!glyphs.insert(valueOf(*entry.glyph)).second)
            ++aliases[entry.setKey];
        // The bool adds 0 or 1, so this counts mirrored entries per set.
        mirrored[entry.setKey] += entry.glyph->matchTextDirection;
        wide[entry.setKey] += entry.glyph->codePoint > 0xFFFF;
    }
    EXPECT_EQ(glyphs.size(), 31906u);
    EXPECT_EQ(aliases, (std::map<QString, int>{{"Icons", 199}, {"FontAwesomeIcons", 690}}));
    // Sets with no mirrored entries are dropped so the expected map lists only sets that have any;
    // the same is done for wide code points below.
    std::erase_if(mirrored, [](const auto &count) { return count.second == 0; });
    EXPECT_EQ(mirrored, (std::map<QString, int>{{"Icons", 303}}));
    std::erase_if(wide, [](const auto &count) { return count.second == 0; });
    // 15,505 entries in all lie above 0xFFFF.
    EXPECT_EQ(wide, (std::map<QString, int>{{"Icons", 2254}, {"MdiIcons", 7296}, {"CommunityMaterialIcons", 5955}}));
}

// The 24 sets with glyphs, in index order: where each run starts, and the
// fields that every glyph of the set shares.
struct SetRun
{
    // The set key that every entry of the run must carry.
    const char16_t *setKey;
    // The position of the run's first entry; each run starts right after the previous one ends.
    int firstEntry; // counted from 1
    int entries;
    std::vector<const char16_t *> families;
    // When nullptr, every glyph of the run must have no font package at all, not an empty one.
    const char16_t *package; // nullptr: no font package
    // lowest and highest bound the run's code points, both inclusive.
    char32_t lowest;
    char32_t highest;
};

// Each firstEntry is the previous firstEntry plus its entries: Icons 1 + 8825 = 8826 for MdiIcons,
// and Boxicons ends at 31296 + 1500 − 1 = 32795, the index size.
const std::vector<SetRun> setRuns = {
    {u"Icons", 1, 8825, {u"MaterialIcons"}, nullptr, 0xE000, 0xF08B9},
    {u"MdiIcons", 8826, 7296, {u"Material Design Icons"}, u"material_design_icons_flutter", 0xF0001, 0xF1C80},
    {u"CommunityMaterialIcons", 16122, 5955, {u"MaterialDesignIconFont"}, u"community_material_icon", 0xF0001, 0xF1743},
    {u"FontAwesomeIcons", 22077, 2727, {FaSolid, FaBrands, FaRegular}, u"font_awesome_flutter", 0x21, 0xF8FF},
    {u"IcoFontIcons", 24804, 2095, {u"IcoFont"}, u"icofont_flutter", 0xE800, 0xF02E},
    {u"LineAwesomeIcons", 26899, 1552, {u"LineAwesomeIcons"}, u"line_awesome_flutter", 0xE800, 0xF14E},
    {u"FeatherIcons", 28451, 280, {u"FeatherIcons"}, u"flutter_feather_icons", 0xE900, 0xEA17},
    {u"CryptoFontIcons", 28731, 88, {u"CryptoFont"}, u"crypto_font_icons", 0xF000, 0xF057},
    {u"Brandico", 28819, 45, {u"Brandico"}, u"fluttericon", 0xF300, 0xF32C},
    {u"Elusive", 28864, 271, {u"Elusive"}, u"fluttericon", 0xE800, 0xE90E},
    {u"Entypo", 29135, 284, {u"Entypo"}, u"fluttericon", 0xE800, 0xF603},
    {u"FontAwesome", 29419, 634, {u"FontAwesome"}, u"fluttericon", 0xE800, 0xF30C},
    {u"Fontelico", 30053, 34, {u"Fontelico"}, u"fluttericon", 0xE800, 0xE847},
    {u"Iconic", 30087, 151, {u"Iconic"}, u"fluttericon", 0xE800, 0xE896},
    {u"LineariconsFree", 30238, 175, {u"LineariconsFree"}, u"fluttericon", 0xE800, 0xF313},
    {u"Linecons", 30413, 48, {u"Linecons"}, u"fluttericon", 0xE800, 0xE82F},
    {u"Maki", 30461, 63, {u"Maki"}, u"fluttericon", 0xE800, 0xE840},
    {u"Meteocons", 30524, 47, {u"Meteocons"}, u"fluttericon", 0xE800, 0xE82E},
    {u"MfgLabs", 30571, 153, {u"MfgLabs"}, u"fluttericon", 0xE800, 0xF529},
    {u"ModernPictograms", 30724, 91, {u"ModernPictograms"}, u"fluttericon", 0xE800, 0xF315},
    {u"Typicons", 30815, 293, {u"Typicons"}, u"fluttericon", 0xE800, 0xE924},
    {u"WebSymbols", 31108, 85, {u"WebSymbols"}, u"fluttericon", 0xE800, 0xF313},
    {u"Zocial", 31193, 103, {u"Zocial"}, u"fluttericon", 0xE800, 0xE866},
    {u"Boxicons", 31296, 1500, {u"Boxicons"}, u"flutter_boxicons", 0xE800, 0xEDDB},
};

TEST(IconIndex, EachSetIsOneRunWithItsFontsAndCodePointRange)
{
    // A 0-based index into indexEntries(), while firstEntry counts from 1, hence the + 1 below.
    size_t position = 0;
    for (const SetRun &run : setRuns) {
        const QString setKey = QString::fromUtf16(run.setKey);
        SCOPED_TRACE(setKey.toStdString());
        EXPECT_EQ(position + 1, size_t(run.firstEntry));
        std::set<QString> families;
        // Starting lowest at 0x10FFFF, the top of Unicode, and highest at 0 lets the first entry
        // set both bounds.
        char32_t lowest = 0x10FFFF, highest = 0;
        for (int i = 0; i < run.entries; ++i, ++position) {
            const IndexEntry &entry = indexEntries().at(position);
            // ASSERT leaves the whole test at the first entry of another set, since every later
            // position would then be off as well.
            ASSERT_EQ(entry.setKey, setKey) << "entry " << position + 1;
            families.insert(entry.glyph->fontFamily);
            // The expected package as an optional, so a run with nullptr requires std::nullopt
            // rather than an empty string.
            const auto package = run.package ? std::optional(QString::fromUtf16(run.package)) : std::nullopt;
            EXPECT_EQ(entry.glyph->fontPackage, package) << entry.key.toStdString();
            lowest = std::min(lowest, entry.glyph->codePoint);
            highest = std::max(highest, entry.glyph->codePoint);
        }
        std::set<QString> expectedFamilies;
        for (const char16_t *family : run.families)
            expectedFamilies.insert(QString::fromUtf16(family));
        // The families of the run must be exactly those listed; for FontAwesomeIcons this is three
        // families in any order.
        EXPECT_EQ(families, expectedFamilies);
        EXPECT_EQ(lowest, run.lowest);
        EXPECT_EQ(highest, run.highest);
    }
    // The runs must cover the whole index, with no entry left after the last run.
    EXPECT_EQ(position, indexEntries().size());
}

TEST(IconIndex, DistinctGlyphsAndCodePointsPerSet)
{
    // glyphs counts distinct glyph tuples in a set; codePoints counts distinct code points.
    struct Expected
    {
        int glyphs;
        int codePoints;
    };
    // Icons: 8825 entries − 8626 glyphs = 199 aliases, as in the alias test. Its 8626 glyphs sit
    // on 8622 code points, so some code points carry two glyphs that differ in another field, as
    // trending_flat and trending_neutral do in their mirror flag. FontAwesomeIcons has more glyphs
    // than code points because its families reuse code points.
    const std::map<QString, Expected> expected{
        {"Icons", {8626, 8622}},
        {"FontAwesomeIcons", {2037, 1873}},
        {"MdiIcons", {7296, 7296}},
        {"CommunityMaterialIcons", {5955, 5955}},
        {"LineAwesomeIcons", {1552, 1552}},
        {"Entypo", {284, 284}},
    };
    // Per set: first holds the glyph tuples, second the code points; operator[] creates the pair
    // on first use.
    std::map<QString, std::pair<std::set<GlyphValue>, std::set<char32_t>>> seen;
    std::map<QString, int> faFamilies;
    for (const IndexEntry &entry : indexEntries()) {
        seen[entry.setKey].first.insert(valueOf(*entry.glyph));
        seen[entry.setKey].second.insert(entry.glyph->codePoint);
        if (entry.setKey == u"FontAwesomeIcons")
            ++faFamilies[entry.glyph->fontFamily];
    }
    for (const auto &[setKey, counts] : expected) {
        EXPECT_EQ(seen[setKey].first.size(), size_t(counts.glyphs)) << setKey.toStdString();
        EXPECT_EQ(seen[setKey].second.size(), size_t(counts.codePoints)) << setKey.toStdString();
    }
    // 1952 + 257 + 518 = 2727, the whole FontAwesomeIcons run.
    EXPECT_EQ(
        faFamilies,
        (std::map<QString, int>{{"FontAwesomeSolid", 1952}, {"FontAwesomeRegular", 257}, {"FontAwesomeBrands", 518}}));
}

// Sets whose k-th entry has the code point first + k, for the first `length` entries.
TEST(IconIndex, GaplessSetsNumberTheirEntriesFromTheFirstCodePoint)
{
    // A set's first length entries have code points first, first + 1, and so on.
    struct Gapless
    {
        const char16_t *setKey;
        char32_t first;
        int length;
    };
    // length may be shorter than the run: LineAwesomeIcons checks 1550 of its 1552 entries, the
    // last checked having 0xE800 + 1549 = 0xEE0D. For IcoFontIcons, 0xE800 + 2094 = 0xF02E is the
    // run's highest code point and that of its last entry, 26898.
    const Gapless sets[] = {
        {u"IcoFontIcons", 0xE800, 2095}, {u"LineAwesomeIcons", 0xE800, 1550},
        {u"FeatherIcons", 0xE900, 280},  {u"CryptoFontIcons", 0xF000, 88},
        {u"Boxicons", 0xE800, 1500},     {u"Brandico", 0xF300, 45},
        {u"Elusive", 0xE800, 271},       {u"Iconic", 0xE800, 151},
        {u"Linecons", 0xE800, 48},       {u"Meteocons", 0xE800, 47},
        {u"Typicons", 0xE800, 293},      {u"Zocial", 0xE800, 103},
    };
    for (const Gapless &set : sets) {
        // The run is looked up by key to get its firstEntry, so the positions come from setRuns
        // and are not repeated here.
        const auto run = std::find_if(setRuns.begin(), setRuns.end(),
                                      [&](const SetRun &r) { return QStringView(r.setKey) == set.setKey; });
        // A set named here but missing from setRuns ends the test.
        ASSERT_NE(run, setRuns.end());
        for (int k = 0; k < set.length; ++k) {
            // firstEntry − 1 converts the 1-based entry number to a vector position.
            const IndexEntry &entry = indexEntries().at(size_t(run->firstEntry - 1 + k));
            ASSERT_EQ(entry.glyph->codePoint, set.first + char32_t(k)) << entry.key.toStdString();
        }
    }
}

TEST(IconIndex, MaterialDesignSetsUseEveryCodePointOfTheirRangeOnce)
{
    // Both sets start at 0xF0001 and end at their listed highest code point.
    for (const auto &[setKey, highest] : {std::pair{u"MdiIcons", 0xF1C80}, {u"CommunityMaterialIcons", 0xF1743}}) {
        std::set<char32_t> codePoints;
        for (const IndexEntry &entry : indexEntries())
            if (entry.setKey == setKey)
                codePoints.insert(entry.glyph->codePoint);
        // As many distinct code points as the inclusive range holds, with both ends present, means
        // every code point of the range is used. For MdiIcons 0xF1C80 − 0xF0001 + 1 = 7296, equal
        // to its entry count, so each is used exactly once; CommunityMaterialIcons gives 0xF1743 −
        // 0xF0001 + 1 = 5955 likewise.
        EXPECT_EQ(codePoints.size(), size_t(highest - 0xF0001 + 1));
        EXPECT_EQ(*codePoints.begin(), 0xF0001u);
        EXPECT_EQ(*codePoints.rbegin(), char32_t(highest));
    }
}

// Telling rows of every set: key, code point (0: not checked), optionally the
// entry's place in the index (from 1), its mirror flag and its font family.
struct TellingRow
{
    // The full key to look up.
    const char16_t *key;
    // 0 means the code point is not checked.
    char32_t codePoint;
    // The 1-based index position the key must sit at; 0 skips the check.
    int entry = 0;
    // Always compared, so a row that leaves it at its default also requires the glyph to be
    // unmirrored.
    bool mirror = false;
    // nullptr skips the family check.
    const char16_t *family = nullptr;
};

// Positions agree with setRuns: each set's first row sits at its firstEntry, and its last at
// firstEntry + entries − 1, for example MdiIcons.zodiacVirgo at 8826 + 7296 − 1 = 16121. Several
// rows share a code point to pin aliases and near-aliases, such as Icons.content_copy and
// Icons.copy on 0xE190.
const TellingRow tellingRows[] = {
    // Icons
    {u"Icons.ten_k", 0xE000, 1, false, MaterialIcons},
    {u"Icons.ten_k_sharp", 0xE700, 2},
    {u"Icons.ten_k_rounded", 0xF4DF, 3},
    {u"Icons.ten_k_outlined", 0xEDF2, 4},
    {u"Icons.onetwothree", 0xF04B5, 13},
    {u"Icons.onetwothree_rounded", 0xE340},
    {u"Icons.eighteen_up_rating", 0xF0784, 41},
    {u"Icons.nine_mp_outlined", 0, 228},
    {u"Icons.abc", 0, 229},
    {u"Icons.arrow_back", 0xE092, 0, true},
    {u"Icons.label_outline_rounded", 0xF83C, 0, true},
    {u"Icons.class_", 0xE165},
    {u"Icons.face_unlock_sharp", 0xE951},
    {u"Icons.insert_chart_outlined", 0xF12A},
    {u"Icons.insert_chart_outlined_outlined", 0xF12B},
    {u"Icons.pie_chart_outline_outlined", 0},
    {u"Icons.content_copy", 0xE190},
    {u"Icons.copy", 0xE190},
    {u"Icons.trending_flat", 0xE67E, 0, true},
    {u"Icons.trending_neutral", 0xE67E},
    {u"Icons.more", 0xE401},
    {u"Icons.keyboard_control", 0xE402},
    {u"Icons.more_horiz", 0xE402},
    {u"Icons.one_k_plus_sharp", 0xE70B},
    {u"Icons.one_k_sharp", 0xE70C},
    {u"Icons.new_label_rounded", 0xF8FF},
    {u"Icons.new_releases_rounded", 0xF0000},
    {u"Icons.egg_alt", 0xF04F7},
    {u"Icons.egg", 0xF04F8},
    {u"Icons.tv_off", 0xE688},
    {u"Icons.two_wheeler", 0xE689},
    {u"Icons.wifi_tethering_error", 0xF05AA},
    {u"Icons.wifi_tethering_error_rounded", 0xF05AA},
    {u"Icons.wifi_tethering_error_rounded_rounded", 0xF02C0},
    {u"Icons.wifi_tethering_error_rounded_sharp", 0xF04AF},
    {u"Icons.wifi_tethering_error_rounded_outlined", 0xF069D},
    {u"Icons.abc_rounded", 0xE4C4},
    {u"Icons.browse_gallery_outlined", 0xF03BC},
    {u"Icons.vaping_rooms_outlined", 0xF06AC},
    {u"Icons.web_stories", 0xE6E0},
    {u"Icons.movie_edit", 0xF08B9},
    {u"Icons.zoom_out_map", 0xE6FF},
    {u"Icons.zoom_out_rounded", 0xF02D0},
    {u"Icons.zoom_out_map_outlined", 0xF4DD, 8825},
    // MdiIcons (entry = 8,825 + position in the set)
    {u"MdiIcons.abTesting", 0xF01C9, 8826, false, u"Material Design Icons"},
    {u"MdiIcons.abacus", 0xF16E0, 8827},
    {u"MdiIcons.accessPoint", 0xF0003, 8832},
    {u"MdiIcons.accessPointNetwork", 0xF0002, 8835},
    {u"MdiIcons.alphaABox", 0xF0B08, 9045},
    {u"MdiIcons.at", 0xF0065, 9462},
    {u"MdiIcons.diceD10", 0xF1153, 11218},
    {u"MdiIcons.diceD4", 0xF1150, 11224},
    {u"MdiIcons.factoryIcon", 0xF020F, 11557},
    {u"MdiIcons.nullIcon", 0xF07E2, 13607},
    {u"MdiIcons.numeric1CircleOutline", 0xF0CA1, 13622},
    {u"MdiIcons.numeric10", 0xF0FE9, 13623},
    {u"MdiIcons.numeric10CircleOutline", 0xF0FED, 13629},
    {u"MdiIcons.numeric2", 0xF0B3B, 13630},
    {u"MdiIcons.relationManyToMany", 0xF1496, 14326},
    {u"MdiIcons.relationZeroOrOneToZeroOrOne", 0xF14B9, 14361},
    {u"MdiIcons.rotate360", 0xF1999, 14473},
    {u"MdiIcons.rotate3D", 0xF0EC7, 14474},
    {u"MdiIcons.switchIcon", 0xF04E4, 15178},
    {u"MdiIcons.synagogueOutline", 0xF1B05, 15188},
    {u"MdiIcons.syncIcon", 0xF04E6, 15189},
    {u"MdiIcons.syncAlert", 0xF04E7, 15190},
    {u"MdiIcons.thermostatCog", 0xF1C80, 15384},
    {u"MdiIcons.vectorSquare", 0xF0001, 15748},
    {u"MdiIcons.zodiacVirgo", 0xF0A88, 16121},
    {u"MdiIcons.greenhouse", 0xF002D},
    {u"MdiIcons.application", 0xF08C6},
    // CommunityMaterialIcons
    {u"CommunityMaterialIcons.ab_testing", 0xF01C9, 16122, false, u"MaterialDesignIconFont"},
    {u"CommunityMaterialIcons.abacus", 0xF16E0, 16123},
    {u"CommunityMaterialIcons.access_point", 0xF0003, 16128},
    {u"CommunityMaterialIcons.access_point_network", 0xF0002, 16131},
    {u"CommunityMaterialIcons.microsoft_xbox_controller_battery_charging", 0xF0A22, 19799},
    {u"CommunityMaterialIcons.null_icon", 0xF07E2, 20065},
    {u"CommunityMaterialIcons.numeric_1_circle_outline", 0xF0CA1, 20080},
    {u"CommunityMaterialIcons.numeric_10", 0xF0FE9, 20081},
    {u"CommunityMaterialIcons.numeric_2", 0xF0B3B, 20088},
    {u"CommunityMaterialIcons.switch_icon", 0xF04E4, 21325},
    {u"CommunityMaterialIcons.sync_icon", 0xF04E6, 21334},
    {u"CommunityMaterialIcons.sync_alert", 0xF04E7, 21335},
    {u"CommunityMaterialIcons.table_picnic", 0xF1743, 21379},
    {u"CommunityMaterialIcons.vector_square", 0xF0001, 21761},
    {u"CommunityMaterialIcons.zodiac_virgo", 0xF0A88, 22076},
    {u"CommunityMaterialIcons.application", 0xF0614, 16470},
    {u"CommunityMaterialIcons.receipt", 0xF0449, 20597},
    {u"CommunityMaterialIcons.vector_point", 0xF055F, 21751},
    {u"CommunityMaterialIcons.amazon", 0xF002D, 16431},
    {u"CommunityMaterialIcons.amazon_alexa", 0xF08C6, 16432},
    {u"CommunityMaterialIcons.factory", 0xF020F, 18373},
    {u"CommunityMaterialIcons.vk", 0xF0579, 21841},
    // FontAwesomeIcons
    {u"FontAwesomeIcons.zero", 0x30, 22077, false, FaSolid},
    {u"FontAwesomeIcons.fortyTwoGroup", 0xE080, 22087, false, FaBrands},
    {u"FontAwesomeIcons.innosoft", 0xE080, 22088, false, FaBrands},
    {u"FontAwesomeIcons.fiveHundredPx", 0xF26E, 22089, false, FaBrands},
    {u"FontAwesomeIcons.a", 0x41, 22090, false, FaSolid},
    {u"FontAwesomeIcons.solidAddressBook", 0xF2B9, 22093, false, FaSolid},
    {u"FontAwesomeIcons.solidContactBook", 0xF2B9, 22094, false, FaSolid},
    {u"FontAwesomeIcons.addressBook", 0xF2B9, 22095, false, FaRegular},
    {u"FontAwesomeIcons.contactBook", 0xF2B9, 22096, false, FaRegular},
    {u"FontAwesomeIcons.arrowRotateLeft", 0xF0E2, 22184, false, FaSolid},
    {u"FontAwesomeIcons.caravan", 0xF8FF, 22488, false, FaSolid},
    {u"FontAwesomeIcons.exclamation", 0x21, 22914, false, FaSolid},
    {u"FontAwesomeIcons.faucet", 0xE005, 23077, false, FaSolid},
    {u"FontAwesomeIcons.solidFolderClosed", 0xE185, 23181, false, FaSolid},
    {u"FontAwesomeIcons.folderClosed", 0xE185, 23182, false, FaRegular},
    {u"FontAwesomeIcons.solidFontAwesome", 0xF2B4, 23189, false, FaSolid},
    {u"FontAwesomeIcons.fontAwesome", 0xF2B4, 23192, false, FaRegular},
    {u"FontAwesomeIcons.brandsFontAwesome", 0xF2B4, 23195, false, FaBrands},
    {u"FontAwesomeIcons.brandsFontAwesomeLogoFull", 0xF2B4, 23197, false, FaBrands},
    {u"FontAwesomeIcons.solidRectangleXmark", 0xF410, 24018, false, FaSolid},
    {u"FontAwesomeIcons.rectangleXmark", 0xF410, 24022, false, FaRegular},
    {u"FontAwesomeIcons.signalMessenger", 0xE663, 24183, false, FaBrands},
    {u"FontAwesomeIcons.umbraco", 0xF8E8, 24591, false, FaBrands},
    {u"FontAwesomeIcons.xmark", 0xF00D, 24780, false, FaSolid},
    {u"FontAwesomeIcons.zhihu", 0xF63F, 24803, false, FaBrands},
    {u"FontAwesomeIcons.anchor", 0xF13D, 0, false, FaSolid},
    {u"FontAwesomeIcons.apple", 0xF179, 0, false, FaBrands},
    {u"FontAwesomeIcons.squareGithub", 0xF092, 0, false, FaBrands},
    {u"FontAwesomeIcons.githubSquare", 0xF092, 0, false, FaBrands},
    {u"FontAwesomeIcons.dollarSign", 0x24, 0, false, FaSolid},
    {u"FontAwesomeIcons.z", 0x5A, 0, false, FaSolid},
    // IcoFontIcons and LineAwesomeIcons
    {u"IcoFontIcons.angryMonster", 0xE800, 24804, false, u"IcoFont"},
    {u"IcoFontIcons.bat", 0xE829},
    {u"IcoFontIcons.brandAcer", 0xE896},
    {u"IcoFontIcons.brandZain", 0xE960},
    {u"IcoFontIcons.afghaniFalse", 0xE9C5},
    {u"IcoFontIcons.dollarFlase", 0xE9D4},
    {u"IcoFontIcons.yen", 0xEA28},
    {u"IcoFontIcons.uiAdd", 0xEC3E},
    {u"IcoFontIcons.uiZoomOut", 0xEC98},
    {u"IcoFontIcons.windScale10", 0xEE8C},
    {u"IcoFontIcons.addressBook", 0xEEA1},
    {u"IcoFontIcons.snowmobile", 0xE81E},
    {u"IcoFontIcons.snowMobile", 0xEDCB},
    {u"IcoFontIcons.zipped", 0xF02E, 26898},
    {u"LineAwesomeIcons.eye", 0xE800, 26899, false, u"LineAwesomeIcons"},
    {u"LineAwesomeIcons.accessible_icon", 0xE808},
    {u"LineAwesomeIcons.address_book", 0xE80C},
    {u"LineAwesomeIcons.question_circle", 0xEC39},
    {u"LineAwesomeIcons.zhihu", 0xEE07},
    {u"LineAwesomeIcons.won_sign_solid", 0xEE0D},
    {u"LineAwesomeIcons.direction", 0xF124},
    {u"LineAwesomeIcons.compass_1", 0xE94A},
    {u"LineAwesomeIcons.compass_solid", 0xE949},
    {u"LineAwesomeIcons.compass", 0xF14E, 28450},
    // FeatherIcons, CryptoFontIcons
    {u"FeatherIcons.activity", 0xE900, 28451, false, u"FeatherIcons"},
    {u"FeatherIcons.alertCircle", 0xE902},
    {u"FeatherIcons.arrowDownCircle", 0xE90C},
    {u"FeatherIcons.arrowDown", 0xE90F},
    {u"FeatherIcons.barChart2", 0xE91A},
    {u"FeatherIcons.barChart", 0xE91B},
    {u"FeatherIcons.bookOpen", 0xE922},
    {u"FeatherIcons.book", 0xE923},
    {u"FeatherIcons.bookmark", 0xE924},
    {u"FeatherIcons.userX", 0xEA01},
    {u"FeatherIcons.user", 0xEA02},
    {u"FeatherIcons.users", 0xEA03},
    {u"FeatherIcons.volume", 0xEA0A},
    {u"FeatherIcons.xSquare", 0xEA11},
    {u"FeatherIcons.x", 0xEA12},
    {u"FeatherIcons.zoomOut", 0xEA17, 28730},
    {u"CryptoFontIcons.ADC", 0xF000, 28731, false, u"CryptoFont"},
    {u"CryptoFontIcons.BTC", 0xF00C},
    {u"CryptoFontIcons.BTC_ALT", 0xF00D},
    {u"CryptoFontIcons.BTCD", 0xF00E},
    {u"CryptoFontIcons.OK", 0xF03C},
    {u"CryptoFontIcons.ZEC", 0xF057, 28818},
    // fluttericon sets
    {u"Brandico.facebook_1", 0xF300, 28819, false, u"Brandico"},
    {u"Brandico.codepen", 0xF32C, 28863},
    {u"Elusive.glass", 0xE800, 28864},
    {u"Elusive.export_icon", 0xE844},
    {u"Elusive.youtube", 0xE90E, 29134},
    {u"Entypo.note", 0xE800, 29135, false, u"Entypo"},
    {u"Entypo.export_icon", 0xE835},
    {u"Entypo.switch_icon", 0xE896},
    {u"Entypo.facebook_squared", 0xF30E},
    {u"Entypo.qq", 0xF32A},
    {u"Entypo.instagram", 0xF32D},
    {u"Entypo.smashing", 0xF357},
    {u"Entypo.db_shape", 0xF600},
    {u"Entypo.sweden", 0xF601},
    {u"Entypo.logo_db", 0xF603, 29418},
    {u"FontAwesome.glass", 0xE800, 29419, false, u"FontAwesome"},
    {u"FontAwesome.lemon", 0xE8A0},
    {u"FontAwesome.move", 0xF047},
    {u"FontAwesome.h_sigh", 0xF0FD},
    {u"FontAwesome.plus_squared", 0xF0FE},
    {u"FontAwesome.angle_double_left", 0xF100},
    {u"FontAwesome.try_icon", 0xF195},
    {u"FontAwesome.codeopen", 0xF1CB},
    {u"FontAwesome.heartbeat", 0xF21E},
    {u"FontAwesome.venus", 0xF221},
    {u"FontAwesome.battery_4", 0xF240},
    {u"FontAwesome.battery_0", 0xF244},
    {u"FontAwesome.hourglass_o", 0xF250},
    {u"FontAwesome.hourglass", 0xF254},
    {u"FontAwesome.font_awesome", 0xF2B4},
    {u"FontAwesome.search", 0xE802},
    {u"FontAwesome.youtube", 0xF167},
    {u"FontAwesome.linkedin_squared", 0xF30C, 30052},
    {u"Fontelico.emo_happy", 0xE800, 30053},
    {u"Fontelico.spin4", 0xE834},
    {u"Fontelico.marquee", 0xE847, 30086},
    {u"Iconic.search", 0xE800, 30087},
    {u"Iconic.dial", 0xE896, 30237},
    {u"LineariconsFree.direction_ltr", 0xE800, 30238},
    {u"LineariconsFree.pointer_left", 0xE809},
    {u"LineariconsFree.home", 0xE867},
    {u"LineariconsFree.power_swtich", 0xE8A5},
    {u"LineariconsFree.sync_icon", 0xE8C9},
    {u"LineariconsFree.checkmark_cicle", 0xE8E6},
    {u"LineariconsFree.pilcrow", 0xE906},
    {u"LineariconsFree.youtube", 0xF313, 30412, false, u"LineariconsFree"},
    {u"Linecons.music", 0xE800, 30413},
    {u"Linecons.wallet", 0xE82F, 30460},
    {u"Maki.aboveground_rail", 0xE800, 30461},
    {u"Maki.bar", 0xE804},
    {u"Maki.baseball", 0xE806},
    {u"Maki.commerical_building", 0xE811},
    {u"Maki.golf", 0xE81C},
    {u"Maki.grocery_store", 0xE81E},
    {u"Maki.library_icon", 0xE823},
    {u"Maki.warehouse", 0xE840, 30523},
    {u"Meteocons.windy_rain_inv", 0xE800, 30524},
    {u"Meteocons.celcius", 0xE809},
    {u"Meteocons.clouds_flash", 0xE82E, 30570},
    {u"MfgLabs.mail", 0xE800, 30571},
    {u"MfgLabs.down_open", 0xF004},
    {u"MfgLabs.export_icon", 0xF081},
    {u"MfgLabs.soundcloud_circled", 0xF08A},
    {u"MfgLabs.comment", 0xF4AC},
    {u"MfgLabs.search", 0xF50D},
    {u"MfgLabs.spinner2", 0xF529, 30723},
    {u"ModernPictograms.search", 0xE800, 30724},
    {u"ModernPictograms.money", 0xE854},
    {u"ModernPictograms.youtube", 0xF315, 30814},
    {u"Typicons.music_outline", 0xE800, 30815},
    {u"Typicons.calendar_outlilne", 0xE879},
    {u"Typicons.temperatire", 0xE8E5},
    {u"Typicons.tumbler", 0xE920},
    {u"Typicons.vimeo", 0xE924, 31107},
    {u"WebSymbols.search", 0xE800, 31108},
    {u"WebSymbols.terminal", 0xE84A},
    {u"WebSymbols.youtube", 0xF313, 31192, false, u"WebSymbols"},
    {u"Zocial.duckduckgo", 0xE800, 31193},
    {u"Zocial.youtube", 0xE830},
    {u"Zocial.lkdto", 0xE866, 31295},
    // Boxicons
    {u"Boxicons.bxs_basketball", 0xE800, 31296, false, u"Boxicons"},
    {u"Boxicons.bxs_bookmarks", 0xE823},
    {u"Boxicons.bxs_bookmark_star", 0xE824},
    {u"Boxicons.bxs_book_open", 0xE825},
    {u"Boxicons.bxs_zoom_out", 0xEA48},
    {u"Boxicons.bxs_add_to_queue", 0xEA49},
    {u"Boxicons.bxs_basket", 0xEA6F},
    {u"Boxicons.bx_alarm_add", 0xEA70},
    {u"Boxicons.bx_baseball_", 0xEA98},
    {u"Boxicons.bx_zoom_out", 0xED58},
    {u"Boxicons.bx_x", 0xED54},
    {u"Boxicons.bx_abacus", 0xED59},
    {u"Boxicons.bx_alarm", 0xED5D},
    {u"Boxicons.bxl_android", 0xED5E},
    {u"Boxicons.bxl_kubernetes_", 0xED97},
    {u"Boxicons.bxl_visa", 0xEDCA},
    {u"Boxicons.bxl_zoom", 0xEDD6},
    {u"Boxicons.bxl_500px", 0xEDD7},
    {u"Boxicons.bxl_amazon", 0xEDDB, 32795},
};

TEST(IconIndex, TellingRows)
{
    for (const TellingRow &row : tellingRows) {
        const QString key = QString::fromUtf16(row.key);
        SCOPED_TRACE(key.toStdString());
        const IconGlyph *glyph = iconIndex().find(key);
        // ASSERT ends the test on the first missing key, since the field checks below would
        // dereference null.
        ASSERT_NE(glyph, nullptr);
        // A code point of 0 in the row means "not checked", so the comparison is skipped.
        if (row.codePoint) {
            EXPECT_EQ(glyph->codePoint, row.codePoint);
        }
        // Compared for every row, including those that leave mirror at false.
        EXPECT_EQ(glyph->matchTextDirection, row.mirror);
        if (row.family) {
            EXPECT_EQ(glyph->fontFamily, QString::fromUtf16(row.family));
        }
        if (row.entry) {
            // The expected position counts from 1, so one is taken off to index the vector.
            EXPECT_EQ(indexEntries().at(size_t(row.entry - 1)).key, key);
        }
    }
}

TEST(IconIndex, KeysWithoutGlyphFindNothing)
{
    // Near misses that must find nothing: a set key alone, empty or dot-only keys, changes of
    // case, spacing or underscores, names without a trailing underscore or suffix that the real
    // key has, keys of a naming style another set uses, keys of sets whose iconCount is 0, and a
    // font family used as a set key.
    const char16_t *const absent[] = {
        u"Icons",
        u"",
        u".",
        u"Icons.",
        u"icons.ten_k",
        u"Icons.Ten_k",
        u"Icons.ten_k ",
        u"Icons.class",
        u"Icons.face_unlock",
        u"Icons.pie_chart_outlined",
        u"MdiIcons.abtesting",
        u"MdiIcons.ab_testing",
        u"MdiIcons.sync",
        u"MdiIcons.null",
        u"CommunityMaterialIcons.abTesting",
        u"CommunityMaterialIcons.sync",
        u"FontAwesomeIcons.solidAnchor",
        u"FontAwesomeIcons.brandsApple",
        u"FontAwesomeIcons.regularAddressBook",
        u"IcoFontIcons.dollarFalse",
        u"IcoFontIcons.address_book",
        u"LineAwesomeIcons.addressBook",
        u"FeatherIcons.alert_circle",
        u"FeatherIcons.alertcircle",
        u"CryptoFontIcons.btc",
        u"Brandico.facebook",
        u"Maki.library",
        u"Entypo.switch",
        u"Boxicons.bx_baseball",
        u"Boxicons.bxl_kubernetes",
        u"Boxicons.basketball",
        u"EvilIcons.x",
        u"EvaIcons.activity",
        u"SimpleIcons.github",
        u"MaterialIcons.ten_k",
        u"FontAwesome.addressBook",
    };
    for (const char16_t *key : absent)
        EXPECT_EQ(iconIndex().find(key), nullptr) << QString::fromUtf16(key).toStdString();
}

// Keys on one code point: aliases share one glyph; other fonts or mirror flags
// make other glyphs.
TEST(IconIndex, SharedAndDistinctGlyphsOnOneCodePoint)
{
    // Two keys known to share a code point, and whether they must compare as the same glyph.
    struct Pair
    {
        const char16_t *first;
        const char16_t *second;
        bool sameGlyph;
    };
    // Pairs marked false differ in a field other than the code point, for example the mirror flag
    // for trending_flat and trending_neutral, or the family for MdiIcons and
    // CommunityMaterialIcons.
    const Pair pairs[] = {
        {u"Icons.content_copy", u"Icons.copy", true},
        {u"Icons.keyboard_control", u"Icons.more_horiz", true},
        {u"Icons.keyboard_control_outlined", u"Icons.more_horiz_outlined", true},
        {u"Icons.wifi_tethering_error", u"Icons.wifi_tethering_error_rounded", true},
        {u"Icons.wifi_tethering_error_sharp", u"Icons.wifi_tethering_error_rounded_sharp", true},
        {u"FontAwesomeIcons.addressBook", u"FontAwesomeIcons.contactBook", true},
        {u"FontAwesomeIcons.solidAddressBook", u"FontAwesomeIcons.solidContactBook", true},
        {u"FontAwesomeIcons.fortyTwoGroup", u"FontAwesomeIcons.innosoft", true},
        {u"FontAwesomeIcons.xmark", u"FontAwesomeIcons.times", true},
        {u"Icons.trending_flat", u"Icons.trending_neutral", false},
        {u"Icons.trending_flat_rounded", u"Icons.trending_neutral_rounded", false},
        {u"MdiIcons.abTesting", u"CommunityMaterialIcons.ab_testing", false},
        {u"MdiIcons.greenhouse", u"CommunityMaterialIcons.amazon", false},
        {u"FontAwesomeIcons.addressBook", u"FontAwesomeIcons.solidAddressBook", false},
        {u"FontAwesomeIcons.fontAwesome", u"FontAwesomeIcons.solidFontAwesome", false},
        {u"FontAwesomeIcons.fontAwesome", u"FontAwesomeIcons.brandsFontAwesome", false},
        {u"IcoFontIcons.angryMonster", u"LineAwesomeIcons.eye", false},
        {u"LineariconsFree.youtube", u"WebSymbols.youtube", false},
    };
    for (const Pair &pair : pairs) {
        SCOPED_TRACE(QString::fromUtf16(pair.second).toStdString());
        const IconGlyph *first = iconIndex().find(pair.first);
        const IconGlyph *second = iconIndex().find(pair.second);
        // Both keys must exist before their glyphs are compared.
        ASSERT_TRUE(first && second);
        // Every pair shares its code point, so whether the glyphs compare equal depends only on
        // their other fields.
        EXPECT_EQ(first->codePoint, second->codePoint);
        // Aliases must compare equal as glyphs; pairs that differ in family or mirror flag must
        // not.
        EXPECT_EQ(*first == *second, pair.sameGlyph);
    }
}

TEST(IconIndex, MissingGlyphMarkerIsTheLineAwesomeQuestionCircle)
{
    // The expected marker glyph built field by field: code point, family, package and mirror flag.
    const IconGlyph marker{0xEC39, "LineAwesomeIcons", QString("line_awesome_flutter"), false};
    const IconGlyph *glyph = iconIndex().find(u"LineAwesomeIcons.question_circle");
    ASSERT_NE(glyph, nullptr);
    EXPECT_EQ(*glyph, marker);
}

TEST(IconIndex, CodePointsAboveTheBasicPlaneSurvive)
{
    // One entry from each set that has code points above 0xFFFF, including the highest in MdiIcons
    // and the lowest in CommunityMaterialIcons.
    for (const auto &[key, codePoint] : {std::pair{u"Icons.new_releases_rounded", 0xF0000u},
                                         {u"MdiIcons.thermostatCog", 0xF1C80u},
                                         {u"CommunityMaterialIcons.vector_square", 0xF0001u}}) {
        const IconGlyph *glyph = iconIndex().find(key);
        ASSERT_NE(glyph, nullptr);
        EXPECT_EQ(glyph->codePoint, codePoint);
        // Builds a QString from one char32_t read straight from the glyph, so a truncated code
        // point would show here.
        const QString text = QString::fromUcs4(&glyph->codePoint, 1);
        EXPECT_EQ(text.size(), 2); // one character, two UTF-16 code units
        // Converting back must give the single original code point, not its two surrogate halves.
        EXPECT_EQ(text.toUcs4(), QList<uint>{codePoint});
    }
}

} // namespace
