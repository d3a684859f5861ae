#!/usr/bin/env python3
"""An idle window draws no frames: every BusyIndicator and every endless
animation in the QML runs only while it is visible.

- A BusyIndicator binds `running: visible` or `running: visible && ...`, its
  own visibility first (a parent's, or a `visible: running` turned around,
  lets it spin where nobody sees it). So does every use of a type of the tree
  built on one (a spinner in a page's accent); the root of such a type's own
  file may leave `running` to the type it is built on.
- Inside a popup (a Popup, Dialog, Drawer, Menu or a type built on one) it
  also waits for the popup to be open: `<popup id>.opened` in the popup's own
  file, `EnclosingPopup.opened` in a component used inside one. A popup takes
  its content out of the window before it hides it, and Qt 6.4 never ends the
  fade-out an indicator starts outside the window: the window keeps drawing.
- An animation with `loops: Animation.Infinite` binds `running` to a
  visibility (`visible` itself or a property of the same file defined on it),
  or, started by hand, is stopped from a handler of such a property.

A line that must differ says why in a comment starting `// idle:` on its
`running:` line (or the animation's `loops:` line).

Usage: check_idle_animations.py SRC_APP_DIR
Prints every breach as file:line and exits 1 when there is one."""
import os, re, sys

POPUPS = {'Popup', 'Dialog', 'Drawer', 'Menu', 'ToolTip'}
# `Type {`, `Type on property {`, `component Name: Type {`, `property: Type {`.
OBJECT_HEAD = re.compile(r'(?:\bcomponent\s+(\w+)\s*:\s*)?\b([A-Z]\w*(?:\.[A-Z]\w*)*)(?:\s+on\s+[\w.]+)?\s*$')
REASON = '// idle:'


def blank(text):
    """The text with comments and string contents blanked out; offsets and line breaks kept."""
    out, i, n = list(text), 0, len(text)

    def clear(a, b):
        for k in range(a, min(b, n)):
            if out[k] != '\n':
                out[k] = ' '

    while i < n:
        if text.startswith('//', i):
            j = text.find('\n', i)
            j = n if j < 0 else j
            clear(i, j)
        elif text.startswith('/*', i):
            j = text.find('*/', i + 2)
            j = n if j < 0 else j + 2
            clear(i, j)
        elif text[i] in '"\'`':
            j = i + 1
            while j < n and text[j] != text[i]:
                j += 2 if text[j] == '\\' else 1
            clear(i + 1, j)
            j += 1
        else:
            j = i + 1
        i = j
    return ''.join(out)


class QmlObject:
    def __init__(self, type_name, inline, head, start, parent):
        self.type, self.inline, self.head, self.start, self.parent = type_name, inline, head, start, parent
        self.end = start
        self.children = []

    def own_parts(self):
        """(start, end) of the stretches of the body that are not inside an object within it."""
        at = self.start
        for child in self.children:
            yield at, child.head
            at = child.end + 1
        yield at, self.end

    def own_text(self, clean):
        return ''.join(clean[a:b] for a, b in self.own_parts())

    def bindings(self, clean, name):
        """(value, offset in the file) of each `name:` binding the object makes itself."""
        pattern = re.compile(r'(?:^|(?<=[;{\n]))[ \t]*' + re.escape(name) + r'[ \t]*:[ \t]*([^;\n}]*)')
        found = []
        for a, b in self.own_parts():
            for m in pattern.finditer(clean, a, b):
                found.append((m.group(1).strip(), m.start(1)))
        return found

    def ancestors(self):
        a = self.parent
        while a is not None:
            yield a
            a = a.parent


def parse(text):
    """The objects of a QML file, each with its parent; JavaScript blocks and property groups are no objects."""
    clean = blank(text)
    objects, stack = [], []  # one entry per open brace: its QmlObject, or None
    for m in re.finditer(r'[{}]', clean):
        if m.group() == '}':
            if stack:
                top = stack.pop()
                if top is not None:
                    top.end = m.start()
            continue
        line_start = clean.rfind('\n', 0, m.start()) + 1
        head = OBJECT_HEAD.search(clean, line_start, m.start())
        if not head:
            stack.append(None)
            continue
        parent = next((o for o in reversed(stack) if o is not None), None)
        obj = QmlObject(head.group(2), head.group(1), head.start(), m.end(), parent)
        if parent is not None:
            parent.children.append(obj)
        objects.append(obj)
        stack.append(obj)
    return clean, objects


def load(root):
    files = {}
    for base, _dirs, names in os.walk(root):
        for n in sorted(names):
            if n.endswith('.qml'):
                path = os.path.join(base, n)
                with open(path, encoding='utf-8', errors='replace') as f:
                    text = f.read()
                files[os.path.relpath(path, root).replace(os.sep, '/')] = (text,) + parse(text)
    return files


def type_name(rel):
    return os.path.basename(rel)[:-len('.qml')]


def popup_types(files):
    """Qt's popups and every type of the tree built on one (a file's root or an inline component)."""
    return types_built_on(files, POPUPS)


