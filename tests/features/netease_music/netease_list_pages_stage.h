#pragma once
#include "app_localizations.h"
#include "drawn_pixels.h"
#include "fake_netease_album_artist.h"
#include "fake_netease_catalogue.h"
#include "fake_search_routes.h"
#include "netease_screen_stage.h"
#include "streaming_list_page_contract.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QJsonArray>
#include <algorithm>
#include <QTest>

// NetEase's list pages (a playlist, an album, an artist, a chart, a Mine
// song list, a search's songs tab) on the shared list-page road: their
// routes, the platform's pages (two rows of one title in each) and the
// player's answers and reports.
namespace netease_list_pages_screen {
const QString kSongsPath = u"/openapi/music/basic/playlist/song/list/get/v3"_qs;
const QString kHeaderPath = u"/openapi/music/basic/playlist/detail/get/v2"_qs;
const QString kSearchPath = u"/openapi/music/basic/search/song/get/v3"_qs;
const QString kRecentPath = u"/openapi/music/basic/song/play/record/list"_qs;
const QString kSingle = u"/netease/music/single"_qs;

struct ListPageKind {
    QString route;
    QString page;
    QVariantMap properties;
    QString prefix;    // the page's pieces: "<prefix>-retry", "<prefix>-song-<n>"...
    QString message;   // the first page's failure words
    QString list;      // the list the user scrolls
    // The routes whose next answer fails the first page (a chart falls back on a search).
    QStringList firstPaths;
    // The route a next page asks, its offset, and the rows the first page shows; no route: one page.
    QString morePath;
    int firstRows = 0;
    bool playsAll = true;
    QByteArray method = "GET";  // how the platform is asked
    // The rows' names ("<rows><n>"); none: "<prefix>-song-".
    QString rows;
    // A search page: its keyword searched, then its songs tab shown.
    bool searches = false;
    QString rowName(int row) const { return (rows.isEmpty() ? prefix + u"-song-"_qs : rows) + QString::number(row); }
};

inline ListPageKind listPageKind(const QString& kind) {
    const auto card = [](const QString& id, const QString& title, const QString& type) {
        return QVariantMap{{u"id"_qs, id}, {u"title"_qs, title}, {u"subtitle"_qs, u"Lin"_qs}, {u"resourceType"_qs, type}};
    };
    if (kind == u"playlist")
        return {u"NetEasePlaylistDetailPage"_qs, u"netease-playlist-detail-page"_qs,
                {{u"card"_qs, card(u"pl150"_qs, u"Long"_qs, u"playlist"_qs)}}, u"netease-playlist"_qs,
                u"netease-playlist-message"_qs, u"netease-playlist-list"_qs, {kSongsPath}, kSongsPath, 100};
    if (kind == u"album")
        return {u"NetEaseAlbumDetailPage"_qs, u"netease-album-page"_qs,
                {{u"card"_qs, QVariantMap{{u"id"_qs, u"al80"_qs}, {u"title"_qs, u"City Nights"_qs}, {u"artist"_qs, u"Artist 1"_qs},
                                          {u"resourceType"_qs, u"album"_qs}}}},
                u"netease-album"_qs, u"netease-album-error"_qs, u"netease-album-list"_qs,
                {FakeNetEaseAlbumArtist::kAlbumPath}, FakeNetEaseAlbumArtist::kAlbumPath, 80, true, "POST"};
    if (kind == u"artist")
        return {u"NetEaseArtistDetailPage"_qs, u"netease-artist-page"_qs,
                {{u"card"_qs, QVariantMap{{u"id"_qs, u"ar30"_qs}, {u"title"_qs, u"Zone Artist"_qs}, {u"resourceType"_qs, u"artist"_qs}}}},
                u"netease-artist"_qs, u"netease-artist-error"_qs, u"netease-artist-songs"_qs,
                {FakeNetEaseAlbumArtist::kArtistSongsPath}, FakeNetEaseAlbumArtist::kArtistSongsPath, 30};
    if (kind == u"toplist")
        return {u"NetEaseToplistDetailPage"_qs, u"netease-toplist-detail-page"_qs,
                {{u"card"_qs, card(u"hot"_qs, u"Hot"_qs, u"toplist"_qs)}}, u"netease-toplist"_qs,
                u"netease-toplist-message"_qs, u"netease-toplist-list"_qs, {kHeaderPath, kSearchPath}, {}, 12};
    if (kind == u"search") {
        // The all tab's song search fails first, then the songs tab's own first page.
        ListPageKind search{u"NetEaseSearchPage"_qs, u"netease-search-page"_qs, {}, u"netease-search"_qs,
                            u"netease-search-message"_qs, u"netease-search-list"_qs, {kSearchPath, kSearchPath}, kSearchPath, 20, false};
        search.rows = u"netease-search-row-"_qs;
        search.searches = true;
        return search;
    }
    return {u"NetEaseMineRecentPlayPage"_qs, u"netease-mine-songs-page"_qs,
            {{u"listKind"_qs, u"recent"_qs}, {u"knownCount"_qs, 0}}, u"netease-mine"_qs, u"netease-mine-message"_qs,
            u"netease-mine-songs"_qs, {kRecentPath}, {}, 12, false};
}

// `count` songs of `prefix`, the second named as the first: a mark by title would light both.
inline QJsonArray twinnedSongs(const QString& prefix, int count) {
    QJsonArray songs = FakeNetEaseCatalogue::songs(prefix, count);
    QJsonObject second = songs.at(1).toObject();
    second.insert(u"name"_qs, songs.at(0).toObject().value(u"name"_qs));
    songs.replace(1, second);
    return songs;
}

struct ListPagesStage : NetEaseScreenStage {
    FakeNetEaseCatalogue catalogue{openApi};
    FakeNetEaseAlbumArtist albumArtist{openApi};
    FakeSearchRoutes searchRoutes;

