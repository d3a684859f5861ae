#!/usr/bin/env python3
"""The App library links none of the stacks that live in loaded libraries.

Usage: check_app_links.py APP_LIBRARY LOADED_LIBRARY:PREFIX[,PREFIX...] ...

Each loaded library sits beside the App library (where its plug-in looks),
needs a library of each prefix (so the stack moved rather than vanished), and
the App library needs none of them.
"""
import os
import subprocess
import sys


def needed(path):
    out = subprocess.run(["readelf", "-d", path], check=True, capture_output=True, text=True).stdout
    return [line.split("[", 1)[1].split("]", 1)[0] for line in out.splitlines() if "(NEEDED)" in line]


def main(argv):
    app = argv[1]
    app_needs = needed(app)
    failures = []
    for spec in argv[2:]:
        loaded, prefixes = spec.split(":", 1)
        prefixes = prefixes.split(",")
        if os.path.dirname(os.path.abspath(loaded)) != os.path.dirname(os.path.abspath(app)):
            failures.append(f"{loaded} is not beside {app}")
        loaded_needs = needed(loaded)
        for prefix in prefixes:
            if not any(n.startswith(prefix) for n in loaded_needs):
                failures.append(f"{os.path.basename(loaded)} needs no {prefix}*")
            failures += [f"{os.path.basename(app)} needs {n}" for n in app_needs if n.startswith(prefix)]
    for f in failures:
        print(f)
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
