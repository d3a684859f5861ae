#!/usr/bin/env python3
"""House rules a compiler cannot see: which way includes point, who may reach
the root through its global, that src/app reports failures as values, and
that a coroutine hands back state it does not own as a copy, and that the
device API's family clients answer records rather than raw JSON, and that
only the session's folder and the root include the whole session, and
that every page is pushed by its route name, and that no clip waits on a
stencil buffer the app's windows do not have.

Usage: check_house_rules.py SRC_APP_DIR RULE...   (rules: floors, root, throw, coreturn, size, rawjson, services, session, routes,
       clips)
Prints every breach as file:line and exits 1 when there is one."""
import os, re, sys

# A file on a floor may include only its own floor and those below it.
FLOORS = ['core', 'domain', 'data', 'providers', 'presentation']
ABOVE = {f: set(FLOORS[i + 1:]) for i, f in enumerate(FLOORS)}
INCLUDE = re.compile(r'^\s*#\s*include\s+"([^"/]+)/')
ROOT_USE = re.compile(r'MyApp::current\(\)')
# The definition of a QML singleton's factory (not its declaration).
SINGLETON_FACTORY = re.compile(r'::create\(\s*QQmlEngine\s*\*[^;]*$')
THROW = re.compile(r'\bthrow\b')
# QCoro's task moves from any non-const lvalue given to co_return, so a member,
# or a result reached through a pointer, is emptied for everyone else who reads
# it (a cache, a shared in-flight answer). Such state goes out as std::as_const(...).
SHARED_CORETURN = re.compile(r'\bco_return\s+\*?\s*(m_\w+|\w+(\.\w+)*->[\w.>\-]+|\*\s*\w+(\.\w+)+)\s*;')

# A family client's public call (or reply parser) answers a record: raw JSON in
# a task's or result's value hands the reading of the reply to every caller.
# The transport's own headers pass JSON between its layers and are exempt.
FAMILY_CLIENTS = 'data/services/device_api/'
TRANSPORT_OWN = {'api_service.h', 'api_family_results.h', 'api_record_of.h', 'api_request.h', 'api_request_run.h',
                 'api_result.h', 'api_transport.h', 'device_route_call.h', 'streaming_route_call.h'}
RAW_JSON_ANSWER = re.compile(r'\b(?:QCoro::Task|ApiResult)<[^;(]*\b(?:QJsonObject|QJsonValue|QJsonArray|QJsonDocument|'
                             r'QVariantMap|QVariantList|QVariantHash|QVariant)\b[^;(]*>\s+\w+\s*\(')
CLASS_OPEN = re.compile(r'^\s*(class|struct)\s+(?:APP_EXPORT\s+)?\w+[^;]*$')
ACCESS = re.compile(r'^\s*(public|private|protected)\s*:')


def raw_json_breaches(rel, lines):
    """Public declarations of a family client header whose answer is raw JSON."""
    if not rel.startswith(FAMILY_CLIENTS) or not rel.endswith('.h') or os.path.basename(rel) in TRANSPORT_OWN:
        return []
    breaches = []
    public = [True]  # one entry per open class body; namespace scope counts as public
    depth_of = []    # brace depth at which each class body opened
    depth = 0
    pending = None   # a class head waiting for its brace
    for no, raw in enumerate(lines, 1):
        line = strip_comment(raw)
        m = CLASS_OPEN.match(line)
        if m:
            pending = m.group(1) == 'struct'
        a = ACCESS.match(line)
        if a and depth_of:
            public[-1] = a.group(1) == 'public'
        elif public[-1] and RAW_JSON_ANSWER.search(line):
            breaches.append(f'{rel}:{no}: answers raw JSON: {raw.strip()}')
        for ch in line:
            if ch == '{':
                depth += 1
                if pending is not None:
                    depth_of.append(depth)
                    public.append(pending)
                    pending = None
            elif ch == '}':
                if depth_of and depth_of[-1] == depth:
                    depth_of.pop()
                    public.pop()
                depth -= 1
        if ';' in line:
            pending = None
    return breaches


