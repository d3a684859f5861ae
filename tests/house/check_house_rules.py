#!/usr/bin/env python3
"""House rules a compiler cannot see: which way includes point, who may reach
the root through its global, that src/app reports failures as values, and
that a coroutine hands back state it does not own as a copy, and that the
device API's family clients answer records rather than raw JSON, and that
only the session's folder and the root include the whole session, and
that every page is pushed by its route name, and that no clip waits on a
stencil buffer the app's windows do not have, that the app's QML draws
nothing with a shader (Qt Quick's software renderer leaves it blank), that a
picture is decoded only through the bounded decoder, that every modal popup
is followed by the root's popup routes, that every confirmation says what its
answer costs, that no back or forward chevron is
typed as a character, and that the streaming
services' folders keep the shared kit's ways (no paging switched off, no
developer text for the user, no more untyped lists than today, no list
page glue of a service's own, no method that only hands a call on to
the kit's list).

Usage: check_house_rules.py SRC_APP_DIR RULE...   (rules: floors, root, rootuse, throw, coreturn, size, rawjson, services,
       session, routes, clips, shaders, decoders, popups, confirmations, chevrons, devtext, variants, lists)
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


# The streaming services, read from their folders: features/<folder>/<folder>_service.h
# holds the folder's StreamingService, and its source kind gives the words code names it by
# ("tidalMusic": tidal_music, TidalMusic). A service that is added is seen by every rule below.
APP_DIR = os.path.join(os.path.dirname(os.path.abspath(__file__)), os.pardir, os.pardir, 'src', 'app')
SERVICE_CLASS = re.compile(r'\bclass\s+(?:APP_EXPORT\s+)?(\w+)\s+(?:final\s+)?:\s*public\s+StreamingService\b')
SOURCE_KIND = re.compile(r'\bsourceKind\(\)\s*const\s+override\s*\{\s*return\s+QStringLiteral\("(\w+)"\)')


def streaming_services(app_dir=APP_DIR):
    """(folder, class, source kind) of every streaming service's folder, by folder."""
    found = []
    features = os.path.join(app_dir, 'features')
    for folder in sorted(os.listdir(features)) if os.path.isdir(features) else []:
        header = os.path.join(features, folder, folder + '_service.h')
        if not os.path.isfile(header):
            continue
        with open(header, encoding='utf-8', errors='replace') as f:
            text = f.read()
        cls, kind = SERVICE_CLASS.search(text), SOURCE_KIND.search(text)
        if cls and kind:
            found.append((folder, cls.group(1), kind.group(1)))
    return found


def service_words(kind):
    """The pattern of a source kind in any case and spelling: "tidalMusic" -> tidal_?music."""
    return '_?'.join(w.lower() for w in re.findall(r'[a-z0-9]+|[A-Z][a-z0-9]*', kind))


STREAMING_SERVICES = streaming_services()
SERVICES = tuple(folder for folder, _cls, _kind in STREAMING_SERVICES)
SERVICE_WORDS = '|'.join(service_words(kind) for _f, _c, kind in STREAMING_SERVICES)

# Who a service is, as its own folder declares it: its package and source kind
# (its StreamingService) and the names its profile gives it (its names to the
# user and those the player lists its app under). A test-only service stands in
# a folder of its own under the tests' support, declared the same way.
PACKAGE_NAME = re.compile(r'\bpackageName\(\)\s*const\s+override\s*\{\s*return\s+QStringLiteral\("([\w.]+)"\)')
PROFILE_NAMES = re.compile(r'\b(?:profile\.(?:displayName|otherName|apps)|entry\.listedAs)\s*=\s*([^;]*);')
NAME_LITERAL = re.compile(r'u"([^"]+)"_qs|QStringLiteral\("([^"]+)"\)')
SUPPORT = os.path.join('tests', 'support')


def name_pattern(name):
    """A brand name in any case, its words joined by nothing, a space, "_" or "-": "Tidal Music" -> tidal[ _-]?music."""
    words = re.findall(r'[A-Za-z0-9]+|[^\x00-\x7f]+', name)
    return r'[\s_-]?'.join(re.escape(w.lower()) for w in words)


# The words of a name that are the brand alone ("Tidal" of "Tidal Music"):
# code that says "tidal" names the service as surely as its whole name.
GENERIC_NAME_WORDS = {'music', 'hifi', 'hi', 'fi', 'app', 'cloud', 'radio'}


# A Chinese name's brand is what stands before its generic ending ("潮汐" of "潮汐音乐"); a lone
# character is too common a word to count.
GENERIC_CJK_ENDINGS = ('云音乐', '音乐', '云')


def brand_words(names):
    return {w.lower() for n in names for w in re.findall(r'[A-Za-z][A-Za-z0-9]+', n)} - GENERIC_NAME_WORDS


def cjk_brand_words(names):
    words = set()
    for run in (r for n in names for r in re.findall(r'[\u4e00-\u9fff]+', n)):
        for ending in GENERIC_CJK_ENDINGS:
            if run.endswith(ending):
                run = run[:-len(ending)]
                break
        if len(run) >= 2:
            words.add(run)
    return words


# Names of other things that start with a brand word glued to another.
OTHER_THINGS = ('AppleWebKit',)


def bare_word_pattern(word, names):
    """A brand word as a word of its own or glued to another as code glues words (tidalBadge, TidalSearch,
    tidal_id), in the spellings code writes a name in (tidal, Tidal, TIDAL, or as the profile writes it),
    but not inside another word (tidalwave, QQuickItem) nor the first word of another thing's title
    ("Tidal Waves"; the brand's own title is its whole name): a song called so is no service."""
    spellings = {word, word.capitalize(), word.upper()}
    spellings |= {w for n in names for w in re.findall(r'[A-Za-z][A-Za-z0-9]+', n) if w.lower() == word}
    forms = []
    for spelling in sorted(spellings):
        # A word starts after no letter, or a capitalised one after a small letter (camel case).
        before = r'(?<![A-Za-z0-9])' if spelling[0].islower() else r'(?<![A-Z0-9])'
        others = ''.join(rf'(?!{re.escape(c[len(spelling):])})' for c in OTHER_THINGS if c.startswith(spelling))
        forms.append(before + re.escape(spelling) + others)
    return rf'(?-i:(?:{"|".join(forms)})(?![a-z])(?!\s+[A-Z][a-z]))'


