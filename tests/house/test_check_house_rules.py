#!/usr/bin/env python3
"""The streaming services' house rules over small source trees: what each must catch and what it must let pass."""
import os, sys, tempfile, unittest

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import check_house_rules as rule
import check_wall_clock as wall

KUGOU = 'features/kugou_music/'
CURRENT = 'auto* root = MyApp::current();'
PROPERTY = 'Q_PROPERTY(QVariantList rows READ rows NOTIFY changed)'

# (case, rule, {file under src/app: text}, the breaches expected as (file:line, words)); an empty list: none.
CASES = [
    ('list routes listed outside the routes file, and an opening read by key or cast', 'routes',
     {KUGOU + 'presentation/kugou_free_songs.cpp':
          'const bool k = StreamingListRoutes::add({route()});\n'
          'auto* s = qobject_cast<KugouMineServices*>(opening.services);\n'
          'const bool on = opening.given.value(QStringLiteral("autoplay")).toBool();\n'},
     [(KUGOU + 'presentation/kugou_free_songs.cpp:1', 'outside the service'),
      (KUGOU + 'presentation/kugou_free_songs.cpp:2', 'untyped'),
      (KUGOU + 'presentation/kugou_free_songs.cpp:3', 'untyped')]),
    ('routes listed in the routes file, read typed', 'routes',
     {KUGOU + 'presentation/kugou_music_routes.cpp': 'const bool k = StreamingListRoutes::add({route()});\n',
      KUGOU + 'presentation/kugou_free_songs.cpp': 'auto* s = opening.servicesOf<KugouMineServices>();\n',
      'presentation/widgets/streaming/streaming_list_route.cpp':
          'bool StreamingListRoutes::add(std::initializer_list<StreamingListRoute> list) {\n'}, []),
    ('a compatibility effect', 'shaders',
     {'a/Icon.qml': 'import QtQuick\nimport Qt5Compat.GraphicalEffects\nItem {}'},
     [('a/Icon.qml:2', 'shader')]),
    ('a shader effect', 'shaders',
     {'a/Glow.qml': 'import QtQuick\nItem {\n    ShaderEffect { fragmentShader: "glow.frag.qsb" }\n}'},
     [('a/Glow.qml:3', 'shader')]),
    ('a layer, a drawn mask and a word in a comment', 'shaders',
     {'a/Card.qml': 'import QtQuick\n// no ShaderEffect { here\nItem {\n    ShaderEffectSource {}\n'
                    '    layer.effect: RoundedLayerMask {}\n}'}, []),
    ('a plain layer', 'shaders',
     {'a/Glow.qml': 'import QtQuick\nItem {\n    Item {\n        opacity: 0.5\n        layer.enabled: true\n    }\n'
                    '    Image { layer.enabled: visible; layer.effect: RoundedLayerMask {} }\n    // layer.enabled: true\n}'},
     [('a/Glow.qml:5', 'plain layer')]),
    ('modal popups, dialogs and drawers nobody follows', 'popups',
     {'a/Page.qml': 'Item {\n    Popup {\n        id: busy\n        modal: true\n    }\n'
                    '    Dialog { modal: true; title: "Sure?" }\n'
                    '    Drawer {\n        id: sheet\n        Item { Component.onCompleted: RootPopupRouteProvider.follow(other) }\n    }\n}'},
     [('a/Page.qml:2', 'Popup the root does not follow'), ('a/Page.qml:6', 'Dialog the root does not follow'),
      ('a/Page.qml:7', 'Drawer the root does not follow')]),
    ('followed, shared, or not modal', 'popups',
     {'a/Page.qml': 'Item {\n    Drawer {\n        id: sheet\n        Component.onCompleted: RootPopupRouteProvider.follow(sheet)\n'
                    '        Popup { modal: false }\n    }\n    AppPopup { modal: true }\n    AppDialog { modal: true }\n'
                    '    Popup { id: tip }\n    // Popup { modal: true }\n'
                    '    property Popup details: Popup {\n        id: details\n        modal: true\n    }\n'
                    '    Component.onCompleted: RootPopupRouteProvider.follow(details)\n}'}, []),
    ('confirmations that do not say what they cost, and one of its own', 'confirmations',
     {'a/Page.qml': 'Item {\n    AppConfirmationDialog { title: "Reset?" }\n    AskAgain {}\n'
                    '    Popup {\n        objectName: "history-clear-dialog"\n        Button { text: S.cancel }\n    }\n}',
      'a/AskAgain.qml': 'import Vessany\nAppConfirmationDialog {\n    title: "Sure?"\n}'},
     [('a/Page.qml:2', 'does not say what it costs'), ('a/Page.qml:3', 'does not say what it costs'),
      ('a/Page.qml:4', 'of its own'), ('a/AskAgain.qml:2', 'does not say what it costs')]),
    ('confirmations that say it, a type that says it for its uses, and popups that ask nothing', 'confirmations',
     {'a/Page.qml': 'Item {\n    AppConfirmationDialog {\n        confirmationKind: AppConfirmationDialog.Plain\n    }\n'
                    '    AskAgain {}\n    Popup {\n        objectName: "history-clear-hint"\n        Text { text: "Cleared" }\n    }\n'
                    '    AppDialog {\n        objectName: "playlist-rename"\n        Button { text: S.cancel }\n    }\n}',
      'a/AskAgain.qml': 'import Vessany\nAppConfirmationDialog {\n    confirmationKind: AppConfirmationDialog.Destructive\n}'}, []),
    ('back buttons typed as a character', 'chevrons',
     {'a/Page.qml': 'Item {\n    ToolButton { contentItem: Text { text: LayoutMirroring.enabled ? "\\u203A" : "\\u2039" } }\n'
                    '    IconButton { glyph: mirrored ? "›" : "‹" }\n    Text { text: "\\u2039" }\n}'},
     [('a/Page.qml:2', 'typed'), ('a/Page.qml:3', 'typed'), ('a/Page.qml:4', 'typed')]),
    ('forward chevrons typed alone, after words, and after words turned round by hand', 'chevrons',
     {'a/Row.qml': 'Item {\n    Label { text: "\\u203A"; color: "grey" }\n    Text { text: header.trailing + "  \\u203A" }\n'
                   '    Text { text: ui("More") + (LayoutMirroring.enabled ? " ‹" : " ›") }\n    IconButton { glyph: "›" }\n'
                   '    Text { text: ui("切换账号 >") }\n    Text { text: title + " >" }\n}'},
     [('a/Row.qml:2', 'forward chevron typed'), ('a/Row.qml:3', 'forward chevron typed'),
      ('a/Row.qml:4', 'forward chevron typed'), ('a/Row.qml:5', 'forward chevron typed'),
      ('a/Row.qml:6', 'forward chevron typed'), ('a/Row.qml:7', 'forward chevron typed')]),
    ('the shared back button, a forward chevron, a fold mark and a word in a comment', 'chevrons',
     {'a/Page.qml': 'Item {\n    BackButton { tint: "white" }\n    Text { text: LayoutMirroring.enabled ? "\\u2039" : "\\u203A" }\n'
                    '    Text { text: pill.expanded ? "\\u203A" : "\\u2039" }\n    // not text: "\\u2039" here\n'
                    '    ForwardLabel { text: ui("更多") }\n    Text { text: a + " · " + b }\n    // not text: more + " ›"\n'
                    '    visible: count > 0 && name !== ">"\n}'}, []),
    ('heights and margins bound to an item\'s own or another\'s visible', 'visiblesizes',
     {'a/Page.qml': 'Item {\n    Rectangle { visible: count > 0; height: visible ? 48 : 0 }\n'
                    '    Flickable { anchors { fill: parent; bottomMargin: bar.visible ? 80 : 0 } }\n'
                    '    Item { implicitHeight: !visible ? 0 : 20 }\n}'},
     [('a/Page.qml:2', 'visible'), ('a/Page.qml:3', 'visible'), ('a/Page.qml:4', 'visible')]),
    ('sizes from state, widths, the keyboard and a model field', 'visiblesizes',
     {'a/Page.qml': 'Item {\n    Rectangle { visible: count > 0; height: count > 0 ? 48 : 0 }\n'
                    '    Text { width: badge.visible ? 20 : 0 }\n'
                    '    Item { height: 40 + (Qt.inputMethod.visible ? 300 : 0); y: modelData.visible ? 2 : 0 }\n'
                    '    // height: visible ? 1 : 0\n}'}, []),
    ('a page reads a picture itself', 'decoders',
     {'presentation/a.cpp': 'QImageReader reader(&buffer);\nQImage shown(localPath);\nimage.loadFromData(bytes);\n'
                            'auto p = QPixmap::fromData(bytes);'},
     [('presentation/a.cpp:1', 'bounded decoder'), ('presentation/a.cpp:2', 'bounded decoder'),
      ('presentation/a.cpp:3', 'bounded decoder'), ('presentation/a.cpp:4', 'bounded decoder')]),
    ('the bounded decoder, a blank picture and a word in a comment', 'decoders',
     {'core/media/artwork_data_decoder.cpp': 'QImageReader reader(&buffer);',
      'presentation/b.cpp': 'QImage blank(size, QImage::Format_ARGB32);\n// not QImageReader here'}, []),
    ('a service page includes its data', 'floors',
     {KUGOU + 'presentation/a.cpp': '#include "features/kugou_music/data/kugou_api.h"'}, []),
    ("a service's data includes its pages", 'floors',
     {KUGOU + 'data/a.cpp': '#include "features/kugou_music/presentation/kugou_page.h"'},
     [(KUGOU + 'data/a.cpp:1', 'data includes presentation')]),
    ("a service's rules include the shared pages", 'floors',
     {KUGOU + 'domain/a.h': '#include "presentation/widgets/streaming/streaming_row_model.h"'},
     [(KUGOU + 'domain/a.h:1', 'domain includes presentation')]),
    ("a service's rules read records", 'floors',
     {KUGOU + 'domain/a.h': '#include "data/models/streaming/third_party_music_info.h"'}, []),
    ("a capability includes its service's pages", 'floors',
     {KUGOU + 'application/a.cpp': '#include "features/kugou_music/presentation/kugou_sheet.h"'},
     [(KUGOU + 'application/a.cpp:1', 'providers includes presentation')]),
    ("a service's data includes its root", 'floors',
     {KUGOU + 'data/a.cpp': '#include "features/kugou_music/kugou_music_service.h"'},
     [(KUGOU + 'data/a.cpp:1', "includes its service's root")]),
    ("a service's page includes its root", 'floors',
     {KUGOU + 'presentation/a.cpp': '#include "features/kugou_music/kugou_music_service.h"'}, []),
    ('a platform file includes the pages', 'floors',
     {'platform/a.cpp': '#include "presentation/widgets/motion_preference.h"'},
     [('platform/a.cpp:1', 'data includes presentation')]),
    ('the shared data and a platform file include the root', 'floors',
     {'platform/a.cpp': '#include "my_app.h"', 'data/services/streaming/a.cpp': '\n#include "my_app.h"'},
     [('data/services/streaming/a.cpp:2', 'data includes root'), ('platform/a.cpp:1', 'data includes root')]),
    ('a helper that knows no record asks the platform', 'floors',
     {'core/media/a.cpp': '#include "platform/path_provider_plugin.h"'}, [('core/media/a.cpp:1', 'core includes data')]),
    ("the shared data includes the favourites hub's pages", 'floors',
     {'data/services/streaming/a.h': '#include "features/unified_favorites/presentation/favorite_hub_services.h"'},
     [('data/services/streaming/a.h:1', 'data includes presentation')]),
    ("a feature's rules include its provider", 'floors',
     {'features/remote_screen/domain/a.h': '#include "features/remote_screen/providers/remote_control_provider.h"'},
     [('features/remote_screen/domain/a.h:1', 'domain includes providers')]),
    ("the features' floors and the doors to the root", 'floors',
     {'presentation/a.cpp': '#include "my_app.h"', 'providers/a.cpp': '#include "my_app.h"',
      'features/room_correction/wizard/a.cpp': '#include "my_app.h"\n#include "features/room_correction/dsp/fft.h"',
      'features/bluetooth_le/qt/a.cpp': '#include "data/services/ble/ble_central.h"\n#include "platform/a.h"',
      'generated/l10n/qml_catalogue.cpp': '#include "providers/locale_provider.h"\n#include "my_app.h"',
      'generated/l10n/message_catalogue.cpp': '#include "app_export.h"\n#include "core/log/log_categories.h"',
      'my_app_build_screens.cpp': '#include "presentation/a.h"\n#include "features/kugou_music/kugou_music_service.h"',
      'app_main.cpp': '#include "my_app.h"'}, []),
    ('files on no floor', 'floors',
     {'features/remote_screen/a.cpp': '', 'tools/a.cpp': '', 'helper.cpp': '', 'features/room_correction/sketch/a.h': ''},
     [('features/remote_screen/a.cpp', 'on no floor'), ('features/room_correction/sketch/a.h', 'on no floor'),
      ('helper.cpp', 'on no floor'), ('tools/a.cpp', 'on no floor')]),
    ("a service's QML door in its root", 'cycles',
     {KUGOU + 'kugou_music_service.h': '#include "features/kugou_music/presentation/kugou_sheet.h"',
      KUGOU + 'kugou_music_doors.cpp': '#include "features/kugou_music/kugou_music_service.h"',
      KUGOU + 'presentation/kugou_sheet.h': '', KUGOU + 'presentation/kugou_sheet.cpp': '#include "features/kugou_music/presentation/kugou_sheet.h"'}, []),
    ("a service's singleton reaches back for its service", 'cycles',
     {KUGOU + 'kugou_music_service.h': '#include "features/kugou_music/presentation/kugou_sheet.h"',
      KUGOU + 'presentation/kugou_sheet.h': '', KUGOU + 'presentation/kugou_sheet.cpp': '#include "features/kugou_music/kugou_music_service.h"'},
     [(KUGOU + 'kugou_music_service', 'include cycle')]),
    ("a record reads a service's rules that read the record", 'cycles',
     {'data/models/track.h': '', 'data/models/track.cpp': '#include "features/kugou_music/domain/kugou_identity.h"',
      KUGOU + 'domain/kugou_identity.h': '', KUGOU + 'domain/kugou_identity.cpp': '#include "data/models/track.h"'},
     [('data/models/track', 'include cycle')]),
    ('a cycle outside the services', 'cycles',
     {'data/a.h': '', 'data/a.cpp': '#include "data/b.h"', 'data/b.h': '', 'data/b.cpp': '#include "data/a.h"'}, []),
    ('the root global twice outside the root', 'rootuse',
     {'a.cpp': CURRENT, 'b.cpp': CURRENT, 'my_app.cpp': CURRENT + '\n' + CURRENT}, []),
    ('the root global three times outside the root', 'rootuse',
     {'a.cpp': CURRENT, 'b.cpp': CURRENT, KUGOU + 'presentation/c.cpp': '// why\n' + CURRENT},
     [('a.cpp:1', 'outside the root'), ('b.cpp:1', 'outside the root'),
      (KUGOU + 'presentation/c.cpp:2', 'outside the root'), ('3 sites', 'above 2')]),
    ('paging switched off', 'devtext',
     {KUGOU + 'presentation/rows.h': 'class R : public PagedListModel {\n    void requestPage(int, int, quint64) override {}\n};'},
     [(KUGOU + 'presentation/rows.h:2', 'paging switched off')]),
    ('paging that asks its owner', 'devtext',
     {'rows.h': 'void requestPage(int offset, int, quint64 g) override { m_load(offset, g); }'}, []),
    ('paging switched off where it is allowed', 'devtext',
     {'presentation/screens/music/queue/play_queue_list_model.h': 'void requestPage(int, int, quint64) override {}'}, []),
    ('a prefix stripped from a failure', 'devtext',
     {'a.cpp': 'if (t.startsWith(u"Exception: ")) t = t.mid(11);'}, [('a.cpp:1', 'exception prefix')]),
    ('a format prefix written for the user', 'devtext',
     {'a.cpp': 'return QStringLiteral("FormatException: bad byte");'}, [('a.cpp:1', 'exception prefix')]),
    ("a peer's own exception name", 'devtext', {'a.cpp': 'return QStringLiteral("FsapiException: ") + m;'}, []),
    ('untyped properties up to the ceiling', 'variants',
     {KUGOU + 'presentation/a.h': PROPERTY, 'presentation/b.h': PROPERTY + '\n' + PROPERTY}, []),
    ('untyped properties past the ceiling', 'variants',
     {KUGOU + 'presentation/a.h': PROPERTY, 'features/qq_music/presentation/b.h': '\n' + PROPERTY},
     [(KUGOU + 'presentation/a.h:1', 'untyped'), ('features/qq_music/presentation/b.h:2', 'untyped'),
      ('2 QVariantList', 'above 1')]),
    ('a service pages through the kit', 'lists',
     {KUGOU + 'presentation/page.h': 'StreamingListPage* m_page;\nQ_PROPERTY(bool busy READ busy NOTIFY changed)'}, []),
    ('a paging model of its own', 'lists',
     {KUGOU + 'presentation/rows.h': 'class KugouRows final : public PagedListModel {'},
     [(KUGOU + 'presentation/rows.h:1', 'paging model'), ('1 sites of a paging model', 'above 0')]),
    ('records read as maps and loading flags up to the ceiling', 'lists',
     {KUGOU + 'presentation/a.cpp': 'const auto m = row.record.toMap();',
      KUGOU + 'presentation/a.h': 'Q_PROPERTY(bool loading READ loading NOTIFY changed)'}, []),
    ('records read as maps past the ceiling', 'lists',
     {KUGOU + 'presentation/a.cpp': 'auto a = row.record.toMap();\nauto b = r.record().toMap().value("id");'},
     [(KUGOU + 'presentation/a.cpp:1', 'as a map'), (KUGOU + 'presentation/a.cpp:2', 'as a map'),
      ("2 sites of a row's record", 'above 1')]),
    ('a pending play of its own', 'lists',
     {'features/qq_music/data/feedback.h': 'class APP_EXPORT QqMusicPlaybackFeedback : public QObject {'},
     [('features/qq_music/data/feedback.h:1', 'pending-play'), ('1 sites of a pending-play', 'above 0')]),
    ("a call handed on to the kit's list", 'lists',
     {KUGOU + 'presentation/a.cpp': 'void KugouA::play(int row) { m_list->play(row); }',
      KUGOU + 'presentation/a.h': '    void openMore(int row) { m_page->openMore(row); }'},
     [(KUGOU + 'presentation/a.cpp:1', 'pass-through'), (KUGOU + 'presentation/a.h:1', 'pass-through'),
      ("2 sites of a one-line pass-through", 'above 0')]),
    ("a call that checks before the kit's list, or is not the list's", 'lists',
     {KUGOU + 'presentation/a.cpp': 'void KugouA::play(int row) {\n    if (row < 0) return;\n    m_list->play(row);\n}\n'
                                    'void KugouA::useClock(Clock& c) { m_list->feedback()->useClock(c); }\n'
                                    'void KugouA::stop() { m_scanner->stop(); }'}, []),
    ('a clock swapped in, and pages built on the system clock', 'clocks',
     {KUGOU + 'presentation/a.cpp': 'KugouA::KugouA(QObject* parent)\n    : m_list(new StreamingListPage(Clock::system(), *this, nullptr, this)) {}\n'
                                    'void KugouA::setServices(S* s) { m_list->feedback()->useClock(s->clock()); }',
      'presentation/widgets/b.cpp': 'B::B() : m_own(new StreamingPlayFeedback( Clock::system() , this)) {}'},
     [(KUGOU + 'presentation/a.cpp:2', 'system clock'), (KUGOU + 'presentation/a.cpp:3', 'swapped in'),
      ('presentation/widgets/b.cpp:1', 'system clock')]),
    ('pages built on the clock they are handed', 'clocks',
     {KUGOU + 'presentation/a.cpp': 'KugouA::KugouA(Clock& clock, QObject* parent)\n    : m_list(new StreamingListPage(clock, *this, nullptr, this)) {}\n'
                                    '// no useClock( here\nauto& c = Clock::system();'},
     # The system clock in a file that is handed one is a second clock, not the page's.
     [(KUGOU + 'presentation/a.cpp:4', 'beside the clock handed in')]),
    ('a clock QML writes, a clock setter, and a clock member set after construction', 'clocks',
     {'presentation/screens/a/a.h': 'Q_PROPERTY(AppClock* clock READ clock WRITE setClock NOTIFY changed REQUIRED)\n'
                                    '    Q_PROPERTY(QObject* clock MEMBER m_clock NOTIFY changed)\n    void setClock(AppClock* clock);',
      'presentation/screens/a/a.cpp': 'void A::setClock(AppClock* clock) {\n    if (m_clock == clock) return;\n    m_clock = clock;\n}\n'
                                      'void A::setPage(P* p) { m_appClock = &clock; }\nvoid B::go() { m_feedback->setAppClock(c); }',
      KUGOU + 'presentation/b.cpp': 'void B::useServices(S* s) { m_timerClock = &clock; }'},
     [('presentation/screens/a/a.h:1', 'QML writes'), ('presentation/screens/a/a.h:2', 'QML writes'),
      ('presentation/screens/a/a.h:3', 'swapped in'), ('presentation/screens/a/a.cpp:1', 'swapped in'),
      ('presentation/screens/a/a.cpp:3', 'assigned after construction'),
      ('presentation/screens/a/a.cpp:5', 'assigned after construction'), ('presentation/screens/a/a.cpp:6', 'swapped in'),
      (KUGOU + 'presentation/b.cpp:1', 'assigned after construction')]),
    ('the system time where a page has no clock', 'clocks',
     {'presentation/widgets/a.cpp': 'Clock& A::time() const { return m_clock ? m_clock->clock() : Clock::system(); }\n'
                                    'const QDateTime now = m_clock ? m_clock->clock().now() : QDateTime::currentDateTime();\n'
                                    'return m_page && m_page->m_clock ? m_page->m_clock->nowMs() : m_sinceStart.elapsed();\n'
                                    'auto& c = (m_clock ? *m_clock : Clock::system());\n'
                                    'if (!m_deps.clock) m_deps.clock = &Clock::system();',
      KUGOU + 'presentation/b.cpp': 'qint64 B::now() const { return !m_clock ? QDateTime::currentMSecsSinceEpoch() : m_clock->nowMs(); }'},
     [('presentation/widgets/a.cpp:1', 'in place of a missing clock'), ('presentation/widgets/a.cpp:2', 'in place of a missing clock'),
      ('presentation/widgets/a.cpp:3', 'in place of a missing clock'), ('presentation/widgets/a.cpp:4', 'in place of a missing clock'),
      ('presentation/widgets/a.cpp:5', 'in place of a missing clock'), (KUGOU + 'presentation/b.cpp:1', 'in place of a missing clock')]),
    ('clocks taken in the constructor, read-only, or the system time outside a page', 'clocks',
     {'presentation/screens/a/a.h': 'explicit A(QObject* parent = nullptr);\nA(Clock& clock, QObject* parent = nullptr);\n'
                                    'Q_PROPERTY(bool use24HourClock READ use24HourClock WRITE setUse24HourClock NOTIFY changed)\n'
                                    '    Clock& m_clock;\n    Clock* m_backup = nullptr;\n    QElapsedTimer m_sinceRouted;  // for the log',
      'presentation/screens/a/a.cpp': 'A::A(QObject* parent) : A(AppClock::forPages(), parent) {}\n'
                                      'A::A(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}\n'
                                      'const qint64 ms = m_sinceRouted.elapsed();\nconst bool early = m_clock.nowMs() < kDelayMs ? true : false;',
      'data/services/b.cpp': 'B::B(Clock& clock) : m_clock(clock) {}\nconst QDateTime now = m_clock.now();',
      'core/async/clock.cpp': 'QDateTime now() const override { return QDateTime::currentDateTime(); }',
      'my_app_build.cpp': 'm_appClock = std::make_unique<AppClock>(m_clock);',
      'my_app.cpp': '    : MyApp(registry, Clock::system(), desktopLocale) {}',
      'platform/f.cpp': 'co_await AsyncLatch::wait(started, Clock::system(), kQueryTimeoutMs);'}, []),
    ('a service on the system clock when none is handed, or reading the system time', 'clocks',
     {'data/services/b.cpp': 'B::B(Clock* clock) : m_clock(clock ? clock : &Clock::system()) {}\n'
                             'if (!m_deps.clock) m_deps.clock = &Clock::system();\n'
                             'const QDateTime now = (m_options.clock ? *m_options.clock : Clock::system()).now();',
      'data/services/c.cpp': 'const QDateTime now = QDateTime::currentDateTime();\n'
                             'return QString::number(QDateTime::currentMSecsSinceEpoch() * 1000);\n'
                             'const auto t = std::chrono::system_clock::now();',
      KUGOU + 'data/d.cpp': 'const qint64 ms = QDateTime::currentMSecsSinceEpoch();',
      'presentation/screens/e/e_services.cpp': 'qint64 EServices::nowMs() const { return Clock::system().nowMs(); }\n'
                                              'Clock& EServices::clock() { return Clock::system(); }',
      KUGOU + 'kugou_music_service.cpp': 'KugouMusicService::KugouMusicService(ApiService& api) : m_parts(api, Clock::system()) {}'},
     [('data/services/b.cpp:1', 'when none is handed'), ('data/services/b.cpp:2', 'when none is handed'),
      ('data/services/b.cpp:3', 'when none is handed'), ('data/services/c.cpp:1', "app's clock should be"),
      ('data/services/c.cpp:2', "app's clock should be"), ('data/services/c.cpp:3', "app's clock should be"),
      (KUGOU + 'data/d.cpp:1', "app's clock should be"), ('presentation/screens/e/e_services.cpp:1', 'handed on'),
      ('presentation/screens/e/e_services.cpp:2', 'handed on'), (KUGOU + 'kugou_music_service.cpp:1', 'handed on')]),
    ('a clock reached through a services object, the system clock beside a handed one, a date read', 'clocks',
     {'presentation/screens/d/d_controller.cpp': 'void D::setServices(DServices* services) {\n    m_clock = &services->clock();\n}',
      'presentation/screens/f/f_controller.cpp': 'void F::setServices(FServices* s) {\n'
                                                 '    m_stallTimer = m_services->clock().createTimer(this);\n}',
      'presentation/screens/g/g_wiring.cpp': 'G::Wiring G::wire(MyApp& app, Clock& clock) {\n'
                                             '    w.wifi = std::make_unique<Reader>(props, Clock::system());\n}',
      'presentation/screens/h/h.cpp': 'H::H(QObject* parent) : QObject(parent), m_today(QDate::currentDate()) {}'},
     [('presentation/screens/d/d_controller.cpp:2', 'through a services object'),
      ('presentation/screens/f/f_controller.cpp:2', 'through a services object'),
      ('presentation/screens/g/g_wiring.cpp:2', 'beside the clock handed in'),
      ('presentation/screens/h/h.cpp:1', "app's clock should be")]),
    ('a row model held with its reason', 'lists', {KUGOU + 'presentation/menu.h': 'StreamingRowModel m_menu;'}, []),
    ('a row model held with no reason', 'lists',
     {KUGOU + 'presentation/list.h': 'StreamingRowModel* m_rows = nullptr;', KUGOU + 'presentation/menu.h': 'StreamingRowModel m_menu;'},
     [(KUGOU + 'presentation/list.h:1', 'no reason given')]),
    ('a reason left for a row model that went', 'lists', {KUGOU + 'presentation/menu.h': 'StreamingListPage* m_page;'},
     [(KUGOU + 'presentation/menu.h', 'take it out')]),
]

