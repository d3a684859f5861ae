#!/usr/bin/env python3
"""Each source whose header holds a Q_OBJECT, Q_GADGET or Q_NAMESPACE ends with
`#include "moc_<name>.cpp"`: AUTOMOC then compiles that moc output inside the
source's own unit (and its unity batch) instead of the target's one umbrella
unit, which no second core can share and which parses every header again.

  tools/moc_includes.py           add the missing lines
  tools/moc_includes.py --check   list sources without theirs (exit 1)
"""
import os
import re
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
# The App library and the test support; the App's plug-ins are targets of their own.
FOLDERS = ('src/app', 'tests/support')
PLUGINS = re.compile(r'/features/(remote_screen/gst|qr_scanning/camera|log_archive/zip|'
                     r'bluetooth_le/qt|video_player/qt|room_correction/qt_audio)/')
# AUTOMOC's own test for a header it runs moc on.
MOC_MACRO = re.compile(r'(^|\n)[ \t]*(Q_OBJECT|Q_GADGET|Q_GADGET_EXPORT|Q_NAMESPACE|Q_NAMESPACE_EXPORT)[^a-zA-Z0-9_]')


def pairs():
    for folder in FOLDERS:
        for base, _, names in os.walk(os.path.join(ROOT, folder)):
            if PLUGINS.search(base.replace(os.sep, '/') + '/'):
                continue
            for name in sorted(names):
                if not name.endswith('.h'):
                    continue
                stem = name[:-2]
                source = os.path.join(base, stem + '.cpp')
                if not os.path.exists(source):
                    continue
                with open(os.path.join(base, name), encoding='utf-8', errors='replace') as f:
                    if not MOC_MACRO.search(f.read()):
                        continue
                yield source, f'#include "moc_{stem}.cpp"'


def main():
    check = '--check' in sys.argv[1:]
    missing = []
    for source, line in pairs():
        with open(source, encoding='utf-8') as f:
            text = f.read()
        if line in text.splitlines():
            continue
        missing.append(os.path.relpath(source, ROOT))
        if not check:
            with open(source, 'a', encoding='utf-8') as f:
                f.write(('' if text.endswith('\n') else '\n') + line + '\n')
    for path in missing:
        print(f'{path}: {"lacks" if check else "added"} its moc include')
    return 1 if check and missing else 0


if __name__ == '__main__':
    sys.exit(main())