def service_identities(project):
    """{folder: (its own folders, the pattern of its package, source kind and names)} of every service, the
    app's and the tests' own, read from its folder."""
    found = {}
    places = [('src/app/features', ('src/app/features/{}/', 'tests/features/{}/', 'tests/support/{}/')),
              (SUPPORT, ('tests/support/{}/', 'tests/features/{}/'))]
    for base, own in places:
        base_dir = os.path.join(project, base)
        for folder in sorted(os.listdir(base_dir)) if os.path.isdir(base_dir) else []:
            folder_dir = os.path.join(base_dir, folder)
            header = os.path.join(folder_dir, folder + '_service.h')
            if not os.path.isfile(header):
                continue
            text = ''
            for n in sorted(os.listdir(folder_dir)):
                if n.endswith(('.h', '.cpp')):
                    with open(os.path.join(folder_dir, n), encoding='utf-8', errors='replace') as f:
                        text += f.read()
            cls, kind, package = SERVICE_CLASS.search(text), SOURCE_KIND.search(text), PACKAGE_NAME.search(text)
            if not (cls and kind):
                continue
            names = {lit for m in PROFILE_NAMES.finditer(text) for pair in NAME_LITERAL.findall(m.group(1))
                     for lit in pair if lit}
            words = [service_words(kind.group(1))] + ([re.escape(package.group(1))] if package else [])
            words += sorted({name_pattern(n) for n in names} - {''})
            words += sorted({bare_word_pattern(w, names) for w in brand_words(names)})
            words += sorted(map(re.escape, cjk_brand_words(names)))
            found[folder] = (tuple(o.format(folder) for o in own), re.compile('|'.join(words), re.IGNORECASE))
    return found


# What a new service edits outside its own folders: every shared file that
# names a service (its brand, package, source kind or a brand word of its
# names). Shared are the app's sources and build files, every CMake file, the
# tests' helpers (every file under tests/ but the tests themselves) and the
# house rules' lists. A service's own are its folders and the files of the
# tests' support named for it (its fakes, its stages); its texts are catalogue
# keys, and the catalogue and the generated files do not count. The table is
# its one line; no file beyond it may name one.
SERVICE_TABLE = 'src/app/my_app_streaming_table.h'
SHARED_SOURCES = ('.h', '.cpp', '.qml', '.js', '.cmake', '.qrc', '.py', '.sh')
SHARED_PLACES = ('src/', 'tests/', 'cmake/', 'CMakeLists.txt', 'packaging/')
NOT_SHARED = ('src/app/generated/', 'src/app/presentation/l10n/data/', 'tests/house/test_')
SHARED_BEYOND_TABLE = 0


def code_and_views(root):
    """Every C++ and QML source below root, as (path, relative path with '/')."""
    for base, _dirs, names in os.walk(root):
        for n in sorted(names):
            if n.endswith(('.h', '.cpp', '.qml', '.js')):
                path = os.path.join(base, n)
                yield path, os.path.relpath(path, root).replace(os.sep, '/')


def shared_files(project):
    """Every shared file of the project, as its path from the project with '/'."""
    for base, dirs, names in os.walk(project):
        dirs[:] = [d for d in sorted(dirs) if not d.startswith(('.', 'build'))]
        for n in sorted(names):
            path = os.path.join(base, n)
            rel = os.path.relpath(path, project).replace(os.sep, '/')
            if (n.endswith(SHARED_SOURCES) or n == 'CMakeLists.txt') and rel.startswith(SHARED_PLACES) and \
                    not rel.startswith(NOT_SHARED) and not (rel.startswith('tests/') and n.startswith('tst_')):
                yield path, rel


def service_edits(project):
    """[(shared file, the services it names)] of every shared file beyond the table that names a service."""
    services = service_identities(project)
    folders = tuple(place for own, _words in services.values() for place in own)
    edits = []
    for path, rel in shared_files(project):
        if rel == SERVICE_TABLE or rel.startswith(folders):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        # A fake or stage named for its service is that service's own, in the tests' support alone.
        named = [folder for folder, (_own, words) in services.items()
                 if not (rel.startswith(SUPPORT + '/') and words.search(os.path.basename(rel))) and words.search(text)]
        if named:
            edits.append((rel, named))
    return edits


# A service's folder names itself and the shared kit, never another service: what two services
# share (words, rules, looks) stands in the kit, the catalogue or the registry's hooks.
def own_folder_edits(project):
    """[(file in a service's app folder, the other services it names)]."""
    services = service_identities(project)
    edits = []
    for folder in services:
        base = os.path.join(project, 'src', 'app', 'features', folder)
        for path, rel in code_and_views(base) if os.path.isdir(base) else []:
            with open(path, encoding='utf-8', errors='replace') as f:
                text = f.read()
            named = [other for other, (_own, words) in services.items() if other != folder and words.search(text)]
            if named:
                edits.append((f'src/app/features/{folder}/{rel}', named))
    return edits


def service_name_breaches(root):
    project = os.path.normpath(os.path.join(root, os.pardir, os.pardir))
    breaches = []
    if not service_identities(project):
        breaches.append(f'no streaming service found below {project}: the service rules see nothing')
    breaches += [f'{rel}: names {", ".join(named)}, another service, in a service\'s own folder'
                 for rel, named in own_folder_edits(project)]
    edits = service_edits(project)
    if len(edits) > SHARED_BEYOND_TABLE:
        breaches += [f'{rel}: names {", ".join(named)}, a shared file a new service edits' for rel, named in edits]
        breaches.append(f'{len(edits)} shared files beyond the table ({SERVICE_TABLE}) name a service, '
                        f'above {SHARED_BEYOND_TABLE}')
    return breaches


