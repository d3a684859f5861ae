#include "data/services/session/device_session.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "features/apple_music/data/apple_music_favorite_tab.h"
#include "connected_shell_stage.h"
#include "fake_cover_reply.h"
#include "fake_favorites_routes.h"
#include "fake_player.h"
#include "fake_playlist_routes.h"
#include "my_app.h"
#include "providers/device_settings_provider.h"
#include "providers/toast_utils.h"
#include "qml_screen_stage.h"
#include "quick_items.h"
#include "screen_capture.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

// My Favorites from Home's shortcut, over the real root and a loopback fake
// player: tabs by the player's region, the library's sections, the recent
// plays, and every press looked for in the player's log.
using QuickItems::findVisible;

namespace {
// A streaming service registered by the test under the source kind of the
// region's one streaming tab, whose description it keeps: signed out until
// its sign-in runs, a list of
// collections and one of songs, and a log of what the hub asked of it.
class LoggingStreamingService final : public StreamingService, AppleMusicFavoriteTab, StreamingHub {
public:
    bool signedIn = false;
    int signIns = 0;
    QStringList played;  // "<title> of <queue size>"
    QStringList opened;
    int playlistLoads = 0;

    QString packageName() const override { return u"com.vessany.vsnapplemusic"_qs; }
    QString sourceKind() const override { return u"appleMusic"_qs; }
    StreamingFavorites* favorites() override { return this; }
    StreamingHub* hub() override { return this; }

    QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn() override {
        if (signedIn) co_return FavoriteAvailability::available();
        co_return FavoriteAvailability{FavoriteAvailabilityStatus::unauthenticated, u"请先在设备端登录"_qs};
    }
    QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition d, int, std::optional<FavoritePageCursor>) override {
        FavoritePage page;
        if (d.id == u"apple_playlists") ++playlistLoads;
        if (d.id == u"apple_playlists" || d.id == u"apple_songs") {
            for (int i = 0; i < 2; ++i) {
                FavoriteItem item;
                item.source = d.source;
                item.resourceType = d.resourceType;
                item.membershipRole = d.role;
                item.title = (d.id == u"apple_songs" ? u"Hub Song %1"_qs : u"Hub List %1"_qs).arg(i);
                item.isPlayable = d.resourceType == FavoriteResourceType::song;
                item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(d.resourceType);
                item.resourceRef.collectionId = d.id + QString::number(i);
                page.items << item;
            }
        }
        co_return FavoritePageResult::of(page);
    }
    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override {
        played << item.title + u" of "_qs + QString::number(queue.size());
        co_return Outcome<>();
    }
    // The first list opens its page through the service's own road, the second names its page to the hub.
    QCoro::Task<Outcome<>> openCollection(FavoriteItem item) override {
        opened << item.title;
        co_return pages()->open({u"AppleMusicAlbumDetailPage"_qs, {{"albumId", item.resourceRef.collectionId}}, nullptr});
    }
    std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const override {
        if (item.title != u"Hub List 1") return std::nullopt;
        return StreamingPageRequest{u"AppleMusicPlaylistDetailPage"_qs, {{"playlistId", item.resourceRef.collectionId}}, nullptr};
    }
    QCoro::Task<Outcome<>> signIn() override {
        ++signIns;
        signedIn = true;
        co_return Outcome<>();
    }
};
// Whether a navigator of the window shows `route` on top, with `key` among its page's properties.
bool navigatorShows(QQuickItem* item, const char* route, const char* key) {
    if (!item->isVisible()) return false;
    if (item->property("isAppNavigator").toBool()) {
        const QObject* top = item->property("currentItem").value<QObject*>();
        if (top && top->property("routeName").toString() == QLatin1String(route) &&
            top->property("pageProperties").toMap().contains(QLatin1String(key)))
            return true;
    }
    for (QQuickItem* child : item->childItems())
        if (navigatorShows(child, route, key)) return true;
    return false;
}
bool hubShowsPage(QQuickWindow* window, const char* route, const char* key) {
    return QTest::qWaitFor([&] { return navigatorShows(window->contentItem(), route, key); }, 10'000);
}
}  // namespace

