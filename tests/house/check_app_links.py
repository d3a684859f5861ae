#!/usr/bin/env python3
"""The App library links none of the stacks that live in loaded libraries.

Usage: check_app_links.py APP_LIBRARY LOADED_LIBRARY:PREFIX[,PREFIX...] ... [--qml SRC_APP_DIR] [--program PROGRAM]

Each loaded library sits beside the App library (where its plug-in looks),
needs a library of each prefix (so the stack moved rather than vanished), and
the App library needs none of them. With --qml, a QML file of the app that
imports QtMultimedia is loaded only with its feature: by its route or a
Loader's source, never named as a type in another file (which would compile
it, and load Qt Multimedia, with that file).

No library named here, nor the program, has an empty or relative entry in its run path: the
loader would look for that library's dependencies wherever the program was
started before it looked where they are.
"""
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


def main(argv):
    failures = []
    if '--qml' in argv:
        at = argv.index('--qml')
        failures += qml_breaches(argv[at + 1])
        argv = argv[:at] + argv[at + 2:]
    if '--program' in argv:
        at = argv.index('--program')
        failures += run_path_breaches(argv[at + 1])
        argv = argv[:at] + argv[at + 2:]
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
