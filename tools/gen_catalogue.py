#!/usr/bin/env python3
"""Turns the message catalogue's ARB files into the C++ class `S`.

Usage: gen_catalogue.py DATA_DIR OUT_DIR

DATA_DIR holds app_<locale>.arb, one per locale; app_en.arb is the template:
it lists every key in order, and its "@key" entries give the arguments
("placeholders": {"1": {"type": "int"}, ...}; types int, double, String,
Object) and, for a key that repeats another key's texts, "x-sameAs" with
"x-sameInLocales" (14 when it agrees everywhere), and, for a key named after one
streaming service whose words every service's pages share, "x-sharedAs": the
name the shared code calls it by (a text accessor, and a static ...Key()
giving the key itself, for code and views that pass keys). Texts use {1}, {2} for the
arguments; a plural message is "{n, plural, zero{..} one{..} ... other{..}}",
chosen by its int argument n, the other arguments in place in every form.

Writes OUT_DIR/app_localizations.h and .cpp: texts go to static tables in the
.cpp so the header stays small. Also OUT_DIR/qml_catalogue_texts.h, the fixed
texts as properties of one class for QML, so moc builds their metaobject when
the app is compiled rather than the app at start. The files are rewritten only
when they change.
"""
import json
import os
import re
import sys

LOCALES = ['ar', 'de', 'en', 'es', 'fr', 'ja', 'ko', 'pl', 'pt', 'pt_BR', 'ru', 'zh', 'zh_HK', 'zh_TW']
PARENT = {'pt_BR': 'pt', 'zh_HK': 'zh', 'zh_TW': 'zh'}
CATEGORIES = ['zero', 'one', 'two', 'few', 'many', 'other']
CPP_TYPES = {'int': 'qint64', 'double': 'double', 'String': 'const QString&', 'Object': 'const QVariant&'}
KEY_RE = re.compile(r'^[a-z][A-Za-z0-9]*$')
# A key that is a C++ keyword (or a Qt macro) gets a trailing underscore: delete_().
CPP_RESERVED = set('''alignas alignof and and_eq asm auto bitand bitor bool break case catch char char8_t
char16_t char32_t class compl concept const consteval constexpr constinit const_cast continue co_await
co_return co_yield decltype default delete do double dynamic_cast else emit enum explicit export extern
false float for foreach forever friend goto if inline int long mutable namespace new noexcept not not_eq
nullptr operator or or_eq private protected public register reinterpret_cast requires return short signals
signed sizeof slots static static_assert static_cast struct switch template this thread_local throw true
try typedef typeid typename union unsigned using virtual void volatile wchar_t while xor xor_eq'''.split())
MEMBERS = {'text', 'format', 'plural', 'localeName', 'lookup', 'integer', 'decimal', 'textOf', 'message'}


def accessor(key):
    return key + '_' if key in CPP_RESERVED else key


class DataError(Exception):
    pass


def load(path):
    def no_duplicates(pairs):
        seen = {}
        for k, v in pairs:
            if k in seen:
                raise DataError('%s: key %s appears twice' % (path, k))
            seen[k] = v
        return seen
    with open(path, encoding='utf-8') as f:
        return json.load(f, object_pairs_hook=no_duplicates)


def parse_plural(text, where):
    m = re.match(r'^\{(\d+), plural, (.*)\}$', text, re.S)
    if not m:
        return None
    forms, body, i = {}, m.group(2), 0
    while i < len(body):
        if body[i] == ' ':
            i += 1
            continue
        km = re.match(r'(zero|one|two|few|many|other)\{', body[i:])
        if not km:
            raise DataError('%s: bad plural form at %r' % (where, body[i:]))
        i += len(km.group(0))
        depth, start = 1, i
        while depth:
            if i >= len(body):
                raise DataError('%s: unclosed plural form' % where)
            depth += {'{': 1, '}': -1}.get(body[i], 0)
            i += 1
        forms[km.group(1)] = body[start:i - 1]
    if 'other' not in forms:
        raise DataError('%s: plural without an other form' % where)
    return forms


def check_placeholders(text, nargs, where):
    for n in re.findall(r'\{(\d+)\}', text):
        if not 1 <= int(n) <= nargs:
            raise DataError('%s: {%s} is not one of its %d arguments' % (where, n, nargs))


def cpp_string(s):
    out = []
    for ch in s:
        c = ord(ch)
        if ch == '\\':
            out.append('\\\\')
        elif ch == '"':
            out.append('\\"')
        elif ch == '\n':
            out.append('\\n')
        elif 0x20 <= c < 0x7f and ch != '?':  # '?' would risk trigraph warnings
            out.append(ch)
        elif c <= 0xffff:
            out.append('\\u%04x' % c)
        else:
            out.append('\\U%08x' % c)
    return 'u"' + ''.join(out) + '"'


