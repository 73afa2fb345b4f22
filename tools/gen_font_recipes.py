#!/usr/bin/env python3
"""Copies the icon font recipes of the data kit into fonts/ and pins their sources.

Writes, relative to the repository root:
  fonts/recipes.tsv          one row per (package, family) the application draws with
  fonts/compose/<Set>.tsv    the per-code-point map of every composed font
  fonts/inputs.tsv           every registry file a recipe names: source, sha256, bytes
  fonts/placement.tsv        per (font, source) scale and vertical shift of composed glyphs
  fonts/sources.tsv          the registry packages those files come from: npm packages
                             pinned by exact version and integrity, Debian packages by
                             name and version

The integrity of each npm package is asked of the registry (`npm view`). Run this
only when the data kit changes; the set-up and the build read the committed output.

usage: tools/gen_font_recipes.py [DATA_DIR]   (default: ../shared/data)
"""

import pathlib
import re
import shutil
import subprocess
import sys

ROOT = pathlib.Path(__file__).resolve().parent.parent


def markdown_table_after(text, heading_pattern):
    """Rows (lists of cell texts) of the first markdown table after a line matching the pattern."""
    lines = text.splitlines()
    start = next(i for i, line in enumerate(lines) if re.search(heading_pattern, line))
    rows = []
    for line in lines[start + 1:]:
        if line.startswith('|'):
            rows.append([cell.strip().strip('`') for cell in line.strip('|').split('|')])
        elif rows:
            break
    return rows[2:]  # drop the header and the ruler


def source_package(source):
    """('npm', NAME, VERSION) or ('deb', NAME, '') of a source text such as npm:@mdi/font@7.2.96:fonts/x.ttf."""
    kind, rest = source.split(':', 1)
    if kind == 'npm':
        spec = rest.split(':', 1)[0]
        name, version = spec.rsplit('@', 1)
        return ('npm', name, version)
    return ('deb', rest.split(':', 1)[0], '')


def npm_integrity(name, version):
    out = subprocess.run(['npm', 'view', f'{name}@{version}', 'dist.integrity'],
                         check=True, capture_output=True, text=True).stdout.strip()
    if not out.startswith('sha512-'):
        raise SystemExit(f'gen_font_recipes: no sha512 integrity for {name}@{version}: {out!r}')
    return out


def write_tsv(path, header, rows):
    with open(path, 'w', encoding='utf-8', newline='\n') as f:
        for row in [header, *rows]:
            f.write('\t'.join(row) + '\n')


def main():
    data = pathlib.Path(sys.argv[1] if len(sys.argv) > 1 else ROOT.parent / 'shared' / 'data')
    fonts_out = ROOT / 'fonts'
    shutil.rmtree(fonts_out / 'compose', ignore_errors=True)
    (fonts_out / 'compose').mkdir(parents=True)
    shutil.copyfile(data / 'fonts' / 'recipes.tsv', fonts_out / 'recipes.tsv')
    for table in sorted((data / 'fonts' / 'compose').glob('*.tsv')):
        shutil.copyfile(table, fonts_out / 'compose' / table.name)

    readme = (data / 'README.md').read_text(encoding='utf-8')
    inputs = markdown_table_after(readme, r'^## Registry inputs')
    write_tsv(fonts_out / 'inputs.tsv', ['source', 'sha256', 'bytes'], inputs)

    placement = markdown_table_after(readme, r'^- Placement')
    write_tsv(fonts_out / 'placement.tsv', ['set', 'source', 'scale', 'shift_em'],
              [[row[0], row[1], row[2], row[3]] for row in placement])

    debian_line = re.search(r'Debian packages \(bookworm\): ([^\n]*)', readme).group(1).rstrip('.')
    deb_versions = dict(entry.split(' ') for entry in debian_line.split(', '))
    packages = sorted({source_package(row[0]) for row in inputs})
    rows = []
    for kind, name, version in packages:
        if kind == 'npm':
            rows.append([kind, name, version, npm_integrity(name, version)])
        else:
            rows.append([kind, name, deb_versions[name], ''])
    write_tsv(fonts_out / 'sources.tsv', ['kind', 'name', 'version', 'integrity'], rows)


if __name__ == '__main__':
    main()