# A page is pushed by its route name, so the route table is the one list of
# pages: a push, a replace or a page property naming a .qml file goes around it,
# and so does C++ handing out a screen's file. Only a streaming service's pages
# may stand in the table without a page (they land with their service).
QML_PAGE_PATH = re.compile(r'\b(?:push|replace|pushRoute)\s*\(.*(?:\.qml\b|qrc:)|\bproperty\s+url\s+\w+\s*:\s*"[^"]*\.qml"')
CPP_PAGE_PATH = re.compile(r'"qrc:/[^"]*/screens/[^"]*\.qml"')
ROUTE_TABLE = 'presentation/navigation/app_route_table.cpp'
PLACEHOLDER_ROUTE = re.compile(r'^\s*\{"(\w+)",\s*nullptr\}')
STREAMING_ROUTE = re.compile(r'^(?i:' + SERVICE_WORDS + r')[A-Z]')


# A service's pages and list routes are listed in its routes file only, and a list route reads
# what its page hands through the route's own types, never by key or by a cast.
ROUTES_ADD = re.compile(r'\b(?:StreamingListRoutes|StreamingServiceRoutes)::add\(\s*(?!std::initializer_list|const char\*)')
UNTYPED_OPENING = re.compile(r'\.given\.value\(|qobject_cast<[^>]*>\(\s*\w*\.?services\s*\)')