class TestScreenUnifiedFavorites : public QObject {
    Q_OBJECT

    struct Stage : ConnectedShellStage {
        FakeFavoritesRoutes favorites;
        FakePlaylistRoutes playlists;

        // What the player answers to record removals, and what it was sent.
        bool removesById = true;
        QList<QJsonObject> mutations;
        QStringList coversServed;  // the cover paths the player was asked for

        ~Stage() { player.stop(); }
        bool start() {
            if (!serveHandshake("SN-F")) return false;
            player.setRouteHandler("POST", "/scan/v2/command", [this](const RecordedRequest& r) {
                const QJsonObject body = QJsonDocument::fromJson(r.body).object();
                mutations << body;
                QJsonObject answer{{"code", 200}, {"complete", true}, {"resourceType", "recent_played"}, {"resourceVersion", 1}};
                if (body.value("operation").toString() == u"DELETE") {
                    answer.insert("deleted", true);
                    favorites.recent.removeIf([&](const FakeFavoritesRoutes::Recent& rec) {
                        return rec.recordId == body.value("recordId").toInteger(-1);
                    });
                } else {
                    answer.insert("identityCheckVersion", 1);
                    answer.insert("capabilities", QJsonObject{{"removeByRecordId", removesById}});
                }
                return FakeReply::json(QJsonDocument(answer).toJson(QJsonDocument::Compact));
            });
            playlists.install(player);
            favorites.install(player);
            player.setRouteHandler("GET", "/music/cover", [this](const RecordedRequest& r) {
                coversServed << r.queryValue("path");
                return fakeCoverReply(QColor("#C2572E"));
            });
            playlists.playlists = {{21, "Late Night", 120, {"/c/1.jpg", "/c/2.jpg", "/c/3.jpg", "/c/4.jpg"}},
                                   {22, "Unsorted", 0, {}},
                                   {23, "Road", 7, {"/c/5.jpg"}}};
            favorites.songs = 7;
            favorites.albums = 4;
            favorites.artists = 0;
            favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
            for (int i = 0; i < 6; ++i)
                favorites.recent.append({i + 1, QStringLiteral("Played %1").arg(i),
                                         i == 2 ? u"netease"_qs : i == 4 ? u"apple_music"_qs : QString()});
            return show();
        }
        // The player's settings now tell `zone`, and the app has read them.
        bool useZone(const QString& zone, const QString& zoneId) {
            favorites.timeZone = zone;
            favorites.timeZoneId = zoneId;
            DeviceSettingsProvider& settings = screen.app().deviceSettingsProvider();
            settings.refreshSettings();
            return QTest::qWaitFor([&] {
                return !settings.isLoading() && settings.deviceTimeZone().value_or(QString()) == zone
                       && settings.deviceTimeZoneId().value_or(QString()) == zoneId;
            }, 5000);
        }
        bool press(const QString& name) { return click(name); }
        bool waitAndPress(const QString& name) { return waitAndClick(name); }
        // Home at `size` with the hub closed and a clear log.
        bool home(QSize size) {
            for (const QString page : {"playlist-songs", "my-playlist", "favorites"}) {
                if (!item(page + "-screen")) continue;
                if (!press(page + "-back")) return false;
                if (!QTest::qWaitFor([&] { return !item(page + "-screen"); }, 5000)) return false;
            }
            player.clearLog();
            return resizeTo(size);
        }
        bool openHub() {
            return waitAndPress("home-feature-favorite") && QTest::qWaitFor([&] {
                       QQuickItem* page = item("favorites-screen");
                       return page && qAbs(page->mapToScene(QPointF(0, 0)).x()) < 0.5;
                   }, 10'000);
        }
        // Some request to the player named `path`.
        bool sentPath(const QString& path) const {
            for (const RecordedRequest& r : player.requests())
                if (r.query.toString(QUrl::FullyDecoded).contains(path) || QString::fromUtf8(r.body).contains(path)) return true;
            return false;
        }
        QObject* hub() const {
            QQuickItem* page = item("favorites-screen");
            return page ? page->property("controller").value<QObject*>() : nullptr;
        }
        QStringList tabNames() const {
            QStringList out;
            QQuickItem* tabs = item("favorites-tabs");
            if (!tabs) return out;
            const QVariantList model = tabs->property("model").toList();
            for (const QVariant& t : model) out << t.toMap().value("name").toString();
            return out;
        }
    };

