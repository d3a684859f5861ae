#include "app_localizations.h"
#include "connected_shell_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_netease_catalogue.h"
#include "fake_player_netease.h"
#include "fake_search_routes.h"
#include "features/netease_music/data/netease_music_search_history.h"
#include "netease_shell_setup.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "features/netease_music/netease_music_service.h"
#include "platform/preferences_plugin.h"
#include "presentation/navigation/app_navigator.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include <QJSValue>
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// NetEase's entry page and its six tabs over the real root, a loopback
// player with the service's routes and the OpenAPI with a generated
// catalogue: the login check's views, each tab pressed, what reaches the
// player and the OpenAPI.
namespace {
const QString kHomeLogin = u"/netease/music/login"_qs;
const QString kHomeSingle = u"/netease/music/single"_qs;
const QString kHomePackage = u"com.vessany.vsncloudmusic"_qs;
const QString kHomeTagPath = u"/openapi/music/basic/playlist/oftag/get/v2"_qs;

struct HomeStage : ConnectedShellStage {
    FakeNetEasePlayer netease{player};
    FakeNetEaseOpenApi openApi;
    FakeNetEaseCatalogue catalogue{openApi};
    QTemporaryDir dir;

    ~HomeStage() { player.stop(); }
    bool start() {
        if (!openApi.start()) return false;
        openApi.install();
        catalogue.install();
        openApi.serveData(u"/openapi/music/basic/user/profile/get/v2"_qs, [](const QJsonObject&) {
            return QJsonObject{{u"nickname"_qs, u"Lin"_qs},
                               {u"redVipLevel"_qs, 9},
                               {u"vipDetail"_qs, QJsonArray{QJsonObject{{u"type"_qs, 6}, {u"expireTime"_qs, 4102444800LL}}}}};
        });
        if (!serveHandshake("SN-N", R"({"httpNowPlayingV2":true})")) return false;
        netease.install();
        player.setRoute("POST", u"/netease/music/quality"_qs,
                        FakeReply::json(R"({"code":200,"data":{"defaultQualityKey":"jymaster","supportedQualities":["jymaster","hires","standard"]}})"));
        player.setRoute("POST", u"/netease/music/quality/set"_qs,
                        FakeReply::json(R"({"code":200,"data":{"defaultQualityKey":"hires"}})"));
        if (!useNetEaseFakes(screen.app(), openApi, netease, dir)) return false;
        return showAndConnect();
    }
    NeteaseMusicService* service() {
        return dynamic_cast<NeteaseMusicService*>(screen.app().streamingServices().byPackage(kHomePackage));
    }
    NetEaseOpenApiClient* client() { return service() ? service()->openApiClient() : nullptr; }
    MainTabController* tabs() { return qvariant_cast<MainTabController*>(item(u"shell"_qs)->property("controller")); }
    // The page as an opener pushes it onto Home.
    bool openPage() {
        if (!waitFor(u"home-screen"_qs)) return false;
        return QTest::qWaitFor([&] { return screen.app().appNavigator().push(item(u"home-screen"_qs), u"NetEaseMusicPage"_qs) != nullptr; },
                               10'000) &&
               QTest::qWaitFor([&] { return settled(u"netease-page"_qs); }, 10'000);
    }
    QString text(const QString& name) { return item(name) ? item(name)->property("text").toString() : QString(); }
    bool showsView(const QString& view) {
        QQuickItem* page = item(u"netease-page"_qs);
        return page && qvariant_cast<QObject*>(page->property("controller"))->property("view").toString() == view;
    }
    // The tab at `index`, pressed in the tab bar and come to rest.
    QQuickItem* showTab(int index, const QString& tabName) {
        // On a narrow window the strip is flicked until the tab shows, as a user would.
        if (QQuickItem* bar = item(u"netease-tab-bar"_qs))
            if (auto* strip = qvariant_cast<QQuickItem*>(bar->property("contentItem")))
                QMetaObject::invokeMethod(strip, "positionViewAtIndex", Q_ARG(int, index), Q_ARG(int, 4));
        if (!waitAtRest(u"netease-tab-"_qs + QString::number(index)) || !waitClick(u"netease-tab-"_qs + QString::number(index)))
            return nullptr;
        QQuickItem* tab = nullptr;
        if (!QTest::qWaitFor([&] { return (tab = item(tabName)) && tab->isVisible(); }, 10'000)) return nullptr;
        QQuickItem* pages = item(u"netease-tab-pages"_qs);
        if (!tab || !QTest::qWaitFor([&] { return qAbs(tab->mapToItem(pages, QPointF(0, 0)).x()) < 0.5; }, 10'000)) return nullptr;
        return tab;
    }
    // The route pushed last onto the navigator that holds the NetEase page.
    QObject* topRoute() {
        QQuickItem* from = item(u"netease-page"_qs) ? item(u"netease-page"_qs) : item(u"netease-search-page"_qs);
        QQuickItem* navigator = from ? AppNavigator::nearestNavigator(from) : nullptr;
        return navigator ? qvariant_cast<QObject*>(navigator->property("currentItem")) : nullptr;
    }
    // A field of the card an item draws (its `item`).
    QVariant field(const QString& name, const QString& key) {
        QQuickItem* it = item(name);
        return it ? it->property("item").value<QJSValue>().property(key).toVariant() : QVariant();
    }
    bool toastShows(const QString& text) { return screen.app().toasts().messages().contains(text); }
    QList<QJsonObject> plays() { return netease.plays(); }
};

S homeTexts(const char* language) { return lookupS(QString::fromLatin1(language)); }

// `count` named records "<prefix> 1".."<prefix> N" of a search route, paged by the request.
QJsonValue homeSearchPage(const QString& prefix, int count, const QJsonObject& biz) {
    const int offset = biz.value(u"offset").toInt(), limit = biz.value(u"limit").toInt(20);
    QJsonArray records;
    for (int i = offset; i < count && i < offset + limit; ++i)
        records.append(QJsonObject{{u"id"_qs, prefix.toLower() + QString::number(i + 1)},
                                   {u"name"_qs, prefix + u' ' + QString::number(i + 1)},
                                   {u"artistName"_qs, u"Artist"_qs}});
    return QJsonObject{{u"records"_qs, records}};
}
const QString kSearchSongs = u"/openapi/music/basic/search/song/get/v3"_qs;
const QString kSearchArtists = u"/openapi/music/basic/search/artists/get/v2"_qs;
const QString kSearchAlbums = u"/openapi/music/basic/search/album/get/v2"_qs;
const QString kSearchPlaylists = u"/openapi/music/basic/search/playlist/get/v2"_qs;
}  // namespace

class TestScreenNetEaseMusicHome : public QObject {
    Q_OBJECT
private slots:
    // Checking, the sign-in texts of the player's replies, the reload, then the tabs.
    void entryFollowsThePlayersLogin_data() { QmlScreenStage::addWindowSizes(); }
    void entryFollowsThePlayersLogin() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        const S en = homeTexts("en");
        s.player.setRoute("GET", kHomeLogin, FakeReply::hold());
        QVERIFY(s.openPage());
        QTRY_VERIFY(s.player.heldCount() >= 1);
        QVERIFY(s.showsView(u"checking"_qs));
        QVERIFY(!s.shot(u"netease_checking_"_qs + suffix).isEmpty());
        s.netease.install();  // the login route answers by the fake's fields again
        s.player.releaseHeld(FakeReply::json(R"({"code":1})"));
        QTRY_VERIFY(s.showsView(u"signIn"_qs));
        QCOMPARE(s.text(u"netease-sign-in-text"_qs), en.neteaseAuthorizeOnDevice());
        QVERIFY(!s.shot(u"netease_sign_in_"_qs + suffix).isEmpty());

        struct Row { QByteArray reply; QString view, text; };
        const QList<Row> rows{{R"({"code":500,"message":"登录超时"})", u"signIn"_qs, en.pleaseCheckDeviceSide()},
                              // A text other than "1"/"true" at the top level is no login.
                              {R"({"code":3,"is_login":"yes"})", u"signIn"_qs, en.neteaseAuthorizeOnDevice()},
                              {R"({"code":200,"data":{"access_token":"T2"}})", u"tabs"_qs, {}}};
        for (const Row& row : rows) {
            const int before = s.player.requestCount(kHomeLogin);
            s.netease.loginReply = row.reply;
            QVERIFY(s.waitClick(u"netease-reload"_qs));
            QTRY_COMPARE(s.player.requestCount(kHomeLogin), before + 1);
            QTRY_VERIFY2(s.showsView(row.view), row.reply.constData());
            if (!row.text.isEmpty()) QTRY_COMPARE(s.text(u"netease-sign-in-text"_qs), row.text);
        }
        QVERIFY(s.client()->hasDeviceLoginToken());
        QTRY_VERIFY(s.item(u"netease-quick-daily_song_rec"_qs));
    }

    // Every tab pressed in turn, with what it shows; the reset counter brings the first tab back.
    void tabsShowTheirSections_data() { QmlScreenStage::addWindowSizes(); }
    void tabsShowTheirSections() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        // Charts without an "OFFICIAL" one: the first three stand as official, once.
        s.catalogue.toplists = {};
        const QStringList categories{u"GLOBAL"_qs, u"LANGUAGE"_qs, u""_qs, u"GLOBAL"_qs, u""_qs};
        for (int i = 0; i < categories.size(); ++i) {
            QJsonObject chart{{u"id"_qs, u"chart%1"_qs.arg(i + 1)}, {u"name"_qs, u"Chart %1"_qs.arg(i + 1)},
                              {u"updateFrequency"_qs, u"Weekly"_qs}};
            if (!categories.at(i).isEmpty()) chart.insert(u"category"_qs, categories.at(i));
            s.catalogue.toplists.append(chart);
        }
        s.catalogue.hifiModules = {FakeNetEaseCatalogue::hifiSongModule(u"Hi-Res zone"_qs, u"hiresmusicpos"_qs, u"hr"_qs, 4),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Master tapes"_qs, u"jymastermusicpos"_qs, u"mt"_qs, 4),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Guess you like"_qs, u"skmusicpos"_qs, u"sk"_qs, 5)};
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-heart-0"_qs), 15'000);
        QVERIFY(!s.shot(u"netease_recommend_"_qs + suffix).isEmpty());

        QVERIFY(s.showTab(1, u"netease-playlist-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-0"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_playlists_"_qs + suffix).isEmpty());

        QQuickItem* ranking = s.showTab(2, u"netease-ranking-tab"_qs);
        QVERIFY(ranking);
        QTRY_VERIFY(s.item(u"netease-chart-official-2"_qs));
        QVERIFY(!s.item(u"netease-chart-official-3"_qs));
        const QVariantList sections = qvariant_cast<QObject*>(ranking->property("controller"))->property("sections").toList();
        QStringList placed;
        for (const QVariant& section : sections)
            for (const QVariant& card : section.toMap().value(u"cards"_qs).toList())
                placed << section.toMap().value(u"id"_qs).toString() + u":"_qs + card.toMap().value(u"id"_qs).toString();
        QCOMPARE(placed, (QStringList{u"featured:chart5"_qs, u"official:chart1"_qs, u"official:chart2"_qs,
                                      u"official:chart3"_qs, u"global:chart4"_qs}));
        QVERIFY(!s.shot(u"netease_ranking_"_qs + suffix).isEmpty());

        QVERIFY(s.showTab(3, u"netease-hifi-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-hifi-guess-0"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_hifi_"_qs + suffix).isEmpty());
        QVERIFY(s.showTab(4, u"netease-dolby-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-hifi-hires-0"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_dolby_"_qs + suffix).isEmpty());
        // Off screen a tab keeps nothing.
        QVERIFY(!s.item(u"netease-hifi-tab"_qs));

        // The shell asks the NetEase home to reset: the first tab again, built anew.
        s.tabs()->bumpStreamingHomeReset(kHomePackage);
        QTRY_VERIFY(s.item(u"netease-recommend-tab"_qs) && s.item(u"netease-recommend-tab"_qs)->isVisible());
        QVERIFY(!s.item(u"netease-dolby-tab"_qs));
        QCOMPARE(s.item(u"netease-tab-pages"_qs)->property("currentIndex").toInt(), 0);

        QVERIFY(s.showTab(5, u"netease-mine-tab"_qs));
        QTRY_COMPARE(s.text(u"netease-mine-nickname"_qs), u"Lin"_qs);
        QTRY_VERIFY(s.item(u"netease-mine-vip-badge"_qs)->isVisible());
        QCOMPARE(s.item(u"netease-mine-vip-badge"_qs)->property("level").toInt(), 7);
        QTRY_COMPARE(s.text(u"netease-mine-quality-name"_qs), homeTexts("en").neteasePlaybackQualityJymaster());
        QVERIFY(!s.shot(u"netease_mine_"_qs + suffix).isEmpty());
    }

    // Taps of the recommend, square and hi-fi tabs and what each sends.
    void tabPressesReachThePlayer() {
        HomeStage s;
        s.netease.firmwareSign = u"1.0.8"_qs;
        for (const QString tag : {u"华语"_qs, u"推荐"_qs, u"流行"_qs, u"官方"_qs, u"民谣"_qs}) {
            QJsonArray lists;
            for (int i = 1; i <= 3; ++i)
                lists.append(QJsonObject{{u"id"_qs, tag + QString::number(i)}, {u"name"_qs, tag + u" list "_qs + QString::number(i)}});
            s.catalogue.playlistsByTag.insert(tag, lists);
        }
        s.catalogue.hifiModules = {FakeNetEaseCatalogue::hifiSongModule(u"Hi-Res zone"_qs, u"hiresmusicpos"_qs, u"hr"_qs, 3),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Master tapes"_qs, u"x"_qs, u"mt"_qs, 3),
                                   FakeNetEaseCatalogue::hifiSongModule(u"Immersive"_qs, u"skmusicpos"_qs, u"sk"_qs, 4)};
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.openPage());
        // The home has loaded: its quick cards are the service's.
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-card-heart-0"_qs), 15'000);

        // The daily card opens today's songs in the album page's daily mode; nothing goes to the player.
        QVERIFY(s.waitClick(u"netease-quick-daily_song_rec"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.topRoute()->property("routeName").toString(), u"NetEaseAlbumDetailPage"_qs, 20'000);
        QCOMPARE(s.topRoute()->property("pageProperties").toMap().value(u"isDailyRecommendEntry"_qs).toBool(), true);
        QCOMPARE(s.player.requestCount(kHomeSingle), 0);
        QVERIFY(s.leaveAtRest(u"netease-detail-back"_qs, u"netease-album-page"_qs));

        // Roaming that cannot be read says so and lets the card go.
        s.openApi.queueReply("GET", u"/openapi/music/basic/private/fm/roaming/song/list"_qs,
                             FakeReply::json(R"({"code":500,"message":"roaming down"})"));
        QVERIFY(s.waitClick(u"netease-quick-fm"_qs));
        QTRY_VERIFY(s.toastShows(homeTexts("en").loadFailed()));
        QTRY_VERIFY(!s.field(u"netease-quick-fm"_qs, u"busy"_qs).toBool());
        QVERIFY(s.field(u"netease-quick-fm"_qs, u"kind"_qs).toString() == u"fm"_qs);
        QCOMPARE(s.player.requestCount(kHomeSingle), 0);

        // Tag B while tag A's first page is still on its way: A's answer is dropped.
        s.openApi.queueReply("GET", kHomeTagPath, FakeReply::hang());
        QVERIFY(s.showTab(1, u"netease-playlist-tab"_qs));
        QTRY_COMPARE(s.openApi.heldCount(), 1);
        QVERIFY(s.waitClick(u"netease-chip-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-playlist-0"_qs), 10'000);
        const QString second = s.item(u"netease-playlist-0"_qs)->property("modelData").toMap().value(u"title"_qs).toString();
        s.openApi.releaseHeld(FakeReply::json(R"({"code":200,"data":{"records":[{"id":"late","name":"Late list"}]}})"));
        QTRY_COMPARE(s.openApi.heldCount(), 0);
        QTRY_COMPARE(s.item(u"netease-playlist-0"_qs)->property("modelData").toMap().value(u"title"_qs).toString(), second);
        QVERIFY(second.contains(u" list 1"_qs));

        // A "for you" song under the second sub-tab goes as a hi-fi snapshot of the immersive kind.
        QVERIFY(s.showTab(3, u"netease-hifi-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-guess-tab-1"_qs), 10'000);
        // Scrolled as a user would, so the "for you" rows stand clear of the bottom bars.
        QMetaObject::invokeMethod(s.item(u"netease-hifi-list"_qs), "positionViewAtIndex", Q_ARG(int, 2), Q_ARG(int, 0));
        QVERIFY(s.waitAtRest(u"netease-guess-tab-1"_qs));
        QVERIFY(s.waitClick(u"netease-guess-tab-1"_qs));
        QTRY_VERIFY(s.field(u"netease-hifi-guess-0"_qs, u"id"_qs).toString().startsWith(u"sk"_qs));
        QVERIFY(s.waitClick(u"netease-hifi-guess-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(kHomeSingle) == 1, 10'000);
        const QJsonObject snapshot = s.plays().last().value(u"card"_qs).toObject();
        QCOMPARE(snapshot.value(u"queueMode"_qs).toString(), u"snapshot"_qs);
        QCOMPARE(snapshot.value(u"category"_qs).toString(), u"surround_sound"_qs);

        // The Dolby zone plays a song on its own, by the legacy form.
        QVERIFY(s.showTab(4, u"netease-dolby-tab"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-hifi-hires-0"_qs), 10'000);
        QVERIFY(s.waitClick(u"netease-hifi-hires-0"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(kHomeSingle) == 2, 10'000);
        const QJsonObject legacy = s.plays().last();
        QVERIFY(!legacy.value(u"card"_qs).toObject().contains(u"queueMode"_qs));
        QCOMPARE(legacy.value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"ds1"_qs);

        // The mine tab's quality sheet: the current quality again sends nothing, another one is set.
        QVERIFY(s.showTab(5, u"netease-mine-tab"_qs));
        QTRY_COMPARE(s.text(u"netease-mine-quality-name"_qs), homeTexts("en").neteasePlaybackQualityJymaster());
        QVERIFY(s.waitClick(u"netease-mine-quality"_qs));
        QVERIFY(s.pressAtRest(u"netease-mine-quality-jymaster"_qs));
        QTRY_VERIFY(!s.item(u"netease-mine-quality-jymaster"_qs) || !s.item(u"netease-mine-quality-jymaster"_qs)->isVisible());
        QCOMPARE(s.player.requestCount(u"/netease/music/quality/set"_qs), 0);
        QVERIFY(s.waitClick(u"netease-mine-quality"_qs));
        QVERIFY(s.pressAtRest(u"netease-mine-quality-hires"_qs));
        QTRY_COMPARE(s.player.requestCount(u"/netease/music/quality/set"_qs), 1);
        QTRY_COMPARE(s.text(u"netease-mine-quality-name"_qs), homeTexts("en").neteasePlaybackQualityHires());
    }

    // In German: an expired login in the mine state's error brings sign-in; the raised flag asks nothing until reload.
    // The search page from the entry's search button: blanks send nothing, a
    // submit asks four kinds of five, the recent list keeps twelve, tabs page
    // on by twenty, a failed page retries, a song goes to the player, an
    // album row opens its page, back drops a late answer.
    void searchPageSearchesAndPlays_data() { QmlScreenStage::addWindowSizes(); }
    void searchPageSearchesAndPlays() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        HomeStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        FakeSearchRoutes routes;
        routes.playStatus = u"error"_qs;
        routes.playErrorCode = u"unsupported"_qs;
        routes.install(s.player);
        s.openApi.songs = FakeNetEaseCatalogue::songs(u"Blue song "_qs, 25);
        s.openApi.serveData(kSearchArtists, [](const QJsonObject& biz) { return homeSearchPage(u"Singer"_qs, 19, biz); });
        s.openApi.serveData(kSearchAlbums, [](const QJsonObject& biz) { return homeSearchPage(u"Record"_qs, 6, biz); });
        s.openApi.serveData(kSearchPlaylists, [](const QJsonObject& biz) { return homeSearchPage(u"Mix"_qs, 6, biz); });
        QStringList older;
        for (int i = 1; i <= 12; ++i) older << u"word %1"_qs.arg(i);
        QVERIFY(NeteaseMusicSearchHistory(s.screen.app().preferenceStore()).save(older));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
        QVERIFY(s.openAtRest(u"netease-search"_qs, u"netease-search-page"_qs));
        QCOMPARE(s.topRoute()->property("routeName").toString(), u"NetEaseSearchPage"_qs);
        QTRY_VERIFY(s.item(u"netease-search-recent-11"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-hot-1"_qs), 10'000);
        QVERIFY(!s.shot(u"netease_search_start_"_qs + suffix).isEmpty());
        QObject* controller = qvariant_cast<QObject*>(s.item(u"netease-search-page"_qs)->property("controller"));

        // Blanks: nothing is asked, the start view stays.
        QVERIFY(s.typeText(u"netease-search-field"_qs, u"  "_qs));
        QVERIFY(s.waitClick(u"netease-search-submit"_qs));
        QVERIFY(!controller->property("resultsShown").toBool());
        QCOMPARE(s.openApi.requestCount(kSearchSongs), 0);

        QVERIFY(s.waitClick(u"netease-search-clear"_qs));
        QVERIFY(s.typeText(u"netease-search-field"_qs, u" Blue "_qs));
        QVERIFY(s.waitClick(u"netease-search-submit"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(controller->property("shownRows").toList().size(), 20, 15'000);
        for (const QString& path : {kSearchSongs, kSearchArtists, kSearchAlbums, kSearchPlaylists}) {
            QCOMPARE(s.openApi.bizContents(path).size(), 1);
            QCOMPARE(s.openApi.bizContents(path).first().value(u"limit"_qs).toInt(), 5);
        }
        QCOMPARE(s.text(u"netease-search-field"_qs), u"Blue"_qs);
        const QStringList recent = NeteaseMusicSearchHistory(s.screen.app().preferenceStore()).get();
        QCOMPARE(recent.size(), 12);
        QCOMPARE(recent.first(), u"Blue"_qs);
        QVERIFY(!recent.contains(u"word 12"_qs));
        QVERIFY(!s.shot(u"netease_search_results_"_qs + suffix).isEmpty());

        // An album row of "all" (after five songs and five singers) opens the album page.
        QQuickItem* list = s.item(u"netease-search-list"_qs);
        QMetaObject::invokeMethod(list, "positionViewAtIndex", Q_ARG(int, 10), Q_ARG(int, 1));
        QVERIFY(s.waitFor(u"netease-search-row-10"_qs) && s.waitAtRest(u"netease-search-row-10"_qs));
        QVERIFY(s.waitClick(u"netease-search-row-10"_qs));
        // A loaded machine can take seconds to build the album page.
        QTRY_VERIFY_WITH_TIMEOUT(s.topRoute() && s.topRoute()->property("routeName").toString() == u"NetEaseAlbumDetailPage"_qs,
                                 20'000);
        QVERIFY(s.leaveAtRest(u"netease-detail-back"_qs, u"netease-album-page"_qs));
        QTRY_VERIFY(s.settled(u"netease-search-page"_qs));

        // 19 singers: one page only.
        QVERIFY(s.waitClick(u"netease-search-tab-2"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(controller->property("shownRows").toList().size(), 19, 10'000);
        QCOMPARE(s.openApi.bizContents(kSearchArtists).last().value(u"limit"_qs).toInt(), 20);
        QVERIFY(!controller->property("canLoadMore").toBool());

        // 20 songs: the end of the list asks the next page; a failed one is retried at the same offset.
        QVERIFY(s.waitClick(u"netease-search-tab-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(controller->property("canLoadMore").toBool(), 10'000);
        s.openApi.queueReply("GET", kSearchSongs, FakeReply::withStatus(500, R"({"code":500})"));
        QMetaObject::invokeMethod(list, "positionViewAtEnd");
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-retry"_qs) && s.item(u"netease-search-retry"_qs)->isVisible(), 10'000);
        QCOMPARE(s.openApi.bizContents(kSearchSongs).last().value(u"offset"_qs).toInt(), 20);
        QVERIFY(!s.shot(u"netease_search_retry_"_qs + suffix).isEmpty());
        QVERIFY(s.waitClick(u"netease-search-retry"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(controller->property("songs").toList().size(), 25, 10'000);
        QCOMPARE(s.openApi.bizContents(kSearchSongs).last().value(u"offset"_qs).toInt(), 20);
        QVERIFY(!controller->property("canLoadMore").toBool());

        // A song the player cannot keep its queue for goes over as one NetEase song.
        QMetaObject::invokeMethod(list, "positionViewAtBeginning");
        QVERIFY(s.waitClick(u"netease-search-row-0"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(FakeSearchRoutes::plays(s.player).size(), 1, 10'000);
        QCOMPARE(FakeSearchRoutes::plays(s.player).first().value(u"source"_qs).toString(), u"netease"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kHomeSingle), 1, 10'000);

        // Back while a search loads: the start view, and its late answer is neither shown nor kept.
        s.openApi.queueReply("GET", kSearchSongs, FakeReply::hang());
        QVERIFY(s.waitClick(u"netease-search-clear"_qs));
        QVERIFY(s.typeText(u"netease-search-field"_qs, u"late"_qs));
        QVERIFY(s.waitClick(u"netease-search-submit"_qs));
        QTRY_COMPARE(s.openApi.heldCount(), 1);
        QVERIFY(s.waitClick(u"netease-search-back"_qs));
        QTRY_VERIFY(s.item(u"netease-search-start"_qs)->isVisible());
        s.openApi.releaseHeld(FakeReply::json(R"({"code":200,"data":{"records":[{"id":"x1","name":"Late hit"}]}})"));
        QTRY_COMPARE(s.openApi.heldCount(), 0);
        QVERIFY(s.waitClick(u"netease-search-recent-1"_qs));  // "Blue", behind "late"
        QTRY_VERIFY_WITH_TIMEOUT(s.item(u"netease-search-row-0"_qs) && !controller->property("loading").toBool(), 10'000);
        for (const QVariant& row : controller->property("songs").toList())
            QVERIFY(row.toMap().value(u"title"_qs).toString() != u"Late hit"_qs);
        // Back from the results shows the start view; back again leaves the page.
        QVERIFY(s.readyForPress(u"netease-search-back"_qs) && s.click(u"netease-search-back"_qs));
        QTRY_VERIFY(!s.item(u"netease-search-page"_qs) || s.item(u"netease-search-start"_qs));
        QVERIFY(s.leaveAtRest(u"netease-search-back"_qs, u"netease-search-page"_qs));
    }

    void expiredLoginLeadsBackToSignIn() {
        HomeStage s;
        s.screen.app().localeProvider().setLocale({"de", "DE"});
        s.openApi.serveData(u"/openapi/music/basic/user/profile/get/v2"_qs,
                            [](const QJsonObject&) { return QJsonObject{{u"nickname"_qs, u"Lin"_qs}}; });
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.openApi.queueReply("GET", u"/openapi/music/basic/user/profile/get/v2"_qs,
                             FakeReply::json(R"({"code":401,"message":"ACCESS TOKEN EXPIRED"})"));
        QVERIFY(s.openPage());
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"signIn"_qs), 15'000);
        QCOMPARE(s.text(u"netease-sign-in-text"_qs), homeTexts("de").neteaseAuthorizeOnDevice());
        QVERIFY(!s.client()->hasDeviceLoginToken());
        QVERIFY(s.client()->authExpired());

        // Opened again with the flag raised: no login request until the reload.
        const int logins = s.player.requestCount(kHomeLogin);
        QVERIFY(s.waitClick(u"netease-back"_qs));
        QTRY_VERIFY(!s.item(u"netease-page"_qs));
        QVERIFY(s.openPage());
        QTRY_VERIFY(s.showsView(u"signIn"_qs));
        QCOMPARE(s.player.requestCount(kHomeLogin), logins);
        QVERIFY(s.waitClick(u"netease-reload"_qs));
        QTRY_COMPARE(s.player.requestCount(kHomeLogin), logins + 1);
        QTRY_VERIFY_WITH_TIMEOUT(s.showsView(u"tabs"_qs), 15'000);
    }
};

QTEST_MAIN(TestScreenNetEaseMusicHome)
#include "tst_screen_netease_music_home.moc"