# A streaming service's name stands only in its own folder, the registry's
# table, the catalogue, the generated tables and the route table; everything
# else reaches a service through the registry. SERVICE_NAME_CEILING is how many
# other files may still name one: it only ever goes down.
SERVICE_NAME = re.compile(r'netease|qq_?music|kugou|apple_?music|rodaz', re.IGNORECASE)
SERVICE_FOLDERS = ('features/netease_music/', 'features/qq_music/', 'features/kugou_music/', 'features/apple_music/')
SERVICE_NAME_PLACES = ('generated/', 'presentation/l10n/data/', 'presentation/navigation/app_route_table.cpp',
                       'my_app_build_streaming.cpp')
SERVICE_NAME_CEILING = 5


def code_and_views(root):
    """Every C++ and QML source below root, as (path, relative path with '/')."""
    for base, _dirs, names in os.walk(root):
        for n in sorted(names):
            if n.endswith(('.h', '.cpp', '.qml', '.js')):
                path = os.path.join(base, n)
                yield path, os.path.relpath(path, root).replace(os.sep, '/')


def service_name_breaches(root):
    named = []
    for path, rel in code_and_views(root):
        if rel.startswith(SERVICE_FOLDERS) or rel.startswith(SERVICE_NAME_PLACES):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            if SERVICE_NAME.search(f.read()):
                named.append(rel)
    if len(named) <= SERVICE_NAME_CEILING:
        return []
    return [f'{rel}: names a streaming service outside its folder' for rel in sorted(named)] + [
        f'{len(named)} files name a streaming service outside its folder, above {SERVICE_NAME_CEILING}']


# A page is pushed by its route name, so the route table is the one list of
# pages: a push, a replace or a page property naming a .qml file goes around it,
# and so does C++ handing out a screen's file. Only a streaming service's pages
# may stand in the table without a page (they land with their service).
QML_PAGE_PATH = re.compile(r'\b(?:push|replace|pushRoute)\s*\(.*(?:\.qml\b|qrc:)|\bproperty\s+url\s+\w+\s*:\s*"[^"]*\.qml"')
CPP_PAGE_PATH = re.compile(r'"qrc:/[^"]*/screens/[^"]*\.qml"')
ROUTE_TABLE = 'presentation/navigation/app_route_table.cpp'
PLACEHOLDER_ROUTE = re.compile(r'^\s*\{"(\w+)",\s*nullptr\}')
STREAMING_ROUTE = re.compile(r'^(?:AppleMusic|Kugou|NetEase|QqMusic)[A-Z]')


