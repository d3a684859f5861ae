#include "apple_music_stage.h"
#include "connected_shell_stage.h"
#include "fake_favorites_routes.h"
#include "fake_kugou_platform.h"
#include "fake_netease_album_artist.h"
#include "fake_netease_catalogue.h"
#include "fake_player_apple_music.h"
#include "fake_player_kugou.h"
#include "fake_player_netease.h"
#include "fake_player_qq_music.h"
#include "fake_tls_platform.h"
#include "features/kugou_music/data/kugou_music_settings.h"
#include "features/kugou_music/kugou_music_service.h"
#include "my_app.h"
#include "netease_shell_setup.h"
#include "page_route.h"
#include "presentation/shell/main_tab_controller.h"
#include "quick_items.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// The now-playing page's source button hands over to the service that plays:
// its pages open inside the hand-over, Back walks them back one by one, and
// only the service's entry page returns to the player.
namespace hand_over_test {
// One page of a walk into the service: what is pressed to open it (a
// "scope/name" presses `name` inside `scope`), the page, its back button.
struct Step {
    QStringList presses;
    QString page;
    QString back;
};

struct HandOverStage : ConnectedShellStage {
    FakeFavoritesRoutes favorites;
    FakeNetEasePlayer netease{player};
    FakeNetEaseOpenApi openApi;
    FakeNetEaseCatalogue catalogue{openApi};
    FakeNetEaseAlbumArtist albumArtist{openApi};
    FakePlayerQqMusic qq;
    FakeTlsPlatform apple;
    FakePlayerKugou kugou{player};
    FakeKugouPlatform kugouPlatform;
    QTemporaryDir dir;
    ~HandOverStage() { player.stop(); }

