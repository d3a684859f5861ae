#!/usr/bin/env python3
"""Builds the constant tables behind the UI text gate (presentation/l10n).

Usage: gen_ui_text.py ARB_DIR DATA_DIR OPENCC_DIR OUT_FILE

ARB_DIR     the message catalogue's ARB files (the same input as gen_catalogue.py)
DATA_DIR    presentation/l10n/data: english_rendering.json, reverse_index.json,
            traditional_chinese.json and, per language done so far,
            gate_table_<language>.json (a regional one, pt_BR, holds only the
            rows that differ from its parent's)
OPENCC_DIR  the Simplified-to-Traditional dictionaries of Debian's opencc data
            (STCharacters, HKVariants, TWVariants; .txt, or .ocd2 read through
            opencc_dict)
OUT_FILE    the generated C++ source

Writes:
- the reverse index: every placeholder-free message's Chinese and English text
  to its accessor of `S`, with the older texts, the messages left out and the
  winner of every shared text as the data file lists them;
- the patterns of the parameterized messages, checked against the catalogue;
- the English rendering's exact rows and patterns;
- the Traditional character tables (Hong Kong, Taiwan) and the phrase tables
  made from the rendering's Chinese rows by the regional word lists;
- the tables that carry the English rendering into other languages: per
  language its texts of the rendering's distinct English texts and its
  templates of the rendering's patterns. A language without a file keeps the
  English rendering.

Every count and every sample the data file gives is checked; any difference
fails the build. Regular expressions are written in the ECMAScript dialect in
the data and turned into the equivalent PCRE2 form for QRegularExpression.
"""
import json
import os
import re
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import gen_catalogue  # noqa: E402  (same family: the catalogue's own reader)

EXPECTED = {
    'exact rows': 483, 'distinct English texts': 461, 'patterns': 70, 'nested patterns': 9,
    'older texts': 8, 'messages without entry': 36, 'shared texts': 123,
    'parameterized patterns': 32, 'phrase keys': 477,
    'Taiwan words': 42, 'regional rows': 128, 'supplementary targets': 28,
    'Hong Kong characters': 2768, 'Taiwan characters': 2784,
}
# A count: digit runs (ASCII, Arabic-Indic, Extended Arabic-Indic) with separators and a magnitude.
COUNT_VALUE = (r'[0-9\u0660-\u0669\u06f0-\u06f9]+(?:[.,\u066b\u066c \u00a0\u202f][0-9\u0660-\u0669\u06f0-\u06f9]+)*'
               r'(?:[ \u00a0\u202f]?(?:[kKmMbB]|万|亿|萬|億))?')
NESTED_PATTERNS = {25, 45, 46, 47, 48, 65, 66, 68, 70}
FIRST_IDEOGRAPH, LAST_IDEOGRAPH = 0x3437, 0x9FD4
# ECMAScript's \s, spelled out: PCRE2's \s is a different set.
ES_SPACE = r'\t\n\x0B\f\r \x{A0}\x{1680}\x{2000}-\x{200A}\x{2028}\x{2029}\x{202F}\x{205F}\x{3000}\x{FEFF}'
ES_DOT = r'[^\n\r\x{2028}\x{2029}]'


class DataError(Exception):
    pass


def expect(name, actual):
    if actual != EXPECTED[name]:
        raise DataError('%s: %d, expected %d' % (name, actual, EXPECTED[name]))


def load_json(path):
    with open(path, encoding='utf-8') as f:
        return json.load(f)


def to_pcre(pattern):
    """ECMAScript (non-Unicode, not multi-line, no dot-all) to PCRE2 with the same matches."""
    out, i, in_class = [], 0, False
    while i < len(pattern):
        c = pattern[i]
        if c == '\\':
            nxt = pattern[i + 1]
            if nxt == 'u':
                out.append('\\x{%s}' % pattern[i + 2:i + 6])
                i += 6
                continue
            if nxt == 's':
                out.append(ES_SPACE if in_class else '[' + ES_SPACE + ']')
            elif nxt in 'dDwWSbBnrtfv' or not nxt.isalnum():
                out.append(c + nxt)
            else:
                raise DataError('escape \\%s in %r has no plain equivalent' % (nxt, pattern))
            i += 2
            continue
        if in_class:
            in_class = c != ']'
            out.append(c)
        elif c == '[':
            in_class = True
            out.append(c)
        elif c == '.':
            out.append(ES_DOT)
        elif c == '$':
            if i != len(pattern) - 1:
                raise DataError('"$" inside %r' % pattern)
            out.append('\\z')  # PCRE's $ would also match before a final line feed
        else:
            out.append(c)
        i += 1
    return ''.join(out)


