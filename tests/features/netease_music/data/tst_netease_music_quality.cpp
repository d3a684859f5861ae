#include "api_test_fixture.h"
#include "app_localizations.h"
#include "features/netease_music/data/netease_music_api.h"
#include "features/netease_music/data/netease_music_quality.h"
#include <QJsonDocument>
#include <QtTest>

// The playing song's quality switched on the player: only the player's
// confirmation of exactly the chosen quality counts; otherwise its reason's text.
class TestNeteaseMusicQuality : public QObject {
    Q_OBJECT
    using Pref = NetEasePlaybackQualityPreference;

private slots:
    void switchIsConfirmedOrSaysWhy_data() {
        const S s;
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("failure");  // empty: switched
        QTest::newRow("confirmed") << QByteArray(R"({"code":200,"data":{"qualityKey":"jymaster"}})") << 200 << QString();
        QTest::newRow("code as text, top-level key") << QByteArray(R"({"code":"1","qualityKey":"master_first"})") << 200
                                                     << QString();
        QTest::newRow("success but another quality")
            << QByteArray(R"({"code":200,"data":{"qualityKey":"lossless","failureReason":"requested_quality_not_confirmed"}})")
            << 200 << s.neteasePlaybackQualityUnsupportedForCurrentSong();
        QTest::newRow("status is not the code") << QByteArray(R"({"status":200,"data":{"qualityKey":"jymaster"}})") << 200
                                                << s.neteasePlaybackQualitySetFailed();
        QTest::newRow("membership") << QByteArray(R"({"code":403,"message":"SVIP-required"})") << 200
                                    << s.neteasePlaybackQualityRequiresSuperVip();
        QTest::newRow("timeout by code") << QByteArray(R"({"code":408})") << 200 << s.neteasePlaybackQualityTimeout();
        QTest::newRow("player error") << QByteArray(R"({"code":500})") << 500 << s.neteasePlaybackQualitySetFailed();
    }
    void switchIsConfirmedOrSaysWhy() {
        QFETCH(QByteArray, reply);
        QFETCH(int, status);
        QFETCH(QString, failure);
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi player(*f.api);
        NeteaseMusicQuality quality;
        quality.usePlayer(player);
        f.player.setRoute("POST", QStringLiteral("/netease/music/quality/set"), FakeReply::json(reply, status));
        const auto r = ApiTestFixture::await(quality.setCurrentSongQuality(Pref::jymaster));
        const auto seen = f.player.requests(QStringLiteral("/netease/music/quality/set"));
        QCOMPARE(seen.size(), 1);
        QCOMPARE(QJsonDocument::fromJson(seen.first().body).object().value(u"qualityKey").toString(), u"jymaster"_qs);
        if (failure.isEmpty()) {
            QVERIFY2(r.ok(), qPrintable(r.message()));
            QCOMPARE(*r, Pref::jymaster);
        } else {
            QVERIFY(!r.ok());
            QCOMPARE(r.message(), failure);
        }
    }

    // The now-playing badge: the track's quality word, its format, then the page's word.
    void badgeKindsFromTheTracksWords_data() {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("word");
        QTest::addColumn<QString>("badge");
        QTest::newRow("sky") << "sky" << "" << "" << "surround";
        QTest::newRow("immersive surround") << "沉浸环绕声" << "" << "" << "surround";
        QTest::newRow("Dolby Atmos") << "Dolby Atmos" << "" << "" << "dolby";
        QTest::newRow("dolby-atmos") << "dolby-atmos" << "" << "" << "dolby";
        QTest::newRow("master first") << "master_first" << "" << "" << "master";
        QTest::newRow("spatial audio") << "" << "Spatial Audio" << "" << "highDefinition";
        QTest::newRow("SQ") << "SQ" << "" << "" << "lossless";
        QTest::newRow("hires2") << "hires2" << "" << "" << "lossless";
        QTest::newRow("no match, then exhigh") << "flac" << "exhigh" << "" << "exhigh";
        QTest::newRow("the page's word") << "" << "" << "标准音质" << "standard";
        QTest::newRow("only blanks") << "  " << "" << " " << "";
    }
    void badgeKindsFromTheTracksWords() {
        QFETCH(QString, label);
        QFETCH(QString, format);
        QFETCH(QString, word);
        QFETCH(QString, badge);
        ThirdPartyMusicInfo track;
        if (!label.isEmpty()) track.qualityLabel = label;
        if (!format.isEmpty()) track.format = format;
        const NeteaseMusicQuality quality;
        const auto b = quality.badge(track, word, QString());
        QCOMPARE(b ? b->name : QString(), badge);
    }

    void currentQualityIsRead() {
        ApiTestFixture f;
        QVERIFY(f.start());
        NeteaseMusicApi player(*f.api);
        NeteaseMusicQuality quality;
        QVERIFY(!ApiTestFixture::await(quality.currentSongQuality()).ok());  // no player: not available
        QVERIFY(f.player.requests().isEmpty());
        quality.usePlayer(player);
        f.player.setRoute("POST", QStringLiteral("/netease/music/quality"),
                          FakeReply::json(R"({"code":200,"data":{"qualityKey":""},"preference":"dolby_first"})"));
        f.player.setRoute("GET", QStringLiteral("/music/now_playing/v2"), FakeReply::json(R"({"code":404})", 404));
        const auto r = ApiTestFixture::await(quality.currentSongQuality());
        QVERIFY2(r.ok(), qPrintable(r.message()));
        QCOMPARE(*r, u"dolby"_qs);
    }
};

QTEST_MAIN(TestNeteaseMusicQuality)
#include "tst_netease_music_quality.moc"