def route_breaches(root):
    breaches = []
    for path, rel in code_and_views(root):
        view = rel.endswith(('.qml', '.js'))
        with open(path, encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        for no, raw in enumerate(lines, 1):
            line = strip_comment(raw)
            if view and QML_PAGE_PATH.search(line):
                breaches.append(f'{rel}:{no}: a page pushed by its file, not its route name: {raw.strip()}')
            elif not view and rel != ROUTE_TABLE and CPP_PAGE_PATH.search(line):
                breaches.append(f'{rel}:{no}: a screen named by its file, not its route name: {raw.strip()}')
            elif rel == ROUTE_TABLE and (m := PLACEHOLDER_ROUTE.match(line)) and not STREAMING_ROUTE.match(m.group(1)):
                breaches.append(f'{rel}:{no}: {m.group(1)} has no page: build it or drop the name')
    return breaches


def floor_of(rel):
    top = rel.split('/', 1)[0]
    return top if top in ABOVE else None


def strip_comment(line):
    cut = line.find('//')
    return line if cut < 0 else line[:cut]


def sources(root):
    for base, _dirs, names in os.walk(root):
        for n in sorted(names):
            if n.endswith(('.h', '.cpp')):
                path = os.path.join(base, n)
                yield path, os.path.relpath(path, root)


# The whole session is the root's to build: everything else reads the current
# player through `CurrentDeviceSource` and asks through the other small
# interfaces beside it.
SESSION_INCLUDE = re.compile(r'^\s*#\s*include\s+"data/services/session/device_session\.h"')
SESSION_OWNERS = ('data/services/session/', 'my_app')


# A file past this many lines is split by what it does before it grows further.
MAX_LINES = 899


# The app's windows have no stencil buffer (window/scene_graph_setup.h),
# and a clip under a rotation is drawn with one: such an item is cropped by a
# layer of its own (layer.enabled), whose edges cut what it draws.
ROTATED = re.compile(r'\brotation\s*:|\bRotationAnimator\b|\bRotationAnimation\b|\bRotation\s*\{')


def enclosing_object(text, at):
    """The text of the QML object whose body holds position `at`."""
    depth, start = 0, at
    while start > 0:
        start -= 1
        if text[start] == '}':
            depth += 1
        elif text[start] == '{':
            if depth == 0:
                break
            depth -= 1
    depth, end = 0, start
    while end < len(text):
        if text[end] == '{':
            depth += 1
        elif text[end] == '}':
            depth -= 1
            if depth == 0:
                break
        end += 1
    return start, text[start:end]


def rotated_clip_breaches(root):
    breaches = []
    for path, rel in code_and_views(root):
        if not rel.endswith('.qml'):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in ROTATED.finditer(text):
            start, body = enclosing_object(text, m.start())
            if re.search(r'\bclip\s*:\s*true', body) and not re.search(r'\blayer\.enabled\s*:', body):
                breaches.append(f'{rel}:{text.count(chr(10), 0, start) + 1}: a clip under a rotation, without a layer')
    return breaches


def check(root, rules):
    breaches = service_name_breaches(root) if 'services' in rules else []
    if 'routes' in rules:
        breaches.extend(route_breaches(root))
    if 'clips' in rules:
        breaches.extend(rotated_clip_breaches(root))
    for path, rel in sources(root):
        floor = floor_of(rel)
        factory_depth = None  # brace depth inside a singleton's create(), None outside
        with open(path, encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        if 'rawjson' in rules:
            breaches.extend(raw_json_breaches(rel.replace(os.sep, '/'), lines))
        if 'size' in rules and len(lines) > MAX_LINES:
            breaches.append(f'{rel}: {len(lines)} lines, above {MAX_LINES}')
        for no, raw in enumerate(lines, 1):
            line = strip_comment(raw)
            if 'floors' in rules and floor:
                m = INCLUDE.match(line)
                # Records are the inputs of the domain's rules.
                records = floor == 'domain' and re.match(r'^\s*#\s*include\s+"data/models/', line)
                if m and m.group(1) in ABOVE[floor] and not records:
                    breaches.append(f'{rel}:{no}: {floor} includes {m.group(1)}: {raw.strip()}')
            if 'root' in rules and rel not in ('my_app.cpp', 'my_app.h'):
                # Only a QML singleton's create() may hand out the root's members:
                # its body runs from the definition's line to the brace that closes it.
                if factory_depth is None and SINGLETON_FACTORY.search(line):
                    factory_depth = 0
                inside = factory_depth is not None
                if ROOT_USE.search(line) and not inside:
                    breaches.append(f'{rel}:{no}: MyApp::current() outside a singleton factory')
                if inside:
                    factory_depth += line.count('{') - line.count('}')
                    if factory_depth <= 0 and '}' in line:
                        factory_depth = None
            if 'session' in rules and SESSION_INCLUDE.match(line) and \
                    not rel.replace(os.sep, '/').startswith(SESSION_OWNERS):
                breaches.append(f'{rel}:{no}: includes the whole session: {raw.strip()}')
            if 'throw' in rules and THROW.search(line) and '"' not in line:
                breaches.append(f'{rel}:{no}: throw: {raw.strip()}')
            if 'coreturn' in rules and SHARED_CORETURN.search(line):
                breaches.append(f'{rel}:{no}: co_return moves shared state: {raw.strip()}')
    return breaches


def main():
    if len(sys.argv) < 3:
        print(__doc__)
        return 2
    breaches = check(sys.argv[1], set(sys.argv[2:]))
    for b in breaches:
        print(b)
    print(f'{len(breaches)} breaches of {", ".join(sys.argv[2:])}')
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
