#pragma once
#include "kugou_collections_stage.h"
#include "core/async/detached_task.h"
#include "drawn_pixels.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_device_control_service.h"
#include "features/kugou_music/presentation/kugou_mine_services.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/toast_utils.h"
#include "row_reading.h"
#include "streaming_list_page_contract.h"
#include <QSignalSpy>
#include <memory>

// Kugou's list pages on the shared list-page road: the album and own playlist over
// the stage's own pages (their first two songs of one title), the account's lists, a
// category's and a singer's songs and the search's songs tab over pages of a full
// first page whose total says two more follow (the second and third songs of one title).
namespace kugou_list_page_contract {
using namespace kugou_collections_screen;
using StreamingListPageContract::Driver;
using StreamingListPageContract::FailedReload;
using StreamingListPageContract::Kind;

struct KugouListKind {
    Kind kind;
    QString route;
    QString page;
    QVariantMap properties;
    QString path;      // the platform's route of the list's pages
    QString itemsKey;  // what the driver's pages hold ("songs", "albums", "singers"); empty: the stage's own pages
    int pageSize = 0;
    bool search = false;  // the search's songs tab: a keyword, then the tab

    QJsonObject answer(int first, int count, int total) const {
        QJsonArray items;
        for (int i = first; i < first + count; ++i) {
            const QString n = QString::number(i);
            if (itemsKey == u"songs" || itemsKey == u"records")
                items.append(FakeKugouPlatform::songRecord(u"l"_qs + n, i == 2 || i == 3 ? u"Twin"_qs : u"Liked "_qs + n,
                                                           u"List Singer"_qs));
            else if (itemsKey == u"playlists")
                // No songs: the own lists' covers are not looked up song by song.
                items.append(QJsonObject{{"playlist_id", u"pl"_qs + n}, {"name", u"Made "_qs + n}, {"song_count", 0}});
            else if (itemsKey == u"albums")
                items.append(QJsonObject{{"album_id", u"fa"_qs + n}, {"album_name", u"Kept Album "_qs + n},
                                         {"singer_name", "Album Singer"}, {"song_count", 9}});
            else
                items.append(QJsonObject{{"singer_id", u"fs"_qs + n}, {"singer_name", u"Followed "_qs + n}});
        }
        return {{itemsKey, items}, {"total", total}};
    }
};

// A kind's names as its page draws them: "<prefix>-row-<n>", "<prefix>-list-retry"...
inline Kind kugouNames(const QString& name, const QString& prefix, int firstRows) {
    Kind kind;
    kind.service = u"kugou"_qs;
    kind.name = name;
    kind.rowPattern = prefix + u"-row-%1"_qs;
    kind.retry = prefix + u"-list-retry"_qs;
    kind.message = prefix + u"-list-status"_qs;
    kind.list = prefix + u"-list"_qs;
    kind.footer = prefix + u"-list"_qs;
    kind.firstRows = firstRows;
    kind.failedAs = OutcomeKind::ServerError;
    kind.nextPage = u"2"_qs;
    kind.signedOutRow = 0;  // clear of the played row
    return kind;
}

inline KugouListKind kugouListKind(const QString& name) {
    if (name == u"album" || name == u"playlist") {
        const bool album = name == u"album";
        Kind kind = kugouNames(name, u"kugou-collection"_qs, album ? 20 : 40);
        kind.retry = u"kugou-collection-retry"_qs;
        kind.message = u"kugou-collection-status"_qs;
        kind.footer = u"kugou-collection"_qs;
        kind.playAll = u"kugou-collection-play-all"_qs;
        kind.wholeRows = album ? 25 : 45;
        kind.reloadCall = "reload";  // the page draws no pull
        if (album)
            return {kind, u"KugouAlbumDetailPage"_qs, u"kugou-album-detail-page"_qs,
                    {{"albumId", "a20"}, {"albumTitle", "Opened Title"}, {"artistName", "Album Singer"}}, u"/album/songs"_qs};
        return {kind, u"KugouPlaylistDetailPage"_qs, u"kugou-playlist-detail-page"_qs,
                {{"playlistId", "p9"}, {"playlistTitle", "Name"}, {"playlistExtraId", "e9"}, {"source", "selfBuilt"}, {"songCount", 45}},
                u"/favorite/song"_qs};
    }
    const auto songs = [](Kind kind) {
        kind.wholeRows = kind.firstRows + 2;
        kind.reportedRow = 2;  // "Twin", as row 1 is
        kind.namesakeRow = 1;
        return kind;
    };
    if (name == u"liked songs")
        return {songs(kugouNames(name, u"kugou-mine"_qs, 30)), u"KugouMineFavoriteSongsPage"_qs, u"kugou-mine-favorite-songs-page"_qs,
                {}, u"/favorite/song"_qs, u"songs"_qs, 30};
    if (name == u"category songs" || name == u"singer songs") {
        const bool category = name == u"category songs";
        Kind kind = songs(kugouNames(name, category ? u"kugou-category"_qs : u"kugou-singer"_qs, 20));
        kind.reloadCall = "reload";  // the page draws no pull
        if (category)
            return {kind, u"KugouCategorySongsPage"_qs, u"kugou-category-songs-page"_qs, {{"categoryId", "c7"}, {"categoryName", "Night"}},
                    u"/category/songs"_qs, u"songs"_qs, 20};
        return {kind, u"KugouSingerSongsPage"_qs, u"kugou-singer-songs-page"_qs, {{"singerId", "s57"}, {"singerName", "Fifty Seven"}},
                u"/singer/songs"_qs, u"songs"_qs, 20};
    }
    if (name == u"search songs") {
        Kind kind = songs(kugouNames(name, u"kugou-search"_qs, 20));
        kind.retry = u"kugou-search-retry"_qs;
        kind.message = u"kugou-search-failed-text"_qs;
        kind.list = u"kugou-search-results"_qs;
        kind.footer = u"kugou-search"_qs;
        kind.reloadCall = "refresh";
        kind.failedReload = FailedReload::KeepsRowsBar;
        kind.errorBar = u"kugou-search-error-text"_qs;
        KugouListKind search{kind, u"KugouSearchPage"_qs, u"kugou-search-page"_qs, {}, u"/search/song"_qs, u"songs"_qs, 20};
        search.search = true;
        return search;
    }
    if (name == u"recent plays") {
        // One answer holds the whole history: no next page; a failed pull keeps the rows, said nowhere.
        Kind kind = songs(kugouNames(name, u"kugou-mine"_qs, 6));
        kind.wholeRows = 0;
        kind.pages = false;
        return {kind, u"KugouRecentPlaybackPage"_qs, u"kugou-recent-playback-page"_qs, {}, u"/playhistory/get_recent"_qs,
                u"records"_qs, 6};
    }
    if (name == u"playlists") {
        // The own tab: a failed pull over its rows keeps them and says why once.
        Kind kind = kugouNames(name, u"kugou-mine"_qs, 40);
        kind.wholeRows = kind.firstRows + 2;
        kind.plays = false;
        kind.failedReload = FailedReload::KeepsRowsToast;
        return {kind, u"KugouMinePlaylistsPage"_qs, u"kugou-mine-playlists-page"_qs, {}, u"/favorite/self/list"_qs,
                u"playlists"_qs, 40};
    }
    const bool albums = name == u"favourite albums";
    Kind kind = kugouNames(name, u"kugou-mine"_qs, albums ? 40 : 50);
    kind.wholeRows = kind.firstRows + 2;
    kind.plays = false;
    if (!albums) kind.failedReload = FailedReload::KeepsRowsToast;
    if (albums)
        return {kind, u"KugouMineFavoriteAlbumsPage"_qs, u"kugou-mine-favorite-albums-page"_qs, {}, u"/favorite/album/list"_qs,
                u"albums"_qs, 40};
    return {kind, u"KugouMineFavoriteSingersPage"_qs, u"kugou-mine-favorite-singers-page"_qs, {}, u"/favorite/singer/list"_qs,
            u"singers"_qs, 50};
}

class KugouListPageDriver : public Driver {
public:
    CollectionsStage s;

