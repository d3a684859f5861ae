#pragma once
#include "app_streaming_services.h"
#include "drawn_pixels.h"
#include "fake_discover_routes.h"
#include "fake_favorites_routes.h"
#include "fake_music_library.h"
#include "fake_playlist_routes.h"
#include "layout_check.h"
#include "layout_known_faults.h"
#include "layout_route_pages.h"
#include "layout_service_parts.h"
#include "playing_player_routes.h"
#include "service_layout_parts.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/navigation/app_route_chrome.h"
#include "presentation/navigation/app_route_table.h"
#include "presentation/navigation/player_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "window/window_restore.h"
#include "providers/locale_provider.h"
#include "qml_warning_guard.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QPointer>
#include <algorithm>
#include <cstdio>
#include <QSet>
#include <QQmlComponent>
#include <QQmlContext>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>
#include <utility>
#include <vector>

// The layout check over every route of the route table: each page is pushed
// on the connected shell, in its first state over the fake player's rows,
// must come to rest within a bounded number of frames, and must then pass
// LayoutRules. The routes are dealt to several programs so they run side by side.
namespace LayoutRouteSweep {

// The known fault that excuses `finding` of `route` in `language` at `size`, or null.
// The sweep's own known faults and each service part's.
inline const std::vector<const KnownFault*>& knownFaults() {
    static const std::vector<const KnownFault*> all = [] {
        std::vector<const KnownFault*> out;
        for (const KnownFault& k : kKnownFaults) out.push_back(&k);
        for (const ServicePartKind& part : ServiceParts::all())
            for (const KnownFault& k : part.knownFaults) out.push_back(&k);
        return out;
    }();
    return all;
}

inline const KnownFault* knownFault(const QString& route, const QString& language, const QString& size, const QString& finding,
                                    const std::vector<const KnownFault*>& faults = knownFaults()) {
    for (const KnownFault* fault : faults)
        if (const KnownFault& k = *fault; (!*k.route || route == QLatin1String(k.route)) && (!*k.language || language == QLatin1String(k.language)) &&
            (!*k.size || size == QLatin1String(k.size)) && finding.contains(QLatin1String(k.finding)))
            return &k;
    return nullptr;
}

// The programs the routes are dealt to: each runs well under a minute.
inline constexpr int kSlices = 12;

// The routes of slice `slice` of `slices`; the window layers are loaded once, never pushed.
inline QStringList routes(int slice, int slices) {
    QStringList out;
    int index = 0;
    for (const QString& name : AppRouteTable::names()) {
        if (name.endsWith(QLatin1String("WindowLayer"))) continue;
        if (index++ % slices == slice) out << name;
    }
    // Then the tabs a page does not open on, dealt on.
    for (const TabOpening& tab : tabOpenings())
        if (index++ % slices == slice) out << tab.subject;
    return out;
}

// QML warnings while a page is open become findings of that page instead of
// failing the whole sweep at once.
class WarningsAsFindings {
public:
    WarningsAsFindings() { previous() = qInstallMessageHandler(&WarningsAsFindings::handle); }
    ~WarningsAsFindings() { qInstallMessageHandler(previous()); }
    WarningsAsFindings(const WarningsAsFindings&) = delete;
    WarningsAsFindings& operator=(const WarningsAsFindings&) = delete;
    QStringList take() { return std::exchange(caught(), {}); }

private:
    static QStringList& caught() {
        static QStringList c;
        return c;
    }
    static QtMessageHandler& previous() {
        static QtMessageHandler h = nullptr;
        return h;
    }
    static void handle(QtMsgType type, const QMessageLogContext& context, const QString& text) {
        // The sweep's own report lines quote the warnings again: they go out as they are.
        if (text.startsWith(QLatin1String("[layout]"))) {
            fprintf(stderr, "%s\n", qPrintable(text));
            return;
        }
        if (QmlWarningGuard::fails(type, text)) {
            caught() << QStringLiteral("QML warning: ") + text.left(200);
            return;
        }
        previous()(type, context, text);
    }
};

// The connected shell over the fake player's library, playlists, favourites
// and recent plays, with each service's part behind its pages (its platform
// with a small catalogue and a signed-in account).
struct Stage : PartStage {
    FakeMusicLibrary library{40};
    FakePlaylistRoutes playlists;
    std::vector<std::unique_ptr<ServicePart>> parts;
    Stage() {
        for (const ServicePartKind& kind : ServiceParts::all()) parts.push_back(kind.make(*this));
    }
    // A song playing on the player: the now-playing page and the mini player show its title and artist.
    bool playing = false;
    ~Stage() { player.stop(); }
    // A service's part, for a test of that service's own pages; null when it is not in the table.
    template <typename Part>
    Part* part() const {
        for (const auto& p : parts)
            if (auto* found = dynamic_cast<Part*>(p.get())) return found;
        return nullptr;
    }

