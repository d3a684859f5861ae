#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_player_apple_music.h"
#include "fake_tls_platform.h"
#include "focus_walk.h"
#include "my_app.h"
#include "presentation/shell/main_tab_controller.h"
#include "presentation/shell/shell_services.h"
#include "apple_music_list_kinds.h"
#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
#include "presentation/widgets/streaming/streaming_list_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QtTest>

// The album and playlist pages opened from the section's cards over a
// loopback player and a loopback catalogue: every press shows its request in
// a fake's log.
namespace apple_detail_screen {
const QString kCharts = QStringLiteral("/v1/catalog/cn/charts");

struct DetailStage : ConnectedShellStage {
    FakeTlsPlatform platform;
    FakeFavoritesRoutes favorites;
    // The player's Apple Music version once signed in (1.0.4 and later offer shuffle).
    QString version = QStringLiteral("1.0.3");
    ~DetailStage() { player.stop(); }

    bool start() {
        // The player's now-playing route tells what it plays.
        if (!platform.start() || !serveHandshake("SN-AMD", R"({"httpNowPlayingV2":true})")) return false;
        favorites.apps = QJsonArray{QJsonObject{{"app_name", "Apple Music"}, {"install", "true"}}};
        favorites.timeZoneId = QStringLiteral("Europe/Berlin");
        favorites.install(player);
        FakeAppleMusic::installRoutes(player);
        if (!pointAppleMusicAt(screen.app(), platform)) return false;
        platform.setRouteHandler("GET", kCharts, [](const RecordedRequest& r) {
            const QString type = r.queryValue("types");
            QJsonArray data;
            if (type == "albums")
                data = {FakeAppleMusic::resource("al1", "albums", "First Album",
                                                 {{"artistName", "Blue  Sky Band"},
                                                  {"url", "https://music.example.test/cn/album/first-album/al1"},
                                                  {"artwork", QJsonObject{{"url", "https://img.example.test/al/{w}x{h}bb.{f}"}}}})};
            else if (type == "playlists")
                data = {FakeAppleMusic::playlist("pl1", "Morning List")};
            else
                for (int i = 0; i < 4; ++i)
                    data.append(FakeAppleMusic::song(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i),
                                                     QStringLiteral("Singer %1").arg(i)));
            return FakeReply::json(FakeAppleMusic::chartReply(type, data));
        });
        QJsonArray tracks;
        for (int i = 0; i < 3; ++i)
            tracks.append(FakeAppleMusic::song(QStringLiteral("t%1").arg(i), QStringLiteral("Track %1").arg(i),
                                               QStringLiteral("Singer %1").arg(i)));
        platform.setRoute("GET", "/v1/catalog/cn/albums/al1/tracks", FakeReply::json(FakeAppleMusic::dataReply(tracks)));
        platform.setRoute("GET", "/v1/catalog/cn/playlists/pl1/tracks", FakeReply::json(FakeAppleMusic::dataReply(tracks)));
        platform.setRoute("GET", "/v1/catalog/cn/playlists/pl1",
                          FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::playlist("pl1", "Morning List")})));
        platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
        return showAndConnect();
    }
    // Presses `name` until `done` holds: a press while a page still moves in is refused by design.
    template <class Done>
    bool pressUntil(const QString& name, Done done, int ms = 20'000) {
        return QTest::qWaitFor([&] {
            if (done()) return true;
            if (settled(name)) (void)click(name);
            return QTest::qWaitFor(done, 2000);
        }, ms);
    }
    // The section as the hub's sign-in button opens it on a signed-out player; signed in
    // on the player since, its refresh shows the tabs.
    bool openSection() {
        if (item("apple-music-page")) return true;
        player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"isLogin":"false","data":{}})"));
        if (!open("home-feature-favorite", "favorites-screen") || !waitAndClick("favorites-tab-appleMusic") ||
            !waitFor("favorites-panel-retry", 15'000))
            return false;
        if (!pressUntil("favorites-panel-retry", [&] { return item("am-refresh") != nullptr; })) return false;
        FakeAppleMusic::installRoutes(player, QStringLiteral("dev-token"), QStringLiteral("user-token"), version);
        return pressUntil("am-refresh", [&] { return item("am-tab-1") != nullptr; });
    }
    // Whether the section shows its tab `index` (a tab beside it takes no press).
    bool tabShown(int index) const {
        QQuickItem* page = item("apple-music-page");
        QObject* section = page ? page->property("controller").value<QObject*>() : nullptr;
        return section && section->property("currentTab").toInt() == index;
    }
    // Scrolls the lists around `name` so that it stands in the window, as a user's swipe would.
    bool bringIntoView(const QString& name) {
        // A tab still swiping in has its cards beside the window: they are looked at once it rests.
        if (!waitFor(name) || !QuickItems::waitAtRest(window) || !waitFor(name)) return false;
        for (QQuickItem* at = item(name)->parentItem(); at; at = at->parentItem()) {
            auto* content = at->property("contentItem").value<QQuickItem*>();
            if (!content || !at->property("contentX").isValid()) continue;
            // The section's tab pager is not scrolled: moved, it shows the tab beside, whose cards take no press.
            if (at->parentItem() && at->parentItem()->objectName() == u"am-tab-pages") continue;
            const QPointF p = item(name)->mapToItem(content, QPointF(0, 0));
            if (at->property("contentHeight").toReal() > at->height() + 1)
                at->setProperty("contentY", std::max(0.0, p.y() - 40));
            // Sideways only when it is out of the window (a right-to-left row starts at the right).
            const QPointF inWindow = item(name)->mapToScene(QPointF(0, 0));
            const bool across = inWindow.x() >= 0 && inWindow.x() + item(name)->width() <= window->width();
            // A right-to-left list's content starts left of its origin: contentX counts from originX.
            const qreal origin = at->property("originX").toReal();
            const qreal last = origin + at->property("contentWidth").toReal() - at->width();
            if (!across && last > origin + 1) at->setProperty("contentX", std::clamp(p.x() - 20, origin, last));
        }
        return QuickItems::waitAtRest(window) && waitAtRest(name);
    }
    bool shown(const QString& name) { return waitFor(name) && QuickItems::waitAtRest(window) && waitAtRest(name); }
    bool gone(const QString& name) {
        return QTest::qWaitFor([&] { return !item(name) || !item(name)->isVisible(); }, 10'000) &&
               QuickItems::waitAtRest(window);
    }
    QString snack() const {
        QQuickItem* text = item("apple-music-snack-text");
        return text ? text->property("text").toString() : QString();
    }
    QString uiText(const QString& text) { return screen.app().shellServices().uiText(text); }
    bool marked(int row) { return item(QStringLiteral("am-detail-row-playing-%1").arg(row)) != nullptr; }
    QColor titleColour(int row) {
        QQuickItem* title = item(QStringLiteral("am-detail-row-title-%1").arg(row));
        return title ? title->property("color").value<QColor>() : QColor();
    }
    // The album's and the playlist's tracks from now on.
    void serveTracks(int count) {
        QJsonArray tracks;
        for (int i = 0; i < count; ++i)
            tracks.append(FakeAppleMusic::song(QStringLiteral("t%1").arg(i), QStringLiteral("Track %1").arg(i),
                                               QStringLiteral("Singer %1").arg(i)));
        platform.setRoute("GET", "/v1/catalog/cn/albums/al1/tracks", FakeReply::json(FakeAppleMusic::dataReply(tracks)));
        platform.setRoute("GET", "/v1/catalog/cn/playlists/pl1/tracks", FakeReply::json(FakeAppleMusic::dataReply(tracks)));
    }
    bool openAlbum() {
        // The card lies on the home tab: shown first, as a user shows it.
        return openSection() && pressUntil("am-tab-0", [&] { return tabShown(0) && item("am-card-home_new_publish-0"); }) &&
               bringIntoView("am-card-home_new_publish-0") &&
               pressUntil("am-card-home_new_publish-0", [&] { return item("am-album-page") != nullptr; });
    }
    bool openPlaylist() {
        return openSection() && pressUntil("am-tab-1", [&] { return tabShown(1) && item("am-card-ranking_hot_playlists-0"); }) &&
               bringIntoView("am-card-ranking_hot_playlists-0") &&
               pressUntil("am-card-ranking_hot_playlists-0", [&] { return item("am-playlist-page") != nullptr; });
    }
    // Both sizes of what is shown now, back at the larger one.
    bool shotBoth(const QString& name, const QString& waitName) {
        for (const QSize size : {QSize(420, 860), QSize(1180, 820)}) {
            if (!resizeTo(size) || !waitFor(waitName) || !QuickItems::waitAtRest(window)) return false;
            if (shot(name + QStringLiteral("_%1x%2").arg(size.width()).arg(size.height())).isEmpty()) return false;
        }
        return true;
    }
};
}  // namespace apple_detail_screen

