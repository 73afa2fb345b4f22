#!/usr/bin/python3
"""Fetches the registry sources of the icon fonts and builds one TrueType file per font.

Reads the committed recipes in fonts/ (see tools/gen_font_recipes.py) and writes
  <cache>/out/<package>/<Family>.ttf     (<cache>/out/<Family>.ttf for a font without package)
where <Family> is the family name without spaces. Methods:
  copy     the registry file as it is, after checking its SHA-256
  compose  a font made of one source glyph per target code point, placed in a common em box
  none     no file; the application draws such glyphs as missing

npm packages are fetched with `npm pack` (never running their scripts), checked
against their pinned integrity and unpacked with tar; Debian packages are read
where they install their files. Everything fetched and built stays in the cache,
keyed by a hash of the recipes and of this builder: a second run with nothing
changed only compares that hash.

Needs Debian's python3-fonttools and python3-brotli (hence /usr/bin/python3).

usage: tools/build_fonts.py [--cache DIR]   (default: .cache/fonts in the repository)
"""

import argparse
import base64
import csv
import hashlib
import json
import logging
import pathlib
import shutil
import subprocess
import sys

from fontTools.fontBuilder import FontBuilder
from fontTools.misc.timeTools import timestampSinceEpoch
from fontTools.pens.cu2quPen import Cu2QuPen
from fontTools.pens.recordingPen import DecomposingRecordingPen
from fontTools.pens.transformPen import TransformPen
from fontTools.pens.ttGlyphPen import TTGlyphPen
from fontTools.svgLib.path import SVGPath
from fontTools.ttLib import TTFont

ROOT = pathlib.Path(__file__).resolve().parent.parent
FONTS = ROOT / 'fonts'

# The em box of every composed font: 1000 units, baseline 150 units above the bottom.
UNITS_PER_EM = 1000
ASCENT = 850
DESCENT = -150
# head table time of every composed font: 1 January 2024.
BUILD_TIMESTAMP = timestampSinceEpoch(1704067200)
# Largest distance of a curve's quadratic approximation from the cubic, in font units.
CURVE_TOLERANCE = 1.0


def read_tsv(path):
    with open(path, encoding='utf-8', newline='') as f:
        return list(csv.DictReader(f, delimiter='\t', quoting=csv.QUOTE_NONE))


def log(text):
    print(f'build_fonts: {text}', flush=True)


def file_sha256(path):
    return hashlib.sha256(path.read_bytes()).hexdigest()


def recipes_hash():
    digest = hashlib.sha256()
    for path in [pathlib.Path(__file__).resolve(), *sorted(FONTS.glob('*.tsv')),
                 *sorted((FONTS / 'compose').glob('*.tsv'))]:
        digest.update(path.relative_to(ROOT).as_posix().encode() + b'\0' + path.read_bytes())
    return digest.hexdigest()


def font_file_name(package, family):
    """Where a font lives under the fonts folder; the application resolves it by the same rule."""
    name = family.replace(' ', '') + '.ttf'
    return f'{package}/{name}' if package else name