def route_breaches(root):
    breaches = []
    for path, rel in code_and_views(root):
        view = rel.endswith(('.qml', '.js'))
        with open(path, encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        for no, raw in enumerate(lines, 1):
            line = strip_comment(raw)
            if not view and ROUTES_ADD.search(line) and not rel.endswith('_routes.cpp'):
                breaches.append(f"{rel}:{no}: routes listed outside the service's routes file: {raw.strip()}")
            elif not view and UNTYPED_OPENING.search(line):
                breaches.append(f"{rel}:{no}: an opening read untyped, not by the route's servicesOf or values: {raw.strip()}")
            elif view and QML_PAGE_PATH.search(line):
                breaches.append(f'{rel}:{no}: a page pushed by its file, not its route name: {raw.strip()}')
            elif not view and rel != ROUTE_TABLE and CPP_PAGE_PATH.search(line):
                breaches.append(f'{rel}:{no}: a screen named by its file, not its route name: {raw.strip()}')
            elif rel == ROUTE_TABLE and (m := PLACEHOLDER_ROUTE.match(line)) and not STREAMING_ROUTE.match(m.group(1)):
                breaches.append(f'{rel}:{no}: {m.group(1)} has no page: build it or drop the name')
    return breaches


# A streaming service's folder has the same floors inside: its domain rules,
# its data, its capabilities (application, a providers' floor) and its pages.
# Its root file (`<service>_service.h/.cpp`) owns all four, and only its pages
# (and the root) may include it.
LAYER_FLOOR = {'domain': 'domain', 'data': 'data', 'application': 'providers', 'presentation': 'presentation'}
SERVICE_ROOT = 'service'
INCLUDE_PATH = re.compile(r'^\s*#\s*include\s+"([^"]+)"')
# What a folder's files may do that a rule otherwise refuses stands in the
# folder, each with why (`house_allowances.txt`: "<file> <allowance>: <why>"),
# so a new service lists its own and no rule names a service.
ALLOWANCES = 'house_allowances.txt'
ALLOWANCE_LINE = re.compile(r'^(\S+) (reaches up|holds rows): (.+)$')


def folder_allowances(app_dir, allowance):
    """{file below app_dir: why} of every folder's allowance of that name."""
    found = {}
    features = os.path.join(app_dir, 'features')
    for folder in sorted(os.listdir(features)) if os.path.isdir(features) else []:
        path = os.path.join(features, folder, ALLOWANCES)
        if not os.path.isfile(path):
            continue
        with open(path, encoding='utf-8') as f:
            for line in f:
                m = ALLOWANCE_LINE.match(line.strip())
                if m and m.group(2) == allowance:
                    found[f'features/{folder}/{m.group(1)}'] = m.group(3)
    return found


# Capabilities that word a failure or a sheet for the user through the kit's
# presentation pieces today; each leaves its folder's list once those words move below.
APPLICATION_UP = folder_allowances(APP_DIR, 'reaches up')


def floor_of(rel):
    """The floor of a file or an include path: a top folder, a service folder's layer, or its root file."""
    parts = rel.replace(os.sep, '/').split('/')
    if parts[0] in ABOVE:
        return parts[0]
    if parts[0] == 'features' and len(parts) >= 3 and parts[1] in SERVICES:
        if len(parts) >= 4:
            return LAYER_FLOOR.get(parts[2])
        return SERVICE_ROOT
    return None


# Every other source stands on a floor too, and one on none is a breach.
# platform/ wraps what the system provides (files, sockets, devices), as data
# does its services: the data floor. The other features are split by layer
# like a service, each subfolder on the floor its name says (a design's dsp/
# is rules; the libraries loaded on first use, gst/, qt_audio/, qt/ and the
# like, implement a platform interface; a wizard is pages). The catalogue's
# texts know no record; its QML face is a singleton over the locale's
# provider. The root (`my_app*`, `app_main*`) builds everything, so it stands
# above every floor; a QML singleton's create() is the one door down from it,
# and those live on the floors QML reaches, so only they may include it.
ROOT = 'root'
TOP_FLOORS = {'platform': 'data', 'generated': 'core'}
FEATURE_LAYER_FLOOR = dict(LAYER_FLOOR, dsp='domain', providers='providers', wizard='presentation', gst='data',
                           qt_audio='data', qt='data', zip='data', camera='data', openssl='data')
PLACED_FILES = {'app_export.h': 'core', 'generated/l10n/qml_catalogue.h': 'providers',
                'generated/l10n/qml_catalogue.cpp': 'providers'}
ROOT_FILE = re.compile(r'^(?:my_app|app_main)\w*\.(?:h|cpp)$')
ROOT_DOORS = ('providers', 'presentation')
FLOOR_RANK = {f: i for i, f in enumerate(FLOORS + [ROOT])}


def placed_floor(rel):
    """The floor of any source below src/app (or an include path naming one); None for a file on no floor."""
    rel = rel.replace(os.sep, '/')
    parts = rel.split('/')
    if rel in PLACED_FILES:
        return PLACED_FILES[rel]
    if len(parts) == 1:
        return ROOT if ROOT_FILE.match(rel) else None
    if parts[0] == 'features' and parts[1] not in SERVICES:
        return FEATURE_LAYER_FLOOR.get(parts[2]) if len(parts) >= 4 else None
    return TOP_FLOORS.get(parts[0]) or floor_of(rel)


def floor_breach(rel, floor, line):
    """Why this include line runs up from `floor`, or None."""
    m = INCLUDE_PATH.match(line)
    if not m:
        return None
    # A bare name is the includer's own folder (or a generated header).
    name = m.group(1)
    target = placed_floor(name) if '/' in name or name in PLACED_FILES or ROOT_FILE.match(name) else None
    # Records are the inputs of the domain's rules.
    if target is None or (floor == 'domain' and m.group(1).startswith('data/models/')):
        return None
    if floor in (SERVICE_ROOT, ROOT):
        return None
    if target == SERVICE_ROOT:
        return None if floor == 'presentation' else f'{floor} includes its service\'s root'
    if FLOOR_RANK[target] <= FLOOR_RANK[floor] or (target == ROOT and floor in ROOT_DOORS) or \
            rel.replace(os.sep, '/') in APPLICATION_UP:
        return None
    return f'{floor} includes {target}'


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


def qml_object_breaches(root, pattern, faulty, why):
    """Each object of the app's QML holding a line `pattern` finds (a commented one left out) whose body `faulty` judges
    wrong, as file:line: why."""
    breaches = []
    for path, rel in code_and_views(root):
        if not rel.endswith('.qml'):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = f.read()
        for m in pattern.finditer(text):
            line_start = text.rfind('\n', 0, m.start()) + 1
            if '//' in text[line_start:m.start()]:
                continue
            _, body = enclosing_object(text, m.start())
            if faulty(body):
                breaches.append(f'{rel}:{text.count(chr(10), 0, m.start()) + 1}: {why}')
    return breaches


def rotated_clip_breaches(root):
    return qml_object_breaches(
        root, ROTATED,
        lambda body: re.search(r'\bclip\s*:\s*true', body) and not re.search(r'\blayer\.enabled\s*:', body),
        'a clip under a rotation, without a layer')


# Qt Quick's software renderer, which draws the app on a machine without a
# GPU, runs no shader: the compatibility effects and a ShaderEffect draw
# nothing there. A tint, mask or shadow is drawn into its picture
# (TintedIcon, RoundedLayerMask, SoftShadow) instead. A shader the app keeps
# is listed here with the form it takes under that renderer.
SHADER_USE = re.compile(r'^\s*import\s+Qt5Compat\.GraphicalEffects\b|\bShaderEffect\s*\{')
SHADERS_WITH_A_SOFTWARE_FORM = {}


def qml_line_breaches(root, pattern, why, spared=()):
    """Each line of the app's QML (files in `spared` left out) that `pattern` finds, as file:line: why: the line."""
    breaches = []
    for path, rel in code_and_views(root):
        if not rel.endswith('.qml') or rel in spared:
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            for no, raw in enumerate(f, 1):
                if pattern.search(strip_comment(raw)):
                    breaches.append(f'{rel}:{no}: {why}: {raw.strip()}')
    return breaches


# A page the user leaves under another stays alive but reads hidden: every `visible` inside it is then
# false. A height or vertical margin bound to `visible` shrinks while the page is covered, and the view
# above it has moved when the user comes back. Sizes follow the item's own state instead.
SIZE_BY_VISIBLE = re.compile(r'(?<![\w.])(?:height|implicitHeight|contentHeight|topMargin|bottomMargin|margins|y|'
                             r'topPadding|bottomPadding)\s*:[^;{}]*?(?<![\w.])(?!(?:Qt\.inputMethod|modelData)\.)'
                             r'(?:[A-Za-z_]\w*\.)?visible\b')


def size_by_visible_breaches(root):
    return qml_line_breaches(root, SIZE_BY_VISIBLE,
                             'a height bound to `visible`, which a covered page reads false: bind it to the state that shows it')


def shader_breaches(root):
    return qml_line_breaches(root, SHADER_USE, 'drawn by a shader, blank under the software renderer',
                             SHADERS_WITH_A_SOFTWARE_FORM) + plain_layer_breaches(root)


# That renderer also draws a plain layer cut short (half of it at 150 %,
# nothing at 200 %): a layer is drawn through an effect of the app's, at the
# least RoundedLayerMask with no radius, which takes it upright.
LAYER_ON = re.compile(r'\blayer\.enabled\s*:')


def plain_layer_breaches(root):
    return qml_object_breaches(root, LAYER_ON, lambda body: not re.search(r'\blayer\.effect\s*:', body),
                               'a plain layer, drawn cut short by the software renderer at a device pixel ratio above 1')


# A picture from outside is decoded only through the bounded decoder, which
# refuses what would allocate past its limit before any reader does.
RAW_DECODE = re.compile(r'\bQImageReader\b|\b(?:QImage|QPixmap)::(?:loadFromData|fromData)\b|'
                        r'\.loadFromData\s*\(|\bQ(?:Image|Pixmap)(?:\s+\w+)?\s*[({]\s*\w*(?:[Pp]ath|[Ff]ile(?:[Nn]ame)?)\s*[)}]')
DECODER_FILES = {'core/media/artwork_data_decoder.cpp': 'the bounded decoder',
                 'presentation/widgets/tinted_icons.cpp': "the app's own vector icons, drawn at the asked size"}


def decoder_breaches(root):
    return [f'{rel}:{no}: a picture decoded past the bounded decoder: {raw.strip()}'
            for rel, no, line, raw in code_lines(root, lambda rel: rel not in DECODER_FILES)
            if RAW_DECODE.search(line)]


def code_lines(root, keep=lambda rel: True):
    """(relative path with '/', line number, the line without its comment, the line) of the C++ sources kept."""
    for path, rel in sources(root):
        rel = rel.replace(os.sep, '/')
        if not keep(rel):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            for no, raw in enumerate(f, 1):
                yield rel, no, strip_comment(raw), raw


def ceiling_breaches(sites, ceiling, what, summary):
    """Every site and a summary line once there are more than `ceiling`; none up to it."""
    if len(sites) <= ceiling:
        return []
    return [f'{site}: {what}' for site in sites] + [f'{len(sites)} {summary}, above {ceiling}']


# The root's global is for the few singletons that cannot be handed what they
# need; every other page reaches the root through the typed helpers beside it.
ROOT_FILES = ('my_app.cpp', 'my_app.h')
ROOT_USE_CEILING = 2


def root_use_breaches(root):
    sites = [f'{rel}:{no}' for rel, no, line, _ in code_lines(root, lambda rel: rel not in ROOT_FILES)
             if ROOT_USE.search(line)]
    return ceiling_breaches(sites, ROOT_USE_CEILING, 'MyApp::current() outside the root',
                            'sites reach MyApp::current() outside the root')


# A list either pages through the shared row model or does not pretend to:
# paging switched off by an empty requestPage() is a list nobody pages. A
# failure reaches the user as a kind with the catalogue's words, so no code
# writes or strips a developer's exception prefix.
EMPTY_PAGING = re.compile(r'\brequestPage\s*\([^)]*\)\s*override\s*\{\s*\}')
EXCEPTION_TEXT = re.compile(r'"(?:Format)?Exception: ')
DEVTEXT_ALLOWED = {
    # The play queue is the player's whole queue, sent at once; it shows the rows it is given.
    'presentation/screens/music/queue/play_queue_list_model.h': 'the player sends its queue whole',
}


def devtext_breaches(root):
    breaches = []
    for rel, no, line, raw in code_lines(root, lambda rel: rel not in DEVTEXT_ALLOWED):
        if EMPTY_PAGING.search(line):
            breaches.append(f'{rel}:{no}: paging switched off: {raw.strip()}')
        if EXCEPTION_TEXT.search(line):
            breaches.append(f'{rel}:{no}: an exception prefix as text: {raw.strip()}')
    return breaches


# Untyped rows (a QVariantList or QVariantMap property) in the services'
# folders: a ceiling that only goes down as their models become typed.
VARIANT_PROPERTY = re.compile(r'\bQ_PROPERTY\s*\(\s*(?:QVariantList|QVariantMap)\b')
VARIANT_CEILING = 18


def variant_breaches(root, ceiling=None):
    in_services = lambda rel: rel.startswith('features/') and floor_of(rel) is not None
    sites = [f'{rel}:{no}' for rel, no, line, _ in code_lines(root, in_services) if VARIANT_PROPERTY.search(line)]
    return ceiling_breaches(sites, VARIANT_CEILING if ceiling is None else ceiling, 'an untyped list or map property',
                            "QVariantList/QVariantMap properties in the services' folders")


# A service's list page is the kit's `StreamingListPage`: no service pages
# through a model of its own, reads its rows' records as maps, keeps load
# flags or a pending play of its own. Each ceiling only goes down; the goal
# is beside it.
PAGED_SUBCLASS = re.compile(r'\bclass\s+\w+[^;{]*:\s*public\s+PagedListModel\b')
RECORD_MAP = re.compile(r'\brecord\w*\b.*\btoMap\s*\(\s*\)')
LOADING_PROPERTY = re.compile(r'\bQ_PROPERTY\s*\(\s*bool\s+\w*[lL]oading\w*\b')
PENDING_TRACKER = re.compile(r'\bclass\s+(?:APP_EXPORT\s+)?\w*(?:PlaybackFeedback|PendingPlay)\w*\s+(?:final\s+)?[:{]')
# QML calls the kit's list itself (`controller.list.play(row)`): a method whose
# whole body hands its call on to the list (the kit's list page is the member
# `m_list` or `m_page`) is a second name for the kit's.
PASS_THROUGH = re.compile(r'\bvoid\s+(?:\w+::)?\w+\s*\([^)]*\)\s*\{\s*m_(?:list|page)\s*->\s*\w+\s*\([^()]*\)\s*;\s*\}')
ROW_MODEL_MEMBER = re.compile(r'\bStreamingRowModel\b\s*\*?\s*m_\w+')
# count: (what one site is, ceiling today, goal)
LIST_COUNTS = {
    'paged': (PAGED_SUBCLASS, 'a paging model of its own', 0, 0),
    'recordmap': (RECORD_MAP, "a row's record read as a map", 1, 10),
    'loading': (LOADING_PROPERTY, 'a loading flag of its own', 9, 10),
    'pending': (PENDING_TRACKER, 'a pending-play tracker of its own', 0, 0),
    'passthrough': (PASS_THROUGH, "a one-line pass-through to the kit's list", 0, 0),
}
# Service headers that hold a row model of their own (not a list page's rows
# through `StreamingListPage`), each with why, in their folders' allowances.
ROW_MODEL_HOLDERS = folder_allowances(APP_DIR, 'holds rows')


def list_breaches(root, ceilings=None, holders=None):
    in_services = lambda rel: rel.startswith('features/') and floor_of(rel) is not None
    lines = list(code_lines(root, in_services))
    breaches = []
    for key, (pattern, what, ceiling, goal) in LIST_COUNTS.items():
        sites = [f'{rel}:{no}' for rel, no, line, _ in lines if pattern.search(line)]
        limit = ceiling if ceilings is None else ceilings.get(key, ceiling)
        breaches.extend(ceiling_breaches(sites, limit, what, f"sites of {what} in the services' folders (goal {goal})"))
    allowed = ROW_MODEL_HOLDERS if holders is None else holders
    holding = set()
    for rel, no, line, raw in lines:
        if rel.endswith('.h') and ROW_MODEL_MEMBER.search(line):
            holding.add(rel)
            if rel not in allowed:
                breaches.append(f'{rel}:{no}: holds a row model of its own with no reason given: {raw.strip()}')
    breaches.extend(f'{rel}: holds no row model of its own now: take it out of the allow-list'
                    for rel in sorted(set(allowed) - holding))
    return breaches


# A page is built on the clock it is handed and keeps it: a window, a throttle or a rotation timed
# from its first moment then waits on the app's clock, never on the system's until someone swaps.
# One way to hand it: the constructor (`Foo(Clock& clock, QObject* parent)`); the default constructor
# QML calls hands on `AppClock::forPages()`, the clock the root (or a test, after its stage) serves.
# So no clock property QML writes, no clock setter, no clock member assigned after construction, and
# no page that reads the system's time when its clock is missing.
SWAPPED_CLOCK = re.compile(r'\buseClock\s*\(')
SYSTEM_PAGE = re.compile(r'\b(?:StreamingListPage|StreamingPlayFeedback)\s*\(\s*Clock::system\s*\(\s*\)')
WRITTEN_CLOCK = re.compile(r'\bQ_PROPERTY\s*\(\s*(?:\w*Clock\s*\*?\s*\w+|[\w:<>]+\s*\*?\s*(?:app)?[cC]lock)\s[^)]*\b(?:WRITE|MEMBER)\b')
CLOCK_SETTER = re.compile(r'\bset(?:App)?Clock\s*\(')
ASSIGNED_CLOCK = re.compile(r'(?:^|[;{])\s*(?:this\s*->\s*)?m_\w*[cC]lock\s*=\s*&?\s*(?:clock|appClock)\b')
# A clock reached through a services object QML sets after construction: a page holding it, or a
# timer made on it, runs on whatever clock that object brings when it comes.
SERVICES_CLOCK = re.compile(r'\b\w*[sS]ervices\w*\s*(?:->|\.)\s*clock\s*\(\s*\)')
HANDED_CLOCK = re.compile(r'(?:^|[(,])\s*Clock\s*&\s*\w+\s*[,)=]')
SYSTEM_CLOCK = re.compile(r'\bClock::system\s*\(')
SYSTEM_TIME = r'(?:Clock::system\s*\(\s*\)|QDateTime::current\w*\s*\(|QDate::currentDate\s*\(|QTime::currentTime\s*\(|QElapsedTimer\b|\w+\s*\.\s*elapsed\s*\(\s*\))'
# The system's time as the other side of a missing clock: `c ? c->clock() : Clock::system()`, or a
# missing clock filled in with it.
SYSTEM_FALLBACK = re.compile(r'\?[^;?]*:\s*[*&]?\s*\(?\s*' + SYSTEM_TIME + r'|\?\s*[*&]?\s*' + SYSTEM_TIME + r'[^;?]*:'
                             r'|\bif\s*\(\s*!\s*[\w.>-]*[cC]lock\w*\s*\)\s*[\w.>-]*[cC]lock\w*\s*=\s*&?\s*' + SYSTEM_TIME)
in_presentation = lambda rel: rel.startswith('presentation/') or '/presentation/' in rel
# Below the pages too, a service takes the root's clock in its constructor (tests hand a fake): no
# service fills a missing clock with the system's, and no code reads the system's time where the app's
# clock should be. What reads the system's own time on purpose stands here, each with why.
SYSTEM_TIME_READ = re.compile(r'\bQDateTime::current(?:DateTime|DateTimeUtc|MSecsSinceEpoch|SecsSinceEpoch)\s*\('
                              r'|\bQDate::currentDate\s*\(|\bQTime::currentTime\s*\(|\bsystem_clock::now\s*\(')
# The system clock handed on where the root's should be: a default method answering it, a constructor
# building its parts on it.
SYSTEM_HANDED = re.compile(r'\breturn\s+Clock::system\s*\(\s*\)|^\s*(?:\w+::)?\w+\s*\([^;]*\)\s*:[^;{]*\bClock::system\s*\('
                           r'|^\s*:[^;{]*\bClock::system\s*\(')
SYSTEM_TIME_READERS = {
    'core/async/clock.cpp': 'the system clock itself, which every other reader goes through',
    'my_app.cpp': "the root: the app's one clock is the system's, which it hands to everything it builds",
    'app_main.cpp': "the start's wall time in the log, read before the root and its clock exist",
    'core/log/diagnostic_log_service.cpp': "the exported log's file name, a file stamp of when the user saved it",
    'data/database/database_helper.cpp': "file and row stamps, the wall time a write lands on disk",
    'data/services/ble/app_logger.cpp': "the DAC log's line times, the wall time a line is written",
}
# Code that still reads the system's time where the app's clock should be; each leaves once the root
# hands it the clock, and an entry that reads it no more is a breach.
CLOCKS_TO_HAND = set()


def clock_breaches(root, to_hand=None):
    breaches = []
    to_hand = CLOCKS_TO_HAND if to_hand is None else to_hand
    still = set()
    lines = list(code_lines(root))
    taking_clock = {rel for rel, _no, line, _raw in lines if HANDED_CLOCK.search(line)}
    for rel, no, line, raw in lines:
        found = lambda what: breaches.append(f'{rel}:{no}: {what}: {raw.strip()}')
        if in_presentation(rel) and SERVICES_CLOCK.search(line):
            found('a clock reached through a services object set after construction: take it in the constructor')
        if rel in taking_clock and SYSTEM_CLOCK.search(line) and rel not in SYSTEM_TIME_READERS:
            found('the system clock beside the clock handed in: use the one handed in')
        fallback = SYSTEM_FALLBACK.search(line)
        handed = SYSTEM_HANDED.search(line) and not SYSTEM_PAGE.search(line)
        if (fallback and not in_presentation(rel) or handed or SYSTEM_TIME_READ.search(line)) and \
                rel not in SYSTEM_TIME_READERS:
            if rel in to_hand:
                still.add(rel)
            elif fallback and not in_presentation(rel):
                found('a service on the system clock when none is handed: take the clock in the constructor')
            elif handed:
                found("the system clock handed on where the root's should be: take the clock in the constructor")
            elif not fallback:
                found("the system's time read where the app's clock should be: read the clock handed in")
        if SWAPPED_CLOCK.search(line) or CLOCK_SETTER.search(line):
            found('a clock swapped in after construction: hand it to the constructor')
        if WRITTEN_CLOCK.search(line):
            found('a clock property QML writes after construction: take it in the constructor (AppClock::forPages)')
        if in_presentation(rel) and ASSIGNED_CLOCK.search(line):
            found('a clock assigned after construction: take it in the constructor')
        if SYSTEM_PAGE.search(line):
            found('a page on the system clock: build it on the clock it is handed')
        if in_presentation(rel) and SYSTEM_FALLBACK.search(line):
            found('the system time in place of a missing clock: take the clock in the constructor')
    breaches.extend(f'{rel}: reads the system time no more: take it out of the clocks still to hand'
                    for rel in sorted(set(to_hand) - still) if os.path.exists(os.path.join(root, rel)))
    return breaches


def service_cycle_breaches(root):
    """Include cycles that run through a service's folder: a file and its pair
    (`a.h`/`a.cpp`) count as one piece, so a piece that includes a second whose
    source includes the first is a cycle."""
    piece = lambda rel: os.path.splitext(rel.replace(os.sep, '/'))[0]
    edges = {}
    for path, rel in sources(root):
        me = piece(rel)
        with open(path, encoding='utf-8', errors='replace') as f:
            for raw in f:
                m = INCLUDE_PATH.match(strip_comment(raw))
                if m and os.path.exists(os.path.join(root, m.group(1))) and piece(m.group(1)) != me:
                    edges.setdefault(me, set()).add(piece(m.group(1)))
    in_service = lambda p: floor_of(p + '.h') is not None and p.startswith('features/')
    # Tarjan's strongly connected pieces, without recursion.
    index, low, on, stack, found, counter = {}, {}, set(), [], [], [0]
    for start in sorted(edges):
        if start in index:
            continue
        work = [(start, iter(sorted(edges.get(start, ()))))]
        index[start] = low[start] = counter[0]; counter[0] += 1; stack.append(start); on.add(start)
        while work:
            v, it = work[-1]
            w = next(it, None)
            if w is not None:
                if w not in index:
                    index[w] = low[w] = counter[0]; counter[0] += 1; stack.append(w); on.add(w)
                    work.append((w, iter(sorted(edges.get(w, ())))))
                elif w in on:
                    low[v] = min(low[v], index[w])
                continue
            work.pop()
            if work:
                low[work[-1][0]] = min(low[work[-1][0]], low[v])
            if low[v] == index[v]:
                group = []
                while True:
                    w = stack.pop(); on.discard(w); group.append(w)
                    if w == v:
                        break
                if len(group) > 1 and any(in_service(p) for p in group):
                    found.append(sorted(group))
    return [f'{g[0]}: include cycle through a service\'s folder: {" <-> ".join(g)}' for g in found]


# A modal popup is followed by the root's popup routes (the shared AppPopup
# does it): unfollowed, Escape and the back button pass it by to the page
# behind, its focus stays on that page and the page's tooltips stay over it.
POPUP_OPEN = re.compile(r'(?:^|[:\s])(Popup|Dialog|Drawer)\s*\{', re.M)


def own_text(text, brace):
    """An object's own lines from its opening brace: nested objects and blocks left out."""
    depth, out = 0, []
    for i in range(brace, len(text)):
        c = text[i]
        if c == '{':
            depth += 1
        elif c == '}':
            depth -= 1
            if depth == 0:
                break
        elif depth == 1:
            out.append(c)
    return ''.join(out)


def unfollowed_popup_breaches(root):
    breaches = []
    for path, rel in code_and_views(root):
        if not rel.endswith('.qml'):
            continue
        with open(path, encoding='utf-8', errors='replace') as f:
            text = '\n'.join(strip_comment(line) for line in f.read().split('\n'))
        for m in POPUP_OPEN.finditer(text):
            own = own_text(text, m.end() - 1)
            modal = re.search(r'^\s*modal\s*:\s*(.+?)\s*;?\s*$', own, re.M)
            # A drawer is modal unless told otherwise; a popup or dialog only when told.
            if (modal.group(1) == 'false') if modal else m.group(1) != 'Drawer':
                continue
            named = re.search(r'^\s*id\s*:\s*(\w+)', own, re.M)
            if named and re.search(r'RootPopupRouteProvider\.follow\(\s*' + named.group(1) + r'\s*\)', text):
                continue
            breaches.append(f'{rel}:{text.count(chr(10), 0, m.start(1)) + 1}: a modal {m.group(1)} the root does not '
                            'follow: make it an AppPopup, or follow it with RootPopupRouteProvider.follow(id)')
    return breaches


# Every confirmation says what its answer costs: the shared dialog opens a
# destructive one on Cancel and a plain one on its confirmation, so a caller
# that says nothing (or a dialog of its own) leaves one stray Enter free to
# delete, reset or restart. A type built on the shared dialog that declares it
# stands for its uses.
CONFIRMATION = 'AppConfirmationDialog'
KIND_DECLARED = re.compile(r'^\s*confirmationKind\s*:', re.M)
ROOT_OBJECT = re.compile(r'^\s*([A-Z]\w*)\s*\{', re.M)
# A popup of its own that asks Cancel or an answer that loses something.
LOSING_WORD = re.compile(r'delete|remove|clear|reset|restore|withdraw|logout|log-out|signout|sign-out|restart|reboot', re.I)
OWN_POPUP = re.compile(r'(?:^|[:\s])((?:App)?(?:Popup|Dialog))\s*\{', re.M)
CANCEL_ANSWER = re.compile(r'\bS\.cancel\b|DialogButtonBox\.RejectRole|\bcancelLabel\b')


def qml_texts(root):
    for path, rel in code_and_views(root):
        if rel.endswith('.qml'):
            with open(path, encoding='utf-8', errors='replace') as f:
                yield rel, '\n'.join(strip_comment(line) for line in f.read().split('\n'))


def object_text(text, brace):
    depth = 0
    for i in range(brace, len(text)):
        depth += {'{': 1, '}': -1}.get(text[i], 0)
        if depth == 0:
            return text[brace:i + 1]
    return text[brace:]


def confirmation_breaches(root):
    texts = dict(qml_texts(root))
    # Types built on the shared dialog, and whether each declares the kind for its uses.
    built_on = {}
    for rel, text in texts.items():
        m = ROOT_OBJECT.search(text)
        if m and m.group(1) == CONFIRMATION:
            built_on[os.path.splitext(os.path.basename(rel))[0]] = bool(KIND_DECLARED.search(own_text(text, m.end() - 1)))
    undeclared = [CONFIRMATION] + [name for name, declared in built_on.items() if not declared]
    uses = re.compile(r'(?:^|[:\s])(' + '|'.join(map(re.escape, undeclared)) + r')\s*\{', re.M)
    breaches = []
    for rel, text in texts.items():
        stem = os.path.splitext(os.path.basename(rel))[0]
        for m in uses.finditer(text):
            if stem == m.group(1) or KIND_DECLARED.search(own_text(text, m.end() - 1)):
                continue
            breaches.append(f'{rel}:{text.count(chr(10), 0, m.start(1)) + 1}: a confirmation that does not say what it '
                            'costs: set confirmationKind (AppConfirmationDialog.Destructive or .Plain)')
        if stem == CONFIRMATION or stem in built_on:
            continue
        for m in OWN_POPUP.finditer(text):
            body = object_text(text, m.end() - 1)
            named = re.search(r'^\s*objectName\s*:\s*"([^"]*)"', own_text(text, m.end() - 1), re.M)
            root_object = ROOT_OBJECT.search(text)
            name = named.group(1) if named else stem if root_object and root_object.start(1) == m.start(1) else ''
            if CANCEL_ANSWER.search(body) and LOSING_WORD.search(name):
                breaches.append(f'{rel}:{text.count(chr(10), 0, m.start(1)) + 1}: a confirmation of its own ({name}): '
                                'ask through AppConfirmationDialog, which opens a destructive one on Cancel')
    return breaches


# A back button's chevron is the app's drawn one (BackButton, BackChevron):
# a typed "‹" takes the font's shape, size and colour, and no two pages agree.
BACK_GLYPH = r'"\s*(?:\\u2039|\u2039)\s*"'
TYPED_BACK = re.compile(r'\b(?:LayoutMirroring\.enabled|mirrored)\s*\?\s*"\s*(?:\\u203[Aa]|\u203a)\s*"\s*:\s*' + BACK_GLYPH +
                        r'|\b(?:text|glyph)\s*:\s*' + BACK_GLYPH + r'\s*(?:[;}]|$)')


def typed_back_breaches(root):
    return qml_line_breaches(root, TYPED_BACK, 'a back chevron typed as a character: use BackButton')


# A forward chevron is the shared one (ForwardChevron, ForwardLabel after
# words): a typed "›" (or ">") points right in Arabic too, and one joined to words
# is turned round a second time by the words' right-to-left direction.
CHEVRON_TEXT = r'"[^"\n]*(?:\\u203[9Aa]|[\u2039\u203a])[^"\n]*"'
TYPED_FORWARD = re.compile(r'\b(?:text|glyph)\s*:\s*"\s*(?:\\u203[Aa]|\u203a)\s*"\s*(?:[;}]|$)'
                           r'|\+\s*\(?[^;\n]*' + CHEVRON_TEXT + r'|' + CHEVRON_TEXT + r'\s*\)?\s*\+'
                           # words that end on a typed ">", or have one added
                           r'|"[^"\n]*\S\s+>"|\+\s*"\s*>"')


def typed_forward_breaches(root):
    return qml_line_breaches(root, TYPED_FORWARD, 'a forward chevron typed as a character: use ForwardChevron '
                             'or, after words, ForwardLabel')


def check(root, rules):
    breaches = service_name_breaches(root) if 'services' in rules else []
    if 'rootuse' in rules:
        breaches.extend(root_use_breaches(root))
    if 'devtext' in rules:
        breaches.extend(devtext_breaches(root))
    if 'variants' in rules:
        breaches.extend(variant_breaches(root))
    if 'lists' in rules:
        breaches.extend(list_breaches(root))
    if 'routes' in rules:
        breaches.extend(route_breaches(root))
    if 'clocks' in rules:
        breaches.extend(clock_breaches(root))
    if 'clips' in rules:
        breaches.extend(rotated_clip_breaches(root))
    if 'shaders' in rules:
        breaches.extend(shader_breaches(root))
    if 'cycles' in rules:
        breaches.extend(service_cycle_breaches(root))
    if 'decoders' in rules:
        breaches.extend(decoder_breaches(root))
    if 'popups' in rules:
        breaches.extend(unfollowed_popup_breaches(root))
    if 'confirmations' in rules:
        breaches.extend(confirmation_breaches(root))
    if 'visiblesizes' in rules:
        breaches.extend(size_by_visible_breaches(root))
    if 'chevrons' in rules:
        breaches.extend(typed_back_breaches(root))
        breaches.extend(typed_forward_breaches(root))
    for path, rel in sources(root):
        floor = placed_floor(rel)
        if 'floors' in rules and floor is None:
            breaches.append(f'{rel}: on no floor: give its folder one in the floor rule')
        factory_depth = None  # brace depth inside a singleton's create(), None outside
        with open(path, encoding='utf-8', errors='replace') as f:
            lines = f.readlines()
        if 'rawjson' in rules:
            breaches.extend(raw_json_breaches(rel.replace(os.sep, '/'), lines))
        if 'size' in rules and len(lines) > MAX_LINES:
            breaches.append(f'{rel}: {len(lines)} lines, above {MAX_LINES}')
        for no, raw in enumerate(lines, 1):
            line = strip_comment(raw)
            if 'floors' in rules and floor and (why := floor_breach(rel, floor, line)):
                breaches.append(f'{rel}:{no}: {why}: {raw.strip()}')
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
    if 'services' in sys.argv[2:]:
        project = os.path.normpath(os.path.join(sys.argv[1], os.pardir, os.pardir))
        for rel, named in service_edits(project):
            print(f'counted: {rel} names {", ".join(named)}')
    for b in breaches:
        print(b)
    print(f'{len(breaches)} breaches of {", ".join(sys.argv[2:])}')
    return 1 if breaches else 0


if __name__ == '__main__':
    sys.exit(main())