    bool start(const QString& language, QSize size) {
        useLanguage(language);
        // The app's own window, mirrored or not, in every language.
        shellQml = QmlScreenStage::mirroringShellWindow(0);
        favorites.songs = 12;
        favorites.albums = 6;
        favorites.artists = 6;
        favorites.recent = {{1, QStringLiteral("Blue in Green"), {}, QStringLiteral("Kind of Blue"), {}, {}, {}},
                            {2, QStringLiteral("\u0644\u064a\u0644\u0629 \u0637\u0648\u064a\u0644\u0629"), {}, {}, {}, {}, {}},
                            {3, QStringLiteral("So What"), {}, QStringLiteral("Kind of Blue"), {}, {}, {}},
                            {4, QStringLiteral("Freddie Freeloader"), {}, QStringLiteral("Kind of Blue"), {}, {}, {}},
                            {5, QStringLiteral("All Blues"), {}, QStringLiteral("Kind of Blue"), {}, {}, {}}};
        library.install(player);
        serveCollectionSongs();
        // A storage link the player keeps up to date, so its browser stays open to be checked.
        FakeDiscoverRoutes::installStorageLink(player);
        playlists.playlists = {{1, QStringLiteral("Late Night"), 12, {}}, {2, QStringLiteral("Road Trip"), 30, {}}};
        playlists.install(player);
        for (const auto& part : parts)
            if (!part->prepare()) return false;
        // Before the handshake, whose own routes stand.
        if (playing) installPlayingPlayerRoutes(player, QStringLiteral("/mnt/music/Blue in Green.flac"));
        if (!serveHandshake("SN-N", R"({"httpNowPlayingV2":true})")) return false;
        for (const auto& part : parts)
            if (!part->served()) return false;
        favorites.install(player);
        if (!showAndConnect()) return false;
        for (const auto& part : parts)
            if (!part->connected()) return false;
        return resizeTo(size);
    }

    // An album's and an artist's songs, as their pages read them.
    void serveCollectionSongs() {
        for (const auto& [path, key] : {std::pair{"/music/artistsagg/album", "albumname"}, std::pair{"/music/artistsagg/artist", "artistname"}}) {
            const bool byAlbum = QLatin1String(key) == QLatin1String("albumname");
            player.setRouteHandler("GET", path, [this, key, byAlbum](const RecordedRequest& r) {
                QJsonArray rows;
                const QString name = r.queryValue(QLatin1String(key));
                for (int i = 0; r.queryValue("page").toInt() == 0 && i < library.songCount(); ++i) {
                    const FakeMusicLibrary::Song song = library.song(i);
                    if ((byAlbum ? song.album : song.artist) == name) rows << FakeMusicLibrary::songJson(song, song.id);
                }
                return FakeReply::json(QJsonDocument(QJsonObject{{"code", 1}, {"message", "success"}, {"data", rows},
                                                                 {"total", int(rows.size())}}).toJson(QJsonDocument::Compact));
            });
        }
    }