class Sources:
    """Registry files by their source text (npm:NAME@VERSION:PATH or deb:PACKAGE:PATH)."""

    def __init__(self, cache):
        self.cache = cache
        self.packages = {(row['name'], row['version']): row for row in read_tsv(FONTS / 'sources.tsv')}
        self.expected = {row['source']: row['sha256'] for row in read_tsv(FONTS / 'inputs.tsv')}
        self.checked = {}

    def path(self, source):
        if source not in self.checked:
            path = self._locate(source)
            if source not in self.expected:
                raise SystemExit(f'build_fonts: {source} is not pinned in fonts/inputs.tsv')
            actual = file_sha256(path)
            if actual != self.expected[source]:
                raise SystemExit(f'build_fonts: {source} has SHA-256 {actual}, expected {self.expected[source]}')
            self.checked[source] = path
        return self.checked[source]

    def _locate(self, source):
        kind, rest = source.split(':', 1)
        if kind == 'deb':
            package, path = rest.split(':', 1)
            located = pathlib.Path('/') / path
            if not located.is_file():
                raise SystemExit(f'build_fonts: {located} is missing; install the Debian package {package}')
            return located
        spec, path = rest.split(':', 1)
        name, version = spec.rsplit('@', 1)
        return self._unpacked_npm(name, version) / path

    def _unpacked_npm(self, name, version):
        folder = self.cache / 'npm' / f'{name.replace("/", "+")}@{version}'
        if (folder / '.unpacked').is_file():
            return folder
        pinned = self.packages.get((name, version))
        if pinned is None or pinned['kind'] != 'npm':
            raise SystemExit(f'build_fonts: npm package {name}@{version} is not pinned in fonts/sources.tsv')
        tarball = self._fetched_tarball(name, version, pinned['integrity'])
        shutil.rmtree(folder, ignore_errors=True)
        folder.mkdir(parents=True)
        # Every npm tarball holds one top folder (usually package/); drop it.
        subprocess.run(['tar', '-xzf', str(tarball), '-C', str(folder), '--strip-components=1',
                        '--no-same-owner', '--no-same-permissions'], check=True)
        (folder / '.unpacked').touch()
        return folder

    def _fetched_tarball(self, name, version, integrity):
        folder = self.cache / 'tarballs'
        folder.mkdir(parents=True, exist_ok=True)
        tarball = folder / f'{name.replace("/", "+")}-{version}.tgz'
        if not tarball.is_file() or npm_integrity(tarball) != integrity:
            log(f'fetching {name}@{version}')
            scratch = folder / 'incoming'
            shutil.rmtree(scratch, ignore_errors=True)
            scratch.mkdir()
            out = subprocess.run(['npm', 'pack', f'{name}@{version}', '--ignore-scripts', '--json',
                                  '--pack-destination', str(scratch)],
                                 check=True, capture_output=True, text=True, cwd=scratch).stdout
            fetched = scratch / json.loads(out)[0]['filename']
            if npm_integrity(fetched) != integrity:
                raise SystemExit(f'build_fonts: {name}@{version} does not match its pinned integrity')
            fetched.replace(tarball)
            shutil.rmtree(scratch)
        return tarball


def npm_integrity(path):
    return 'sha512-' + base64.b64encode(hashlib.sha512(path.read_bytes()).digest()).decode()


class Placement:
    """Scale and vertical shift of a source's glyphs after their plain mapping to the em box.

    The plain mapping scales a font by units-per-em keeping its baseline, and maps an
    Iconify icon's box height to the em with the box top at the ascent. The committed
    table corrects that per (font, source) to where the published package font draws
    its glyphs; a font source missing from it has its typographic box moved onto the em box.
    """

    def __init__(self):
        self.table = {(row['set'], row['source']): (float(row['scale']), float(row['shift_em']) * UNITS_PER_EM)
                      for row in read_tsv(FONTS / 'placement.tsv')}

    def of(self, font_set, source, font=None):
        if (font_set, source) in self.table:
            return self.table[(font_set, source)]
        if font is None:
            return 1.0, 0.0
        units = UNITS_PER_EM / font['head'].unitsPerEm
        return 1.0, DESCENT - font['OS/2'].sTypoDescender * units


class GlyphSource:
    """Draws glyphs of one registry file into the em box of the font being composed."""

    def __init__(self, path):
        self.path = path
        if path.suffix == '.json':
            self.iconify = json.loads(path.read_text(encoding='utf-8'))
            self.font = None
        else:
            self.iconify = None
            self.font = TTFont(path)
            self.cmap = self.font.getBestCmap()
            self.glyph_set = self.font.getGlyphSet()
            self.cubic = 'CFF ' in self.font

    def draw(self, source_codepoint, placement, pen):
        """Draws the glyph into pen and returns its advance width."""
        scale, shift = placement
        if self.iconify is not None:
            icon = self.iconify['icons'][source_codepoint.removeprefix('name:')]
            left = icon.get('left', self.iconify.get('left', 0))
            top = icon.get('top', self.iconify.get('top', 0))
            width = icon.get('width', self.iconify.get('width', 16))
            height = icon.get('height', self.iconify.get('height', 16))
            units = scale * UNITS_PER_EM / height
            # SVG grows downwards; the box top goes to the ascent.
            transform = (units, 0, 0, -units, -left * units, scale * ASCENT + top * units + shift)
            svg = SVGPath.fromstring(f'<svg xmlns="http://www.w3.org/2000/svg">{icon["body"]}</svg>')
            svg.draw(TransformPen(Cu2QuPen(pen, CURVE_TOLERANCE), transform))
            return width * units
        name = self.cmap.get(int(source_codepoint, 16))
        if name is None:
            raise SystemExit(f'build_fonts: {self.path.name} has no glyph for {source_codepoint}')
        units = scale * UNITS_PER_EM / self.font['head'].unitsPerEm
        recording = DecomposingRecordingPen(self.glyph_set)
        self.glyph_set[name].draw(recording)
        # CFF outlines are cubic and run the other way round from TrueType ones.
        target = Cu2QuPen(pen, CURVE_TOLERANCE, reverse_direction=True) if self.cubic else pen
        recording.replay(TransformPen(target, (units, 0, 0, units, 0, shift)))
        return self.glyph_set[name].width * units