def types_built_on(files, roots):
    """`roots` and every type of the tree built on one of them (a file's root or an inline component)."""
    base = {}
    for rel, (_text, _clean, objects) in files.items():
        if objects:
            base[type_name(rel)] = objects[0].type
        for o in objects:
            if o.inline:
                base[o.inline] = o.type
    found = set(roots)
    grew = True
    while grew:
        grew = False
        for name, parent in base.items():
            if name not in found and parent in found:
                found.add(name)
                grew = True
    return found


def enclosing_popup(obj, popups):
    return next((a for a in obj.ancestors() if a.type in popups), None)


def types_used_in_popups(files, popups):
    """Types of the tree instantiated inside a popup, and the types those instantiate in turn."""
    used = set()
    for rel, (_text, _clean, objects) in files.items():
        for o in objects:
            if enclosing_popup(o, popups) is not None:
                used.add(o.type)
    grew = True
    while grew:
        grew = False
        for rel, (_text, _clean, objects) in files.items():
            if type_name(rel) in used:
                for o in objects:
                    if o.type not in used:
                        used.add(o.type)
                        grew = True
    return used


def line_at(text, clean, offset):
    """The line number and raw text of the line holding `offset`."""
    no = clean.count('\n', 0, offset) + 1
    return no, text.splitlines()[no - 1]


def visibility_properties(objects, clean):
    """Names of the file's properties whose definition rests on a visibility, directly or through another."""
    defs = {}
    for o in objects:
        for m in re.finditer(r'\bproperty\s+[\w<>.]+\s+(\w+)\s*:\s*([^;\n]*)', o.own_text(clean)):
            defs[m.group(1)] = m.group(2)
    found = set()
    grew = True
    while grew:
        grew = False
        for name, value in defs.items():
            if name not in found and rests_on_visibility(value, found):
                found.add(name)
                grew = True
    return found


def rests_on_visibility(value, visibility):
    return any(re.search(r'\b' + v + r'\b', value) for v in visibility | {'visible'})


OWN_VISIBILITY = re.compile(r'^visible\s*(&&|$)')


def busy_indicator_breach(rel, text, clean, obj, popups, used_in_popups):
    running = obj.bindings(clean, 'running')
    no, raw = line_at(text, clean, running[0][1] if running else obj.head)
    if REASON in raw:
        return None
    if not running:
        return f'{rel}:{no}: a BusyIndicator that runs without binding running (running: visible && ...)'
    value = running[0][0]
    if not OWN_VISIBILITY.match(value):
        return f'{rel}:{no}: a BusyIndicator that can run unseen: running: {value} (running: visible && ...)'
    popup = enclosing_popup(obj, popups)
    if popup is not None:
        ids = popup.bindings(clean, 'id')
        wanted = ids[0][0] + '.opened' if ids else '<popup id>.opened'
        if wanted not in value and 'EnclosingPopup.opened' not in value:
            return (f'{rel}:{no}: a BusyIndicator in a {popup.type} that stops after the popup left the window: '
                    f'running: {value} (add && {wanted})')
    elif type_name(rel) in used_in_popups and 'EnclosingPopup.opened' not in value:
        return (f'{rel}:{no}: a BusyIndicator of a component used in a popup that stops after the popup left the '
                f'window: running: {value} (add && EnclosingPopup.opened)')
    return None


def endless_animation_breach(rel, text, clean, obj, objects, visibility):
    loops = obj.bindings(clean, 'loops')
    if not loops or loops[0][0] != 'Animation.Infinite':
        return None
    running = obj.bindings(clean, 'running')
    no, raw = line_at(text, clean, loops[0][1])
    running_no, running_raw = line_at(text, clean, running[0][1]) if running else (no, raw)
    if REASON in raw or REASON in running_raw:
        return None
    if running:
        if rests_on_visibility(running[0][0], visibility):
            return None
        return f'{rel}:{running_no}: an endless animation that can run unseen: running: {running[0][0]}'
    # Started by hand: some handler of a visibility of the file stops it.
    watched = {m.group(1).lower() + m.group(2)
               for o in objects for m in re.finditer(r'\bon([A-Z])(\w*)Changed\s*:', o.own_text(clean))}
    if watched & (visibility | {'visible'}):
        return None
    return f'{rel}:{no}: an endless animation started by hand that nothing stops when it is hidden'


def breaches(root):
    files = load(root)
    popups = popup_types(files)
    spinners = types_built_on(files, {'BusyIndicator'})
    used = types_used_in_popups(files, popups)
    found = []
    for rel, (text, clean, objects) in sorted(files.items()):
        visibility = visibility_properties(objects, clean)
        for obj in objects:
            breach = None
            # A spinner type's own root may take `running` from the type it is built on.
            inherits_running = obj is objects[0] and obj.type != 'BusyIndicator' and not obj.bindings(clean, 'running')
            if obj.type in spinners and not inherits_running:
                breach = busy_indicator_breach(rel, text, clean, obj, popups, used)
            elif re.search(r'(Animation|Animator)$', obj.type):
                breach = endless_animation_breach(rel, text, clean, obj, objects, visibility)
            if breach:
                found.append(breach)
    return found


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    found = breaches(sys.argv[1])
    for b in found:
        print(b)
    print(f'{len(found)} breaches of the idle window rule')
    return 1 if found else 0


if __name__ == '__main__':
    sys.exit(main())
