#!/usr/bin/env python3
"""The test sources of one folder are linked into one program. A class or
function one of them defines at file scope, outside an anonymous namespace and
not static, must not be defined by another source of the same folder: the
linker would keep one of two different inline definitions without a word.

Usage: check_test_names.py TESTS_DIR
Prints every clash as name: file, file and exits 1 when there is one."""
import collections, os, re, sys

TYPE = re.compile(r'\b(?:class|struct|union|enum(?:\s+class)?)\s+(?:\[\[[^\]]*\]\]\s*)?(\w+)\s*(?:final\b)?\s*(?::[^{]*)?$')
FUNC = re.compile(r'([A-Za-z_]\w*)\s*(?:<[^()]*>)?\s*\($')


def strip(text):
    # Comments, string and character literals out; lines kept.
    out, i, n = [], 0, len(text)
    while i < n:
        c = text[i]
        if text.startswith('//', i):
            j = text.find('\n', i)
            i = n if j < 0 else j
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            out.append('\n' * text.count('\n', i, n if j < 0 else j))
            i = n if j < 0 else j + 2
        elif text.startswith('R"', i):
            m = re.match(r'R"([^(]*)\(', text[i:])
            end = text.find(')' + (m.group(1) if m else '') + '"', i)
            i = n if end < 0 else end + len(m.group(1) if m else '') + 2
            out.append('""')
        elif c in '"\'':
            j = i + 1
            while j < n and text[j] != c:
                j += 2 if text[j] == '\\' else 1
            out.append(c + c)
            i = j + 1
        else:
            out.append(c)
            i += 1
    return ''.join(out)


def file_scope_names(text):
    text = re.sub(r'^\s*#.*$', '', strip(text), flags=re.M)
    # Macro calls that end without a semicolon (Q_DECLARE_METATYPE(T)).
    text = re.sub(r'^\s*[A-Z][A-Z0-9_]*\(.*\)\s*$', '', text, flags=re.M)
    names, stack, head = set(), [], ''
    for c in text:
        if c == '{':
            h = ' '.join(head.split())
            outer = all(kind == 'ns' for kind in stack)
            if re.search(r'\bnamespace\s*$', h):
                stack.append('anon')
            elif re.search(r'\bnamespace\s+[\w:]+\s*$', h):
                stack.append('ns')
            else:
                stack.append('block')
                if outer and not re.match(r'(?:template\s*<.*>\s*)?static\b', h) and '=' not in h.split('(')[0]:
                    t = TYPE.search(h)
                    if t and '(' not in h:
                        names.add(t.group(1))
                    elif '(' in h:
                        # The name before the parameter list's opening parenthesis.
                        depth, k = 0, len(h) - 1
                        while k >= 0:
                            if h[k] == ')':
                                depth += 1
                            elif h[k] == '(':
                                depth -= 1
                                if depth == 0:
                                    break
                            k -= 1
                        f = FUNC.search(h[:k + 1]) if k >= 0 else None
                        before = h[:f.start()] if f else ''
                        if f and not before.rstrip().endswith('::') and f.group(1) not in ('if', 'for', 'while', 'switch'):
                            names.add(f.group(1))
            head = ''
        elif c == '}':
            if stack:
                stack.pop()
            head = ''
        elif c == ';':
            head = ''
        else:
            head += c
    return names


def main():
    root = sys.argv[1]
    by_folder = collections.defaultdict(lambda: collections.defaultdict(list))
    for base, _dirs, files in os.walk(root):
        for f in sorted(files):
            if f.startswith('tst_') and f.endswith('.cpp'):
                path = os.path.join(base, f)
                for name in file_scope_names(open(path, encoding='utf-8', errors='replace').read()):
                    by_folder[base][name].append(os.path.relpath(path, root))
    clashes = [(n, fs) for folder in by_folder.values() for n, fs in folder.items() if len(fs) > 1]
    for n, fs in sorted(clashes):
        print(f'{n}: {", ".join(fs)}')
    print(f'{len(clashes)} names defined by two sources of one test program')
    return 1 if clashes else 0


if __name__ == '__main__':
    sys.exit(main())
