#include "netease_screen_stage.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_favorites_routes.h"
#include "fake_player_netease.h"
#include "netease_shell_setup.h"
#include "features/netease_music/data/netease_music_settings.h"
#include "features/netease_music/data/netease_open_api_client.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include "providers/toast_utils.h"
#include "features/netease_music/netease_music_service.h"
#include "platform/preferences_plugin.h"
#include "presentation/shell/main_tab_controller.h"
#include "providers/device_settings_provider.h"
#include "qml_item_search.h"
#include "quick_items.h"
#include <QQuickItem>
#include <QQuickWindow>
#include <QTemporaryDir>
#include <QTest>

// NetEase Cloud Music over the real root, a loopback player with the
// service's routes and the OpenAPI on its own loopback host: a search hit, a
// liked song of the hub each pressed, each reaching the player's single-play
// route.
namespace {
const QString kSingle = u"/netease/music/single"_qs;
using Stage = NetEaseScreenStage;
}  // namespace

class TestScreenNetEaseMusic : public QObject {
    Q_OBJECT
private slots:
    void searchHitPlaysOnThePlayer_data() { QmlScreenStage::addWindowSizes(); }
    void searchHitPlaysOnThePlayer() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        QQuickItem* page = s.searchResults();
        QVERIFY(page);
        QQuickItem* hit = nullptr;
        QVERIFY((hit = s.firstHit(page)) != nullptr);
        QVERIFY(s.openApi.requestCount(u"/openapi/music/basic/search/song/get/v3"_qs) >= 1);
        QCOMPARE(s.openApi.badSignatures(), 0);
        const QString hitName = hit->objectName();
        QVERIFY(s.waitClick(hitName));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(kSingle) == 1, 10'000);
        QCOMPARE(s.playedIds().first(), u"9100"_qs);
        // The row waits for the player's now playing to show the song.
        QTRY_COMPARE(s.item(hitName)->property("hit").toMap().value(u"state"_qs).toString(), u"preparing"_qs);
        QVERIFY(!s.shot(u"netease_search_preparing_"_qs + suffix).isEmpty());
        // The quality badge's words, in the app's language, stand as the row's quality tag, as they
        // are spelt (a file type's tag is in lower case).
        QCOMPARE(s.item(hitName)->property("hit").toMap().value(u"qualityTag"_qs).toString(), u"Lossless"_qs);
        QCOMPARE(s.item(hitName)->property("shownBadgeTag").toString(), u"Lossless"_qs);
        QCOMPARE(s.item(hitName)->property("shownFormatTag").toString(), QString());
        auto* service = dynamic_cast<NeteaseMusicService*>(
            s.screen.app().streamingServices().byPackage(u"com.vessany.vsncloudmusic"_qs));
        QVERIFY(!service->playbackFeedback()->pendingId().isEmpty());
        // The player's now playing shows the song: it plays, nothing prepares any more.
        s.netease.reportPlaying(u"9100"_qs, u"Blue Hit 0"_qs, u"Singer"_qs);
        QTRY_COMPARE_WITH_TIMEOUT(s.item(hitName)->property("hit").toMap().value(u"state"_qs).toString(), u"playing"_qs,
                                  10'000);
        QTRY_VERIFY(service->playbackFeedback()->pendingId().isEmpty());
    }

    // The player takes a search hit's play but never starts the song: the hit prepares through the
    // 30 s on the app's clock, then the window says so once and the hit stops preparing.
    void searchHitThePlayerNeverStartsIsSaidOnce() {
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        LiveClock& clock = s.screen.clock();
        QVERIFY(s.showToasts());
        QQuickItem* page = s.searchResults();
        QVERIFY(page);
        QQuickItem* hit = s.firstHit(page);
        QVERIFY(hit);
        const QString hitName = hit->objectName();
        const auto state = [&] { return s.item(hitName)->property("hit").toMap().value(u"state"_qs).toString(); };
        const qint64 tapped = clock.nowMs();
        QVERIFY(s.waitClick(hitName));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(kSingle) == 1, 10'000);
        QTRY_COMPARE(state(), u"preparing"_qs);
        const QString notStarted = StreamingFailureText::catalogueText(u"streamingPlayNotStarted"_qs, u"en"_qs);
        clock.advanceTo(tapped + StreamingPlayFeedback::kPendingLimitMs - LiveClock::kShortOfEndMs);
        QCOMPARE(state(), u"preparing"_qs);
        QVERIFY(!s.screen.app().toasts().messages().contains(notStarted));
        clock.advance(LiveClock::kShortOfEndMs);
        QTRY_COMPARE_WITH_TIMEOUT(s.screen.app().toasts().messages().count(notStarted), 1, LiveClock::kCatchUpMs);
        QTRY_COMPARE(state(), u"idle"_qs);
        QVERIFY(!s.shot(u"netease_search_not_started"_qs).isEmpty());
    }

    void hubListsLikedSongsAndPlaysOne_data() { QmlScreenStage::addWindowSizes(); }
    void hubListsLikedSongsAndPlaysOne() {
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(size));
        DeviceSettingsProvider& settings = s.screen.app().deviceSettingsProvider();
        settings.refreshSettings();
        QTRY_COMPARE(settings.deviceTimeZoneId().value_or(QString()), u"Asia/Shanghai"_qs);
        QVERIFY(s.waitAndClick(u"home-feature-favorite"_qs));
        QVERIFY(s.waitAndClick(u"favorites-tab-netease"_qs));
        QVERIFY(s.waitFor(u"favorites-song-netease_liked_songs-2"_qs, 15'000));
        QQuickItem* song = s.item(u"favorites-song-netease_liked_songs-1"_qs);
        QVERIFY(song);
        QTRY_COMPARE(QuickItems::findVisible(song, u"favorites-song-title"_qs)->property("text").toString(), u"Liked 1"_qs);
        QVERIFY(!s.shot(u"netease_hub_"_qs + suffix).isEmpty());
        QVERIFY(s.click(u"favorites-song-netease_liked_songs-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(kSingle) == 1, 10'000);
        const QJsonObject play = s.netease.plays().first();
        QCOMPARE(s.playedIds().first(), u"9201"_qs);
        QCOMPARE(play.value(u"tracks"_qs).toArray().size(), 3);
        QCOMPARE(play.value(u"currentIndex"_qs).toInt(), 1);
    }
};

QTEST_MAIN(TestScreenNetEaseMusic)
#include "tst_screen_netease_music.moc"
