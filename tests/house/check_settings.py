#!/usr/bin/env python3
"""The README's Settings table names every key a user may set, and no other:
the keys each streaming service declares to StreamingServiceSettings (its
`<service>_settings.cpp`, with their built-in values), and the keys the app
reads from the preference store but never writes itself (a user's own
setting, such as the DAC's PIN). The table's default column shows each
built-in value, or "none" where a key ships empty.

Usage: check_settings.py PROJECT_DIR
Prints every breach and exits 1 when there is one."""
import os, re, sys

STORE = r'\b\w*(?:store|Store|preferences|Preferences|prefs)\w*\s*(?:\.|->)\s*'
LITERAL = r'QStringLiteral\("([^"]+)"\)'


def sources(root):
    for base, _, files in os.walk(os.path.join(root, 'src', 'app')):
        for f in files:
            if f.endswith(('.cpp', '.h')):
                path = os.path.join(base, f)
                yield path, open(path, encoding='utf-8', errors='replace').read()


def constants(text):
    """k-names defined as QStringLiteral in one header or source."""
    return dict(re.findall(r'\b(k\w+)\s*=\s*' + LITERAL, text))


def declared_keys(root):
    """{key: built-in value} from every StreamingSettingKey list of the services."""
    out = {}
    for path, text in sources(root):
        if not path.endswith('_settings.cpp'):
            continue
        m = re.search(r'QList<StreamingSettingKey>\s+\w+::keys\(\)\s*\{(.*?)\n\}', text, re.S)
        if not m:
            continue
        header = path[:-4] + '.h'
        names = constants(open(header, encoding='utf-8').read()) if os.path.exists(header) else {}
        names.update(constants(text))
        item = r'(k\w+|QStringLiteral\("[^"]*"\)|\{\})'
        for key, builtin in re.findall(r'\{\s*' + item + r'\s*,\s*' + item, m.group(1)):
            lit = re.fullmatch(LITERAL, key)
            key = lit.group(1) if lit else names.get(key, key)
            if builtin == '{}':
                value = ''
            elif builtin in names:
                value = names[builtin]
            else:
                lit = re.fullmatch(LITERAL, builtin)
                value = lit.group(1) if lit else None
            out[key] = value
    return out


def user_only_keys(root):
    """Keys read by name from the preference store that nothing in the app names again (no write, no constant)."""
    texts = [t for _, t in sources(root)]
    everything = '\n'.join(texts)
    out = set()
    for t in texts:
        for key in re.findall(STORE + r'value\(\s*' + LITERAL, t):
            if everything.count('"' + key + '"') == 1:
                out.add(key)
    return out


def readme_table(root):
    text = open(os.path.join(root, 'README.md'), encoding='utf-8').read()
    m = re.search(r'^## Settings\n(.*?)(?=^## |\Z)', text, re.S | re.M)
    rows = {}
    for line in (m.group(1) if m else '').splitlines():
        cells = [c.strip() for c in line.strip().strip('|').split('|')] if line.startswith('|') else []
        key = re.fullmatch(r'`([a-z0-9_]+)`', cells[0]) if cells else None
        if key:
            rows[key.group(1)] = cells
    return rows


def breaches(root):
    rows = readme_table(root)
    declared = declared_keys(root)
    read = user_only_keys(root)
    out = []
    if not declared:
        out.append('no StreamingSettingKey list found under src/app: the check reads nothing')
    for key in sorted(set(declared) | read):
        if key not in rows:
            out.append(f'README: Settings has no row for `{key}`')
    for key in sorted(rows):
        if key not in declared and key not in read:
            out.append(f'README: Settings names `{key}`, which nothing in src/app reads as a setting')
    for key, builtin in sorted(declared.items()):
        if key not in rows or builtin is None or len(rows[key]) < 3:
            continue
        shown = rows[key][2]
        if builtin and f'`{builtin}`' not in shown:
            out.append(f'README: the default of `{key}` is `{builtin}`, the table says "{shown}"')
        if not builtin and shown != 'none':
            out.append(f'README: `{key}` ships empty, the table says "{shown}"')
    return out


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = breaches(sys.argv[1])
    for b in found:
        print(b)
    print(f'{len(found)} breaches of the settings table')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
