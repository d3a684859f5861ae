#!/usr/bin/env python3
"""The App library links none of the stacks that live in loaded libraries.

Usage: check_app_links.py APP_LIBRARY LOADED_LIBRARY:PREFIX[,PREFIX...] ... [--qml SRC_APP_DIR] [--program PROGRAM]
       [--interposable LIST] [--leading PREFIX[,PREFIX...]]

Each loaded library sits beside the App library (where its plug-in looks),
needs a library of each prefix (so the stack moved rather than vanished), and
the App library needs none of them. With --qml, a QML file of the app that
imports QtMultimedia is loaded only with its feature: by its route or a
Loader's source, never named as a type in another file (which would compile
it, and load Qt Multimedia, with that file).

No library named here, nor the program, has an empty or relative entry in its run path: the
loader would look for that library's dependencies wherever the program was
started before it looked where they are.

With --interposable, the App library's references to its own definitions are
bound when it is linked: no dynamic relocation of the library names a symbol the
library defines, except those the dynamic list LIST keeps open to interposition
(each such look-up is paid at every start), and the library does not ask the
loader to search itself first (DF_SYMBOLIC), which would bind those too. The
program then carries no copy of a variable the library defines (a copy
relocation): the library would go on using its own.

With --program, the program does not link the App library: it draws its
window's first frame first and loads the App after it.

With --leading, the program's first libraries are those of the prefixes, in that
order: the loader looks symbols up in the program's libraries in turn.
"""
import fnmatch
import os
import re
import subprocess
import sys

MULTIMEDIA_IMPORT = re.compile(r'^\s*import\s+QtMultimedia\b', re.M)


def qml_breaches(root):
    files = [os.path.join(d, f) for d, _, names in os.walk(root) for f in names if f.endswith('.qml')]
    texts = {f: open(f, encoding='utf-8').read() for f in files}
    out = []
    for path, text in texts.items():
        if not MULTIMEDIA_IMPORT.search(text):
            continue
        name = os.path.basename(path)[:-4]
        use = re.compile(r'(^|[^\w.])' + re.escape(name) + r'\s*\{', re.M)
        out += [f'{os.path.relpath(other, root)} makes {name} (imports QtMultimedia) as a type'
                for other, t in texts.items() if other != path and use.search(t)]
    return out


def needed(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    return [line.split("[", 1)[1].split("]", 1)[0] for line in out.splitlines() if "(NEEDED)" in line]


def run_path_breaches(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    breaches = []
    for line in out.splitlines():
        if "(RUNPATH)" in line or "(RPATH)" in line:
            entries = line.split("[", 1)[1].rsplit("]", 1)[0].split(":")
            bad = [e for e in entries if not (e.startswith("/") or e.startswith("$ORIGIN"))]
            if bad:
                breaches.append(f"{os.path.basename(path)} looks for libraries in the current folder: run path {':'.join(entries)!r}")
    return breaches


def interposable_patterns(path):
    text = re.sub(r'/\*.*?\*/', '', open(path, encoding='utf-8').read(), flags=re.S)
    return re.findall(r'([^\s{};]+)\s*;', text)


def dynamic_definitions(path):
    out = subprocess.run(["nm", "-D", "--defined-only", path], check=True, capture_output=True, text=True).stdout
    return {line.split()[-1].split("@")[0] for line in out.splitlines() if line.strip()}


def relocated_symbols(path, kind):
    """The symbols that dynamic relocations of path name, for the kinds kind(type) accepts."""
    out = subprocess.run(["readelf", "-rW", path], check=True, capture_output=True, text=True).stdout
    return {fields[4].split("@")[0] for fields in (line.split() for line in out.splitlines())
            if len(fields) >= 5 and fields[2].startswith("R_X86_64_") and kind(fields[2])}


def self_binding_breaches(path, patterns, defined):
    dynamic = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    breaches = []
    if any(("(FLAGS)" in line and "SYMBOLIC" in line) or "(SYMBOLIC)" in line for line in dynamic.splitlines()):
        breaches.append(f"{os.path.basename(path)} is marked DF_SYMBOLIC: its interposable statics would bind inside it")
    named = relocated_symbols(path, lambda kind: kind != "R_X86_64_RELATIVE")
    own = sorted(s for s in named & defined if not any(fnmatch.fnmatchcase(s, p) for p in patterns))
    if own:
        breaches.append(f"{os.path.basename(path)} looks up {len(own)} of its own symbols at start, e.g. {', '.join(own[:3])}")
    return breaches


def copied_breaches(program, library, defined):
    copied = sorted(relocated_symbols(program, lambda kind: kind == "R_X86_64_COPY") & defined)
    return [f"{os.path.basename(program)} copies {s} out of {os.path.basename(library)}" for s in copied]


def leading_breaches(program, prefixes):
    first = needed(program)[:len(prefixes)]
    if len(first) == len(prefixes) and all(n.startswith(p) for n, p in zip(first, prefixes)):
        return []
    return [f"{os.path.basename(program)} names {', '.join(first)} first, not {', '.join(prefixes)}"]


def take(argv, option):
    if option not in argv:
        return argv, None
    at = argv.index(option)
    return argv[:at] + argv[at + 2:], argv[at + 1]


def main(argv):
    failures = []
    argv, interposable = take(argv, '--interposable')
    argv, qml = take(argv, '--qml')
    argv, program = take(argv, '--program')
    argv, leading = take(argv, '--leading')
    if interposable:
        defined = dynamic_definitions(argv[1])
        failures += self_binding_breaches(argv[1], interposable_patterns(interposable), defined)
        if program:
            failures += copied_breaches(program, argv[1], defined)
    if qml:
        failures += qml_breaches(qml)
    if program:
        failures += run_path_breaches(program)
        if os.path.basename(argv[1]) in needed(program):
            failures.append(f"{os.path.basename(program)} needs {os.path.basename(argv[1])}")
        if leading:
            failures += leading_breaches(program, leading.split(","))
    app = argv[1]
    app_needs = needed(app)
    failures += run_path_breaches(app)
    for spec in argv[2:]:
        loaded, prefixes = spec.split(":", 1)
        prefixes = prefixes.split(",")
        if os.path.dirname(os.path.abspath(loaded)) != os.path.dirname(os.path.abspath(app)):
            failures.append(f"{loaded} is not beside {app}")
        loaded_needs = needed(loaded)
        failures += run_path_breaches(loaded)
        for prefix in prefixes:
            if not any(n.startswith(prefix) for n in loaded_needs):
                failures.append(f"{os.path.basename(loaded)} needs no {prefix}*")
            failures += [f"{os.path.basename(app)} needs {n}" for n in app_needs if n.startswith(prefix)]
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