def glyph_name(codepoint):
    return f'uni{codepoint:04X}' if codepoint <= 0xFFFF else f'u{codepoint:05X}'


def compose(recipe, sources, placement, target):
    """Builds a TrueType font with one glyph per row of the recipe's compose table."""
    font_set = pathlib.Path(recipe['source']).stem
    opened = {}
    glyphs = {'.notdef': TTGlyphPen(None).glyph()}
    advances = {'.notdef': UNITS_PER_EM}
    cmap = {}
    for row in read_tsv(FONTS / recipe['source']):
        source = opened.get(row['source'])
        if source is None:
            source = opened[row['source']] = GlyphSource(sources.path(row['source']))
        codepoint = int(row['codepoint'], 16)
        name = glyph_name(codepoint)
        pen = TTGlyphPen(None)
        advance = source.draw(row['source_codepoint'], placement.of(font_set, row['source'], source.font), pen)
        glyphs[name] = pen.glyph()
        advances[name] = round(advance)
        cmap[codepoint] = name
    builder = FontBuilder(UNITS_PER_EM, isTTF=True)
    builder.setupGlyphOrder(list(glyphs))
    builder.setupCharacterMap(cmap)
    builder.setupGlyf(glyphs)
    glyf = builder.font['glyf']
    metrics = {}
    for name in glyphs:
        glyf[name].recalcBounds(glyf)
        metrics[name] = (advances[name], getattr(glyf[name], 'xMin', 0))
    builder.setupHorizontalMetrics(metrics)
    builder.setupHorizontalHeader(ascent=ASCENT, descent=DESCENT)
    builder.setupNameTable({'familyName': recipe['family'], 'styleName': 'Regular'})
    builder.setupOS2(sTypoAscender=ASCENT, sTypoDescender=DESCENT, sTypoLineGap=0,
                     usWinAscent=ASCENT, usWinDescent=-DESCENT)
    builder.setupPost()
    # Fixed timestamps keep a rebuild byte for byte the same.
    builder.updateHead(created=BUILD_TIMESTAMP, modified=BUILD_TIMESTAMP)
    builder.font.recalcTimestamp = False
    builder.save(target)


def main():
    parser = argparse.ArgumentParser()
    parser.add_argument('--cache', type=pathlib.Path, default=ROOT / '.cache' / 'fonts')
    args = parser.parse_args()
    # The registry fonts carry harmless oddities (old timestamps, padding) that fontTools reports.
    logging.getLogger('fontTools').setLevel(logging.ERROR)
    cache = args.cache.resolve()
    out = cache / 'out'
    stamp = out / '.recipes-hash'
    key = recipes_hash()
    if stamp.is_file() and stamp.read_text() == key:
        log('icon fonts are up to date')
        return
    sources = Sources(cache)
    placement = Placement()
    staging = cache / 'out.new'
    shutil.rmtree(staging, ignore_errors=True)
    for recipe in read_tsv(FONTS / 'recipes.tsv'):
        if recipe['method'] == 'none':
            continue
        target = staging / font_file_name(recipe['package'], recipe['family'])
        target.parent.mkdir(parents=True, exist_ok=True)
        if recipe['method'] == 'copy':
            shutil.copyfile(sources.path(recipe['source']), target)
        else:
            compose(recipe, sources, placement, target)
        log(f'built {target.relative_to(staging)}')
    (staging / '.recipes-hash').write_text(key)
    shutil.rmtree(out, ignore_errors=True)
    staging.replace(out)


if __name__ == '__main__':
    sys.exit(main())