def read_catalogue(data_dir):
    template = load(os.path.join(data_dir, 'app_en.arb'))
    keys, args, alias, shared = [], {}, {}, {}
    for k, v in template.items():
        if k.startswith('@'):
            continue
        if not KEY_RE.match(k) or k in MEMBERS:
            raise DataError('key %r cannot name an accessor' % k)
        meta = template.get('@' + k, {})
        ph = meta.get('placeholders', {})
        if sorted(ph) != [str(i + 1) for i in range(len(ph))]:
            raise DataError('%s: arguments must be numbered 1..n' % k)
        types = [ph[str(i + 1)].get('type', 'Object') for i in range(len(ph))]
        for t in types:
            if t not in CPP_TYPES:
                raise DataError('%s: unknown argument type %s' % (k, t))
        keys.append(k)
        args[k] = types
        if meta.get('x-sameAs') and meta.get('x-sameInLocales', 0) == len(LOCALES):
            alias[k] = meta['x-sameAs']
        if meta.get('x-sharedAs'):
            shared[k] = meta['x-sharedAs']
    index = {k: i for i, k in enumerate(keys)}
    for k, twin in alias.items():
        if twin not in index:
            raise DataError('%s repeats unknown key %s' % (k, twin))
    for k, name in shared.items():
        taken = {n for n in (name, name + 'Key') if n in index or n in MEMBERS or n in CPP_RESERVED}
        if not KEY_RE.match(name) or taken or list(shared.values()).count(name) > 1 or args[k]:
            raise DataError('%s: %r cannot name its shared words' % (k, name))
    tables = {}
    for loc in LOCALES:
        path = os.path.join(data_dir, 'app_%s.arb' % loc)
        data = load(path) if os.path.exists(path) else {}
        table = {}
        for k, v in data.items():
            if k.startswith('@'):
                continue
            if k not in index:
                raise DataError('%s: %s is not in the English catalogue' % (path, k))
            where = '%s:%s' % (loc, k)
            forms = parse_plural(v, where)
            count = 0
            if forms is not None:
                count = int(re.match(r'\{(\d+),', v).group(1))
                if not 1 <= count <= len(args[k]) or args[k][count - 1] != 'int':
                    raise DataError('%s: a plural message counts one of its int arguments' % where)
            for text in (forms.values() if forms else [v]):
                check_placeholders(text, len(args[k]), where)
            table[index[k]] = (v, forms, count)
        tables[loc] = table
    missing = [k for k in keys if index[k] not in tables['zh']]
    if missing:
        raise DataError('Chinese lacks %d keys, e.g. %s' % (len(missing), missing[:3]))
    return keys, args, alias, tables, shared


