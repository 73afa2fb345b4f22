#!/usr/bin/env python3
"""Generates app/generated/icon_table_data.cpp: the icon set registry and the
glyph index as tables of constants.

Usage: tools/gen_icon_tables.py [DATA_DIR]

DATA_DIR holds glyphs/<SetKey>.tsv, one file per icon set with glyphs, rows in
index order (key, codepoint, family, package, mirror). It defaults to
../shared/data beside the repository. The registry facts below are the
published packages' own; the generator checks every set's icon count against
its glyph file and refuses to write anything when they disagree.

Python 3 standard library only.
"""

import csv
import re
import sys
from pathlib import Path

REPO = Path(__file__).resolve().parent.parent
OUTPUT = REPO / "app" / "generated" / "icon_table_data.cpp"
PACKAGE_PAGE_PREFIX = "https://pub.dev/packages/"

# The font files shared by every set of the "fluttericon" package.
FLUTTERICON_FONTS = [
    ("Octicons.ttf", 39472), ("Maki.ttf", 13860), ("Brandico.ttf", 15464),
    ("Entypo.ttf", 46908), ("Fontelico.ttf", 13020), ("Iconic.ttf", 20868),
    ("LineariconsFree.ttf", 52940), ("RpgAwesome.ttf", 150552),
    ("Typicons.ttf", 65596), ("FontAwesome.ttf", 157984), ("Zocial.ttf", 28568),
    ("WebSymbols.ttf", 14116), ("Linecons.ttf", 16744),
    ("FontAwesome5.ttf", 417740), ("Elusive.ttf", 44724), ("MfgLabs.ttf", 32320),
    ("Meteocons.ttf", 14524), ("ModernPictograms.ttf", 19912),
]

FLUTTERICON_SETS = [
    ("Brandico", 45), ("Elusive", 271), ("Entypo", 284), ("FontAwesome", 634),
    ("Fontelico", 34), ("Iconic", 151), ("LineariconsFree", 175),
    ("Linecons", 48), ("Maki", 63), ("Meteocons", 47), ("MfgLabs", 153),
    ("ModernPictograms", 91), ("Typicons", 293), ("WebSymbols", 85),
    ("Zocial", 103),
]

# Registry order: (set key, package name, licence, version, icon count, fonts).
# fonts is None for Flutter's own "Icons", which has no package and no font list.
REGISTRY = [
    ("Icons", "Icons", "BSD", "", 8825, None),
    ("MdiIcons", "material_design_icons_flutter", "MIT", "7.0.7296", 7296,
     [("materialdesignicons-webfont.ttf", 1279992)]),
    ("CommunityMaterialIcons", "community_material_icon", "MIT", "5.9.55", 5955,
     [("materialdesignicons-webfont.ttf", 1026176)]),
    ("FontAwesomeIcons", "font_awesome_flutter", "MIT", "10.7.0", 2727,
     [("fa-solid-900.ttf", 419720), ("fa-regular-400.ttf", 68004),
      ("fa-brands-400.ttf", 207972)]),
    ("IcoFontIcons", "icofont_flutter", "MIT", "1.4.0", 2095,
     [("icofont.ttf", 1041096)]),
    ("LineAwesomeIcons", "line_awesome_flutter", "MIT", "3.0.1", 1552,
     [("LineAwesome.ttf", 387248)]),
    ("EvilIcons", "evil_icons_flutter", "MIT", "0.5.0", 0,
     [("EvilIcons.ttf", 13456)]),
    ("EvaIcons", "eva_icons_flutter", "MIT", "3.1.0", 0,
     [("Eva-Icons.ttf", 78824)]),
    ("FeatherIcons", "flutter_feather_icons", "MIT", "2.0.0+1", 280,
     [("feather.ttf", 80488)]),
    ("CryptoFontIcons", "crypto_font_icons", "MIT", "1.0.1", 88,
     [("cryptofont-webfont.ttf", 29256)]),
    *[(key, "fluttericon", "BSD", "2.0.0", count, FLUTTERICON_FONTS)
      for key, count in FLUTTERICON_SETS],
    ("SimpleIcons", "simple_icons", "CreativeCommons", "10.1.3", 0,
     [("SimpleIcons.ttf", 1318664)]),
    ("Boxicons", "flutter_boxicons", "MIT", "3.1.0", 1500,
     [("Boxicons.ttf", 279336)]),
]