PROBE = ('class Probe {\npublic:\n    qint64 maxGapMs() const { return qMax(m_gap, m_clock.elapsed()); }\n'
         '    int ticks() const { return m_ticks; }\n    QElapsedTimer m_clock;\n};')

# (case, {file under tests: text}, the breaches expected as (file:line, words)); an empty list: none.
WALL_CASES = [
    ('a reading in a condition', {'a/tst_a.cpp': 'QVERIFY(timer.elapsed() < 500);'}, [('a/tst_a.cpp:1', '`elapsed`')]),
    ('a reading kept in a variable', {'a/tst_a.cpp': 'const qint64 ms = t.elapsed();\nQCOMPARE(ms, 0);'},
     [('a/tst_a.cpp:2', '`ms`')]),
    ("a shared probe's gap", {'support/probe.h': PROBE, 'a/tst_a.cpp': 'QVERIFY2(probe.maxGapMs() < 2500, "held");'},
     [('a/tst_a.cpp:1', '`maxGapMs`')]),
    ("a file's own helper", {'a/tst_a.cpp': PROBE + '\nvoid f() { QVERIFY(p->maxGapMs() < 9); }'},
     [('a/tst_a.cpp:7', '`maxGapMs`')]),
    ("a probe's count, and its gap in a message", {'support/probe.h': PROBE,
      'a/tst_a.cpp': 'QVERIFY2(probe.ticks() > 0, qPrintable(QString::number(probe.maxGapMs())));'}, []),
    ("another file's helper of the same name", {'a/tst_b.cpp': PROBE, 'a/tst_a.cpp': 'QVERIFY(clock.maxGapMs() < 9);'}, []),
    ('a benchmark measures', {'support/probe.h': PROBE, 'a/tst_a_benchmark.cpp': 'QVERIFY(probe.maxGapMs() < 9);'}, []),
]


