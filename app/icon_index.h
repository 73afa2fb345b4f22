#pragma once

// The two read-only tables generated from the published icon packages:
// the registry of icon sets (packageInfoMap) and the glyph of every icon
// (iconIndex). Neither changes once made.
// Regenerate with tools/gen_icon_tables.py.

#include <QHash>
#include <QList>
#include <QString>
#include <QStringView>
#include <QVariant>

#include <mutex>
#include <optional>
#include <unordered_map>
#include <utility>

namespace app {

// The glyph of one icon: one character of a font family, taken from a font
// package when one is named. Code points reach 0xF1C80, so they never fit
// 16 bits.
struct IconGlyph
{
    char32_t codePoint = 0;
    QString fontFamily;
    std::optional<QString> fontPackage; // absent only for Flutter's own "MaterialIcons"
    bool matchTextDirection = false;    // mirror-in-right-to-left flag; never applied when drawing

    bool operator==(const IconGlyph &) const = default;
};

// An ordered keyed record: fields are fetched by their key text, and a
// record may lack a field (the "Icons" record has no "font"). The registry's
// records hold, in this order: "name", "license", "page", "version" (QString),
// "iconCount" (qint64), "font" (QVariantList of FontRecord) and "fontSize"
// (qint64, the sum of the font sizes).
class IconSetInfo
{
public:
    using Field = std::pair<QString, QVariant>;

    IconSetInfo() = default;
    explicit IconSetInfo(QList<Field> fields);

    // The field's value, or an invalid QVariant when the record has no such field.
    QVariant value(QStringView key) const;
    bool contains(QStringView key) const;
    const QList<Field> &fields() const { return m_fields; }

private:
    QList<Field> m_fields;
};

// A font file of a package: "name" (QString) and "size" (qint64, bytes), in
// that order. The "font" field of an IconSetInfo is a QVariantList of these.
using FontRecord = IconSetInfo;

// Insertion-ordered map from set key to its record. Lookups are exact and
// case-sensitive; a missing key yields nullptr.
class PackageInfoMap
{
public:
    const IconSetInfo *find(QStringView setKey) const;
    qsizetype size() const { return m_entries.size(); }
    const QList<std::pair<QString, IconSetInfo>> &entries() const { return m_entries; }

private:
    friend const PackageInfoMap &packageInfoMap();
    QList<std::pair<QString, IconSetInfo>> m_entries;
};

// Map from icon key ("MdiIcons.abTesting") to its glyph. Lookups are exact
// and case-sensitive; a key without a glyph yields nullptr. Keys that share a
// glyph (aliases such as "Icons.copy" and "Icons.content_copy") yield the same
// IconGlyph object.
//
// Nothing is built up front: a lookup bisects the compiled-in key table, and
// a glyph's object is made at its first lookup and kept for the index's
// life. Lookups may come from any thread.
class IconIndex
{
public:
    const IconGlyph *find(QStringView iconKey) const;
    qsizetype size() const;

private:
    mutable std::mutex m_mutex;
    mutable std::unordered_map<quint16, IconGlyph> m_glyphs; // by glyph row; entries never move
};

const PackageInfoMap &packageInfoMap();
const IconIndex &iconIndex();

} // namespace app