CODE_POINT = re.compile(r"0x[0-9A-F]+")
ICON_KEY = re.compile(r"[A-Za-z]+\.[A-Za-z][A-Za-z0-9_]*")
NO_PACKAGE = 0xFF


class DataError(Exception):
    pass


def read_glyph_file(path, set_key):
    """Rows of one set's glyph file as (key, code point, family, package, mirror)."""
    rows = []
    with path.open(newline="", encoding="ascii") as f:
        reader = csv.reader(f, delimiter="\t", quoting=csv.QUOTE_NONE)
        if next(reader, None) != ["key", "codepoint", "family", "package", "mirror"]:
            raise DataError(f"{path.name}: unexpected header")
        for line, row in enumerate(reader, start=2):
            if len(row) != 5:
                raise DataError(f"{path.name}:{line}: expected 5 columns")
            key, code_point, family, package, mirror = row
            if not ICON_KEY.fullmatch(key) or key.split(".")[0] != set_key:
                raise DataError(f"{path.name}:{line}: bad icon key {key!r}")
            if not CODE_POINT.fullmatch(code_point) or int(code_point, 16) > 0x10FFFF:
                raise DataError(f"{path.name}:{line}: bad code point {code_point!r}")
            if not family or mirror not in ("0", "1"):
                raise DataError(f"{path.name}:{line}: bad family or mirror flag")
            rows.append((key, int(code_point, 16), family, package or None, mirror == "1"))
    return rows


def read_index(data_dir):
    """All glyph rows in index order: the registry's sets with icons, in registry order."""
    glyph_dir = data_dir / "glyphs"
    if not glyph_dir.is_dir():
        raise DataError(f"no glyph files in {glyph_dir}")
    files = {p.stem for p in glyph_dir.glob("*.tsv")}
    with_icons = [(key, count) for key, _, _, _, count, _ in REGISTRY if count]
    if files != {key for key, _ in with_icons}:
        raise DataError(f"glyph files {sorted(files)} do not match the registry's sets with icons")
    rows = []
    for set_key, icon_count in with_icons:
        set_rows = read_glyph_file(glyph_dir / f"{set_key}.tsv", set_key)
        if len(set_rows) != icon_count:
            raise DataError(f"{set_key}: {len(set_rows)} glyph rows, registry says {icon_count}")
        rows += set_rows
    keys = [row[0] for row in rows]
    if len(set(keys)) != len(keys):
        raise DataError("icon keys repeat")
    return rows


def interned(values):
    """Distinct values in order of first appearance, with each value's position."""
    order = list(dict.fromkeys(values))
    return order, {value: i for i, value in enumerate(order)}


def utf16(text):
    return 'u"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


def chunks(items, size):
    return [items[i:i + size] for i in range(0, len(items), size)]