def utf16_key(s):
    return s.encode('utf-16-be')


cstr = gen_catalogue.cpp_string


# ---------------------------------------------------------------- reverse index

def reverse_index(arb_dir, data):
    keys, args, alias, tables, _shared = gen_catalogue.read_catalogue(arb_dir)
    index = {k: i for i, k in enumerate(keys)}
    en, zh = tables['en'], tables['zh']
    older, without, shared = data['older'], data['withoutEntry'], data['shared']
    expect('older texts', len(older))
    expect('messages without entry', len(without))
    expect('shared texts', len(shared))
    for k in without + [m for _, m in older] + [w for _, w, _ in shared]:
        if k not in index or args[k]:
            raise DataError('%s is no placeholder-free message' % k)

    candidates = {}
    for k in keys:
        if args[k] or k in without:
            continue
        for text in dict.fromkeys([zh[index[k]][0], en[index[k]][0]]):
            candidates.setdefault(text, []).append(k)
    # A text several messages share leads to one of them: the one the data
    # names, else the message the others repeat, else the first in the catalogue.
    winners = {t: w for t, w in data['pinned']}
    for t, w, _others in shared:
        winners[t] = w
    entries = {}
    for text, ks in candidates.items():
        if text in winners:
            if winners[text] not in ks:
                raise DataError('%r is no text of %s (the catalogue has it for %s)' % (text, winners[text], ks))
            entries[text] = winners[text]
        else:
            originals = [k for k in ks if k not in alias]
            entries[text] = (originals or ks)[0]
    missing = sorted(t for t in winners if t not in candidates)
    if missing:
        raise DataError('no message has the text %r' % missing[0])
    for text, k in older:
        entries[text] = k  # an older wording wins over a current text of another message
    for text in entries:
        if not text or text != text.strip() or text.strip('\ufeff') != text:
            raise DataError('source %r is empty or has edge white space' % text)
    rows = sorted(entries.items(), key=lambda kv: utf16_key(kv[0]))

    # Parameterized messages: each pattern must be the catalogue's own wording.
    params = data['parameterized']
    expect('parameterized patterns', len(params))
    for n, p in enumerate(params):
        k = p['key']
        if k not in index or len(args[k]) != 1:
            raise DataError('%s is no one-argument message' % k)
        source = (zh if n % 2 == 0 else en)[index[k]][0]
        before, _, after = source.partition('{1}')
        esc = lambda s: re.sub(r'([ +()])', r'\\\1', s)
        head, tail = '^' + esc(before) + '(', ')' + esc(after) + '$'
        pat = p['pattern']
        value = pat[len(head):len(pat) - len(tail)]
        if not (pat.startswith(head) and pat.endswith(tail)) or value not in ('.+?', COUNT_VALUE):
            raise DataError('pattern %d (%s) does not follow the catalogue text %r' % (n + 1, k, source))

    out = ['const UiTextIndexEntry kIndex[] = {']
    out += ['    {%s, &S::%s},' % (cstr(t), gen_catalogue.accessor(k)) for t, k in rows]
    out += ['};', '', 'const UiTextParameterizedPattern kParameterized[] = {']
    out += ['    {%s, "%s", %s},' % (cstr(to_pcre(p['pattern'])), p['key'], 'true' if p['throughIndex'] else 'false')
            for p in params]
    out += ['};', '']
    return out


# ---------------------------------------------------------------- English rendering

GROUP_MARK = {1: '\x01', 2: '\x02'}


def english(data):
    exact, patterns = data['exact'], data['patterns']
    expect('exact rows', len(exact))
    expect('distinct English texts', len(set(e for _, e in exact)))
    expect('patterns', len(patterns))
    if len(set(s for s, _ in exact)) != len(exact):
        raise DataError('an exact source appears twice')
    nested = {n + 1 for n, p in enumerate(patterns) if p['nested']}
    expect('nested patterns', len(nested))
    if nested != NESTED_PATTERNS:
        raise DataError('nested patterns are %s' % sorted(nested))
    out = ['const UiTextExactRow kExactEnglish[] = {']
    out += ['    {%s, %s},' % (cstr(s), cstr(e)) for s, e in sorted(exact, key=lambda r: utf16_key(r[0]))]
    out += ['};', '', 'const UiTextPatternRow kPatternEnglish[] = {']
    for p in patterns:
        template = ''.join(GROUP_MARK[x] if isinstance(x, int) else x for x in p['english'])
        if any(ch in x for x in p['english'] if isinstance(x, str) for ch in '\x01\x02'):
            raise DataError('control character in %r' % p['english'])
        out.append('    {%s, %s, %s},' % (cstr(to_pcre(p['pattern'])), cstr(template), 'true' if p['nested'] else 'false'))
    out += ['};', '']
    return out