def generate(keys, args, alias, tables, shared):
    h = ['// Generated by tools/gen_catalogue.py from the catalogue\'s ARB files. Do not edit.',
         '#pragma once', '#include "generated/l10n/message_catalogue.h"', '',
         '// The message catalogue: one accessor per key, in the texts of one locale.',
         'class APP_EXPORT S : public MessageCatalogue {', 'public:',
         '    explicit S(const MessageCatalogue& catalogue = MessageCatalogue()) : MessageCatalogue(catalogue) {}', '']
    c = ['// Generated by tools/gen_catalogue.py from the catalogue\'s ARB files. Do not edit.',
         '#include "app_localizations.h"', '#include "generated/l10n/catalogue_data.h"', '', 'namespace {', '']
    for i, k in enumerate(keys):
        types = args[k]
        params = ', '.join('%s a%d' % (CPP_TYPES[t], n + 1) for n, t in enumerate(types))
        if types:
            h.append('    QString %s(%s) const;' % (accessor(k), params))
        else:  # only an index into the tables: cheaper inline than as 2,000 out-of-line functions
            h.append('    QString %s() const { return text(%d); }' % (accessor(k), i))
    if shared:
        h += ['', '    // Words the catalogue names after one service that every service\'s pages share, by their shared name.']
    for i, k in enumerate(keys):
        if k in shared:
            h.append('    QString %s() const { return text(%d); }' % (shared[k], i))
            h.append('    static QString %sKey() { return QStringLiteral("%s"); }' % (shared[k], k))
    h += ['};', '', '// A new catalogue object for a locale; an unsupported one gets a supported locale.',
          'inline S lookupS(const QString& languageCode, const QString& regionCode = {}) {',
          '    return S(MessageCatalogue::lookup(languageCode, regionCode));', '}',
          'inline S lookupS(const QLocale& locale) { return S(MessageCatalogue::lookup(locale)); }', '']

    # Key names and argument counts.
    c.append('const char* const kKeyNames[] = {')
    c += ['    "%s",' % k for k in keys]
    c += ['};', '', 'const quint8 kArgumentCounts[] = {']
    c += ['    %d,' % len(args[k]) for k in keys]
    c += ['};', '', 'const qint16 kAliasOf[] = {']
    index = {k: i for i, k in enumerate(keys)}
    c += ['    %d,' % (index[alias[k]] if k in alias else -1) for k in keys]
    c += ['};', '']
    # Locale tables, sorted by key index.
    for loc in LOCALES:
        table = tables[loc]
        ident = loc.replace('_', '')
        for ki, (text, forms, _) in sorted(table.items()):
            if forms:
                c.append('const char16_t* const kForms%s_%d[] = {%s};' % (
                    ident, ki, ', '.join(cpp_string(forms[x]) if x in forms else 'nullptr' for x in CATEGORIES)))
        c.append('const CatalogueEntry kEntries%s[] = {' % ident)
        for ki, (text, forms, count) in sorted(table.items()):
            if forms:
                c.append('    {%d, %s, kForms%s_%d, %d},' % (ki, cpp_string(forms['other']), ident, ki, count))
            else:
                c.append('    {%d, %s, nullptr, 0},' % (ki, cpp_string(text)))
        if not table:
            c.append('    {-1, nullptr, nullptr, 0},')
        c += ['};', '']
    c.append('const CatalogueLocaleTable kLocales[] = {')
    for loc in LOCALES:
        ident = loc.replace('_', '')
        parent = LOCALES.index(PARENT[loc]) if loc in PARENT else -1
        c.append('    {"%s", %d, kEntries%s, %d},' % (loc, parent, ident, len(tables[loc])))
    c += ['};', '', '}  // namespace', '',
          'const CatalogueData& catalogueData() {',
          '    static const CatalogueData data{kLocales, %d, %d, %d, kKeyNames, kArgumentCounts, kAliasOf};' % (
              len(LOCALES), LOCALES.index('en'), len(keys)),
          '    return data;', '}', '']
    # Accessors.
    for i, k in enumerate(keys):
        types = args[k]
        params = ', '.join('%s a%d' % (CPP_TYPES[t], n + 1) for n, t in enumerate(types))
        if not types:
            continue
        if len(types) == 1 and any(t.get(i, (None, None, 0))[1] for t in tables.values()):
            body = 'return plural(%d, a1);' % i
        else:
            conv = {'int': 'integer(a%d)', 'double': 'decimal(a%d)', 'String': 'a%d', 'Object': 'textOf(a%d)'}
            body = 'const QString a[] = {%s}; return format(%d, a, %d);' % (
                ', '.join(conv[t] % (n + 1) for n, t in enumerate(types)), i, len(types))
        c.append('QString S::%s(%s) const { %s }' % (accessor(k), params, body))
    return '\n'.join(h) + '\n', '\n'.join(c) + '\n'


def generate_qml_texts(keys, args):
    fixed = [(i, k) for i, k in enumerate(keys) if not args[k]]
    h = ['// Generated by tools/gen_catalogue.py from the catalogue\'s ARB files. Do not edit.',
         '#pragma once', '#include "app_export.h"', '#include <QObject>', '#include <QString>', '',
         '// Every fixed text of the catalogue as a property; one signal for all when the language changes.',
         'class APP_EXPORT QmlCatalogueTexts : public QObject {', '    Q_OBJECT']
    h += ['    Q_PROPERTY(QString %s READ t%d NOTIFY textsChanged)' % (k, i) for i, k in fixed]
    h += ['', 'public:', '    using QObject::QObject;', '', 'signals:', '    void textsChanged();', '',
          'protected:', '    virtual QString fixedText(int key) const = 0;', '', 'private:']
    h += ['    QString t%d() const { return fixedText(%d); }' % (i, i) for i, _ in fixed]
    h += ['};', '']
    return '\n'.join(h)


def write_if_changed(path, content):
    if os.path.exists(path):
        with open(path, encoding='utf-8') as f:
            if f.read() == content:
                return
    with open(path, 'w', encoding='utf-8') as f:
        f.write(content)


def main():
    if len(sys.argv) != 3:
        sys.exit(__doc__)
    data_dir, out_dir = sys.argv[1:]
    try:
        catalogue = read_catalogue(data_dir)
        header, source = generate(*catalogue)
        texts = generate_qml_texts(*catalogue[:2])
    except DataError as e:
        sys.exit('gen_catalogue: %s' % e)
    os.makedirs(out_dir, exist_ok=True)
    write_if_changed(os.path.join(out_dir, 'app_localizations.h'), header)
    write_if_changed(os.path.join(out_dir, 'app_localizations.cpp'), source)
    write_if_changed(os.path.join(out_dir, 'qml_catalogue_texts.h'), texts)


if __name__ == '__main__':
    main()
