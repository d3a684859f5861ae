#!/usr/bin/env python3
"""No test assertion relates a count or an interval to wall-clock time: a
condition of QVERIFY, QCOMPARE or QTRY_* never holds a wall-clock timer's
reading (QElapsedTimer's elapsed(), nsecsElapsed() or restart(), msecsTo() or
secsTo(), a QDeadlineTimer's hasExpired() or remainingTime()), nor a variable
that took one, directly or through another variable of the same file, nor a
call of a helper that answers one (a probe's `maxGapMs()`: a function of the
same file or of a `support` folder that returns a reading or such a variable). A
loaded machine stretches every such reading; a test counts events between two
states or runs on the fake clock (tests/support/fake_clock.h) instead. CPU
time of a thread is not a wall-clock reading. A QTRY_* time-out and a
QVERIFY2 message may hold anything; so may the opt-in benchmarks (a
`*_benchmark.cpp`, or code under `#ifdef VSN_BENCHMARKS`), which are not in the
suite and report their figures instead of asserting them.

Usage: check_wall_clock.py TESTS_DIR
Prints every breach and exits 1 when there is one."""
import os, re, sys

READING = re.compile(r'\.(?:elapsed|nsecsElapsed|restart)\(\s*\)|\b(?:msecsTo|secsTo)\(|\.(?:hasExpired|remainingTime|remainingTimeNSecs)\(')
ASSERT = re.compile(r'\b(QVERIFY2?|QCOMPARE|QTRY_(?:VERIFY2?|COMPARE)(?:_WITH_TIMEOUT)?)\s*\(')


def strip(text):
    """Comments and string literals blanked, line breaks kept, so positions and line numbers still hold."""
    out = re.sub(r'//[^\n]*|/\*.*?\*/', lambda m: re.sub(r'[^\n]', ' ', m.group(0)), text, flags=re.S)
    return re.sub(r'R"\((.*?)\)"|"(?:\\.|[^"\\\n])*"|\'(?:\\.|[^\'\\\n])\'',
                  lambda m: re.sub(r'[^\n]', ' ', m.group(0)), out, flags=re.S)


def arguments(text, start):
    """The top-level arguments of the call whose '(' is at `start`, and where it ends."""
    depth, args, begin = 0, [], start + 1
    for i in range(start, len(text)):
        c = text[i]
        if c in '([{':
            depth += 1
        elif c in ')]}':
            depth -= 1
            if depth == 0:
                args.append(text[begin:i])
                return args, i
        elif c == ',' and depth == 1:
            args.append(text[begin:i])
            begin = i + 1
    return args, len(text)


def tainted(text):
    """Names that hold a wall-clock reading: assigned, appended or streamed one, to a fixed point."""
    names = set()
    statements = text.split(';')
    while True:
        before = len(names)
        for s in statements:
            uses = READING.search(s) or any(re.search(r'\b' + re.escape(n) + r'\b', s) for n in names)
            if not uses:
                continue
            for m in re.finditer(r'\b([A-Za-z_]\w*)\s*(?:\[[^\]]*\])?\s*(?:[-+*/]?=(?!=)|\{)', s):
                lhs_end = m.end()
                if READING.search(s[lhs_end:]) or any(re.search(r'\b' + re.escape(n) + r'\b', s[lhs_end:]) for n in names - {m.group(1)}):
                    names.add(m.group(1))
            for m in re.finditer(r'\b([A-Za-z_]\w*)\s*(?:\.|->)\s*(?:append|push_back|emplace_back|prepend)\s*\(|\b([A-Za-z_]\w*)\s*<<', s):
                names.add(m.group(1) or m.group(2))
        if len(names) == before:
            return names


KEYWORDS = {'const', 'auto', 'return', 'if', 'for', 'while', 'switch', 'catch', 'else', 'do', 'override', 'noexcept'}
DEFINITION = re.compile(r'\b([A-Za-z_]\w*)\s*\([^()]*\)\s*(?:const\s*)?(?:noexcept\s*)?(?:override\s*)?\{')


def helpers(text):
    """Functions of `text` whose answer is a wall-clock reading: a body that returns one, or a name that holds one."""
    names = tainted(text) - KEYWORDS
    out = set()
    for m in DEFINITION.finditer(text):
        if m.group(1) in KEYWORDS:
            continue
        depth, end = 0, len(text)
        for i in range(m.end() - 1, len(text)):
            depth += {'{': 1, '}': -1}.get(text[i], 0)
            if depth == 0:
                end = i
                break
        for answer in re.findall(r'\breturn\b([^;]*);', text[m.end():end]):
            if READING.search(answer) or any(re.search(r'\b' + re.escape(n) + r'\b', answer) for n in names):
                out.add(m.group(1))
    return out


def helper_reading(names):
    """A call of one of `names` through an object: `probe.maxGapMs()`, `probe->maxGapMs()`."""
    if not names:
        return None
    return re.compile(r'(?:\.|->)\s*(?:' + '|'.join(sorted(map(re.escape, names))) + r')\s*\(')


def without_benchmarks(text):
    """Blanks what only a benchmark build compiles (#ifdef VSN_BENCHMARKS to its #else or #endif)."""
    out, depth, skipping = [], 0, None
    for line in text.split('\n'):
        directive = line.strip()
        if re.match(r'#\s*if', directive):
            depth += 1
            if skipping is None and re.match(r'#\s*ifdef\s+VSN_BENCHMARKS\b', directive):
                skipping = depth
        elif re.match(r'#\s*(else|elif)', directive) and skipping == depth:
            skipping = None
        elif re.match(r'#\s*endif', directive):
            if skipping == depth:
                skipping = None
            depth -= 1
        out.append('' if skipping is not None else line)
    return '\n'.join(out)


def source(path):
    return without_benchmarks(strip(open(path, encoding='utf-8', errors='replace').read()))


def breaches(path, shared=frozenset()):
    if path.endswith('_benchmark.cpp'):
        return []
    text = source(path)
    names = tainted(text)
    helper = helper_reading(set(shared) | helpers(text))
    out = []
    for m in ASSERT.finditer(text):
        macro = m.group(1)
        args, _ = arguments(text, m.end() - 1)
        if macro.startswith('QTRY_') and macro.endswith('_WITH_TIMEOUT'):
            args = args[:-1]
        if macro.endswith('2') or macro.endswith('2_WITH_TIMEOUT'):
            args = args[:1]
        condition = ','.join(args)
        hit = READING.search(condition) or (helper.search(condition) if helper else None)
        why = hit.group(0) if hit else next((n for n in sorted(names) if re.search(r'\b' + re.escape(n) + r'\b', condition)), None)
        if why:
            line = text.count('\n', 0, m.start()) + 1
            name = re.search(r'[A-Za-z_]\w*', why).group(0)
            out.append(f'{path}:{line}: {macro} relates to wall-clock time through `{name}`')
    return out


def check(root):
    paths = [os.path.join(base, f) for base, _, files in os.walk(root) for f in sorted(files) if f.endswith(('.cpp', '.h'))]
    shared = set()
    for p in paths:
        if 'support' in p.split(os.sep) and not p.endswith('_benchmark.cpp'):
            shared |= helpers(source(p))
    found = []
    for path in sorted(paths):
        found += breaches(path, shared)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = check(sys.argv[1])
    for b in found:
        print(b)
    print(f'{len(found)} assertions on wall-clock time')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