# ---------------------------------------------------------------- Traditional Chinese

def read_opencc(opencc_dir, name, tmp):
    txt = os.path.join(opencc_dir, name + '.txt')
    if not os.path.exists(txt):
        ocd2 = os.path.join(opencc_dir, name + '.ocd2')
        tool = shutil.which('opencc_dict')
        if not os.path.exists(ocd2) or not tool:
            raise DataError('no %s dictionary in %s (install opencc)' % (name, opencc_dir))
        txt = os.path.join(tmp, name + '.txt')
        subprocess.run([tool, '-i', ocd2, '-o', txt, '-f', 'ocd2', '-t', 'text'], check=True)
    table = {}
    with open(txt, encoding='utf-8') as f:
        for line in f:
            key, _, values = line.rstrip('\n').partition('\t')
            if len(key) == 1 and values:
                table[key] = values.split(' ')[0]  # the dictionary's preferred form
    return table


def ideograph(ch):
    return len(ch) == 1 and FIRST_IDEOGRAPH <= ord(ch) <= LAST_IDEOGRAPH


def character_tables(opencc_dir, data):
    with tempfile.TemporaryDirectory() as tmp:
        st = read_opencc(opencc_dir, 'STCharacters', tmp)
        variants = {'HK': read_opencc(opencc_dir, 'HKVariants', tmp), 'TW': read_opencc(opencc_dir, 'TWVariants', tmp)}
    regional = {}
    for cp, ch, hk, tw in ([None] + r for r in data['differing']):
        regional[ch] = {'HK': hk, 'TW': tw}
    for ch, v in data['hkOnly']:
        regional[ch] = {'HK': v, 'TW': None}
    for ch, v in data['twOnly']:
        regional[ch] = {'HK': None, 'TW': v}
    expect('regional rows', len(regional))
    tables = {}
    for region, var in variants.items():
        t = {}
        # A Simplified character: its Traditional form, then the region's preferred variant of it.
        for s, trad in st.items():
            t[s] = var.get(trad, trad)
        # A Traditional character the region writes differently.
        for trad, v in var.items():
            t.setdefault(trad, v)
        t = {k: v for k, v in t.items() if ideograph(k) and v != k and k not in regional}
        for ch, forms in regional.items():
            if forms[region]:
                t[ch] = forms[region]
        tables[region] = t
    # The two regions differ only where the regional rows say so.
    differ = {k for k in set(tables['HK']) | set(tables['TW']) if tables['HK'].get(k) != tables['TW'].get(k)}
    if differ != set(regional):
        raise DataError('regions differ outside the regional rows: %s' % ''.join(sorted(differ ^ set(regional)))[:40])
    expect('supplementary targets', len(data['supplementary']))
    for s, t in data['supplementary']:
        for region in tables:
            if tables[region].get(s) != t:
                raise DataError('%s should become %s in %s' % (s, t, region))
    return tables


def convert_chars(table, text):
    return ''.join(table.get(ch, ch) for ch in text)


def convert_phrase(table, words, text):
    out, i = [], 0
    while i < len(text):
        hit = max((w for w in words if text.startswith(w, i)), key=len, default=None)
        if hit:
            out.append(words[hit])
            i += len(hit)
        else:
            out.append(convert_chars(table, text[i]))
            i += 1
    return ''.join(out)


def traditional(opencc_dir, data, exact):
    tables = character_tables(opencc_dir, data)
    words = {'HK': dict(data['bothWords'] + data['hkWords']), 'TW': dict(data['bothWords'] + data['twWords'])}
    expect('Taiwan words', len(data['twWords']))
    left_out = set(data['phraseKeysLeftOut'])
    keys = [s for n, (s, _) in enumerate(exact) if n + 1 not in left_out]
    expect('phrase keys', len(keys))
    phrases = {k: (convert_phrase(tables['HK'], words['HK'], k), convert_phrase(tables['TW'], words['TW'], k)) for k in keys}

    def convert(region, text):
        if text in phrases:
            return phrases[text][0 if region == 'HK' else 1]
        return convert_chars(tables[region], text)
    for src, want in data['bothSamples']:
        for region in ('HK', 'TW'):
            if convert(region, src) != want:
                raise DataError('%r in %s gives %r, expected %r' % (src, region, convert(region, src), want))
    for src, hk, tw in data['regionSamples'] + data['phraseSamples']:
        if (convert('HK', src), convert('TW', src)) != (hk, tw):
            raise DataError('%r gives %r / %r, expected %r / %r' % (src, convert('HK', src), convert('TW', src), hk, tw))

    out = []
    for region in ('HK', 'TW'):
        out.append('const UiTextCharacterRow kCharacters%s[] = {' % region)
        out += ['    {0x%04X, 0x%05X},' % (ord(k), ord(v)) for k, v in sorted(tables[region].items())]
        out += ['};', '']
    out.append('const UiTextPhraseRow kPhrases[] = {')
    out += ['    {%s, %s, %s},' % (cstr(k), cstr(hk), cstr(tw)) for k, (hk, tw) in sorted(phrases.items(), key=lambda r: utf16_key(r[0]))]
    out += ['};', '']
    return out