    // What is wrong with `route`'s page or sheet; it is closed again afterwards.
    QStringList check(const QString& route, WarningsAsFindings& warnings, const QString& shotName) {
        // Opened from Home's page, as its openers open them: into the Home tab, under the shell's bottom bar.
        QQuickItem* home = item(QStringLiteral("home-screen"));
        if (!home) return {QStringLiteral("no Home page to open from")};
        const TabOpening* tab = tabOpening(route);
        QStringList found = tab                                      ? checkPage(tab->route, home, shotName, {}, tab)
                            : route.endsWith(QLatin1String("Sheet")) ? checkSheet(route, home, shotName)
                                                                     : checkPage(route, home, shotName);
        found << warnings.take();
        found.removeDuplicates();
        return found;
    }

    // The page at rest, judged, with its picture.
    QStringList judge(QQuickItem* content, const QString& shotName, LayoutCheck::Covers covers) {
        QStringList found;
        const QStringList moved = LayoutCheck::restWithin(window, content);
        if (!moved.isEmpty()) found << QStringLiteral("never comes to rest: ") + moved.mid(0, 3).join(QLatin1String("; "));
        else
            found << LayoutRules::findings(LayoutCheck::read(window, content, covers)) << LayoutCheck::blankPictures(window, content, covers)
                  << LayoutCheck::backwardChevrons(window, content, covers);
        // Already at rest: the picture needs no settling time of its own.
        ScreenCapture::save(window, shotName, 0);
        if (moved.isEmpty()) found << LayoutCheck::scrolledToEnd(window, content, covers);
        return found;
    }

    // A page pushed from Home, as its openers push it.
    struct OpenPage {
        QPointer<QObject> pushed;
        QPointer<QQuickItem> page;
        QPointer<QQuickItem> stack;
        QPointer<QQuickItem> from;  // the page it was opened over
    };