    bool startAt(QSize size, const QString& locale) {
        if (locale != u"en") {
            screen.app().localeProvider().setLanguageTag(locale);
            shellQml = QmlScreenStage::mirroringShellWindow(0);
        }
        if (!start()) return false;
        catalogue.install();
        albumArtist.install();
        catalogue.playlistSongs.insert(u"pl150"_qs, twinnedSongs(u"p"_qs, 150));
        catalogue.playlistHeaders.insert(u"pl150"_qs, FakeNetEaseCatalogue::playlistRecord(u"pl150"_qs, u"Long"_qs, 150));
        catalogue.playlistSongs.insert(u"hot"_qs, twinnedSongs(u"h"_qs, 12));
        catalogue.playlistHeaders.insert(u"hot"_qs, FakeNetEaseCatalogue::playlistRecord(u"hot"_qs, u"Hot Chart"_qs, 12));
        catalogue.recentSongs = twinnedSongs(u"r"_qs, 12);
        albumArtist.artistSongs.insert(u"ar30"_qs, twinnedSongs(u"ars"_qs, 45));
        // The search: songs page on by twenty; the other kinds find nothing; a hit the player
        // cannot keep its queue for goes over as one NetEase song.
        openApi.songs = twinnedSongs(u"s"_qs, 45);
        for (const QString& path : {u"/openapi/music/basic/search/artists/get/v2"_qs, u"/openapi/music/basic/search/album/get/v2"_qs,
                                    u"/openapi/music/basic/search/playlist/get/v2"_qs})
            openApi.serveData(path, [](const QJsonObject&) { return QJsonObject{{u"records"_qs, QJsonArray()}}; });
        searchRoutes.playStatus = u"error"_qs;
        searchRoutes.playErrorCode = u"unsupported"_qs;
        searchRoutes.install(player);
        FakeNetEaseAlbumArtist::Album& album = albumArtist.albums[u"al80"_qs];
        QJsonObject second = album.songs.at(1).toObject();
        second.insert(u"name"_qs, album.songs.at(0).toObject().value(u"name"_qs));
        album.songs.replace(1, second);
        return resizeTo(size);
    }
    QObject* controllerOf(const ListPageKind& kind) const {
        QQuickItem* page = item(kind.page);
        return page ? qvariant_cast<QObject*>(page->property("controller")) : nullptr;
    }
    bool shows(const QString& name) const { return item(name) && item(name)->isVisible(); }
    QString text(const QString& name) const { return item(name) ? item(name)->property("text").toString() : QString(); }
    // The offset the last request to `path` asked.
    int lastOffset(const QString& path) const {
        const QList<QJsonObject> asked = openApi.bizContents(path);
        return asked.isEmpty() ? -1 : asked.last().value(u"offset"_qs).toInt();
    }
};

// NetEase's side of the list-page road: its platform's routes and its player's.
class Driver : public StreamingListPageContract::Driver {
public:
    StreamingListPageContract::Kind kind(const QString& name) const override {
        const ListPageKind k = listPageKind(name);
        StreamingListPageContract::Kind out;
        out.service = u"netease"_qs;
        out.name = name;
        out.rowPattern = k.rowName(0).chopped(1) + u"%1"_qs;
        out.retry = k.prefix + u"-retry"_qs;
        out.message = k.message;
        out.list = k.list;
        out.footer = k.prefix;
        if (k.playsAll) out.playAll = u"netease-detail-play-all"_qs;
        out.firstRows = k.firstRows;
        // The search's songs tab has no pull of its own; the album and artist pages no pull at all:
        // their reload runs what one would.
        out.reloads = !k.searches;
        if (name == u"album" || name == u"artist") out.reloadCall = "reload";
        out.pages = !k.morePath.isEmpty();
        out.nextPage = QString::number(k.firstRows);
        return out;
    }
    bool start(QSize size, const QString& locale) override { return s.startAt(size, locale); }
    ConnectedShellStage& shell() override { return s; }

