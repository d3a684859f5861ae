#!/usr/bin/env python3
"""The newcomer's pages stay true: the README shows the two commands a newcomer
runs (the second is the one `.ci/run` calls), names every top folder of
src/app in its Layout paragraph and keeps its limits short; docs/layout.md has
the sections a newcomer looks for and stays a map (the detail lives in the folders' own
README.md; presentation/screens/README.md has a row for every screen folder); none of these pages names a class the code lacks.

Usage: check_docs.py PROJECT_DIR
Prints every breach and exits 1 when there is one."""
import os, re, subprocess, sys

COMMANDS = ['./tools/run.sh', './tools/test.sh']
LIMITS = range(6, 9)


def section(text, title):
    m = re.search(r'^## ' + re.escape(title) + r'\n(.*?)(?=^##+ |\Z)', text, re.S | re.M)
    return m.group(1) if m else ''


def readme_breaches(root):
    text = open(os.path.join(root, 'README.md'), encoding='utf-8').read()
    out = []
    blocks = re.findall(r'```sh\n(.*?)```', section(text, 'Start'), re.S)
    commands = [l.split('#')[0].strip() for b in blocks for l in b.splitlines() if l.strip()]
    if commands != COMMANDS:
        out.append(f'README: Start shows {commands}, not {COMMANDS}')
    ci = open(os.path.join(root, '.ci', 'run'), encoding='utf-8').read()
    if not re.search(r'^exec\s+' + re.escape(COMMANDS[1]) + r'\s*$', ci, re.M):
        out.append(f'.ci/run does not run {COMMANDS[1]}')
    layout = section(text, 'Layout')
    for top in sorted(os.listdir(os.path.join(root, 'src', 'app'))):
        if os.path.isdir(os.path.join(root, 'src', 'app', top)) and top not in ('assets', 'generated'):
            if f'`{top}/`' not in layout:
                out.append(f'README: Layout does not name `{top}/`')
    limits = section(text, 'What it does not do').splitlines()
    if any(l.startswith(' ') and l.strip().startswith('-') for l in limits):
        out.append('README: a limit has nested items (what is built goes to docs/features.md)')
    count = sum(1 for l in limits if l.startswith('- '))
    if count not in LIMITS:
        out.append(f'README: {count} limits, not {LIMITS.start} to {LIMITS.stop - 1}')
    if not os.path.isfile(os.path.join(root, 'docs', 'features.md')):
        out.append('docs/features.md is missing')
    return out


MAP_WORDS = 1000
MAP_ROW_CHARS = 300


def folder_readmes(root):
    for top in ('src', 'tests'):
        for base, _, files in os.walk(os.path.join(root, top)):
            # the catalogue's and the gate's data folders describe their files, not the code
            if 'README.md' in files and not base.endswith(os.path.join('l10n', 'data')):
                yield os.path.join(base, 'README.md')


def layout_breaches(root):
    """docs/layout.md stays a one-page map; the folders' READMEs hold the detail, and none names a class the code lacks."""
    text = open(os.path.join(root, 'docs', 'layout.md'), encoding='utf-8').read()
    out = []
    words = len(text.split())
    if words > MAP_WORDS:
        out.append(f'docs/layout.md: {words} words, more than a one-page map\'s {MAP_WORDS}: move detail into a folder\'s README.md')
    for line in text.splitlines():
        if line.startswith('|') and len(line) > MAP_ROW_CHARS:
            out.append(f'docs/layout.md: a row of {len(line)} characters (at most {MAP_ROW_CHARS}): {line[:60]}…')
    for section in ('How QML reaches C++', 'How to filter the log', 'Streaming services'):
        if not re.search(r'^## ' + re.escape(section) + r'$', text, re.M):
            out.append(f'docs/layout.md: no section "{section}"')
    presentation = os.path.join(root, 'src', 'app', 'presentation', 'screens', 'README.md')
    shown = open(presentation, encoding='utf-8').read() if os.path.exists(presentation) else ''
    screens = os.path.join(root, 'src', 'app', 'presentation', 'screens')
    for d in sorted(os.listdir(screens)):
        if os.path.isdir(os.path.join(screens, d)) and f'`{d}/' not in shown:
            out.append(f'src/app/presentation/screens/README.md: no row for `{d}/`')
    code = subprocess.run(['git', '-C', root, 'grep', '-h', '-o', '-w', '-E', '[A-Z][A-Za-z0-9]+', '--',
                           'src', 'tests', ':!*.md'], capture_output=True, text=True).stdout
    known = set(code.split())
    for page in [os.path.join(root, 'docs', 'layout.md')] + sorted(folder_readmes(root)):
        name = os.path.relpath(page, root)
        for cls in sorted(set(re.findall(r'`([A-Z][A-Za-z0-9]+)`', open(page, encoding='utf-8').read()))):
            if cls not in known:
                out.append(f'{name}: `{cls}` is named but not in the code')
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    breaches = readme_breaches(sys.argv[1]) + layout_breaches(sys.argv[1])
    for b in breaches:
        print(b)
    print(f'{len(breaches)} breaches of the newcomer pages')
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