# ---------------------------------------------------------------- translation tables

# The languages the English rendering is carried into; Polish answers "no
# entry" on a miss, the others give the English back.
TRANSLATION_LANGUAGES = ('ar', 'de', 'es', 'fr', 'ja', 'ko', 'pt', 'pt_BR', 'ru', 'pl')
# Rendered texts the tables leave in English: screen orientation and three
# Kugou notices that only reach users in Chinese or English.
UNTRANSLATED = ('Switch to landscape', 'Switch to portrait', 'No editable playlists available',
                'There is no Kugou song whose quality can be changed.',
                'The quality change is not confirmed yet. Please check the current quality shortly.',
                'Kugou is not ready. Please try again later.')
PLURAL_FORMS = ('zero', 'one', 'two', 'few', 'many', 'other')
REGEX_SPECIAL = set('\\^$.|?*+()[]{}- ')


def translation_keys(data):
    keys = []
    for _, e in data['exact']:
        if e not in keys and e not in UNTRANSLATED:
            keys.append(e)
    templates = [''.join('{%d}' % x if isinstance(x, int) else x for x in p['english']) for p in data['patterns']]
    return keys, templates


def template_regex(template):
    """'Failed to launch {1}: {2}' to the anchored ECMAScript form with lazy groups."""
    out = ['^']
    for part in re.split(r'(\{\d\})', template):
        if re.fullmatch(r'\{\d\}', part):
            out.append('(.+?)')
        else:
            out += ['\\' + ch if ch in REGEX_SPECIAL else ch for ch in part]
    out.append('$')
    return ''.join(out)


def trial_order(templates):
    """List order, but a pattern goes right before the more general one that would take its texts."""
    order = list(range(len(templates)))
    for special, general in ((20, 18), (33, 31), (34, 32)):  # 21 before 19, 34 before 32, 35 before 33
        order.remove(special)
        order.insert(order.index(general), special)
    return order


def template_forms(translation, placeholders, where):
    """(count group, forms by PLURAL_FORMS index); a plain template is its own 'other' form."""
    forms = gen_catalogue.parse_plural(translation, where)
    count_group = 0
    if forms is None:
        forms = {'other': translation}
    else:
        count_group = int(re.match(r'\{(\d+),', translation).group(1))
        if '{%d}' % count_group not in placeholders:
            raise DataError('%s: counts {%d}, which the pattern lacks' % (where, count_group))
    for name, form in forms.items():
        found = re.findall(r'\{\d+\}', form)
        if sorted(found) != sorted(placeholders):
            raise DataError('%s: form %s holds %s, expected each of %s once' % (where, name, found, placeholders))
    return count_group, [forms.get(f) for f in PLURAL_FORMS]


def load_table(data_dir, lang, template_count):
    """A language's table; a regional one ("parent": "pt") holds only the rows
    that differ from its parent's and takes the rest from there."""
    path = os.path.join(data_dir, 'gate_table_%s.json' % lang)
    table = gen_catalogue.load(path)
    parent = table.get('parent')
    if not parent:
        return table
    base = gen_catalogue.load(os.path.join(data_dir, 'gate_table_%s.json' % parent))
    exact = dict(base.get('exact', {}))
    for k, v in table.get('exact', {}).items():
        if k not in exact:
            raise DataError('%s: %r is no row of the %s table' % (path, k, parent))
        if v == exact[k]:
            raise DataError('%s: %r repeats the %s table' % (path, k, parent))
        exact[k] = v
    pairs = [list(p) for p in base.get('templates', [])]
    for source, translation in table.get('templates', []):
        hits = [p for p in pairs if p[0] == source]
        if not hits:
            raise DataError('%s: template %r is not in the %s table' % (path, source, parent))
        hits[0][1] = translation
    return {'exact': exact, 'templates': pairs}