    Kind kind(const QString& name) const override { return kugouListKind(name).kind; }
    ConnectedShellStage& shell() override { return s; }
    bool start(QSize size, const QString& locale) override {
        if (locale != u"en") {
            s.screen.app().localeProvider().setLanguageTag(locale);
            s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        }
        s.twinSongs = true;
        return s.start() && s.resizeTo(size) && s.waitFor("home-feature-favorite") && s.signIn();
    }

    bool openFailing(const Kind& kind) override {
        const KugouListKind page = kugouListKind(kind.name);
        if (!s.push(page.route, page.properties)) return false;
        if (page.search) {
            // A keyword's composite, then the songs tab; a player that cannot keep its queue
            // hands a song to the service's own list play.
            s.platform.answerData("/search/composite", QJsonObject{{"songs", page.answer(1, 3, 3).value("songs")}});
            s.platform.answerData("/search/singer", QJsonObject{{"singers", QJsonArray{}}});
            s.player.setRoute("GET", "/music/search/capabilities", FakeReply::withStatus(404));
            if (!(s.waitAtRest("kugou-search-field") && s.click("kugou-search-field") && s.typeText("kugou-search-field", "twin")
                  && s.waitAtRest("kugou-search-submit") && s.click("kugou-search-submit") && s.waitFor(kind.row(0), 20'000)
                  && s.waitAtRest("kugou-search-tab-1") && s.click("kugou-search-tab-1")))
                return false;
        }
        if (!s.waitFor(kind.retry, 20'000)) return false;
        m_controller = s.item(page.page)->property("controller").value<QObject*>();
        if (!m_controller) return false;
        m_services = m_controller->property("services").value<KugouMineServices*>();
        if (m_controller->metaObject()->indexOfSignal("hint(QString)") >= 0)
            m_hints = std::make_unique<QSignalSpy>(m_controller, SIGNAL(hint(QString)));
        return m_services != nullptr;
    }
    StreamingListPage* list(const Kind&) override {
        return m_controller ? m_controller->property("list").value<StreamingListPage*>() : nullptr;
    }
    // The slot a reload runs: the page's own controller, or the kit's list a list route builds.
    QObject* controller(const Kind&) override {
        if (auto* route = qobject_cast<StreamingListController*>(m_controller)) return route->list();
        return m_controller;
    }

    void answerPages(const Kind& kind) override {
        const KugouListKind page = kugouListKind(kind.name);
        if (page.itemsKey.isEmpty()) return;  // the stage's own pages
        s.platform.answerBy(page.path, [page](const QJsonObject& body) {
            const int total = page.pageSize + 2;
            const int n = body.value("page").toInt(1);
            return FakeKugouPlatform::success(n <= 1 ? page.answer(1, page.pageSize, total)
                                                     : page.answer(page.pageSize + 1, n == 2 ? 2 : 0, total));
        });
    }
    void failFirstPage(const Kind& kind) override {
        s.platform.queue(kugouListKind(kind.name).path, FakeReply::withStatus(503));
        // The recent plays fall back to the history read by cursor: it fails too.
        if (kind.name == u"recent plays") s.platform.queue(u"/playhistory/get"_qs, FakeReply::withStatus(503));
    }
    void failNextPage(const Kind& kind) override { failFirstPage(kind); }
    int firstPageAsks(const Kind& kind) override { return asks(kind, false); }
    int nextPageAsks(const Kind& kind) override { return asks(kind, true); }
    QString nextPageAsked(const Kind& kind) override {
        const QList<QJsonObject> bodies = s.platform.bodies(kugouListKind(kind.name).path);
        for (auto it = bodies.crbegin(); it != bodies.crend(); ++it)
            if (it->value("page").toInt(1) > 1) return QString::number(it->value("page").toInt());
        return {};
    }

    void holdPlays() override { s.player.setRoute("POST", "/kugou/music/single", FakeReply::hold()); }
    void answerPlays() override {
        s.player.setRoute("POST", "/kugou/music/single",
                          FakeReply::json(R"({"code":200,"message":"success","data":{"playbackState":"playing"}})"));
    }
    // The late answer a refusal: the device's pending play ends, and says nothing more.
    void releaseHeld() override {
        const int hints = m_hints ? int(m_hints->size()) : 0;
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"超时"})"));
        QTRY_VERIFY_WITH_TIMEOUT(!m_services->links().device->hasPendingPlayback(), 10'000);
        if (m_hints) QCOMPARE(int(m_hints->size()), hints);
    }
    int playsSent() override { return s.playerPlays(); }
    void reportPlaying(const Kind&, int row) override {
        const StreamingListPage* page = list({});
        s.playerReports(*page->rows()->rowAt(row));
    }
    // The row's mark as drawn: its spinner, its playing bars, or neither.
    QString drawnMark(const Kind& kind, int row) override {
        QQuickItem* it = s.item(kind.row(row));
        if (!it) return {};
        const QString marks = kind.rowPattern.chopped(2);
        if (QuickItems::findVisible(it, marks + u"preparing"_qs)) return u"preparing"_qs;
        // Bars beside a number, or laid over a cover.
        for (const QString& playing : {u"playing"_qs, u"playing-cover"_qs})
            if (QuickItems::findVisible(it, marks + playing)) return u"playing"_qs;
        return u"idle"_qs;
    }

    // Signed out on the player and here.
    void signOut() override {
        s.kugou.loggedIn = false;
        clearAuth();
    }
    // The read goes to the player (no login kept here) and fails.
    void failSignInRead() override {
        leaveSignIn();
        s.kugou.loggedIn = true;
        clearAuth();
        s.player.setRoute("POST", "/kugou/music/auth/status", FakeReply::withStatus(503, "busy"));
    }
    void silenceSignInRead() override {
        clearAuth();
        s.player.setRoute("POST", "/kugou/music/auth/status", FakeReply::hold());
    }
    int signInReads() override { return s.player.requestCount("/kugou/music/auth/status"); }

    void extra(Step step, const Kind& kind, const QString& locale) override {
        const KugouListKind page = kugouListKind(kind.name);
        StreamingListPage* shown = list(kind);
        // The keyword's letters start at the field's leading end, beside its magnifier, whatever
        // their script: the right one in Arabic.
        if (step == Step::FailedFirst && page.search) {
            QQuickItem* field = s.item(u"kugou-search-field"_qs);
            QVERIFY(field && QuickItems::waitAtRest(s.window));
            const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
            const QRectF words = DrawnPixels::brightSpan(s.window->grabWindow(), box);
            QVERIFY2(!words.isEmpty(), "the keyword is not drawn");
            const double fromLead = locale == u"ar" ? box.right() - words.right() : words.left() - box.left();
            QVERIFY2(fromLead >= 0 && fromLead <= 48,
                     qPrintable(QStringLiteral("the keyword starts %1 from the field's leading end").arg(fromLead)));
        }
        // The page says the kit's words alone, no sentence of its own around them.
        if (step == Step::FailedFirst)
            QCOMPARE(s.item(kind.message)->property("text").toString(),
                     StreamingFailureText::message(Failure{OutcomeKind::ServerError, {}}, locale));
        if (step == Step::Loaded && !page.itemsKey.isEmpty()) QCOMPARE(shown->rows()->hasMore(), kind.pages);
        if (step == Step::MoreRetried && !page.itemsKey.isEmpty()) QVERIFY(!shown->rows()->hasMore());
        // Each row's title beside its number or cover, at the leading side in either direction.
        if (step == Step::Loaded && (page.itemsKey.isEmpty() || page.search))
            for (int i = 0; i < 3; ++i) {
                QQuickItem* row = s.item(kind.row(i));
                const QString names = page.search ? u"kugou-search-row-"_qs : u"kugou-collection-row-"_qs;
                const QString wrong = RowReading::fromItsCover(row, QuickItems::findVisible(row, names + (page.search ? u"cover"_qs : u"lead"_qs)),
                                                               QuickItems::findVisible(row, names + u"title"_qs),
                                                               locale == u"ar");
                QVERIFY2(wrong.isEmpty(), qPrintable(QStringLiteral("row %1: ").arg(i) + wrong));
            }
        // Play All the player never answers: the list's first row prepares through the window,
        // then one word; the late answer adds nothing.
        if (step == Step::Namesake && !kind.playAll.isEmpty()) playAllPends(kind, locale);
        // A tap signed out opens the sign-in page; the user comes back from it.
        if (step == Step::SignedOut) {
            QVERIFY(s.waitFor("kugouLoginPage", 20'000));
            leaveSignIn();
        }
    }
    void end(const Kind&) override { QCOMPARE(s.platform.faults, QStringList()); }

private:
    int asks(const Kind& kind, bool later) const {
        int n = 0;
        for (const QJsonObject& body : s.platform.bodies(kugouListKind(kind.name).path))
            if ((body.value("page").toInt(1) > 1) == later) ++n;
        return n;
    }
    void clearAuth() {
        auto cleared = std::make_shared<bool>(false);
        Async::startDetached([](KugouAuthService* auth, std::shared_ptr<bool> done) -> QCoro::Task<> {
            co_await auth->clearAuth();
            *done = true;
        }(m_services->links().auth, cleared), "sign out for the test");
        QTRY_VERIFY(*cleared);
    }
    void leaveSignIn() {
        if (s.item("kugouLoginPage")) QVERIFY(s.leave("kugou-login-back", "kugouLoginPage"));
    }
    void playAllPends(const Kind& kind, const QString& locale) {
        StreamingListPage* page = list(kind);
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale);
        const int hints = int(m_hints->size());
        holdPlays();
        const qint64 tapped = clock().nowMs();
        QVERIFY(s.waitAtRest(kind.playAll) && s.click(kind.playAll));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.heldCount(), 1, 10'000);
        QTRY_COMPARE(drawnMark(kind, 0), u"preparing"_qs);
        QCOMPARE(StreamingListPageContract::markOf(page, 0), u"preparing"_qs);
        clock().advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QCoreApplication::processEvents();
        QCOMPARE(drawnMark(kind, 0), u"preparing"_qs);
        // Counted as said, not as shown: the app's clock has run an earlier toast out meanwhile.
        QCOMPARE(int(m_hints->size()), hints);
        clock().advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE(int(m_hints->size()), hints + 1);  // the window's one word
        QCOMPARE(m_hints->last().first().toString(), notStarted);
        QTRY_VERIFY_WITH_TIMEOUT(this->told(notStarted) > 0, LiveClock::kCatchUpMs);
        QTRY_COMPARE(drawnMark(kind, 0), u"idle"_qs);
        releaseHeld();
        QCOMPARE(int(m_hints->size()), hints + 1);
        answerPlays();
    }

    QObject* m_controller = nullptr;
    KugouMineServices* m_services = nullptr;
    std::unique_ptr<QSignalSpy> m_hints;  // the collection page's own words
};
}  // namespace kugou_list_page_contract