class TestScreenAppleMusicDetail : public QObject {
    Q_OBJECT
    std::unique_ptr<apple_detail_screen::DetailStage> m_stage;

private slots:
    void initTestCase() {
        m_stage = std::make_unique<apple_detail_screen::DetailStage>();
        QVERIFY2(m_stage->start(), qPrintable(m_stage->screen.errorString()));
    }
    void cleanupTestCase() { m_stage.reset(); }

    // An album card opens the album: a row plays it from there, add puts it in the library, the
    // page's sheet puts all its tracks in the queue; a player below 1.0.4 offers no shuffle.
    void albumPagePlaysAddsAndQueues() {
        apple_detail_screen::DetailStage& s = *m_stage;
        QVERIFY(s.openSection());
        QVERIFY(s.bringIntoView("am-card-home_new_publish-0"));
        QVERIFY(s.pressUntil("am-card-home_new_publish-0", [&] { return s.item("am-album-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-2"), 15'000);
        QCOMPARE(s.item("am-detail-title")->property("text").toString(), QString("First Album"));
        QVERIFY(!s.item("am-detail-shuffle"));
        QVERIFY(s.shotBoth("apple_music_album", "am-detail-row-2"));

        s.player.clearLog();
        QVERIFY(s.pressUntil("am-detail-row-1", [&] { return s.player.requestCount(FakeAppleMusic::kPlaylist) > 0; }));
        const RecordedRequest play = s.player.requests(FakeAppleMusic::kPlaylist).first();
        QCOMPARE(play.queryValue("extra_source"), QString("album"));
        QCOMPARE(play.queryValue("extra_start_index"), QString("1"));
        QVERIFY(s.player.requestCount(FakeAppleMusic::kLogin) >= 1);  // the login check before it

        QVERIFY(s.pressUntil("am-detail-add", [&] { return !s.platform.requests("/v1/me/library").isEmpty(); }));
        QCOMPARE(s.platform.requests("/v1/me/library").last().queryValue("ids[albums]"), QString("al1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.snack(), s.uiText(QStringLiteral("已添加到资料库")), 10'000);

        QVERIFY(s.pressUntil("am-detail-more", [&] { return s.item("apple-song-option-add_to_queue") != nullptr; }));
        QVERIFY(!s.item("apple-song-option-album"));
        QVERIFY(s.shown("apple-song-sheet"));
        QVERIFY(s.pressAtRest("apple-song-option-add_to_queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kListAdd), 1, 10'000);
        QCOMPARE(s.player.requests(FakeAppleMusic::kListAdd).first().queryValue("extra_song_ids"),
                 QString(R"(["t0","t1","t2"])"));
        QTRY_COMPARE_WITH_TIMEOUT(s.snack(), QString("ok"), 10'000);  // the player's own words
        // A bare "success" is no words of the player's: our own confirmation shows instead.
        s.player.setRoute("POST", FakeAppleMusic::kListAdd, FakeReply::json(R"({"code":200,"message":"success","data":"success"})"));
        QVERIFY(s.gone("apple-song-sheet"));
        QVERIFY(s.pressUntil("am-detail-more", [&] { return s.item("apple-song-option-add_to_queue") != nullptr; }));
        QVERIFY(s.pressAtRest("apple-song-option-add_to_queue"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeAppleMusic::kListAdd), 2, 10'000);
        QTRY_COMPARE_WITH_TIMEOUT(s.snack(), s.uiText(QStringLiteral("已添加到当前播放列表")), 10'000);
        QVERIFY(s.snack() != u"success");

        // A track's sheet leaves out the album it is on.
        QVERIFY(s.gone("apple-song-sheet"));
        QVERIFY(s.clickIn("am-detail-row-0", "am-detail-row-more-0"));
        QVERIFY(s.shown("apple-song-sheet"));
        QVERIFY(s.item("apple-song-option-add_to_library"));
        QVERIFY(!s.item("apple-song-option-artist"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.gone("apple-song-sheet"));
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-album-page"); }));
    }

    // From the keyboard alone: the album's artist line is a Tab stop with the ring, and Enter opens
    // the artist as a click does. A playlist's curator line leads nowhere: no stop.
    void theArtistLineFromTheKeyboard() {
        apple_detail_screen::DetailStage& s = *m_stage;
        QVERIFY(s.openPlaylist());
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-2"), 15'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!FocusWalk::tabTo(s.window, "am-detail-subtitle-link", 40));
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-playlist-page"); }));

        QVERIFY(s.openAlbum());
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-2"), 15'000);
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(FocusWalk::tabTo(s.window, "am-detail-subtitle-link", 40));
        QVERIFY(!s.shot("apple_music_album_artist_link_ring").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Enter);
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-artist-page"), 10'000);
        QVERIFY(s.pressUntil("am-artist-back", [&] { return !s.item("am-artist-page"); }));
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-album-page"); }));
    }

    // A playlist card opens the playlist: its curator line, and a row played after the login check.
    void playlistPagePlaysFromARow() {
        apple_detail_screen::DetailStage& s = *m_stage;
        QVERIFY(s.openSection());
        QVERIFY(s.pressUntil("am-tab-1", [&] { return s.tabShown(1) && s.item("am-card-ranking_hot_playlists-0"); }));
        QVERIFY(s.bringIntoView("am-card-ranking_hot_playlists-0"));
        QVERIFY(s.pressUntil("am-card-ranking_hot_playlists-0", [&] { return s.item("am-playlist-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-2"), 15'000);
        QCOMPARE(s.item("am-detail-subtitle")->property("text").toString(), s.uiText(QStringLiteral("未知歌单")));
        QVERIFY(s.shotBoth("apple_music_playlist", "am-detail-row-2"));
        s.player.clearLog();
        QVERIFY(s.pressUntil("am-detail-row-2", [&] { return s.player.requestCount(FakeAppleMusic::kPlaylist) > 0; }));
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaylist).first().queryValue("extra_source"), QString("playlist"));
        QVERIFY(s.player.requestCount(FakeAppleMusic::kLogin) >= 1);  // the login check before it
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-playlist-page"); }));
    }

    // The row of the song the player reports playing shows the mark and the accent title (the title
    // equal, one artist text holding the other), on the album, artist and playlist pages; paused, none.
    void thePlayingRowIsMarked() {
        apple_detail_screen::DetailStage& s = *m_stage;
        QVERIFY(s.openAlbum());
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-2"), 15'000);
        FakeAppleMusic::reportPlaying(s.player, "t1", " track 1 ", "Singer 1, Guests");
        QTRY_VERIFY_WITH_TIMEOUT(s.marked(1), 15'000);
        QCOMPARE(s.titleColour(1), QColor("#FB213E"));
        QVERIFY(!s.marked(0) && !s.marked(2));
        QCOMPARE(s.titleColour(0), QColor("white"));
        QVERIFY(s.shotBoth("apple_music_album_playing", "am-detail-row-2"));
        FakeAppleMusic::reportPlaying(s.player, "t1", "Track 1", "Singer 1", false);
        QTRY_VERIFY_WITH_TIMEOUT(!s.marked(1), 15'000);
        QCOMPARE(s.titleColour(1), QColor("white"));

        // The artist line opens the artist, whose songs a catalogue search of the name finds.
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath,
                            FakeReply::json(FakeAppleMusic::searchReply({FakeAppleMusic::song("s7", "Sky Song", "Blue  Sky Band"),
                                                                         FakeAppleMusic::song("s8", "Other Song", "Blue  Sky Band")})));
        FakeAppleMusic::reportPlaying(s.player, "s8", "other song", "Blue  Sky Band");
        QVERIFY(s.pressUntil("am-detail-subtitle", [&] { return s.item("am-artist-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-artist-song-playing-1"), 15'000);
        QCOMPARE(s.item("am-artist-song-title-1")->property("color").value<QColor>(), QColor("#FB213E"));
        QVERIFY(!s.item("am-artist-song-playing-0"));
        QVERIFY(s.shotBoth("apple_music_artist_playing", "am-artist-song-1"));
        QVERIFY(s.pressUntil("am-artist-back", [&] { return !s.item("am-artist-page"); }));
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-album-page"); }));

        FakeAppleMusic::reportPlaying(s.player, "t2", "Track 2", "Singer 2");
        QVERIFY(s.openPlaylist());
        QTRY_VERIFY_WITH_TIMEOUT(s.marked(2), 15'000);  // a veil over the row's cover
        QCOMPARE(s.titleColour(2), QColor("#FB213E"));
        QVERIFY(!s.marked(1));
        QVERIFY(s.shotBoth("apple_music_playlist_playing", "am-detail-row-2"));
        FakeAppleMusic::reportPlaying(s.player, "t2", "Track 2", "Singer 2", false);
        QTRY_VERIFY_WITH_TIMEOUT(!s.marked(2), 15'000);
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-playlist-page"); }));
    }

    // At 420×860 the row drawn beside the floating volume button keeps its more button clear of
    // it: pressed there, the track's sheet opens, on the album and the playlist page.
    // A playlist whose catalogue fails shows the failure's words with Retry (no rows, no empty
    // text, no spinner once the request's limit is over, Play All off); Retry pressed once the
    // catalogue is healthy loads the tracks.
    void aFailedPlaylistShowsItsWordsAndRetry_data() {
        QTest::addColumn<int>("fault");
        QTest::addColumn<int>("kind");
        QTest::newRow("503") << 0 << int(OutcomeKind::ServerError);
        QTest::newRow("silent") << 1 << int(OutcomeKind::Timeout);
        QTest::newRow("cut connection") << 2 << int(OutcomeKind::Connection);
    }
    void aFailedPlaylistShowsItsWordsAndRetry() {
        QFETCH(int, fault);
        QFETCH(int, kind);
        apple_detail_screen::DetailStage& s = *m_stage;
        const FakeReply broken = fault == 0   ? FakeReply::withStatus(503, R"({"errors":[{"status":"503"}]})")
                                 : fault == 1 ? FakeReply::hang()
                                              : FakeReply::drop();
        for (const QString path : {"/v1/catalog/cn/playlists/pl1", "/v1/catalog/cn/playlists/pl1/tracks"})
            s.platform.setRoute("GET", path, broken);
        QVERIFY(s.openPlaylist());
        // A silent catalogue ends at the request's own limit.
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-error") && s.item("am-detail-error")->isVisible(), 40'000);
        QVERIFY(!s.item("am-detail-row-0"));
        QVERIFY(!s.item("am-detail-empty"));
        QVERIFY(!s.item("am-detail-loading"));
        QVERIFY(!s.item("am-detail-play-all")->isEnabled());
        QObject* state = s.item("am-playlist-page")->property("controller").value<QObject*>()->property("state").value<QObject*>();
        const QString words = StreamingFailureText::message({OutcomeKind(kind)}, state->property("localeName").toString());
        const QString shown = s.item("am-detail-error")->property("text").toString();
        QVERIFY2(shown.contains(words), qPrintable(shown));
        for (const char* developer : {"HTTP", "503", "Apple Music", "Exception"})
            QVERIFY2(!shown.contains(QLatin1String(developer)), qPrintable(shown));
        if (fault == 0) {
            for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
                QVERIFY(s.resizeTo(size) && QuickItems::waitAtRest(s.window));
                QVERIFY(!s.shot(QStringLiteral("apple_music_playlist_failed_%1").arg(size.width())).isEmpty());
            }
        }

        s.platform.releaseHeld(FakeReply::withStatus(503));
        s.serveTracks(3);
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/pl1",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::playlist("pl1", "Morning List")})));
        const int asked = s.platform.requestCount("/v1/catalog/cn/playlists/pl1/tracks");
        QVERIFY(s.pressUntil("am-detail-retry", [&] { return s.item("am-detail-row-2") != nullptr; }));
        QVERIFY(s.platform.requestCount("/v1/catalog/cn/playlists/pl1/tracks") > asked);
        QVERIFY(s.item("am-detail-play-all")->isEnabled());
        QVERIFY(!s.item("am-detail-error") || !s.item("am-detail-error")->isVisible());
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-playlist-page"); }));
    }

    void theRowBesideTheVolumeButtonKeepsItsMore() {
        apple_detail_screen::DetailStage& s = *m_stage;
        s.serveTracks(14);
        QVERIFY(s.resizeTo(QSize(420, 860)));
        for (const QString& page : {QStringLiteral("am-album-page"), QStringLiteral("am-playlist-page")}) {
            QVERIFY(page == u"am-album-page" ? s.openAlbum() : s.openPlaylist());
            QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-6"), 15'000);
            QRectF button;
            QQuickItem* row = nullptr;
            QTRY_VERIFY2_WITH_TIMEOUT((button = QuickItems::volumeButtonAtRest(s.window),
                                       row = QuickItems::rowAcross(s.window, button, "am-detail-row-", 14)) != nullptr,
                                      qPrintable(page + ": no row lies beside the volume button"), 15'000);
            const QString index = row->objectName().section(u'-', -1);
            QQuickItem* more = s.item("am-detail-row-more-" + index);
            QVERIFY(more);
            QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, more, button),
                         qPrintable(QuickItems::notClearOf(s.window, more, button)));
            QTest::mouseClick(s.window, Qt::LeftButton, {}, QuickItems::sceneCentre(more).toPoint());
            QVERIFY(s.shown("apple-song-sheet"));
            QCOMPARE(s.item("apple-song-sheet-title")->property("text").toString(), "Track " + index);
            QTest::keyClick(s.window, Qt::Key_Escape);
            QVERIFY(s.gone("apple-song-sheet"));
            QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item(page); }));
        }
        // The artist's songs, opened from the album's artist line, keep theirs too.
        QJsonArray songs;
        for (int i = 0; i < 14; ++i)
            songs.append(FakeAppleMusic::song(QStringLiteral("as%1").arg(i), QStringLiteral("Artist Song %1").arg(i), "Blue  Sky Band"));
        s.platform.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply(songs)));
        QVERIFY(s.openAlbum());
        QVERIFY(s.pressUntil("am-detail-subtitle", [&] { return s.item("am-artist-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-artist-song-6"), 15'000);
        // The page may still be sliding in on a busy machine: wait for a row to come to rest there.
        QRectF button;
        QQuickItem* row = nullptr;
        QTRY_VERIFY2_WITH_TIMEOUT((button = QuickItems::volumeButtonAtRest(s.window),
                                   row = QuickItems::rowAcross(s.window, button, "am-artist-song-", 14)) != nullptr,
                                  "no artist song lies beside the volume button", 15'000);
        QQuickItem* more = s.item("am-artist-song-more-" + row->objectName().section(u'-', -1));
        QVERIFY(more);
        QTRY_VERIFY2(QuickItems::clearOfAndPressable(s.window, more, button),
                     qPrintable(QuickItems::notClearOf(s.window, more, button)));
        QVERIFY(!s.shot("apple_music_artist_lowest_row_420").isEmpty());
        QVERIFY(s.pressUntil("am-artist-back", [&] { return !s.item("am-artist-page"); }));
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-album-page"); }));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
    }

    // The chart's header opens the whole list: ranks 1 to 3 in the accent colour; a row plays its
    // one song on the list page's road (the sign-in asked first, the row preparing until the player
    // reports it, one word when it stays silent for 30 s on the page's clock), and its sheet offers
    // all five entries.
    void rankingSongListPlaysASong() {
        apple_detail_screen::DetailStage& s = *m_stage;
        QVERIFY(s.openSection());
        QVERIFY(s.pressUntil("am-tab-1", [&] { return s.tabShown(1) && s.item("am-rank-songs-header"); }));
        // A tile's more button opens the window's song sheet.
        QVERIFY(s.bringIntoView("am-rank-more-0"));
        QVERIFY(s.pressUntil("am-rank-more-0", [&] { return s.item("apple-song-option-album") != nullptr; }));
        QVERIFY(s.shown("apple-song-sheet"));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.gone("apple-song-sheet"));
        QVERIFY(s.bringIntoView("am-rank-songs-header"));
        QVERIFY(s.pressUntil("am-rank-songs-header", [&] { return s.item("am-ranking-songs-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-ranking-song-3"), 10'000);
        const auto rankColour = [&](int row) {
            return QuickItems::findVisible(s.item(QStringLiteral("am-ranking-song-%1").arg(row)), "am-ranking-song-rank")
                ->property("color").value<QColor>();
        };
        QCOMPARE(rankColour(2), QColor("#FB213E"));
        QVERIFY(rankColour(3) != QColor("#FB213E"));
        QVERIFY(s.shotBoth("apple_music_ranking_songs", "am-ranking-song-3"));
        auto* ranking = qvariant_cast<StreamingListController*>(
            s.item("am-ranking-songs-page")->property("controller"));
        QVERIFY(ranking);
        LiveClock& clock = s.screen.clock();
        QSignalSpy said(ranking->list(), &StreamingListPage::said);
        const auto lit = [&](const QString& name) { return s.item(name) && s.item(name)->isVisible(); };
        s.player.clearLog();
        s.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::hold());
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.pressUntil("am-ranking-song-1", [&] { return s.player.requestCount(FakeAppleMusic::kPlaySingle) > 0; }));
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("s1"));
        QVERIFY(s.player.requestCount(FakeAppleMusic::kLogin) > 0);
        QTRY_VERIFY(lit("am-ranking-preparing-1"));
        QVERIFY(!lit("am-ranking-preparing-0") && !lit("am-ranking-preparing-2"));
        QVERIFY(s.shotBoth("apple_music_ranking_songs_preparing", "am-ranking-preparing-1"));
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QVERIFY(lit("am-ranking-preparing-1"));
        QCOMPARE(said.size(), 0);
        clock.advance(LiveClock::kShortOfEndMs);
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, ranking->list()->localeName());
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, LiveClock::kCatchUpMs);
        QCOMPARE(said.first().first().toString(), notStarted);
        QTRY_COMPARE(s.snack(), notStarted);
        QVERIFY(!lit("am-ranking-preparing-1"));
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"播放失败"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
        QCOMPARE(said.size(), 1);  // the late answer says nothing more
        // The player reports the third song: its row plays, no other.
        FakeAppleMusic::installRoutes(s.player, QStringLiteral("dev-token"), QStringLiteral("user-token"), s.version);
        QVERIFY(s.pressUntil("am-ranking-song-2", [&] { return s.player.requestCount(FakeAppleMusic::kPlaySingle) > 1; }));
        QTRY_VERIFY(lit("am-ranking-preparing-2"));
        FakeAppleMusic::reportPlaying(s.player, "s2", "Song 2", "Singer 2");
        QTRY_VERIFY_WITH_TIMEOUT(lit("am-ranking-playing-2"), 15'000);
        QVERIFY(!lit("am-ranking-playing-1") && !lit("am-ranking-preparing-2"));
        QVERIFY(s.shotBoth("apple_music_ranking_songs_playing", "am-ranking-playing-2"));
        QVERIFY(s.clickIn("am-ranking-song-0", "am-ranking-song-more-0"));
        QVERIFY(s.shown("apple-song-sheet"));
        QVERIFY(s.item("apple-song-option-album"));
        QVERIFY(s.item("apple-song-option-artist"));
        const qsizetype added = s.platform.requests("/v1/me/library").size();
        QVERIFY(s.pressAtRest("apple-song-option-add_to_library"));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.requests("/v1/me/library").size(), added + 1, 10'000);
        QCOMPARE(s.platform.requests("/v1/me/library").last().queryValue("ids[songs]"), QString("s0"));
        QVERIFY(s.pressUntil("am-ranking-songs-back", [&] { return !s.item("am-ranking-songs-page"); }));
    }
    // The album, playlist and artist pages on the shared list page, in both desktop windows and both
    // directions of writing: a failed first page shows the kit's words with Retry and Play All off,
    // Retry reads it again; a row play the player never answers prepares for 30 s on the page's
    // clock, then says so once; the player's report marks its row only (two rows of one title);
    // signed out on the player, a play asks to sign in and sends nothing; an album's or a playlist's
    // failed pull empties the list for its Retry. (Each row is an app of its own, as its language is.)
    void aDetailPageLoadsFailsAndPlays_data() {
        addAppleMusicListKindRows({"album", "playlist", "artist"});
    }
    void aDetailPageLoadsFailsAndPlays() {
        QFETCH(QString, kind);
        QFETCH(QString, language);
        QFETCH(QSize, size);
        const bool album = kind == u"album";
        const bool artist = kind == u"artist";
        // The album's artist line opens the artist, whose songs a catalogue search of the name finds.
        const QString pageName = artist ? "am-artist-page" : album ? "am-album-page" : "am-playlist-page";
        const QString readPath = artist  ? FakeAppleMusic::kSearchPath
                                 : album ? "/v1/catalog/cn/albums/al1/tracks"
                                         : "/v1/catalog/cn/playlists/pl1/tracks";
        const QString names = artist ? "am-artist-%1" : "am-detail-%1";
        const QString row = artist ? "am-artist-song-%1" : "am-detail-row-%1";
        const auto name = [&](const QString& what) { return names.arg(what); };
        const auto rowName = [&](const QString& what, int i) { return row.arg(what.isEmpty() ? QString::number(i) : what + "-" + QString::number(i)); };
        const QString suffix = QStringLiteral("%1_%2_%3x%4").arg(kind, language).arg(size.width()).arg(size.height());
        m_stage.reset();
        apple_detail_screen::DetailStage s;
        if (language == u"ar") s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.screen.app().localeProvider().setLanguageTag(language);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        const auto visible = [&](const QString& name) {
            QQuickItem* it = s.item(name);
            return it && it->isVisible();
        };

        // The first read fails: the kit's words with Retry, nothing to play.
        s.platform.setRoute("GET", readPath, FakeReply::drop());
        // All open from the home tab's rows: its recommended playlists hold the playlist.
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::playlist("pl1", "Morning List")})));
        const QString card = album || artist ? "am-card-home_new_publish-0" : "am-card-home_recommend_topic-0";
        QVERIFY(s.openSection());
        QVERIFY(s.bringIntoView(card));
        const QString opened = artist ? "am-album-page" : pageName;
        QVERIFY(s.pressUntil(card, [&] { return s.item(opened) != nullptr; }));
        if (artist) QVERIFY(s.pressUntil("am-detail-subtitle", [&] { return s.item(pageName) != nullptr; }));
        QObject* controller = s.item(pageName)->property("controller").value<QObject*>();
        auto* list = controller ? controller->property("list").value<StreamingListPage*>() : nullptr;
        QVERIFY(list);
        const QString locale = list->localeName();
        QTRY_VERIFY_WITH_TIMEOUT(visible(name("error")) && visible(name("retry")), 15'000);
        const QString offline = StreamingFailureText::message(Failure{OutcomeKind::Connection, {}, 0}, locale);
        QVERIFY2(s.item(name("error"))->property("text").toString().contains(offline),
                 qPrintable(s.item(name("error"))->property("text").toString()));
        QVERIFY(!s.item(name("play-all"))->isEnabled());
        QVERIFY(!s.item(rowName({}, 0)));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QVERIFY(!s.shot("apple_music_detail_failed_" + suffix).isEmpty());

        // Retry reads the tracks again: two of them share a title.
        QJsonArray tracks;
        for (int i = 0; i < 4; ++i)
            tracks.append(FakeAppleMusic::song(QStringLiteral("t%1").arg(i),
                                               i == 1 || i == 2 ? QStringLiteral("Twin") : QStringLiteral("Track %1").arg(i),
                                               QStringLiteral("Singer")));
        s.platform.setRoute("GET", readPath,
                            FakeReply::json(artist ? FakeAppleMusic::searchReply(tracks) : FakeAppleMusic::dataReply(tracks)));
        const int asked = s.platform.requestCount(readPath);
        QVERIFY(s.pressUntil(name("retry"), [&] { return s.item(rowName({}, 3)) != nullptr; }));
        QCOMPARE(s.platform.requestCount(readPath), asked + 1);
        QTRY_VERIFY(s.item(name("play-all"))->isEnabled());

        // An album's or a playlist's pull that fails empties the list: the kit's words with Retry
        // where the rows were, nothing to play; Retry brings the tracks back.
        if (!artist) {
            const FakeReply served = FakeReply::json(FakeAppleMusic::dataReply(tracks));
            s.platform.setRoute("GET", readPath, FakeReply::drop());
            const int before = s.platform.requestCount(readPath);
            QVERIFY(s.waitAtRest(name("list")) && QuickItems::waitAtRest(s.window));
            QVERIFY(QuickItems::pullDown(s.window, name("list")));
            QTRY_VERIFY_WITH_TIMEOUT(s.platform.requestCount(readPath) > before && visible(name("error")) && visible(name("retry")),
                                     15'000);
            QCOMPARE(list->rows()->rowCount(), 0);
            QVERIFY(!s.item(rowName({}, 0)));
            QVERIFY(s.item(name("error"))->property("text").toString().contains(offline));
            QTRY_VERIFY(!s.item(name("play-all"))->isEnabled());
            QVERIFY(QuickItems::waitAtRest(s.window));
            QVERIFY(!s.shot("apple_music_detail_reload_failed_" + suffix).isEmpty());
            s.platform.setRoute("GET", readPath, served);
            QVERIFY(s.pressUntil(name("retry"), [&] { return s.item(rowName({}, 3)) != nullptr; }));
            QTRY_VERIFY(s.item(name("play-all"))->isEnabled());
        }

        // A play the player never answers: the row prepares for 30 s on the page's clock, then it is said once.
        LiveClock& clock = s.screen.clock();
        QSignalSpy said(list, &StreamingListPage::said);
        s.player.setRoute("GET", FakeAppleMusic::kPlaylist, FakeReply::hold());
        s.player.clearLog();
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.pressUntil(rowName({}, 1), [&] { return s.player.heldCount() > 0; }));
        QCOMPARE(s.player.requests(FakeAppleMusic::kPlaylist).first().queryValue("extra_start_index"), QString("1"));
        const auto mark = [&](const QString& what, int i) {
            return artist ? rowName(what, i) : QStringLiteral("am-detail-row-%1-%2").arg(what).arg(i);
        };
        QTRY_VERIFY(visible(mark("preparing", 1)));
        QVERIFY(!visible(mark("preparing", 2)));
        QVERIFY(!s.shot("apple_music_detail_preparing_" + suffix).isEmpty());
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QVERIFY(visible(mark("preparing", 1)));
        clock.advance(LiveClock::kShortOfEndMs);
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, locale);
        QTRY_COMPARE_WITH_TIMEOUT(said.size(), 1, LiveClock::kCatchUpMs);
        QCOMPARE(said.first().first().toString(), notStarted);
        QTRY_COMPARE(s.snack(), notStarted);
        QVERIFY(!visible(mark("preparing", 1)));
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"播放失败"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
        QCOMPARE(said.size(), 1);  // the late answer says nothing

        // The player reports the second "Twin": that row plays, not the one of the same title.
        FakeAppleMusic::reportPlaying(s.player, "t2", "Twin", "Singer");
        QTRY_VERIFY_WITH_TIMEOUT(visible(mark("playing", 2)), 15'000);
        QVERIFY(!visible(mark("playing", 1)));
        QVERIFY(!s.shot("apple_music_detail_playing_" + suffix).isEmpty());

        // Another row's play while that one plays: the tapped row shows the kit's ring, and the song the
        // player plays keeps its mark; refused, the ring goes and the playing row still plays.
        s.player.setRoute("GET", FakeAppleMusic::kPlaylist, FakeReply::hold());
        QVERIFY(s.pressUntil(rowName({}, 0), [&] { return s.player.heldCount() > 0; }));
        QTRY_VERIFY(visible(mark("preparing", 0)));
        QQuickItem* ring = QuickItems::findVisible(s.item(rowName({}, 0)), u"streaming-preparing-mark"_qs);
        QVERIFY(ring);
        QVERIFY2(ring->width() >= 20, qPrintable(QString::number(ring->width())));
        QVERIFY(visible(mark("playing", 2)));
        QVERIFY(!s.shot("apple_music_detail_pending_beside_playing_" + suffix).isEmpty());
        s.player.releaseHeld(FakeReply::json(R"({"code":500,"message":"播放失败"})"));
        QTRY_COMPARE(s.player.heldCount(), 0);
        QTRY_VERIFY(!visible(mark("preparing", 0)));
        QVERIFY(visible(mark("playing", 2)));

        // Signed out on the player meanwhile: a row asks to sign in and sends nothing.
        s.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"isLogin":"false","data":{}})"));
        s.player.clearLog();
        QSignalSpy signIn(list, &StreamingListPage::signInAsked);
        QVERIFY(s.pressUntil(rowName({}, 3), [&] { return signIn.size() > 0; }));
        QCOMPARE(signIn.size(), 1);
        QCOMPARE(s.player.requestCount(FakeAppleMusic::kPlaylist), 0);
        QTRY_COMPARE(s.snack(), StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}, 0}, locale));
        QVERIFY(!visible(mark("preparing", 3)));
    }

    // In Arabic the ranking tab's playlist card opens the playlist, as in English.
    void aRankingPlaylistCardOpensInArabic_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("720x900") << QSize(720, 900);
    }
    void aRankingPlaylistCardOpensInArabic() {
        QFETCH(QSize, size);
        m_stage.reset();
        apple_detail_screen::DetailStage s;
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.screen.app().localeProvider().setLanguageTag("ar");
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        const QString card = "am-card-ranking_hot_playlists-0";
        QVERIFY(s.openSection());
        QVERIFY(s.pressUntil("am-tab-1", [&] { return s.tabShown(1) && s.item(card); }));
        // The songs chart's title starts at the right, where Arabic reads from, as the lanes' titles do.
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* songsTitle = s.item("am-rank-songs-header");
        QQuickItem* list = s.item("am-ranking-list");
        QVERIFY(songsTitle && list);
        const qreal titleEnd = songsTitle->mapToItem(list, QPointF(songsTitle->width(), 0)).x();
        QVERIFY2(titleEnd > list->width() - 40, qPrintable(QString::number(titleEnd) + " of " + QString::number(list->width())));
        // The tab's page stands whole in the window, not partly beside the next tab's.
        const QRectF onWindow = list->mapRectToScene(QRectF(0, 0, list->width(), list->height()));
        QVERIFY2(qAbs(onWindow.left()) < 1 && qAbs(onWindow.right() - s.window->width()) < 1,
                 qPrintable(QStringLiteral("%1..%2 of %3").arg(onWindow.left()).arg(onWindow.right()).arg(s.window->width())));
        QVERIFY(!s.shot("apple_music_ranking_tab_ar_" + QString::number(size.width())).isEmpty());
        QVERIFY(s.bringIntoView(card));
        QVERIFY(s.pressUntil(card, [&] { return s.item("am-playlist-page") != nullptr; }));
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-2"), 15'000);
        QVERIFY(!s.shot("apple_music_ranking_playlist_ar_" + QString::number(size.width())).isEmpty());
    }

    // The header's controls stand apart and inside the window in a right-to-left language and in
    // one whose words are long, at both window sizes: Play All holds its words, Shuffle and add stay
    // beside it, the rows keep their titles in view. (Last: each language is an app of its own.)
    void theHeaderHoldsItsControlsInEveryLanguage_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("ar") << "ar";
        QTest::newRow("de") << "de";
    }
    void theHeaderHoldsItsControlsInEveryLanguage() {
        QFETCH(QString, language);
        m_stage.reset();
        auto stage = std::make_unique<apple_detail_screen::DetailStage>();
        apple_detail_screen::DetailStage& s = *stage;
        if (language == u"ar") s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        s.screen.app().localeProvider().setLanguageTag(language);
        s.version = QStringLiteral("1.0.4");
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        // The album's page is the same frame as a playlist's, opened from the home tab.
        QVERIFY(s.openAlbum());
        QTRY_VERIFY_WITH_TIMEOUT(s.item("am-detail-row-2"), 15'000);
        const QStringList controls{"am-detail-play-all", "am-detail-shuffle", "am-detail-add", "am-detail-back",
                                   "am-detail-more"};
        for (const QSize size : {QSize(1440, 900), QSize(720, 900)}) {
            QVERIFY(s.resizeTo(size) && QuickItems::waitAtRest(s.window));
            const QRectF window(QPointF(0, 0), s.window->size());
            const auto box = [&](const QString& name) {
                QQuickItem* at = s.item(name);
                return at && at->isVisible() ? at->mapRectToScene(at->boundingRect()) : QRectF();
            };
            for (int i = 0; i < controls.size(); ++i) {
                const QRectF a = box(controls[i]);
                QVERIFY2(!a.isEmpty() && window.contains(a),
                         qPrintable(QStringLiteral("%1 at %2,%3 %4x%5 in %6x%7").arg(controls[i]).arg(a.x()).arg(a.y())
                                        .arg(a.width()).arg(a.height()).arg(size.width()).arg(size.height())));
                for (int j = i + 1; j < controls.size(); ++j)
                    QVERIFY2(!a.intersects(box(controls[j])), qPrintable(controls[i] + " over " + controls[j]));
            }
            QVERIFY(box("am-detail-play-all").contains(box("am-detail-play-all-text")));
            for (int row = 0; row < 3; ++row) {
                const QRectF title = box(QStringLiteral("am-detail-row-title-%1").arg(row));
                QVERIFY2(!title.isEmpty() && window.contains(title), qPrintable(QString::number(row)));
                QVERIFY(!title.intersects(box(QStringLiteral("am-detail-row-more-%1").arg(row))));
            }
            QVERIFY(!s.shot(QStringLiteral("apple_music_album_%1_%2").arg(language).arg(size.width())).isEmpty());
        }
        QVERIFY(s.pressUntil("am-detail-back", [&] { return !s.item("am-album-page"); }));
    }
};
QTEST_MAIN(TestScreenAppleMusicDetail)
#include "tst_screen_apple_music_detail.moc"
