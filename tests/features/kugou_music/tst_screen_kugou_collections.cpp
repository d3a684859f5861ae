#include "kugou_collections_stage.h"
#include "polish_loop_watch.h"
#include "qml_screen_stage.h"
#include "screen_probe.h"
#include <QQuickWindow>
#include "data/services/device_api/api_service.h"
#include "fake_cover_reply.h"
#include "presentation/widgets/device_cover_artwork_source.h"
#include "presentation/widgets/streaming/streaming_list_page.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/toast_utils.h"

using namespace kugou_collections_screen;

// The album pages over the real root, the fake player and the fake open
// platform: paging, the pinned bar, plays, the favourite and the header's
// colours from the cover. The own playlist's edits and the singer's pages
// are in tst_screen_kugou_collections_lists.
class TestScreenKugouCollections : public QObject {
    Q_OBJECT

private slots:
    // In Arabic the album page lays out once and answers: its rows show (each
    // title inside the window, not under ⋮), frames keep coming and no polish loop
    // is reported; the My tab keeps the account name clear of the account button.
    void albumPageInArabicLaysOutOnce_data() {
        QTest::addColumn<QSize>("size");
        QTest::newRow("1440x900") << QSize(1440, 900);
        QTest::newRow("720x900") << QSize(720, 900);
    }
    void albumPageInArabicLaysOutOnce() {
        QFETCH(QSize, size);
        PolishLoopWatch polish;
        CollectionsStage s;
        s.screen.app().localeProvider().setLanguageTag(QStringLiteral("ar"));
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Opened Title"}, {"artistName", ""}}));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        QVERIFY(s.waitAtRest("kugou-collection-row-0"));
        // The window still draws: a layout that never settles starves the frames.
        QVERIFY(PolishLoopWatch::framesKeepComing(s.window));
        QCOMPARE(polish.loops(), 0);
        QQuickItem* row = s.item("kugou-collection-row-0");
        QQuickItem* title = nullptr;
        for (QQuickItem* it : row->findChildren<QQuickItem*>())
            if (it->objectName() == u"kugou-collection-row-title" && it->isVisible()) title = it;
        QVERIFY(title);
        const QRectF titleRect = title->mapRectToScene(QRectF(0, 0, title->width(), title->height()));
        QVERIFY2(titleRect.left() >= 0 && titleRect.right() <= s.window->width() && titleRect.width() > 40,
                 qPrintable(QStringLiteral("%1 %2").arg(titleRect.left()).arg(titleRect.width())));
        QQuickItem* more = nullptr;
        for (QQuickItem* it : row->findChildren<QQuickItem*>())
            if (it->objectName() == u"kugou-collection-row-more") more = it;
        QVERIFY(more);
        QVERIFY(!titleRect.intersects(more->mapRectToScene(QRectF(0, 0, more->width(), more->height()))));
        QVERIFY(!s.shot(QStringLiteral("kugou_album_detail_ar_%1x%2").arg(size.width()).arg(size.height())).isEmpty());
    }