def translations(data_dir, data):
    keys, templates = translation_keys(data)
    if len(keys) != 455 or len(templates) != EXPECTED['patterns']:
        raise DataError('translation keys: %d and %d patterns' % (len(keys), len(templates)))
    order = trial_order(templates)
    out = ['const char16_t* const kTranslationPatterns[] = {']
    out += ['    %s,' % cstr(to_pcre(template_regex(t))) for t in templates]
    out += ['};', '', 'const int kTranslationTrialOrder[] = {%s};' % ', '.join(str(i) for i in order), '']
    languages = []
    for lang in TRANSLATION_LANGUAGES:
        path = os.path.join(data_dir, 'gate_table_%s.json' % lang)
        if not os.path.exists(path):
            continue
        table = load_table(data_dir, lang, len(templates))
        exact, pairs = table.get('exact', {}), table.get('templates', [])
        for k, v in exact.items():
            if k not in keys:
                raise DataError('%s: %r is no rendered English text' % (path, k))
            if not isinstance(v, str) or not v.strip():
                raise DataError('%s: empty text for %r' % (path, k))
            if k.count('\n') != v.count('\n'):
                raise DataError('%s: %r keeps not its line breaks' % (path, k))
        if len(pairs) > len(templates):
            raise DataError('%s: %d templates, the rendering has %d' % (path, len(pairs), len(templates)))
        suffix = lang.replace('_', '').capitalize()
        out.append('const UiTextExactRow kTranslations%s[] = {' % suffix)
        out += ['    {%s, %s},' % (cstr(k), cstr(v)) for k, v in sorted(exact.items(), key=lambda r: utf16_key(r[0]))]
        out += ['    {nullptr, nullptr},', '};', '', 'const UiTextTemplate kTemplates%s[] = {' % suffix]
        for n, english_template in enumerate(templates):
            if n >= len(pairs):
                out.append('    {0, {}},')
                continue
            source, translation = pairs[n]
            where = '%s template %d' % (path, n + 1)
            if source != english_template:
                raise DataError('%s: %r, expected %r' % (where, source, english_template))
            count_group, forms = template_forms(translation, re.findall(r'\{\d\}', english_template), where)
            out.append('    {%d, {%s}},' % (count_group, ', '.join(cstr(f) if f is not None else 'nullptr' for f in forms)))
        out += ['};', '']
        languages.append('    {"%s", kTranslations%s, int(std::size(kTranslations%s)) - 1, kTemplates%s},' % (lang, suffix, suffix, suffix))
    out += ['const UiTextLanguageTable kTranslationLanguages[] = {'] + languages + ['    {nullptr, nullptr, 0, nullptr},', '};', '']
    return out


def main():
    if len(sys.argv) != 5:
        sys.exit(__doc__)
    arb_dir, data_dir, opencc_dir, out_file = sys.argv[1:]
    try:
        index_data = load_json(os.path.join(data_dir, 'reverse_index.json'))
        english_data = load_json(os.path.join(data_dir, 'english_rendering.json'))
        trad_data = load_json(os.path.join(data_dir, 'traditional_chinese.json'))
        body = reverse_index(arb_dir, index_data) + english(english_data) + \
            traditional(opencc_dir, trad_data, english_data['exact']) + \
            translations(data_dir, english_data)
    except (DataError, gen_catalogue.DataError) as e:
        sys.exit('gen_ui_text: %s' % e)
    text = '\n'.join([
        '// Generated by tools/gen_ui_text.py from the catalogue, presentation/l10n/data and the',
        '// opencc dictionaries. Do not edit.',
        '#include "presentation/l10n/ui_text_tables.h"',
        '#include "app_localizations.h"',
        '#include <iterator>', '',
        'namespace {', ''] + body + [
        '}  // namespace', '',
        'const UiTextTables& uiTextTables() {',
        '    static const UiTextTables tables{',
        '        kIndex, int(std::size(kIndex)), kParameterized, int(std::size(kParameterized)),',
        '        kExactEnglish, int(std::size(kExactEnglish)), kPatternEnglish, int(std::size(kPatternEnglish)),',
        '        kCharactersHK, int(std::size(kCharactersHK)), kCharactersTW, int(std::size(kCharactersTW)),',
        '        kPhrases, int(std::size(kPhrases)),',
        '        kTranslationPatterns, kTranslationTrialOrder, int(std::size(kTranslationPatterns)),',
        '        kTranslationLanguages, int(std::size(kTranslationLanguages)) - 1};',
        '    return tables;', '}', ''])
    os.makedirs(os.path.dirname(os.path.abspath(out_file)), exist_ok=True)
    gen_catalogue.write_if_changed(out_file, text)


if __name__ == '__main__':
    main()