def render(rows):
    families, family_of = interned(row[2] for row in rows)
    packages, package_of = interned(row[3] for row in rows if row[3] is not None)
    glyphs, glyph_of = interned(row[1:] for row in rows)
    if len(families) >= NO_PACKAGE or len(packages) >= NO_PACKAGE or len(glyphs) > 0xFFFF:
        raise DataError("tables outgrow their row fields")

    fonts, font_ranges = [], {}
    for _, _, _, _, _, set_fonts in REGISTRY:
        if set_fonts is not None and id(set_fonts) not in font_ranges:
            font_ranges[id(set_fonts)] = (len(fonts), len(set_fonts))
            fonts += set_fonts

    out = [
        "// Generated by tools/gen_icon_tables.py from the icon sets' glyph tables. Do not edit.",
        "",
        '#include "app/icon_table_data.h"',
        "",
        "namespace app::icontables {",
        "",
        "namespace {",
        "",
        "constexpr FontFileRow fontFileArray[] = {",
    ]
    out += [f"    {{{utf16(name)}, {size}}}," for name, size in fonts]
    out += ["};", "", "constexpr IconSetRow iconSetArray[] = {"]
    for set_key, name, license, version, count, set_fonts in REGISTRY:
        page = "" if set_key == "Icons" else PACKAGE_PAGE_PREFIX + name
        first, length = font_ranges[id(set_fonts)] if set_fonts is not None else (0, 0)
        has_fonts = "true" if set_fonts is not None else "false"
        out.append(f"    {{{utf16(set_key)}, {utf16(name)}, {utf16(license)}, {utf16(page)}, "
                   f"{utf16(version)}, {count}, {has_fonts}, {first}, {length}}},")
    out += ["};", "", "constexpr QStringView fontFamilyArray[] = {"]
    out += [f"    {utf16(family)}," for family in families]
    out += ["};", "", "constexpr QStringView fontPackageArray[] = {"]
    out += [f"    {utf16(package)}," for package in packages]
    out += ["};", "", "constexpr GlyphRow glyphArray[] = {"]
    for line in chunks(glyphs, 6):
        out.append("    " + " ".join(
            f"{{0x{cp:X}, {family_of[family]}, "
            f"{NO_PACKAGE if package is None else package_of[package]}, "
            f"{'true' if mirror else 'false'}}},"
            for cp, family, package, mirror in line))
    out += ["};", "", "constexpr char16_t keyPool[] ="]
    out += [f"    {utf16(row[0])}" for row in rows]
    out += ["    ;", "", "constexpr EntryRow entryArray[] = {"]
    entries, offset = [], 0
    for row in rows:
        entries.append(f"{{{offset}, {len(row[0])}, {glyph_of[row[1:]]}}},")
        offset += len(row[0])
    out += ["    " + " ".join(line) for line in chunks(entries, 8)]
    # The entries in the order of their keys' UTF-16 code units, the order
    # in which QStringView compares, so that a key is found by bisection.
    by_key = sorted(range(len(rows)), key=lambda i: rows[i][0].encode("utf-16-be"))
    if len(rows) > 0xFFFF:
        raise DataError("tables outgrow their row fields")
    out += ["};", "", "constexpr quint16 entriesByKeyArray[] = {"]
    out += ["    " + " ".join(f"{i}," for i in line) for line in chunks(by_key, 16)]
    out += [
        "};",
        "",
        "} // namespace",
        "",
        "const std::span<const IconSetRow> iconSetRows = iconSetArray;",
        "const std::span<const FontFileRow> fontFileRows = fontFileArray;",
        "const std::span<const QStringView> fontFamilies = fontFamilyArray;",
        "const std::span<const QStringView> fontPackages = fontPackageArray;",
        "const std::span<const GlyphRow> glyphRows = glyphArray;",
        "const std::span<const EntryRow> entryRows = entryArray;",
        "const std::span<const quint16> entriesByKey = entriesByKeyArray;",
        "const char16_t *const iconKeyPool = keyPool;",
        "",
        "} // namespace app::icontables",
        "",
    ]
    return "\n".join(out)


def main(argv):
    data_dir = Path(argv[1]) if len(argv) > 1 else REPO.parent / "shared" / "data"
    try:
        source = render(read_index(data_dir))
    except (DataError, OSError) as error:
        print(f"gen_icon_tables: {error}", file=sys.stderr)
        return 1
    OUTPUT.write_text(source, encoding="ascii")
    print(f"wrote {OUTPUT.relative_to(REPO)}")
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