    // An album of 20 asks for page 2 and ends there; 19 asks no more. The
    // pinned bar follows the title; play-all sends the album as one resource,
    // a row plays its song in the album, the heart sends the favourite.
    void albumPagesAndPlays() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        // From the account's favourite albums: "a19", 19 songs, no second page, a favourite.
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouMineFavoriteAlbumsPage", {{"initialTotal", 1}}));
        QVERIFY(s.waitFor("kugou-mine-row-0", 20'000));
        QVERIFY(s.open("kugou-mine-row-0", "kugou-album-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        KugouCollectionPageController* short19 = s.controllerOf("kugou-album-detail-page");
        QVERIFY(short19);
        QCOMPARE(short19->property("collectionId").toString(), QStringLiteral("a19"));
        QTRY_COMPARE(short19->model()->rowCount(), 19);
        QTRY_VERIFY(short19->model()->state()->loaded());
        const int before = s.platform.count("/album/songs");
        s.scrollToEnd();
        QVERIFY(!short19->model()->hasMore());
        QCOMPARE(s.platform.count("/album/songs"), before);
        QTRY_VERIFY_WITH_TIMEOUT(short19->favorite(), 10'000);
        QVERIFY(s.leaveCollection("kugou-album-detail-page"));
        QVERIFY(s.leave("kugou-mine-back", "kugou-mine-favorite-albums-page"));

        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Opened Title"}, {"artistName", ""}}));
        QVERIFY(s.waitFor("kugou-album-detail-page"));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        KugouCollectionPageController* album = s.controllerOf("kugou-album-detail-page");
        QVERIFY(album);
        QTRY_COMPARE(album->model()->rowCount(), 20);
        QCOMPARE(album->displayTitle(), QStringLiteral("Loaded Album"));
        QCOMPARE(album->shownQuality(), QStringLiteral("超母带"));
        QVERIFY(s.waitAtRest("kugou-collection-row-0"));
        QVERIFY(!s.item("kugou-collection-pinned-bar"));  // hidden until the title reaches the top
        QVERIFY(!s.shot("kugou_album_detail_1180x820").isEmpty());

        QTRY_VERIFY_WITH_TIMEOUT(([&] { s.scrollToEnd(); return album->model()->rowCount() == 25; }()), 20'000);
        QTRY_VERIFY(!album->model()->loadingMore());
        QVERIFY(!album->model()->hasMore());
        const QList<QJsonObject> asked = s.platform.bodies("/album/songs");
        QCOMPARE(asked.last().value("page").toInt(), 2);
        s.scrollToEnd();
        QCOMPARE(s.platform.bodies("/album/songs").size(), asked.size());
        QTRY_VERIFY(s.item("kugou-collection-pinned-bar") && s.item("kugou-collection-pinned-bar")->opacity() == 1.0);
        QVERIFY(s.waitAtRest("kugou-collection-pinned-title"));
        QVERIFY(!s.shot("kugou_album_detail_pinned_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-collection-pinned-title"));
        QVERIFY(!s.shot("kugou_album_detail_pinned_420x860").isEmpty());

        // A row: one song in the album's context; the player plays it and the row is marked.
        QVERIFY(s.click("kugou-collection-row-21"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 1, 10'000);
        QJsonObject played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().size(), 1);
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("id").toString(), QStringLiteral("a20-2-2"));
        QCOMPARE(played.value("card").toObject().value("extAlbumId").toString(), QStringLiteral("a20"));
        QCOMPARE(played.value("card").toObject().value("extSongId").toString(), QStringLiteral("a20-2-2"));
        QCOMPARE(played.value("source").toObject().value("type").toString(), QStringLiteral("album"));
        QTRY_COMPARE(CollectionsStage::markOf(album->model(), 21), u"preparing"_qs);
        s.playerReports(*album->model()->rowAt(21));
        QTRY_COMPARE_WITH_TIMEOUT(CollectionsStage::markOf(album->model(), 21), u"playing"_qs, 20'000);

        // Play-all: the album as one resource.
        QTRY_VERIFY_WITH_TIMEOUT(([&] {
            QQuickItem* list = s.item("kugou-collection-list");
            if (list) list->setProperty("contentY", list->property("originY"));
            return !s.item("kugou-collection-pinned-bar");
        }()), 10'000);
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_album_detail_420x860").isEmpty());
        QVERIFY(s.click("kugou-collection-play-all"));
        QTRY_COMPARE_WITH_TIMEOUT(s.playerPlays(), 2, 10'000);
        played = kugouPlayerBody(s.player.requests("/kugou/music/single").last());
        QCOMPARE(played.value("tracks").toArray().first().toObject().value("resourceType").toString(), QStringLiteral("album"));
        QCOMPARE(played.value("currentIndex").toInt(), 0);

        // The heart: the platform's favourite request.
        const int favorites = s.platform.count("/favorite/oper/album");
        QVERIFY(s.click("kugou-collection-favorite"));
        QTRY_VERIFY_WITH_TIMEOUT(s.platform.count("/favorite/oper/album") > favorites, 10'000);
        QVERIFY(s.leaveCollection("kugou-album-detail-page"));

        QCOMPARE(s.platform.faults, QStringList());
    }

    // The player, signed out of Kugou while the app's own account is signed in, refuses a row's
    // play (401 "未登录"): the row never shows bars, the mini player keeps the song the player
    // plays all along, and the page asks to sign in to Kugou, once.
    void aRefusedPlayIsNotDrawnAsPlaying_data() { QmlScreenStage::addDesktopSizes(); }
    void aRefusedPlayIsNotDrawnAsPlaying() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.signIn());
        s.playerReports(u"kg-early"_qs, u"Earlier Song"_qs, u"Earlier Singer"_qs);
        const auto miniPlayerTitle = [&] {
            QQuickItem* mini = QuickItems::findVisible(s.item("shellMiniPlayer"), u"miniPlayerTitle"_qs);
            return mini ? mini->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(miniPlayerTitle(), u"Earlier Song"_qs, 10'000);
        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Opened Title"}, {"artistName", ""}}));
        QVERIFY(s.waitFor("kugou-collection-row-1", 20'000));
        KugouCollectionPageController* album = s.controllerOf("kugou-album-detail-page");
        QVERIFY(album);
        QVERIFY(s.waitAtRest("kugou-collection-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(miniPlayerTitle(), u"Earlier Song"_qs, 10'000);

        s.kugou.loggedIn = false;
        s.kugou.playRefusal = QJsonObject{{"code", 401}, {"message", "未登录"}};
        const QString signIn = u"Please sign in to Kugou first"_qs;
        const auto toasts = [&] { return s.screen.app().toasts().messages(); };
        QVERIFY(s.click("kugou-collection-row-1"));
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playRequests(), 1, 10'000);
        // Until the player's answer is in, the mini player shows what the player plays.
        QCOMPARE(miniPlayerTitle(), u"Earlier Song"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(toasts().contains(signIn), 10'000);
        QCOMPARE(toasts().count(signIn), 1);
        QCOMPARE(CollectionsStage::markOf(album->model(), 1), u"idle"_qs);
        QVERIFY(!QuickItems::findVisible(s.item("kugou-collection-row-1"), u"kugou-collection-row-playing"_qs));
        QVERIFY(!QuickItems::findVisible(s.item("kugou-collection-row-1"), u"kugou-collection-row-preparing"_qs));
        QCOMPARE(miniPlayerTitle(), u"Earlier Song"_qs);
        QVERIFY(album->list()->feedback()->pendingId().isEmpty());
        QVERIFY(!s.shot("kugou_album_refused_play_" + suffix).isEmpty());

        // Taken but not yet started: the row prepares with the kit's ring, as wide as a track
        // number, and the mini player still shows what the player plays.
        s.kugou.playRefusal.reset();
        s.kugou.loggedIn = true;
        s.kugou.playMode = FakePlayerKugou::PlayMode::AlwaysPending;
        QVERIFY(s.click("kugou-collection-row-2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.kugou.playRequests(), 2, 10'000);
        QTRY_COMPARE(CollectionsStage::markOf(album->model(), 2), u"preparing"_qs);
        QQuickItem* ring = QuickItems::findVisible(s.item("kugou-collection-row-2"), u"streaming-preparing-mark"_qs);
        QVERIFY(ring);
        QVERIFY2(ring->width() >= 20 && ring->height() >= 20, qPrintable(QString::number(ring->width())));
        QCOMPARE(miniPlayerTitle(), u"Earlier Song"_qs);
        QVERIFY(s.waitAtRest("kugou-collection-row-2"));
        QVERIFY(!s.shot("kugou_album_preparing_play_" + suffix).isEmpty());
        QCOMPARE(s.platform.faults, QStringList());
    }

    // An album without a singer: the singer's round avatar shows the fallback letter in the
    // app's language, a note in English (not the Chinese "歌").
    void anAlbumWithoutASingerShowsANote() {
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "anone"}, {"albumTitle", "No Singer"}, {"artistName", ""}}));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        QTRY_COMPARE(s.item("kugou-collection-singer-letter")->property("text").toString(), QStringLiteral("\u266A"));
        QVERIFY(s.waitAtRest("kugou-collection-singer"));
        QVERIFY(!s.shot("kugou_album_without_singer_1180x820").isEmpty());
        QVERIFY(s.leaveCollection("kugou-album-detail-page"));
    }

    // An album whose songs come while the page shows its spinner, the user wheeling down
    // meanwhile: once they land the page stays where the user left it, its title in the same
    // place, with nothing blank above the header; the next wheel moves on down from there.
    void theSongsLandWhereTheUserScrolled_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en") << QStringLiteral("en");
        QTest::newRow("ar") << QStringLiteral("ar");
    }
    void theSongsLandWhereTheUserScrolled() {
        QFETCH(QString, language);
        CollectionsStage s;
        s.screen.app().localeProvider().setLanguageTag(language);
        s.shellQml = QmlScreenStage::mirroringShellWindow(0);
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo({1440, 900}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        s.platform.queue("/album/songs", FakeReply::hang());
        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "a20"}, {"albumTitle", "Opened Title"}, {"artistName", ""}}));
        QTRY_COMPARE_WITH_TIMEOUT(s.platform.tls.heldCount(), 1, 10'000);
        QVERIFY(s.waitFor("kugou-collection-loading") && s.waitAtRest("kugou-collection-title"));
        QQuickItem* list = s.item("kugou-collection-list");
        QVERIFY(list);
        const auto sceneTop = [&](const char* name) {
            QQuickItem* it = s.item(QString::fromLatin1(name));
            return it ? qRound(it->mapToScene(QPointF(0, 0)).y()) : -1;
        };
        const int titleAtTop = sceneTop("kugou-collection-title");
        ScreenProbe::wheelAt(s.window, list->mapToScene(QPointF(list->width() / 2, list->height() / 2)), -1);
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool() && sceneTop("kugou-collection-title") < titleAtTop, 20'000);
        QVERIFY(s.waitAtRest("kugou-collection-title"));
        const int titleScrolled = sceneTop("kugou-collection-title");

        s.platform.tls.releaseHeld(FakeKugouPlatform::success(
            QJsonObject{{"album_name", "Loaded Album"}, {"songs", FakeKugouPlatform::songRecords(20)}}));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000) && s.waitAtRest("kugou-collection-row-0"));
        QCOMPARE(sceneTop("kugou-collection-title"), titleScrolled);
        QVERIFY2(sceneTop("kugou-collection-header-background") <= sceneTop("kugou-collection-list"),
                 "a blank stands above the album's header");
        QVERIFY(!s.shot(QStringLiteral("kugou_album_loaded_scrolled_%1_1440x900").arg(language)).isEmpty());
        QQuickItem* row = s.item("kugou-collection-row-0");
        const int rowBefore = sceneTop("kugou-collection-row-0");
        ScreenProbe::wheelAt(s.window, row->mapToScene(QPointF(row->width() / 2, row->height() / 2)), -1);
        QTRY_VERIFY_WITH_TIMEOUT(!list->property("moving").toBool() && sceneTop("kugou-collection-row-0") < rowBefore, 20'000);
        QVERIFY2(sceneTop("kugou-collection-title") < titleScrolled, "the wheel threw the page back to its top");
    }

    // The album's header starts on the page's own colour and takes its top
    // colour from the cover once the player serves it.
    void theHeaderTakesTheCoversColours() {
        QStringList served;  // outlives the stage's player
        CollectionsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        s.redCover = s.screen.app().api().baseUrl() + QStringLiteral("/music/cover?path=%2Fkugou%2Fred.png");
        QVERIFY2(s.redCover.startsWith(u"http"), qPrintable(s.redCover));
        s.player.setRouteHandler("GET", "/music/cover", [&served](const RecordedRequest& r) {
            served << r.queryValue("path");
            return fakeCoverReply(QColor("#C8322D"));
        });
        QVERIFY(s.resizeTo({1180, 820}));
        QVERIFY(s.waitFor("home-feature-favorite"));
        QVERIFY(s.push("KugouAlbumDetailPage", {{"albumId", "ared"}, {"albumTitle", "Red Album"}}));
        QVERIFY(s.waitFor("kugou-collection-header-background"));
        QNetworkAccessManager network;
        DeviceCoverArtworkSource artwork([&network](QString url) { return kugouCoverFromPlayer(&network, std::move(url)); },
                                         s.screen.app().coverPalette());
        s.controllerOf("kugou-album-detail-page")->setArtwork(&artwork);
        QQuickItem* header = s.item("kugou-collection-header-background");
        QTRY_VERIFY_WITH_TIMEOUT(header->property("paletteColors").toList().size() == 2, 20'000);
        const QColor top = header->property("resolvedTop").value<QColor>();
        QCOMPARE(top, header->property("paletteColors").toList().first().value<QColor>());
        QVERIFY2(top != header->property("topColor").value<QColor>(), qPrintable(top.name()));
        QVERIFY2(top.red() > top.green() && top.red() > top.blue(), qPrintable(top.name()));
        QVERIFY2(served.contains(u"/kugou/red.png"), qPrintable(served.join(u' ')));
        QVERIFY(s.waitFor("kugou-collection-row-0", 20'000));
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_album_cover_colours_1180x820").isEmpty());
        QVERIFY(s.resizeTo({420, 860}));
        QVERIFY(s.waitAtRest("kugou-collection-play-all"));
        QVERIFY(!s.shot("kugou_album_cover_colours_420x860").isEmpty());
        QVERIFY(s.leaveCollection("kugou-album-detail-page"));
        QCOMPARE(s.platform.faults, QStringList());
    }
};

QTEST_MAIN(TestScreenKugouCollections)
#include "tst_screen_kugou_collections.moc"
