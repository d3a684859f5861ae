#!/usr/bin/env python3
"""The idle window rule over small QML trees: what it must catch and what it must let pass."""
import os, sys, tempfile, unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_idle_animations as rule

SPINNER_ROW = 'Item { property bool loading; BusyIndicator { running: visible && loading } }'

# (case, {file: QML}, the breaches expected as (file, words in the message)); an empty list: none.
CASES = [
    ('own visibility first', {'A.qml': SPINNER_ROW}, []),
    ('visible bound to the work, running to visible',
     {'A.qml': 'Item { BusyIndicator { visible: busy; running: visible } }'}, []),
    ("a parent's visibility", {'A.qml': 'Item { BusyIndicator { running: parent.visible } }'},
     [('A.qml:1', 'running: parent.visible')]),
    ('visible derived from running',
     {'A.qml': 'Item {\n    BusyIndicator {\n        running: loading\n        visible: running\n    }\n}'},
     [('A.qml:3', 'running: loading')]),
    ('no running binding', {'A.qml': 'Item {\n    BusyIndicator { width: 20 }\n}'}, [('A.qml:2', 'without binding')]),
    ('a reason given', {'A.qml': 'Item {\n    BusyIndicator { running: true } // idle: the splash, always on screen\n}'}, []),
    ("in a popup, without the popup's state",
     {'A.qml': 'Popup {\n    id: dialog\n    contentItem: BusyIndicator { running: visible }\n}'},
     [('A.qml:3', 'add && dialog.opened')]),
    ("in a popup, with the popup's state",
     {'A.qml': 'Popup {\n    id: dialog\n    contentItem: BusyIndicator { running: visible && dialog.opened }\n}'}, []),
    ('in a sheet built on a drawer',
     {'Sheet.qml': 'Drawer { }',
      'A.qml': 'Sheet {\n    id: sheet\n    Column { BusyIndicator { running: visible && loading } }\n}'},
     [('A.qml:3', 'in a Sheet')]),
    ('a component used in a popup',
     {'Row.qml': 'Item {\n    BusyIndicator { running: visible }\n}',
      'A.qml': 'Dialog { id: d; ListView { delegate: Row { } } }'},
     [('Row.qml:2', 'EnclosingPopup.opened')]),
    ('a component used in a popup, following it',
     {'Row.qml': 'Item { BusyIndicator { running: visible && EnclosingPopup.opened } }',
      'A.qml': 'Dialog { id: d; ListView { delegate: Row { } } }'}, []),
    ('braces and bindings in strings and comments',
     {'A.qml': 'Item {\n    Text { text: "} BusyIndicator { running: true" } // BusyIndicator {\n    ' + SPINNER_ROW + '\n}'}, []),
    ('an endless animation that ignores visibility',
     {'A.qml': 'Item {\n    NumberAnimation on x {\n        loops: Animation.Infinite\n        running: true\n    }\n}'},
     [('A.qml:4', 'endless animation')]),
    ('an endless animation on a property defined on visibility',
     {'A.qml': 'Item {\n    id: root\n    readonly property bool onScreen: visible && width > 0\n'
               '    readonly property bool moving: onScreen && !reduced\n'
               '    RotationAnimator on rotation { loops: Animation.Infinite; running: root.moving }\n}'}, []),
    ('an endless animation started by hand and stopped when hidden',
     {'A.qml': 'Item {\n    readonly property bool moving: visible\n    onMovingChanged: moving ? a.restart() : a.stop()\n'
               '    SequentialAnimation { id: a; loops: Animation.Infinite }\n}'}, []),
    ('an endless animation started by hand and never stopped',
     {'A.qml': 'Item {\n    Component.onCompleted: a.start()\n    SequentialAnimation { id: a; loops: Animation.Infinite }\n}'},
     [('A.qml:3', 'started by hand')]),
    ('a finite animation', {'A.qml': 'Item { NumberAnimation on x { loops: 3; running: true } }'}, []),
    ('a spinner type built on a BusyIndicator, its uses held to the rule',
     {'Spinner.qml': 'BusyIndicator { running: visible }',
      'GoldSpinner.qml': 'Spinner { }',
      'A.qml': 'Item {\n    GoldSpinner { width: 20 }\n    Spinner { running: loading }\n    GoldSpinner { running: visible }\n}'},
     [('A.qml:2', 'without binding'), ('A.qml:3', 'running: loading')]),
    ('a spinner type that spins unseen', {'Spinner.qml': 'BusyIndicator { }'}, [('Spinner.qml:1', 'without binding')]),
]


class IdleRuleTest(unittest.TestCase):
    def test_cases(self):
        for case, files, expected in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                for name, qml in files.items():
                    with open(os.path.join(root, name), 'w', encoding='utf-8') as f:
                        f.write(qml + '\n')
                found = rule.breaches(root)
                self.assertEqual(len(found), len(expected), '\n'.join(found))
                for (where, words), breach in zip(sorted(expected), sorted(found)):
                    self.assertTrue(breach.startswith(where + ':'), breach)
                    self.assertIn(words, breach)


if __name__ == '__main__':
    unittest.main()
