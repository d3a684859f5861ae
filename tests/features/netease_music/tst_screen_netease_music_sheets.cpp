#include "app_localizations.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "netease_screen_stage.h"
#include "presentation/navigation/app_route_table.h"
#include "providers/toast_utils.h"
#include "providers/device_settings_provider.h"
#include "quick_items.h"
#include <QJsonDocument>
#include <QQuickItem>
#include <QTest>

// NetEase's sheets and marks over the real root: the quality sheet opened
// from the now-playing badge, the hub's sign-in and its playing mark, and the
// covers through the service's own image road, each pressed and found in a
// fake's log.
namespace {
const QString kQuality = u"/netease/music/quality"_qs;
const QString kQualitySet = u"/netease/music/quality/set"_qs;

struct SheetsStage : NetEaseScreenStage {
    bool toastShown(const QString& text) {
        return QTest::qWaitFor([&] { return screen.app().toasts().messages().contains(text); }, 10'000);
    }
    bool visible(const QString& name) const {
        const QQuickItem* i = item(name);
        return i && i->isVisible();
    }
    bool openHub() {
        DeviceSettingsProvider& settings = screen.app().deviceSettingsProvider();
        settings.refreshSettings();
        if (!QTest::qWaitFor([&] { return settings.deviceTimeZoneId().value_or(QString()) == u"Asia/Shanghai"; }, 10'000))
            return false;
        return waitAndClick(u"home-feature-favorite"_qs) && waitAndClick(u"favorites-tab-netease"_qs) &&
               waitFor(u"favorites-song-netease_liked_songs-2"_qs, 15'000);
    }
};
}  // namespace

class TestScreenNetEaseMusicSheets : public QObject {
    Q_OBJECT
private slots:
    void qualitySheetFromTheNowPlayingBadge() {
        SheetsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        // The player offers every quality (it lists none) and plays the song in HQ.
        s.player.setRoute("POST", kQuality, FakeReply::json(R"({"code":200,"data":{"qualityKey":"exhigh","supportedQualities":[]}})"));
        s.player.setRoute("POST", kQualitySet, FakeReply::json(R"({"code":200,"data":{"qualityKey":"standard"}})"));
        s.netease.reportPlaying(u"9100"_qs, u"Blue Hit 0"_qs, u"Singer"_qs, u"flac"_qs);
        QVERIFY(s.open(u"miniPlayerTapArea"_qs, u"music-screen"_qs));
        // The badge (or the format word standing for it) opens NetEase's sheet.
        QVERIFY(s.waitFor(u"netease-music-player-quality-button"_qs, 15'000));
        // The page asks the song's quality for its badge; the sheet asks once more.
        QVERIFY(s.waitFor(u"netease-playback-quality-exhigh"_qs, 15'000));
        const int pageReads = s.player.requestCount(kQuality);
        QVERIFY(QTest::qWaitFor([&] {
            if (s.visible(u"netease-quality-standard"_qs)) return true;
            (void)s.click(u"netease-music-player-quality-button"_qs);
            return QTest::qWaitFor([&] { return s.visible(u"netease-quality-standard"_qs); }, 3000);
        }, 20'000));
        QVERIFY(s.waitAtRest(u"netease-quality-jyeffect"_qs));
        QCOMPARE(s.player.requestCount(kQuality), pageReads + 1);
        for (const QString wire : {u"sky"_qs, u"jymaster"_qs, u"jyeffect"_qs, u"hires"_qs, u"exhigh"_qs, u"standard"_qs})
            QVERIFY2(s.visible(u"netease-quality-"_qs + wire), qPrintable(wire));
        QVERIFY(!s.visible(u"netease-quality-dolby"_qs));
        // Sky alone stands under the spatial title, above the quality title.
        const qreal skyY = s.item(u"netease-quality-sky"_qs)->mapToScene({0, 0}).y();
        QVERIFY(skyY > s.item(u"netease-quality-spatial-title"_qs)->mapToScene({0, 0}).y());
        QVERIFY(skyY < s.item(u"netease-quality-section-title"_qs)->mapToScene({0, 0}).y());
        QVERIFY(!s.shot(u"netease_quality_sheet_1180x820"_qs).isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitAtRest(u"netease-quality-standard"_qs));
        QVERIFY(!s.shot(u"netease_quality_sheet_420x860"_qs).isEmpty());

        // The player answers with another quality: the sheet stays and says why.
        QVERIFY(s.click(u"netease-quality-jyeffect"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kQualitySet), 1, 10'000);
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests(kQualitySet).first().body).object();
        QCOMPARE(body.value(u"qualityKey"_qs).toString(), u"jyeffect"_qs);
        QCOMPARE(body.value(u"preference"_qs).toString(), u"master_first"_qs);
        QVERIFY(s.toastShown(S().neteasePlaybackQualityUnsupportedForCurrentSong()));
        QVERIFY(s.visible(u"netease-quality-options"_qs));

        // Confirmed this time: the sheet closes.
        s.player.setRoute("POST", kQualitySet, FakeReply::json(R"({"code":200,"data":{"qualityKey":"hires"}})"));
        QVERIFY(s.click(u"netease-quality-hires"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kQualitySet), 2, 10'000);
        QTRY_VERIFY_WITH_TIMEOUT(!s.visible(u"netease-quality-options"_qs), 10'000);
    }

    // The now-playing badge is what the player's NetEase app reports for the song, drawn as the
    // service's own badge; its sheet lists and marks the lossless quality the player plays, with no
    // empty heading, and a press on another quality switches it and the badge follows.
    void nowPlayingBadgeFollowsThePlayersQuality() {
        SheetsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        s.player.setRoute("POST", kQuality, FakeReply::json(
            R"({"code":200,"data":{"qualityKey":"lossless","supportedQualities":["standard","exhigh","lossless","hires"]}})"));
        s.player.setRoute("POST", kQualitySet, FakeReply::json(R"({"code":200,"data":{"qualityKey":"exhigh"}})"));
        s.netease.reportPlaying(u"9100"_qs, u"Blue Hit 0"_qs, u"Singer"_qs, u"flac"_qs);
        QVERIFY(s.open(u"miniPlayerTapArea"_qs, u"music-screen"_qs));
        QVERIFY(s.waitFor(u"netease-playback-quality-lossless"_qs, 15'000));
        QCOMPARE(s.item(u"netease-playback-quality-label-lossless"_qs)->property("text").toString(), S().uiLossless());
        QVERIFY(s.item(u"netease-playback-quality-icon-lossless"_qs)->property("source").toString().endsWith(u"quality_lossless.svg"));
        QVERIFY(!s.item(u"player-third-party-quality-icon"_qs));
        QVERIFY(s.waitAtRest(u"netease-music-player-quality-button"_qs));
        QVERIFY(!s.shot(u"netease_now_playing_badge_1440x900"_qs).isEmpty());
        QVERIFY(s.resizeTo(QSize(720, 900)));
        QVERIFY(s.waitAtRest(u"netease-playback-quality-lossless"_qs));
        QVERIFY(!s.shot(u"netease_now_playing_badge_720x900"_qs).isEmpty());

        QVERIFY(QTest::qWaitFor([&] {
            if (s.visible(u"netease-quality-lossless"_qs)) return true;
            (void)s.click(u"netease-music-player-quality-button"_qs);
            return QTest::qWaitFor([&] { return s.visible(u"netease-quality-lossless"_qs); }, 3000);
        }, 20'000));
        QVERIFY(s.waitAtRest(u"netease-quality-standard"_qs));
        const auto selected = [&](const QString& wire) {
            return s.item(u"netease-quality-"_qs + wire)->property("option").toMap().value(u"selected"_qs).toBool();
        };
        for (const QString wire : {u"hires"_qs, u"lossless"_qs, u"exhigh"_qs, u"standard"_qs}) {
            QVERIFY2(s.visible(u"netease-quality-"_qs + wire), qPrintable(wire));
            QCOMPARE(selected(wire), wire == u"lossless");
        }
        QVERIFY(!s.visible(u"netease-quality-sky"_qs));
        // No spatial row: no spatial heading.
        QVERIFY(!s.visible(u"netease-quality-spatial-title"_qs));
        QVERIFY(s.visible(u"netease-quality-section-title"_qs));
        const auto icon = [&](const QString& wire) {
            return s.item(u"netease-quality-"_qs + wire)->property("option").toMap().value(u"icon"_qs).toString();
        };
        QVERIFY(icon(u"hires"_qs).endsWith(u"quality_hires.svg"));
        QVERIFY(icon(u"lossless"_qs).endsWith(u"quality_lossless.svg"));
        QVERIFY(!s.shot(u"netease_now_playing_sheet_720x900"_qs).isEmpty());
        QVERIFY(s.resizeTo(QSize(1440, 900)));
        QVERIFY(s.waitAtRest(u"netease-quality-standard"_qs));
        QVERIFY(!s.shot(u"netease_now_playing_sheet_1440x900"_qs).isEmpty());

        // Switched to HQ: the player confirms, the sheet closes and the badge follows what it reports.
        s.player.setRoute("POST", kQuality, FakeReply::json(
            R"({"code":200,"data":{"qualityKey":"exhigh","supportedQualities":["standard","exhigh","lossless","hires"]}})"));
        QVERIFY(s.click(u"netease-quality-exhigh"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(kQualitySet), 1, 10'000);
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests(kQualitySet).first().body).object();
        QCOMPARE(body.value(u"qualityKey"_qs).toString(), u"exhigh"_qs);
        QTRY_VERIFY_WITH_TIMEOUT(!s.visible(u"netease-quality-options"_qs), 10'000);
        QVERIFY(s.waitFor(u"netease-playback-quality-exhigh"_qs, 15'000));
        QCOMPARE(s.item(u"netease-playback-quality-label-exhigh"_qs)->property("text").toString(),
                 S().neteaseQualityBadgeExhigh());
    }

    void theHubsNetEaseTab() {
        SheetsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        QVERIFY(s.openHub());
        NeteaseMusicService* service = s.service();
        QVERIFY(service);
        // The covers come through the service's cache over the stand-in CDN, once each.
        QTRY_VERIFY_WITH_TIMEOUT(service->imageCache()->count() >= 3, 15'000);
        const QString cover = u"/cover/9201.png"_qs;
        QCOMPARE(s.openApi.requests(cover).size(), 1);
        QVERIFY(FakeNetEaseOpenApi::queryOf(s.openApi.requests(cover).first()).contains(u"thumbnail"_qs));

        // A liked song the player plays shows the bars over its cover.
        QVERIFY(s.click(u"favorites-song-netease_liked_songs-1"_qs));
        QTRY_VERIFY_WITH_TIMEOUT(s.player.requestCount(u"/netease/music/single"_qs) == 1, 10'000);
        s.netease.reportPlaying(u"9201"_qs, u"Liked 1"_qs, u"Singer"_qs);
        // The list may build its rows anew meanwhile: the tile is looked up each time.
        const auto playingBars = [&] {
            QQuickItem* tile = s.item(u"favorites-song-netease_liked_songs-1"_qs);
            return tile && QuickItems::findVisible(tile, u"favorites-song-playing-bars"_qs) != nullptr;
        };
        QTRY_VERIFY_WITH_TIMEOUT(playingBars(), 15'000);
        QVERIFY(!s.shot(u"netease_hub_playing_1180x820"_qs).isEmpty());
        QVERIFY(s.resizeTo(QSize(420, 860)));
        QVERIFY(s.waitAtRest(u"favorites-song-netease_liked_songs-1"_qs));
        QVERIFY(!s.shot(u"netease_hub_playing_420x860"_qs).isEmpty());
    }

    // A liked song of the hub takes its like back in its sheet: the platform is asked, and the song
    // leaves the list and what a play hands the player.
    void theHubsLikedSongTakesItsLikeBack() {
        SheetsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        const QString likePath = u"/openapi/music/basic/playlist/song/like/v2"_qs;
        QJsonArray& liked = s.openApi.likedSongs;
        s.openApi.serveData(likePath, [&liked](const QJsonObject& biz) {
            for (qsizetype i = 0; !biz.value(u"isLike"_qs).toBool() && i < liked.size(); ++i)
                if (liked.at(i).toObject().value(u"id"_qs).toString() == biz.value(u"songId"_qs).toString()) liked.removeAt(i--);
            return QJsonValue(true);
        });
        QVERIFY(s.openHub());
        QVERIFY(s.waitAtRest(u"favorites-song-netease_liked_songs-1"_qs));
        QVERIFY(s.clickIn(u"favorites-song-netease_liked_songs-1"_qs, u"favorites-song-more"_qs));
        QVERIFY(s.waitFor(u"netease-song-action-like"_qs));
        QVERIFY(s.waitAtRest(u"netease-song-action-like"_qs));
        QCOMPARE(s.item(u"netease-song-action-like"_qs)->property("title").toString(), S().unfavoriteAction());
        QVERIFY(!s.shot(u"netease_hub_unlike_sheet_1180x820"_qs).isEmpty());
        QVERIFY(s.click(u"netease-song-action-like"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.requestCount(likePath), 1, 10'000);
        const QJsonObject biz = s.openApi.bizContents(likePath).first();
        QCOMPARE(biz.value(u"isLike"_qs).toBool(), false);
        QCOMPARE(biz.value(u"songId"_qs).toString(), u"9201"_qs);
        QCOMPARE(liked.size(), 2);

        const auto title = [&](int row) {
            QQuickItem* text = QuickItems::findVisible(s.item(u"favorites-song-netease_liked_songs-"_qs + QString::number(row)),
                                                       u"favorites-song-title"_qs);
            return text ? text->property("text").toString() : QString();
        };
        QTRY_COMPARE_WITH_TIMEOUT(title(1), u"Liked 2"_qs, 10'000);
        QVERIFY(!s.item(u"favorites-song-netease_liked_songs-2"_qs));
        QVERIFY(s.waitAtRest(u"favorites-song-netease_liked_songs-1"_qs));
        QVERIFY(s.click(u"favorites-song-netease_liked_songs-1"_qs));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(u"/netease/music/single"_qs), 1, 10'000);
        const QByteArray play = s.player.requests(u"/netease/music/single"_qs).first().body;
        QVERIFY(play.contains("9202"));
        QVERIFY(!play.contains("9201"));
    }

    void theHubsSignInOpensTheEntryPage() {
        SheetsStage s;
        QVERIFY2(s.start(), qPrintable(s.screen.errorString()));
        QVERIFY(s.resizeTo(QSize(1180, 820)));
        s.netease.accessToken.clear();  // the player is not signed in
        DeviceSettingsProvider& settings = s.screen.app().deviceSettingsProvider();
        settings.refreshSettings();
        QTRY_COMPARE(settings.deviceTimeZoneId().value_or(QString()), u"Asia/Shanghai"_qs);
        QVERIFY(s.waitAndClick(u"home-feature-favorite"_qs));
        QVERIFY(s.waitAndClick(u"favorites-tab-netease"_qs));
        QVERIFY(s.waitFor(u"favorites-panel-retry"_qs, 15'000));
        QVERIFY(s.waitClick(u"favorites-panel-retry"_qs));
        // The entry page is pushed by its route.
        QVERIFY(s.waitFor(u"netease-page"_qs, 10'000));
    }
};

QTEST_MAIN(TestScreenNetEaseMusicSheets)
#include "tst_screen_netease_music_sheets.moc"