TIDAL = 'src/app/features/tidal_music/'
QQ = 'src/app/features/qq_music/'
# Two of the app's services and one of the tests' own, as their folders declare them.
SERVICE_FOLDERS = {
    TIDAL + 'tidal_music_service.h': 'class APP_EXPORT TidalMusicService final : public StreamingService {\n'
    '    QString packageName() const override { return QStringLiteral("com.example.tidal"); }\n'
    '    QString sourceKind() const override { return QStringLiteral("tidalMusic"); }\n};',
    TIDAL + 'tidal_music_service.cpp': 'profile.displayName = u"Tidal HiFi"_qs;\nentry.listedAs = {u"潮汐音乐"_qs};',
    TIDAL + 'data/tidal_api.cpp': 'QStringLiteral("com.example.tidal")',
    QQ + 'qq_music_service.h': 'class APP_EXPORT QqMusicService final : public StreamingService {\n'
    '    QString sourceKind() const override { return QStringLiteral("qqMusic"); }\n};',
    QQ + 'qq_music_service.cpp': 'profile.displayName = u"QQ音乐"_qs;\nprofile.otherName = u"QQ Music"_qs;',
    'tests/support/paper_radio/paper_radio_service.h': 'class PaperRadioService final : public StreamingService {\n'
    '    QString sourceKind() const override { return QStringLiteral("paperRadio"); }\n};',
    'src/app/features/apple_music/apple_music_service.h': 'class APP_EXPORT AppleMusicService final : public StreamingService {\n'
    '    QString sourceKind() const override { return QStringLiteral("appleMusic"); }\n};',
    'src/app/features/apple_music/apple_music_service.cpp': 'profile.displayName = u"Apple Music"_qs;',
    'src/app/features/netease_music/netease_music_service.h': 'class APP_EXPORT NetEaseMusicService final : public StreamingService {\n'
    '    QString sourceKind() const override { return QStringLiteral("neteaseMusic"); }\n};',
    'src/app/features/netease_music/netease_music_service.cpp':
    'profile.apps = {{u"网易云音乐"_qs}, StreamingAppMatch::Fold::ignoringCaseAndSpace, {u"网易云"_qs}};',
    'src/app/features/kugou_music/kugou_music_service.h': 'class APP_EXPORT KugouMusicService final : public StreamingService {\n'
    '    QString sourceKind() const override { return QStringLiteral("kugouMusic"); }\n};',
    'src/app/features/kugou_music/kugou_music_service.cpp':
    'profile.apps = {{u"酷狗音乐"_qs, u"RODAZ OvAv"_qs},\n                StreamingAppMatch::Fold::ignoringCaseAndSpace, {u"kugou"_qs}};',
    'src/app/my_app_streaming_table.h': 'using AppStreamingServiceTable = StreamingServiceTable<TidalMusicService>;',
    'tests/support/paper_radio/paper_radio_service.cpp': 'profile.otherName = QStringLiteral("Paper Radio");',
}