    std::unique_ptr<Stage> m_stage;
    // The app's own service while a test's fake stands in its place.
    std::unique_ptr<StreamingService> m_replaced;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<Stage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // No player: the library says to connect one, and no app library is read.
    void withoutAPlayer_data() { QmlScreenStage::addWindowSizes(); }
    void withoutAPlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QCOMPARE(s.tabNames(), (QStringList{"local", "recent", "appleMusic"}));
        QVERIFY(s.waitFor("favorites-panel-message"));
        QTRY_COMPARE(s.item("favorites-panel-message")->property("text").toString(), QString("Please connect device first"));
        // A desktop has no pull-down gesture to suggest; the retry button stands.
        QVERIFY(s.waitFor("favorites-panel-retry"));
        QCOMPARE(QuickItems::visibleTexts(s.window->contentItem(), QRegularExpression("Pull down")), QStringList());
        QVERIFY(!s.shot("favorites_no_device_" + suffix).isEmpty());
        QVERIFY(s.press("favorites-tab-appleMusic"));
        QTRY_COMPARE(s.item("favorites-panel-message")->property("text").toString(), QString("Please connect device first"));
        QCOMPARE(s.player.requestCount("/apps/search"), 0);
    }

    // The player's time zone decides the tabs; an unknown zone asks the settings once.
    void tabsFollowTheRegion_data() {
        QTest::addColumn<QString>("zone");
        QTest::addColumn<QString>("zoneId");
        QTest::addColumn<QStringList>("tabs");
        const QStringList china{"local", "recent", "qqMusic", "netease", "appleMusic", "kugou"};
        QTest::newRow("shanghai") << "" << "Asia/Shanghai" << china;
        QTest::newRow("china standard time") << "中国标准时间" << "" << china;
        QTest::newRow("berlin") << "" << "Europe/Berlin" << QStringList{"local", "recent", "appleMusic"};
    }
    void tabsFollowTheRegion() {
        QFETCH(QString, zone);
        QFETCH(QString, zoneId);
        QFETCH(QStringList, tabs);
        Stage& s = *m_stage;
        if (!s.screen.app().deviceSession().isCurrentDeviceHealthy()) QVERIFY(s.connectPlayer());
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.useZone(zone, zoneId));
        s.player.clearLog();
        QVERIFY(s.openHub());
        QTRY_COMPARE(s.tabNames(), tabs);
        QCOMPARE(s.player.requestCount("/settings/get_info"), 0);
        if (tabs.size() == 6) QVERIFY(!s.shot("favorites_six_tabs_1180x820").isEmpty());
    }

    // "未知" is not a zone: three tabs, one settings read; a later Shanghai reply gives six in place.
    void unknownZoneAsksOnce() {
        Stage& s = *m_stage;
        QVERIFY(s.home(QSize(420, 860)));
        QVERIFY(s.useZone("未知", ""));
        s.player.clearLog();
        QVERIFY(s.openHub());
        QCOMPARE(s.tabNames(), (QStringList{"local", "recent", "appleMusic"}));
        QTRY_COMPARE(s.player.requestCount("/settings/get_info"), 1);
        QVERIFY(s.waitFor("favorites-section-local_songs"));
        QVERIFY(!s.shot("favorites_three_tabs_420x860").isEmpty());
        QVERIFY(s.useZone("", "Asia/Shanghai"));
        QTRY_COMPARE(s.tabNames(), (QStringList{"local", "recent", "qqMusic", "netease", "appleMusic", "kugou"}));
        QVERIFY(s.item("favorites-screen"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        // The same region again keeps what was loaded.
        // Every answer of that reload has landed before the log is cleared.
        QTRY_VERIFY(!s.hub()->property("refreshing").toBool());
        s.player.clearLog();
        QVERIFY(s.useZone("", "Asia/Hong_Kong"));
        QVERIFY(s.waitFor("favorites-section-local_songs"));
        QCOMPARE(s.player.requestCount("/music/collect_list"), 0);
    }

    // The library: playlists with New Playlist, songs in pages of three,
    // albums; no empty artists. Every press is in the player's log.
    void librarySections_data() {
        QmlScreenStage::addWindowSizes();
        QTest::newRow("wide") << QSize(1440, 900) << "1440x900";
    }
    void librarySections() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QVERIFY(s.waitFor("favorites-card-local_albums-3"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        QVERIFY(!s.item("favorites-section-local_artists"));
        QCOMPARE(s.player.requests("/music/collect_list").first().queryValue("pageSize"), QString("100"));
        QCOMPARE(s.player.requests("/music/collect_lbums").first().queryValue("type"), QString("1"));
        QQuickItem* pages = s.item("favorites-song-pages-local_songs");
        QCOMPARE(pages->property("count").toInt(), 3);
        QCOMPARE(int(s.item("favorites-song-page-0")->width()), size.width() == 420 ? 284 : 286);
        QVERIFY(!s.shot("favorites_local_" + suffix).isEmpty());

        // An empty playlist says so; another opens its songs.
        QVERIFY(s.press("favorites-card-local_playlists-1"));
        QTRY_VERIFY(s.screen.app().toasts().messages().contains("Playlist has no songs"));
        QVERIFY(!s.item("playlist-songs-screen"));
        QVERIFY(s.press("favorites-card-local_playlists-0"));
        QVERIFY(s.waitFor("playlist-songs-screen"));
        QTRY_COMPARE(s.player.requests("/music/all/playlists/details").value(0).queryValue("playListId"), QString("21"));
        QVERIFY(s.waitAndPress("playlist-songs-back"));
        QTRY_VERIFY(!s.item("playlist-songs-screen"));

        // A song plays the library's favourite songs from it and shows as playing.
        s.player.clearLog();
        QVERIFY(s.waitAndPress("favorites-song-local_songs-1"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.commands("play_music_all").isEmpty(), 10'000);
        const RecordedRequest play = s.commands("play_music_all").first();
        QCOMPARE(play.queryValue("music_all_type"), QString("FavoriteSongs"));
        QCOMPARE(play.queryValue("music_path"), QString("/music/fav/1.flac"));
        QTRY_COMPARE(s.item("favorites-song-local_songs-1")->property("playbackState").toString(), QString("selected"));
        QCOMPARE(s.commands("play_music_all").size(), 1);
    }

    // The album cards and song tiles show their record's cover from the player;
    // the song that plays is marked over its cover.
    void tilesShowTheirCovers_data() { QmlScreenStage::addWindowSizes(); }
    void tilesShowTheirCovers() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QVERIFY(s.waitFor("favorites-card-local_albums-0"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        const auto drawn = [&](const QString& tile) {
            QQuickItem* picture = findVisible(s.item(tile), "shared-music-cover-image");
            return picture && picture->property("status").toInt() == 1 &&  // Image.Ready
                   picture->property("source").toString().contains("music%2Fcover");
        };
        QTRY_VERIFY_WITH_TIMEOUT(s.coversServed.contains("/music/fav/album0.jpg"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(s.coversServed.contains("/music/fav/cover0.jpg"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-card-local_albums-0"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-song-local_songs-0"), 10'000);
        // A playlist's songs' covers: one, or the first of its grid.
        QTRY_VERIFY_WITH_TIMEOUT(s.coversServed.contains("/c/5.jpg") && s.coversServed.contains("/c/1.jpg"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-card-local_playlists-2"), 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(drawn("favorites-card-local_playlists-0"), 10'000);

        QVERIFY(s.waitAndPress("favorites-song-local_songs-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.item("favorites-song-local_songs-1")->property("playbackState").toString(),
                                  QString("selected"), 10'000);
        QVERIFY(findVisible(s.item("favorites-song-local_songs-1"), "favorites-song-preparing"));
        QVERIFY(!s.shot("favorites_covers_playing_" + suffix).isEmpty());
    }

    // New Playlist asks a name and sends it.
    void newPlaylist() {
        Stage& s = *m_stage;
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-new-playlist"));
        QQuickItem* field = nullptr;
        QTRY_VERIFY((field = s.item("name-input-field")) != nullptr);
        field->setProperty("text", " Road Trip ");
        QVERIFY(s.press("name-input-confirm"));
        QTRY_VERIFY(!s.player.requests("/music/command").isEmpty());
        const RecordedRequest add = s.player.requests("/music/command").last();
        QCOMPARE(add.queryValue("action"), QString("playlist_update"));
        QCOMPARE(add.queryValue("playlist_operate"), QString("add"));
        QCOMPARE(add.queryValue("playlist_name"), QString("Road Trip"));
        QTRY_VERIFY(s.waitFor("favorites-card-local_playlists-3"));
    }

    // A section that fails shows its retry box; the others load; the box retries.
    void failedSection() {
        Stage& s = *m_stage;
        QVERIFY(s.home(QSize(1180, 820)));
        s.favorites.refuseAlbums = true;
        QVERIFY(s.openHub());
        QVERIFY(s.waitFor("favorites-section-failure-local_albums"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        QVERIFY(!s.shot("favorites_failed_section_1180x820").isEmpty());
        s.favorites.refuseAlbums = false;
        const int asked = s.player.requestCount("/music/collect_lbums");
        QVERIFY(s.press("favorites-section-failure-local_albums"));
        QTRY_COMPARE(s.player.requestCount("/music/collect_lbums"), asked + 1);
        QVERIFY(s.waitFor("favorites-card-local_albums-0"));
    }

    // Recent plays: one list; NetEase's records stay hidden outside the mainland.
    void recentPlays_data() { QmlScreenStage::addWindowSizes(); }
    void recentPlays() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage& s = *m_stage;
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(size));
        QVERIFY(s.openHub());
        QTRY_COMPARE(s.tabNames(), (QStringList{"local", "recent", "appleMusic"}));
        QVERIFY(s.waitAndPress("favorites-tab-recent"));
        QVERIFY(s.waitFor("favorites-recent-row-4"));
        QVERIFY(!s.item("favorites-recent-row-5"));
        QStringList titles;
        for (int i = 0; i < 5; ++i)
            titles << findVisible(s.item("favorites-recent-row-" + QString::number(i)), "favorites-song-title")->property("text").toString();
        QCOMPARE(titles, (QStringList{"Played 0", "Played 1", "Played 3", "Played 4", "Played 5"}));
        QCOMPARE(s.player.requests("/music/recently_played").first().queryValue("limit"), QString("100"));
        QVERIFY(!s.shot("favorites_recent_" + suffix).isEmpty());
        // A recent play of the library plays again by its record.
        s.player.clearLog();
        QVERIFY(s.press("favorites-recent-row-1"));
        QTRY_VERIFY_WITH_TIMEOUT(s.sentPath("/music/recent/1.flac"), 10'000);
        // A streaming tab whose player gives no answer about its sign-in says so.
        QVERIFY(s.press("favorites-tab-appleMusic"));
        QVERIFY(s.waitFor("favorites-panel-message"));
        QTRY_VERIFY(!s.item("favorites-panel-message")->property("text").toString().isEmpty());
        QTRY_COMPARE(s.hub()->property("panel").toMap().value("status").toInt(), int(FavoriteAvailabilityStatus::error));
        QVERIFY(!s.shot("favorites_apple_sign_in_unknown_" + suffix).isEmpty());
    }

    // A song's more button: a favourite offers Unfavorite, a recent play Remove where the
    // player drops records by id; each choice reaches the player.
    void songActions() {
        Stage& s = *m_stage;
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-local"));
        QVERIFY(s.waitFor("favorites-song-local_songs-0"));
        QVERIFY(s.clickIn("favorites-song-local_songs-0", "favorites-song-more"));
        QVERIFY(s.waitFor("song-option-toggle_favorite"));
        QVERIFY(!s.item("song-option-remove_recent"));
        QCOMPARE(s.item("song-option-toggle_favorite")->property("text").toString(), QString("Unfavorite"));
        QVERIFY(!s.shot("favorites_song_actions").isEmpty());
        QVERIFY(s.waitAndClick("song-option-toggle_favorite"));
        QTRY_COMPARE_WITH_TIMEOUT(s.commands("collectSong").size(), 1, 10'000);
        QCOMPARE(s.commands("collectSong").first().queryValue("song_collect"), QString("0"));

        QVERIFY(s.waitAndPress("favorites-tab-recent"));
        QVERIFY(s.waitFor("favorites-recent-row-0"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.item("song-option-toggle_favorite"), 10'000);
        const int before = s.mutations.size();
        QVERIFY(s.clickIn("favorites-recent-row-0", "favorites-song-more"));
        QVERIFY(s.waitAndClick("song-option-remove_recent"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.item("favorites-recent-row-0"), "favorites-song-title")
                                     && findVisible(s.item("favorites-recent-row-0"), "favorites-song-title")->property("text") == u"Played 1"_qs,
                                 10'000);
        int deletes = 0;
        for (int i = before; i < s.mutations.size(); ++i) deletes += s.mutations.at(i).value("operation").toString() == u"DELETE" ? 1 : 0;
        QCOMPARE(deletes, 1);
    }

    // A service registered with the registry fills its tab: its sign-in button runs the
    // service's sign-in, its sections list, a song plays with its section as the queue, and a
    // collection opens through the service. Last: the service stays registered.
    void aRegisteredServiceFillsItsTab() {
        Stage& s = *m_stage;
        auto owned = std::make_unique<LoggingStreamingService>();
        LoggingStreamingService* service = owned.get();
        // The app's own table holds this service already: the fake takes its place.
        m_replaced = s.screen.app().streamingServices().replace(std::move(owned));
        QVERIFY(m_replaced);
        if (!s.screen.app().deviceSession().isCurrentDeviceHealthy()) QVERIFY(s.connectPlayer());
        QVERIFY(s.useZone("", "Europe/Berlin"));
        QVERIFY(s.home(QSize(1180, 820)));
        QVERIFY(s.openHub());
        QVERIFY(s.waitAndPress("favorites-tab-appleMusic"));
        QTRY_VERIFY(s.hub()->property("panel").toMap().value("signIn").toBool());
        QVERIFY(s.waitAndPress("favorites-panel-retry"));
        QTRY_COMPARE(service->signIns, 1);
        QVERIFY(s.waitFor("favorites-song-apple_songs-1"));
        QVERIFY(s.waitFor("favorites-card-apple_playlists-0"));
        QVERIFY(!s.shot("favorites_registered_service_1180x820").isEmpty());
        QVERIFY(s.press("favorites-song-apple_songs-1"));
        QTRY_COMPARE(service->played, QStringList{"Hub Song 1 of 2"});
        QVERIFY(s.press("favorites-card-apple_playlists-0"));
        QTRY_COMPARE(service->opened, QStringList{"Hub List 0"});
        QVERIFY(hubShowsPage(s.window, "AppleMusicAlbumDetailPage", "albumId"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.waitFor("favorites-card-apple_playlists-1"));

        // A page the hub opens itself: the section is read again once it closes.
        const int loadsBefore = service->playlistLoads;
        QVERIFY(s.press("favorites-card-apple_playlists-1"));
        QVERIFY(hubShowsPage(s.window, "AppleMusicPlaylistDetailPage", "playlistId"));
        QCOMPARE(service->opened, QStringList{"Hub List 0"});
        QTest::keyClick(s.window, Qt::Key_Escape);
        QTRY_VERIFY(service->playlistLoads > loadsBefore);
    }
};

QTEST_MAIN(TestScreenUnifiedFavorites)
#include "tst_screen_unified_favorites.moc"