    bool start() {
        if (!openApi.start()) return false;
        openApi.install();
        catalogue.install();
        albumArtist.install();
        albumArtist.artistSongs.insert(u"ar1"_qs, FakeNetEaseCatalogue::songs(u"Zone song "_qs, 4));
        albumArtist.artistAlbums.insert(u"ar1"_qs, FakeNetEaseAlbumArtist::albumRecords(u"ar1a"_qs, 2, u"Zone Artist 1"_qs));
        if (!serveHandshake("SN-HO", R"({"httpNowPlayingV2":true})")) return false;
        favorites.timeZoneId = u"Asia/Shanghai"_qs;
        favorites.install(player);
        netease.install();
        qq.detailExtra = QJsonObject{{"description", "Songs for a long drive."}};
        qq.install(player);
        if (!useNetEaseFakes(screen.app(), openApi, netease, dir)) return false;
        if (!apple.start() || !pointAppleMusicAt(screen.app(), apple)) return false;
        FakeAppleMusic::installRoutes(player);
        serveAppleCatalogue();
        if (!kugouPlatform.start()) return false;
        serveKugouCatalogue();
        screen.app().preferenceStore().setValue(KugouMusicSettings::kApiHost, kugouPlatform.host());
        auto* kugouService = static_cast<KugouMusicService*>(screen.app().streamingServices().byPackage(u"com.vessany.kugouhifi"_qs));
        if (!kugouService) return false;
        kugouService->useLoopbackTlsConfiguration(FakeTlsPlatform::clientConfiguration());
        screen.setDisplayRate(20);  // pages slide in every step; no check looks at a single frame
        return showAndConnect();
    }
    // One new album with its tracks, and its artist's songs by a catalogue search.
    void serveAppleCatalogue() {
        apple.setRouteHandler("GET", "/v1/catalog/cn/charts", [](const RecordedRequest& r) {
            const QString type = r.queryValue("types");
            QJsonArray data;
            if (type == "albums") data = {FakeAppleMusic::resource("al1", "albums", "First Album", {{"artistName", "Sky Band"}})};
            return FakeReply::json(FakeAppleMusic::chartReply(type, data));
        });
        const QJsonArray tracks{FakeAppleMusic::song("t0", "Track 0", "Sky Band"), FakeAppleMusic::song("t1", "Track 1", "Sky Band")};
        apple.setRoute("GET", "/v1/catalog/cn/albums/al1/tracks", FakeReply::json(FakeAppleMusic::dataReply(tracks)));
        apple.setRoute("GET", FakeAppleMusic::kSearchPath, FakeReply::json(FakeAppleMusic::searchReply(tracks)));
        apple.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
    }
    // One category with one album, and that album's songs.
    void serveKugouCatalogue() {
        kugouPlatform.answerData("/recommend/home", QJsonObject{{"playlists", QJsonArray{}}});
        kugouPlatform.answerData("/category/list", QJsonObject{{"list", QJsonArray{QJsonObject{{"id", "c1"}, {"name", "Pop"}}}}});
        kugouPlatform.answerData("/category/albums", QJsonObject{{"albums", QJsonArray{FakeKugouPlatform::albumRecord("ka1", "Pop Album")}}});
        kugouPlatform.answerData("/category/songs", QJsonObject{{"songs", FakeKugouPlatform::songRecords(3)}});
        kugouPlatform.answerData("/album/songs", QJsonObject{{"album_name", "Pop Album"}, {"songs", FakeKugouPlatform::songRecords(3)}});
    }
    MainTabController* tabs() const { return qvariant_cast<MainTabController*>(item(u"shell"_qs)->property("controller")); }
    // From now on the player reports a song of `package` playing.
    void reportPlaying(const QString& package) {
        const QString path = u"external_"_qs + package + u":song-1"_qs;
        const QJsonObject snapshot{
            {"code", 1}, {"serviceInstanceId", "svc"}, {"snapshotRevision", 1}, {"controlContextId", "ctx"}, {"active", true},
            {"source", QJsonObject{{"packageName", package}, {"kind", "app"}}},
            {"track", QJsonObject{{"title", "Song"}, {"artist", "Singer"}, {"mediaId", "song-1"}, {"songPath", path}, {"identity", path}}},
            {"playback", QJsonObject{{"isPlaying", true}, {"positionMs", 1000}, {"durationMs", 200000}}}};
        player.setRoute("GET", u"/music/now_playing/v2"_qs, FakeReply::json(QJsonDocument(snapshot).toJson(QJsonDocument::Compact)));
    }
    // Scrolls the lists around `name` until its middle stands inside each, clear of the
    // bottom chrome, as a swipe would. Measured only after a frame: a list whose rows just
    // came has not yet grown to hold them, and a scroll bounded by its old height leaves the
    // row under the chrome, where a press lands on the tab bar instead.
    bool reveal(const QString& name) {
        for (int frame = 0; frame < 40; ++frame) {
            if (!QuickItems::waitForFrame(window)) return false;
            QQuickItem* target = item(name);
            if (!target) return false;
            bool inside = true;
            for (QQuickItem* p = target->parentItem(); p; p = p->parentItem()) {
                if (!p->inherits("QQuickFlickable")) continue;
                const QRectF port = p->mapRectToScene(QRectF(0, 0, p->width(), p->height()));
                const QRectF r = target->mapRectToScene(QRectF(0, 0, target->width(), target->height()));
                const qreal bottom = qMin(port.bottom(), qreal(window->height() - 160));
                const qreal middle = r.center().y();
                if (middle >= port.top() && middle <= bottom) continue;
                inside = false;
                const qreal shift = r.top() < port.top() ? r.top() - port.top() - 8 : r.bottom() - bottom + 8;
                const qreal most = qMax(0.0, p->property("contentHeight").toReal() - p->height());
                p->setProperty("contentY", qBound(0.0, p->property("contentY").toReal() + shift, most));
            }
            if (inside) return waitAtRest(name);
        }
        qWarning().noquote() << "[HandOverStage]" << name << "stays out of view";
        return false;
    }
    // Presses "name" or "scope/name" once it can take a press.
    bool press(const QString& what) {
        const QString scope = what.section(u'/', 0, -2);
        const QString name = what.section(u'/', -1);
        const QString target = scope.isEmpty() ? name : scope;
        // A service's home loads a score of requests one after another: on a
        // loaded machine its later cards take their time.
        if (!waitFor(target, 30'000)) {
            qWarning().noquote() << "[HandOverStage]" << target << "never shows";
            return false;
        }
        if (!reveal(target)) {
            qWarning().noquote() << "[HandOverStage]" << target << "is not brought to rest in view";
            return false;
        }
        if (!readyForPress(target)) {
            qWarning().noquote() << "[HandOverStage]" << target << "never comes to rest";
            return false;
        }
        return scope.isEmpty() ? click(name) : clickIn(scope, name);
    }
    // `page` is the top page of its navigator and stands still.
    bool onTop(const QString& page) {
        return QTest::qWaitFor([&] { return settled(page) && PageRoute::isCurrent(item(page)); }, 15'000);
    }
};
}  // namespace hand_over_test

using hand_over_test::HandOverStage;
using hand_over_test::Step;
Q_DECLARE_METATYPE(QList<Step>)

class TestScreenPlayerHandOver : public QObject {
    Q_OBJECT
private slots:
    void backWalksTheServiceBeforeLeavingIt_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("entryKey");
        QTest::addColumn<QString>("entryPage");
        QTest::addColumn<QString>("entryBack");
        QTest::addColumn<QList<Step>>("walk");
        // A recommended artist, then one of its albums.
        QTest::newRow("netease") << u"com.vessany.vsncloudmusic"_qs << u"player-source-entry-netease"_qs << u"netease-page"_qs
                                 << u"netease-back"_qs
                                 << QList<Step>{{{u"netease-card-artists-0"_qs}, u"netease-artist-page"_qs, u"netease-detail-back"_qs},
                                                {{u"netease-artist-tab-1"_qs, u"netease-artist-album-1/netease-artist-album-tap"_qs},
                                                 u"netease-album-page"_qs, u"netease-detail-back"_qs}};
        // A playlist of the home, then its introduction.
        QTest::newRow("qqMusic") << u"com.vessany.qqmusic"_qs << u"player-source-entry-qqMusic"_qs << u"qq-music-page"_qs
                                 << u"qq-back"_qs
                                 << QList<Step>{{{u"qq-feature-million"_qs}, u"qq-content-detail-page"_qs, u"qq-detail-back"_qs},
                                                {{u"qq_music_detail_description_link"_qs},
                                                 u"qq_music_playlist_introduction_page"_qs, u"qq-detail-back"_qs}};
        // A new album of the home, then its artist.
        QTest::newRow("appleMusic") << u"com.vessany.vsnapplemusic"_qs << u"player-source-entry-appleMusic"_qs
                                    << u"apple-music-page"_qs << u"am-back"_qs
                                    << QList<Step>{{{u"am-card-home_new_publish-0"_qs}, u"am-album-page"_qs, u"am-detail-back"_qs},
                                                   {{u"am-detail-subtitle"_qs}, u"am-artist-page"_qs, u"am-artist-back"_qs}};
        // A category of the library, then one of its albums.
        QTest::newRow("kugou") << u"com.vessany.kugouhifi"_qs << u"player-source-entry-kugouHifi"_qs << u"kugou-music-page"_qs
                               << u"kugou-page-back"_qs
                               << QList<Step>{{{u"kugou-tab-category"_qs, u"kugou-category-0"_qs}, u"kugou-category-detail-page"_qs,
                                               u"kugou-category-back"_qs},
                                              {{u"kugou-category-album-0"_qs}, u"kugou-album-detail-page"_qs, u"kugou-collection-back"_qs}};
    }
    void backWalksTheServiceBeforeLeavingIt() {
        QFETCH(QString, package);
        QFETCH(QString, entryKey);
        QFETCH(QString, entryPage);
        QFETCH(QString, entryBack);
        QFETCH(QList<Step>, walk);
        HandOverStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.reportPlaying(package);
        MainTabController* tabs = s.tabs();

        // The player, then its source button: the service's entry page in the hand-over.
        QVERIFY(s.press(u"bottom-chrome-handle"_qs));
        QVERIFY(s.onTop(u"music-screen"_qs));
        QVERIFY(s.press(entryKey));
        QTRY_VERIFY_WITH_TIMEOUT(tabs->playerStreamingOverlayActive(), 15'000);
        QVERIFY(s.onTop(entryPage));

        QStringList pages{entryPage};
        for (const Step& step : walk) {
            for (const QString& what : step.presses) QVERIFY2(s.press(what), qPrintable(what));
            QVERIFY2(s.onTop(step.page), qPrintable(step.page));
            pages << step.page;
        }
        // Back from each page shows the one before it, still inside the hand-over.
        for (int at = walk.size() - 1; at >= 0; --at) {
            QVERIFY(s.press(walk.at(at).back));
            QVERIFY2(s.onTop(pages.at(at)), qPrintable(pages.at(at)));
            QVERIFY(!s.item(walk.at(at).page));
            QVERIFY(tabs->playerStreamingOverlayActive());
        }
        // Escape goes the same way: one page in, it shows the entry page again.
        for (const QString& what : walk.first().presses) QVERIFY2(s.press(what), qPrintable(what));
        QVERIFY(s.onTop(walk.first().page));
        QTest::keyClick(s.window, Qt::Key_Escape);
        QVERIFY(s.onTop(entryPage));
        QVERIFY(tabs->playerStreamingOverlayActive());
        // Back on the entry page: the player again.
        QVERIFY(s.press(entryBack));
        QTRY_VERIFY_WITH_TIMEOUT(!tabs->playerStreamingOverlayActive(), 15'000);
        QVERIFY(s.onTop(u"music-screen"_qs));
    }
};

QTEST_MAIN(TestScreenPlayerHandOver)
#include "tst_screen_player_hand_over.moc"