    // Pushes `route` (with `extra` besides its opener's properties) and waits for its first rows;
    // empty when it is shown, else why not.
    QString openPage(const QString& route, QQuickItem* home, OpenPage& open, const QVariantMap& extra = {}) {
        AppNavigator& navigator = screen.app().appNavigator();
        QVariantMap properties = pageProperties(route, library);
        properties.insert(extra);
        const QVariantMap options{{QStringLiteral("properties"), properties}};
        // The now-playing pages only ever rise over the whole shell, as the player's own openers open them.
        const auto push = [&]() -> QObject* {
            if (route == QLatin1String("MusicScreen")) return screen.app().playerNavigator().openNowPlaying(home);
            if (route == QLatin1String("DacPlayerScreen")) return screen.app().playerNavigator().openDacPlayer(home);
            // The remote screen fills the window over the shell, as the player's entries push it.
            if (route == QLatin1String("RemoteControlScreen"))
                return navigator.push(home, route, {{QStringLiteral("properties"), properties},
                                                    {QStringLiteral("chrome"), int(AppRouteChrome::Immersive)}});
            // The room correction pages take the window's foot too: the sound page and the room page push them with the bar hidden.
            if (route == QLatin1String("RoomCorrectionScreen") || route == QLatin1String("RoomMeasurementWizard"))
                return navigator.push(home, route, {{QStringLiteral("properties"), properties},
                                                    {QStringLiteral("bottomBarBehavior"), int(BottomBarBehavior::Hidden)}});
            return navigator.push(home, route, options);
        };
        (void)QTest::qWaitFor([&] { return (open.pushed = push()) != nullptr; }, 5000);
        open.page = qobject_cast<QQuickItem*>(open.pushed.data());
        open.from = home;
        if (!open.page) return QStringLiteral("push refused");
        open.stack = AppNavigator::nearestNavigator(open.page);
        (void)QTest::qWaitFor([&] { return !open.page || !navigator.isTransitionLocked(open.stack); }, 5000);
        const QStringList rows = rowsShownBy(route);
        const bool shown = QTest::qWaitFor([&] {
            return !open.page || std::all_of(rows.begin(), rows.end(), [&](const QString& name) {
                       return QuickItems::findVisible(open.page, name) != nullptr;
                   });
        }, 20'000);
        if (!open.page) return QStringLiteral("page went away");
        if (!shown) return QStringLiteral("rows never shown: ") + rows.join(QLatin1String(", "));
        return {};
    }

    // Pops the page again; empty when it went, else why not.
    QString closePage(OpenPage& open) {
        AppNavigator& navigator = screen.app().appNavigator();
        if (open.page && open.stack) (void)navigator.dismissRouteExactly(open.stack, open.pushed.data());
        if (!QTest::qWaitFor([&] { return !open.pushed && (!open.stack || !navigator.isTransitionLocked(open.stack)); }, 10'000))
            return QStringLiteral("does not close");
        // Closed is when the page below shows again: the next step starts from it.
        if (open.from && !QTest::qWaitFor([&] { return !open.from || open.from->isVisible(); }, 10'000))
            return QStringLiteral("the page below does not show again");
        if (!QuickItems::waitAtRest(window)) return QStringLiteral("the window does not come to rest after the close");
        return {};
    }

    // Switches the language live as a user does: in Settings' tab, Home's pages left open under their
    // own tab, then back to Home; empty once Home's tab shows `shownAgain` (its page) again, else why not.
    QString switchLanguageLive(const QString& to, QQuickItem* shownAgain = nullptr) {
        QQuickItem* shell = item(QStringLiteral("shell"));
        auto* tabs = shell ? qvariant_cast<MainTabController*>(shell->property("controller")) : nullptr;
        if (!tabs) return QStringLiteral("no shell's tabs");
        tabs->tabTap(4);
        if (!waitFor(QStringLiteral("settingsScreen"))) return QStringLiteral("Settings is not shown");
        screen.app().localeProvider().setLanguageTag(to);
        tabs->tabTap(0);
        const QPointer<QQuickItem> back = shownAgain ? shownAgain : item(QStringLiteral("home-screen"));
        if (!QTest::qWaitFor([&] { return back && back->isVisible(); }, 5000)) return QStringLiteral("Home's tab is not shown again");
        if (!QuickItems::waitAtRest(window)) return QStringLiteral("the window does not come to rest after the switch");
        return {};
    }

    // `route`'s page opened in the language shown, judged after a live switch to `to` with it open.
    QStringList checkPageAcrossSwitch(const QString& route, const QString& to, WarningsAsFindings& warnings, const QString& shotName) {
        QQuickItem* home = item(QStringLiteral("home-screen"));
        QStringList found = home ? checkPage(route, home, shotName, to) : QStringList{QStringLiteral("no Home page to open from")};
        found << warnings.take();
        found.removeDuplicates();
        return found;
    }

    // Presses the tab on the open page and waits for its first state; empty when it is shown, else why not.
    QString openTab(const TabOpening& tab, OpenPage& open) {
        if (!QTest::qWaitFor([&] { return !open.page || QuickItems::findVisible(open.page, tab.press); }, 10'000) || !open.page)
            return QStringLiteral("no tab %1 to press").arg(tab.press);
        if (!click(tab.press, open.page)) return QStringLiteral("tab %1 does not take the press").arg(tab.press);
        const bool shown = QTest::qWaitFor([&] {
            return !open.page || std::any_of(tab.shows.begin(), tab.shows.end(), [&](const QString& name) {
                       return QuickItems::findVisible(open.page, name) != nullptr;
                   });
        }, 20'000);
        if (!open.page) return QStringLiteral("page went away");
        if (!shown) return QStringLiteral("tab never shows: ") + tab.shows.join(QLatin1String(", "));
        // Shown is not yet in place: a tab pager slides to the tab over blank pages, where nothing
        // judged moves, so a sliding pager would be judged and wheeled halfway.
        if (!QTest::qWaitFor([&] { return !open.page || pagerStandsOnTab(open.page, tab.shows); }, 10'000))
            return QStringLiteral("the tab pager never comes to rest on the tab");
        return {};
    }

    // Whether the tab pager (a swipe view) holding the first of `shows` shown on `page` stands at
    // rest with that tab's page filling it; true where no pager holds it.
    static bool pagerStandsOnTab(QQuickItem* page, const QStringList& shows) {
        QQuickItem* shown = nullptr;
        for (const QString& name : shows)
            if ((shown = QuickItems::findVisible(page, name))) break;
        for (QQuickItem* tab = shown; tab && tab->parentItem(); tab = tab->parentItem()) {
            QQuickItem* view = tab->parentItem()->parentItem();
            if (!view || !view->inherits("QQuickListView") || !view->parentItem() || !view->parentItem()->inherits("QQuickSwipeView"))
                continue;
            return !view->property("moving").toBool() &&
                   qAbs(tab->mapToScene(QPointF(0, 0)).x() - view->mapToScene(QPointF(0, 0)).x()) < 0.5;
        }
        return shown != nullptr;
    }

    // `route`'s page pushed from `home` and judged; with `switchTo`, after the language is switched to it live;
    // with `tab`, on that tab.
    QStringList checkPage(const QString& route, QQuickItem* home, const QString& shotName, const QString& switchTo = {},
                          const TabOpening* tab = nullptr) {
        OpenPage open;
        QStringList found;
        QString refused = openPage(route, home, open);
        if (refused.isEmpty() && tab) refused = openTab(*tab, open);
        const QString unswitched = refused.isEmpty() && !switchTo.isEmpty() ? switchLanguageLive(switchTo, open.page) : QString();
        if (!refused.isEmpty()) found << refused;
        else if (!unswitched.isEmpty()) found << QStringLiteral("switched live: ") + unswitched;
        else if (!open.page || !open.page->isVisible()) found << QStringLiteral("the page is not shown");
        // A page over the whole shell has nothing of the shell over it.
        else {
            const LayoutCheck::Covers covers = open.stack == screen.app().appNavigator().rootNavigator()
                                                   ? LayoutCheck::Covers::None
                                                   : LayoutCheck::Covers::Shell;
            found << judge(open.page, shotName, covers) << judgeState(route, open.page, shotName, covers);
        }
        const QString stays = closePage(open);
        if (!stays.isEmpty()) found << stays;
        return found;
    }

    // The parts of the page's state below the fold (stateShownBy): its message whole at rest, its
    // button whole once wheeled to, and the page judged again there, then put back.
    QStringList judgeState(const QString& route, QQuickItem* page, const QString& shotName, LayoutCheck::Covers covers) {
        const StateShown state = stateShownBy(route);
        QStringList found;
        if (!state.atRest.isEmpty()) {
            QQuickItem* told = QuickItems::findVisible(page, state.atRest);
            const QString why = told ? LayoutCheck::notWhole(window, told, covers) : QStringLiteral("is not shown");
            if (!why.isEmpty()) found << QStringLiteral("at rest, %1 %2").arg(state.atRest, why);
        }
        QQuickItem* target = state.scrolledTo.isEmpty() ? nullptr : QuickItems::findVisible(page, state.scrolledTo);
        if (!state.scrolledTo.isEmpty() && !target) found << QStringLiteral("%1 is not shown").arg(state.scrolledTo);
        if (!target) return found;
        QList<QPair<QQuickItem*, qreal>> views;
        for (QQuickItem* up = target->parentItem(); up && up != page; up = up->parentItem())
            if (up->inherits("QQuickFlickable")) views.append({up, up->property("contentY").toReal()});
        if (const QString why = LayoutCheck::wheelIntoView(window, target, covers); !why.isEmpty())
            found << QStringLiteral("scrolled to, %1 %2").arg(state.scrolledTo, why);
        else if (const QStringList moved = LayoutCheck::restWithin(window, page); !moved.isEmpty())
            found << QStringLiteral("scrolled to %1, never comes to rest: ").arg(state.scrolledTo) + moved.mid(0, 3).join(QLatin1String("; "));
        else
            for (const QString& f : LayoutRules::findings(LayoutCheck::read(window, page, covers)))
                found << QStringLiteral("scrolled to %1: %2").arg(state.scrolledTo, f);
        // A picture of its own only where the user had to scroll.
        if (std::any_of(views.cbegin(), views.cend(), [](const auto& v) { return v.first->property("contentY").toReal() != v.second; }))
            ScreenCapture::save(window, shotName + QStringLiteral("_scrolled"), 0);
        for (const auto& [view, y] : std::as_const(views)) view->setProperty("contentY", y);
        (void)LayoutCheck::restWithin(window, page);
        return found;
    }

    // A sheet is made and opened over the page that asks for it, as the
    // now-playing page opens its quality sheet; it lies over the shell's bar.
    QStringList checkSheet(const QString& route, QQuickItem* home, const QString& shotName) {
        QQmlComponent component(&screen.engine(), AppRouteTable::pageUrl(route));
        QPointer<QObject> sheet = component.create(qmlContext(home));
        if (!sheet) return {QStringLiteral("sheet not built: ") + component.errorString().simplified()};
        sheet->setParent(home);
        sheet->setProperty("parent", QVariant::fromValue(home));
        QMetaObject::invokeMethod(sheet, "open");
        // The sheet itself, or the one inside the item that hosts it with its controller.
        QObject* popup = sheet->inherits("QQuickPopup") ? sheet.data() : nullptr;
        for (QObject* child : sheet->findChildren<QObject*>())
            if (!popup && child->inherits("QQuickPopup")) popup = child;
        QStringList found;
        if (!popup || !QTest::qWaitFor([&] { return popup->property("opened").toBool(); }, 5000))
            found << QStringLiteral("does not open");
        else if (auto* content = popup->property("contentItem").value<QQuickItem*>())
            found << judge(content, shotName, LayoutCheck::Covers::None);
        QMetaObject::invokeMethod(sheet, "close");
        (void)QTest::qWaitFor([&] { return !popup || !popup->property("visible").toBool(); }, 5000);
        delete sheet.data();
        return found;
    }
};

// The findings of `subject` (a route, or a popup's row) no known fault excuses,
// each finding and each known fault no longer seen told in the log. Another sweep hands its own `faults`.
inline QStringList unexcused(const QString& subject, const QString& language, const QString& sizeName, const QStringList& found,
                             const std::vector<const KnownFault*>& faults = knownFaults()) {
    QStringList fresh;
    QSet<const KnownFault*> seen;
    for (const QString& f : found) {
        const KnownFault* known = knownFault(subject, language, sizeName, f, faults);
        if (known) seen.insert(known);
        if (known) qInfo().noquote() << "[layout]" << subject << language << sizeName << "known:" << f << "--" << known->reason;
        else fresh << f;
    }
    for (const QString& f : fresh) qInfo().noquote() << "[layout]" << subject << language << sizeName << "NEW:" << f;
    // A fault of every page is not told missing on each page that lacks it.
    for (const KnownFault* fault : faults)
        if (const KnownFault& k = *fault; *k.route && subject == QLatin1String(k.route) &&
            (!*k.language || language == QLatin1String(k.language)) && (!*k.size || sizeName == QLatin1String(k.size)) &&
            !seen.contains(&k))
            qInfo().noquote() << "[layout]" << subject << language << sizeName << "passes now, a known fault no longer seen:" << k.reason;
    return fresh;
}

// The current data row's size as the known faults name it.
inline QString sizeName(QSize size) { return QStringLiteral("%1x%2").arg(size.width()).arg(size.height()); }

// One slice over the language and size of the current data row; with `playing`, a song plays.
inline void run(int slice, int slices, bool playing = false) {
    QFETCH(QString, language);
    QFETCH(QSize, size);
    QFETCH(QString, suffix);
    Stage stage;
    stage.playing = playing;
    QVERIFY(stage.start(language, size));
    WarningsAsFindings warnings;
    QStringList unexpected;
    for (const QString& route : routes(slice, slices)) {
        const QStringList found = stage.check(route, warnings, QStringLiteral("layout_%1_%2").arg(route, suffix));
        const QStringList fresh = unexcused(route, language, sizeName(size), found);
        if (!fresh.isEmpty())
            unexpected << QStringLiteral("%1 (%2 %3): %4").arg(route, language, sizeName(size), fresh.join(QLatin1String(" | ")));
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

// The app's first window on a 1366 x 768 laptop screen at `ratio` (100 % to
// 200 %), in logical pixels: its own size fitted to the screen less a title
// bar, as the program opens it with nothing stored (WindowRestore::showFirst).
inline QSize laptopWindow(qreal ratio) {
    constexpr int kTitleBar = 40;
    const QSize screen(int(1366 / ratio), int(768 / ratio) - kTitleBar);
    return WindowRestore::fitted(QSize(1180, 820), QSize(720, 520), screen);
}

// Rows on that laptop's screen at each scale a desktop offers, in both
// reading directions; each ratio's rows run in a program at that ratio.
inline void addLaptopScaleRows() {
    QTest::addColumn<QString>("language");
    QTest::addColumn<QSize>("size");
    QTest::addColumn<QString>("suffix");
    QTest::addColumn<qreal>("ratio");
    for (const auto& [ratio, language] : {std::pair{2.0, "en"}, std::pair{2.0, "ar"}, std::pair{1.5, "en"},
                                          std::pair{1.25, "ar"}, std::pair{1.0, "en"}}) {
        const QSize size = laptopWindow(ratio);
        const QString suffix = QStringLiteral("%1_%2x%3_at_%4").arg(QLatin1String(language)).arg(size.width()).arg(size.height()).arg(ratio);
        QTest::newRow(qPrintable(suffix)) << QString::fromLatin1(language) << size << suffix << ratio;
    }
}

// One slice over the current laptop row, in the program at its ratio, with a song playing.
inline void runScaled(int slice, int slices) {
    QFETCH(qreal, ratio);
    RUN_AT_RATIO(ratio);
    run(slice, slices, true);
}

// The pages the live-switch pass opens: the library's hub, the main page of each service and the
// pages whose section headers and rows lead on (where a chevron turns with the page).
inline QStringList liveSwitchRoutes() {
    QStringList routes{QStringLiteral("MusicManagementPage")};
    for (const StreamingServiceProfile& profile : appStreamingServices().registry.profiles())
        if (!profile.entry.pageRoute.isEmpty()) routes << profile.entry.pageRoute;
    for (const ServicePartKind& part : ServiceParts::all()) routes << part.liveSwitchRoutes;
    return routes;
}

// The live-switch pass over `routes` at the current data row's size: each page opened in English, the
// language switched live to Arabic with it open, judged; then opened in Arabic and switched back.
inline void runAcrossLiveSwitch(const QStringList& routes) {
    QFETCH(QSize, size);
    Stage stage;
    QVERIFY(stage.start(QStringLiteral("en"), size));
    WarningsAsFindings warnings;
    QStringList unexpected;
    for (const auto& [from, to] : {std::pair{"en", "ar"}, std::pair{"ar", "en"}}) {
        const QString language = QString::fromLatin1(to);
        for (const QString& route : routes) {
            const QString why = stage.switchLanguageLive(QString::fromLatin1(from));
            QVERIFY2(why.isEmpty(), qPrintable(why));
            const QString shot = QStringLiteral("layout_live_%1_%2_to_%3_%4").arg(route, QLatin1String(from), language, sizeName(size));
            const QStringList found = stage.checkPageAcrossSwitch(route, language, warnings, shot);
            const QStringList fresh = unexcused(route, language, sizeName(size), found);
            if (!fresh.isEmpty())
                unexpected << QStringLiteral("%1 (%2 to %3, %4): %5").arg(route, QLatin1String(from), language, sizeName(size),
                                                                       fresh.join(QLatin1String(" | ")));
        }
    }
    QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(u'\n')));
}

}  // namespace LayoutRouteSweep