    bool openFailing(const StreamingListPageContract::Kind& kind) override {
        const ListPageKind k = listPageKind(kind.name);
        if (!s.openPage(k.route, k.properties, k.page)) return false;
        if (!k.searches) return true;
        // The all tab's song search fails first, then the songs tab's own first page.
        if (!s.typeText(u"netease-search-field"_qs, u"Blue"_qs) || !s.waitClick(u"netease-search-submit"_qs)) return false;
        if (!QTest::qWaitFor([&] { return s.shows(kind.retry); }, 20'000)) return false;
        if (!s.waitClick(u"netease-search-tab-1"_qs)) return false;
        return QTest::qWaitFor([&] { return s.controllerOf(k)->property("currentTab").toInt() == 1; }, 10'000);
    }
    StreamingListPage* list(const StreamingListPageContract::Kind& kind) override {
        QObject* page = controller(kind);
        return page ? qvariant_cast<StreamingListPage*>(page->property("list")) : nullptr;
    }
    QObject* controller(const StreamingListPageContract::Kind& kind) override { return s.controllerOf(listPageKind(kind.name)); }
    void answerPages(const StreamingListPageContract::Kind&) override {}  // the platform answers once its failures are spent
    void failFirstPage(const StreamingListPageContract::Kind& kind) override {
        const ListPageKind k = listPageKind(kind.name);
        for (const QString& path : k.firstPaths) s.openApi.queueReply(k.method, path, FakeReply::withStatus(503, "busy"));
    }
    void failNextPage(const StreamingListPageContract::Kind& kind) override {
        const ListPageKind k = listPageKind(kind.name);
        s.openApi.queueReply(k.method, k.morePath, FakeReply::withStatus(503, "busy"));
    }
    // The first page's reads: the list's first route asked from its start.
    int firstPageAsks(const StreamingListPageContract::Kind& kind) override {
        const QList<QJsonObject> asked = s.openApi.bizContents(listPageKind(kind.name).firstPaths.first());
        return int(std::ranges::count_if(asked, [](const QJsonObject& body) { return body.value(u"offset"_qs).toInt() == 0; }));
    }
    int nextPageAsks(const StreamingListPageContract::Kind& kind) override {
        return s.openApi.requestCount(listPageKind(kind.name).morePath);
    }
    // The offset of the album's songs, or of the list's own route.
    QString nextPageAsked(const StreamingListPageContract::Kind& kind) override {
        const QString path = kind.name == u"album" ? FakeNetEaseAlbumArtist::kAlbumSongsPath : listPageKind(kind.name).morePath;
        return QString::number(s.lastOffset(path));
    }

    void holdPlays() override { s.netease.singleReply = FakeReply::hold(); }
    void answerPlays() override { s.netease.singleReply = FakeReply::json(R"({"code":200,"message":"ok"})"); }
    void releaseHeld() override { s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"busy"})")); }
    int playsSent() override { return s.player.requestCount(kSingle); }
    void reportPlaying(const StreamingListPageContract::Kind& kind, int row) override {
        const StreamingRow played = *list(kind)->rows()->rowAt(row);
        s.netease.reportPlaying(played.id, played.title, played.subtitle);
    }

    // Signed out of NetEase on the player: asked to authorise there.
    void signOut() override { s.netease.loginReply = QByteArrayLiteral(R"({"code":200,"data":{"isLogin":false}})"); }
    QString signInWords(const QString& locale) override { return lookupS(locale).neteaseAuthorizeOnDevice(); }
    void failSignInRead() override { s.player.setRoute("GET", kLogin, FakeReply::withStatus(503, "busy")); }
    void silenceSignInRead() override { s.player.setRoute("GET", kLogin, FakeReply::hold()); }
    int signInReads() override { return s.player.requestCount(kLogin); }

    void extra(Step step, const StreamingListPageContract::Kind& kind, const QString& locale) override {
        // The artist page's tabs start at the leading edge, its songs first: the right one in Arabic.
        if (step == Step::FailedFirst && kind.name == u"artist") {
            const QString off = QuickItems::notFromLeadingEdge(
                s.window, {s.item(u"netease-artist-tab-0"_qs), s.item(u"netease-artist-tab-1"_qs)}, 24, locale == u"ar");
            QVERIFY2(off.isEmpty(), qPrintable(off));
        }
        if (step == Step::FailedFirst && kind.name == u"search") readsFromTheLeadingSide(s, locale == u"ar");
        // The page's pending play is the service's one: the hub and the search results mark it too.
        if (step == Step::Loaded) QCOMPARE(list(kind)->feedback(), s.service()->playbackFeedback());
    }
    void end(const StreamingListPageContract::Kind&) override { QCOMPARE(s.openApi.badSignatures(), 0); }

private:
    // The search page from the side its language reads from (the right in Arabic): the back
    // button pointing out of the page, then the field; the tabs from that edge; the keyword's
    // words beside the field's leading end and the field's end icon beyond them, apart.
    static void readsFromTheLeadingSide(ListPagesStage& s, bool rtl) {
        QQuickItem* back = s.item(u"netease-search-back"_qs);
        QQuickItem* field = s.item(u"netease-search-field"_qs);
        QVERIFY(back && field);
        QString off = QuickItems::notFromLeadingEdge(s.window, {back, field}, 24, rtl);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QList<QQuickItem*> tabs;
        for (int i = 0; i < 5; ++i) tabs << s.item(u"netease-search-tab-"_qs + QString::number(i));
        off = QuickItems::notFromLeadingEdge(s.window, tabs, 24, rtl);
        QVERIFY2(off.isEmpty(), qPrintable(off));
        QVERIFY(QuickItems::waitAtRest(s.window));
        const QImage shot = s.window->grabWindow();
        QCOMPARE(DrawnPixels::chevronPointing(shot, DrawnPixels::areaOf(s.window, back)), rtl ? 1 : -1);
        const QRectF box = field->mapRectToScene(QRectF(0, 0, field->width(), field->height()));
        // The keyword's white letters, as drawn: the hint and the icons are grey.
        const QRectF words = DrawnPixels::brightSpan(shot, box);
        QVERIFY2(!words.isEmpty(), "the keyword is not drawn");
        const double wordsLeft = words.left(), wordsRight = words.right();
        QQuickItem* clear = s.item(u"netease-search-clear"_qs);
        QVERIFY(clear);
        const QRectF icon = clear->mapRectToScene(clear->boundingRect());
        const double fromLead = rtl ? box.right() - wordsRight : wordsLeft - box.left();
        QVERIFY2(fromLead >= 0 && fromLead <= 24, qPrintable(QStringLiteral("the words start %1 from the field's leading end").arg(fromLead)));
        QVERIFY2(rtl ? icon.right() <= wordsLeft : icon.left() >= wordsRight,
                 qPrintable(QStringLiteral("the end icon at %1..%2, the words at %3..%4").arg(icon.left()).arg(icon.right()).arg(wordsLeft).arg(wordsRight)));
    }

    static inline const QString kLogin = u"/netease/music/login"_qs;
    ListPagesStage s;
};
}  // namespace netease_list_pages_screen