def write_tree(root, files):
    """Writes each {path under root: text} as a file, its folders made."""
    for name, text in files.items():
        os.makedirs(os.path.dirname(os.path.join(root, name)), exist_ok=True)
        with open(os.path.join(root, name), 'w', encoding='utf-8') as f:
            f.write(text + '\n')

class HouseRulesTest(unittest.TestCase):
    def test_cases(self):
        for case, which, files, expected in CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                if which == 'variants':
                    found = rule.variant_breaches(root, ceiling=1)
                elif which == 'lists':
                    found = rule.list_breaches(root, ceilings={'paged': 0, 'recordmap': 1, 'loading': 1, 'pending': 0},
                                               holders={n: 'a menu' for n in files if n.endswith('/menu.h')})
                else:
                    found = rule.check(root, {which})
                self.assertEqual(len(found), len(expected), '\n'.join(found))
                for (where, words), breach in zip(sorted(expected), sorted(found)):
                    self.assertTrue(breach.startswith(where), breach)
                    self.assertIn(words, breach)

    # The shared files that name a service, by its source kind, package, its profile's names or a brand word
    # of them, the app's services' and a test-only one's alike: none beyond the table may. Its own folders,
    # the files of the tests' support named for it, the table, the catalogue, the generated files and the
    # tests themselves do not count.
    def test_the_shared_files_a_service_edits(self):
        # (case, {file: text}, the services each file is counted for)
        rows = [
            ('the app names it by its class', {'src/app/presentation/a.cpp': 'auto* s = registry.service<TidalMusicService>();'},
             {'src/app/presentation/a.cpp': 'tidal_music'}),
            ('a build file names its brand', {'src/app/CMakeLists.txt': '# the TIDAL-HIFI badge'},
             {'src/app/CMakeLists.txt': 'tidal_music'}),
            ("a shared fake names its package", {'tests/support/fake_player.h': 'QString app = "com.example.tidal";'},
             {'tests/support/fake_player.h': 'tidal_music'}),
            ('the tests\' build names its Chinese name', {'tests/CMakeLists.txt': '# the 潮汐音乐 fakes'},
             {'tests/CMakeLists.txt': 'tidal_music'}),
            ("a rule's list names the tests' own service", {'tests/house/check_things.py': "KINDS = ('paper_radio',)"},
             {'tests/house/check_things.py': 'paper_radio'}),
            ('a shared file names the brand alone', {'src/app/presentation/c.cpp': 'if (word == u"qq") return;'},
             {'src/app/presentation/c.cpp': 'qq_music'}),
            ("a tests' helper outside the support names a service",
             {'tests/presentation/screens/search/search_fakes.h': 'QqMusicSearch* qqSearch = nullptr;'},
             {'tests/presentation/screens/search/search_fakes.h': 'qq_music'}),
            ('a helper named for its service outside the support',
             {'tests/presentation/tidal_music_stage.h': 'TidalMusicService service;'},
             {'tests/presentation/tidal_music_stage.h': 'tidal_music'}),
            ('a fake named for one service names another',
             {'tests/support/fake_tidal_music_player.h': 'QString app = "com.example.tidal"; // not QQ Music'},
             {'tests/support/fake_tidal_music_player.h': 'qq_music'}),
            ('a fake in the support named for its service',
             {'tests/support/fake_tidal_music_player.h': 'QString app = "com.example.tidal";'}, {}),
            ("the service's own tests", {'tests/features/tidal_music/tst_tidal.cpp': 'TidalMusicService service;',
                                         'tests/features/tidal_music/tidal_stage.h': 'TidalMusicService service;'}, {}),
            ('a test names every service', {'tests/presentation/tst_page.cpp': 'QString kinds = "tidalMusic qq";'}, {}),
            ('the catalogue and the generated files', {'src/app/presentation/l10n/data/catalogue.json': '["Tidal HiFi"]',
                                                       'src/app/generated/table.cpp': '"tidalMusic"'}, {}),
            ("the rules' own tests", {'tests/house/test_check_things.py': "'tidal_music'"}, {}),
            ("a shared file names the tests' own service by its brand word",
             {'src/app/presentation/d.cpp': 'const QString key = u"paper"_qs;'}, {'src/app/presentation/d.cpp': 'paper_radio'}),
            ('words that only hold a brand', {'src/app/presentation/b.cpp': 'QQuickItem* tidalwave = nullptr;  // qqq'}, {}),
            ('a brand glued to a word', {'src/app/presentation/e.cpp': 'bool qqBadge = true;'},
             {'src/app/presentation/e.cpp': 'qq_music'}),
            ('a capitalised brand glued to a word', {'src/app/presentation/f.h': 'class AppleSearch;'},
             {'src/app/presentation/f.h': 'apple_music'}),
            ('a short Chinese name', {'src/app/presentation/g.qml': 'text: "网易"'},
             {'src/app/presentation/g.qml': 'netease_music'}),
            ("a Chinese name no profile spells alone", {'src/app/presentation/h.cpp': '// 酷狗的歌'},
             {'src/app/presentation/h.cpp': 'kugou_music'}),
            ('another thing that starts with a brand', {'src/app/presentation/i.cpp': 'agent = "AppleWebKit/537.36";'}, {}),
        ]
        for case, files, counted in rows:
            with self.subTest(case), tempfile.TemporaryDirectory() as project:
                write_tree(project, dict(SERVICE_FOLDERS, **files))
                self.assertEqual(rule.service_edits(project), [(rel, [folder]) for rel, folder in counted.items()])
                found = rule.service_name_breaches(os.path.join(project, 'src', 'app'))
                expected = [f'{rel}: names {folder}, a shared file a new service edits' for rel, folder in counted.items()]
                if counted:
                    expected.append(f'{len(counted)} shared files beyond the table (src/app/my_app_streaming_table.h) '
                                    'name a service, above 0')
                self.assertEqual(found, expected)

    # A service's folder names itself and the shared kit, never another service, the tests' own included;
    # a word that holds a brand word, or a title that starts with one, names no service.
    def test_a_services_folder_names_no_other(self):
        rows = [
            ("another service's words in a service's page", {TIDAL + 'presentation/sheet.qml': 'text: S.qqMusicQualityTitle'},
             [(TIDAL + 'presentation/sheet.qml', ['qq_music'])]),
            ("another service's brand in a service's comment", {TIDAL + 'data/a.cpp': '// as QQ and Paper do'},
             [(TIDAL + 'data/a.cpp', ['qq_music', 'paper_radio'])]),
            ('the kit and its own name', {TIDAL + 'data/a.cpp': '#include "data/services/streaming/streaming_page_source.h"\n'
                                          'TidalMusicService* s = nullptr;  // Tidal HiFi'}, []),
            ('a word holding a brand word, a title starting with one',
             {TIDAL + 'data/a.cpp': 'song(u"Paper Boats"_qs);  // the wallpaper, newspapers'}, []),
        ]
        for case, files, named in rows:
            with self.subTest(case), tempfile.TemporaryDirectory() as project:
                write_tree(project, dict(SERVICE_FOLDERS, **files))
                self.assertEqual(rule.own_folder_edits(project), named)
                self.assertEqual(rule.service_name_breaches(os.path.join(project, 'src', 'app')),
                                 [f'{rel}: names {", ".join(n)}, another service, in a service\'s own folder'
                                  for rel, n in named])

    # A file still to be handed its clock may read the system's time until it is; once it reads it no
    # more, its entry must go.
    def test_the_clocks_still_to_hand(self):
        listed = {'data/services/a.cpp', 'data/services/b.cpp'}
        files = {'data/services/a.cpp': 'A::A(Clock* c) : m_clock(c ? c : &Clock::system()) {}',
                 'data/services/b.cpp': 'B::B(Clock& c) : m_clock(c) {}'}
        with tempfile.TemporaryDirectory() as root:
            write_tree(root, files)
            self.assertEqual(rule.clock_breaches(root, to_hand=listed),
                             ['data/services/b.cpp: reads the system time no more: take it out of the clocks still to hand'])

    # A folder's allowances stand in its own file, each with why; lines of another form allow nothing.
    def test_a_folders_allowances_are_read_from_it(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'features', 'tidal_music'))
            with open(os.path.join(root, 'features', 'tidal_music', rule.ALLOWANCES), 'w') as f:
                f.write('# what may\napplication/a.cpp reaches up: words its failures\n'
                        'presentation/b.h holds rows: its lanes\npresentation/c.h holds rows\n')
            self.assertEqual(rule.folder_allowances(root, 'reaches up'),
                             {'features/tidal_music/application/a.cpp': 'words its failures'})
            self.assertEqual(rule.folder_allowances(root, 'holds rows'),
                             {'features/tidal_music/presentation/b.h': 'its lanes'})
        self.assertIn('features/kugou_music/presentation/kugou_song_sheet.h', rule.ROW_MODEL_HOLDERS)

    # A fifth service's folder is seen by every service rule without being listed anywhere.
    def test_a_new_services_folder_is_seen(self):
        with tempfile.TemporaryDirectory() as root:
            os.makedirs(os.path.join(root, 'features', 'tidal_music'))
            os.makedirs(os.path.join(root, 'features', 'room_correction'))
            with open(os.path.join(root, 'features', 'tidal_music', 'tidal_music_service.h'), 'w') as f:
                f.write('class APP_EXPORT TidalMusicService final : public StreamingService {\npublic:\n'
                        '    QString sourceKind() const override { return QStringLiteral("tidalMusic"); }\n};\n')
            with open(os.path.join(root, 'features', 'room_correction', 'room_correction_service.h'), 'w') as f:
                f.write('class RoomCorrectionService : public QObject {};\n')
            self.assertEqual(rule.streaming_services(root), [('tidal_music', 'TidalMusicService', 'tidalMusic')])
        self.assertEqual(rule.service_words('tidalMusic'), 'tidal_?music')
        self.assertEqual(set(rule.SERVICES), {'apple_music', 'kugou_music', 'netease_music', 'qq_music'})

    def test_wall_clock_cases(self):
        for case, files, expected in WALL_CASES:
            with self.subTest(case), tempfile.TemporaryDirectory() as root:
                write_tree(root, files)
                found = [b[len(root) + 1:] for b in wall.check(root)]
                self.assertEqual(len(found), len(expected), '\n'.join(found))
                for (where, words), breach in zip(sorted(expected), sorted(found)):
                    self.assertTrue(breach.startswith(where), breach)
                    self.assertIn(words, breach)


if __name__ == '__main__':
    unittest.main()
