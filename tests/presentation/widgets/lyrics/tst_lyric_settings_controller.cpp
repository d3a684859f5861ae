#include "lyric_playback_fixture.h"
#include "presentation/widgets/lyrics/lyric_settings_controller.h"
#include "presentation/widgets/lyrics/lyrics_page_controller.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The lyrics page's settings sheet over a scripted lyric source on a fake
// clock: how the player's settings read, what a save sends and undoes, and
// which cache clears reload the page.

class TestLyricSettingsController : public QObject {
    Q_OBJECT

    struct Sheet : LyricsPageFixture {
        LyricSettingsController settings;

        Sheet() { settings.setPage(&page); }
        QList<bool> values() const {
            return {settings.localEnabled(), settings.networkEnabled(), settings.aiEnabled(),
                    settings.aiDisableAutoScroll()};
        }
    };

private slots:
    // The player's settings read tolerantly, camel-case first; no reply
    // leaves the start values.
    void settingsRead_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<QList<bool>>("values");  // local, network, AI, static
        QTest::newRow("mixed forms") << QByteArray(R"({"local_enabled":1,"networkEnabled":"true","ai_enabled":"x"})")
                                     << QList<bool>{true, true, false, false};
        QTest::newRow("null camel-case") << QByteArray(R"({"aiDisableAutoScroll":null,"ai_disable_auto_scroll":true})")
                                         << QList<bool>{false, false, false, true};
        QTest::newRow("texts not trimmed") << QByteArray(R"({"localEnabled":" true","aiEnabled":"1","network_enabled":0})")
                                           << QList<bool>{false, false, true, false};
        QTest::newRow("no reply") << QByteArray() << QList<bool>{true, false, false, false};
    }
    void settingsRead() {
        QFETCH(QByteArray, reply);
        QFETCH(QList<bool>, values);
        Sheet s;
        if (!reply.isEmpty()) s.source.settingsReply = jsonObject(reply.constData());
        s.settings.open();
        QVERIFY(s.settings.loading());
        QCOMPARE(s.values(), (QList<bool>{true, false, false, false}));
        s.clock.advance(100);
        QVERIFY(!s.settings.loading());
        QCOMPARE(s.values(), values);
        QCOMPARE(s.page.aiDisableAutoScroll(), values[3]);
        QCOMPARE(s.source.settingsReads, 1);
    }

    // A switch moved while the load runs keeps the user's value; the others
    // take the player's.
    void switchMovedDuringLoadStays() {
        Sheet s;
        s.source.settingsReply = jsonObject(R"({"local_enabled":false,"network_enabled":false,"ai_enabled":true})");
        s.settings.open();
        s.settings.setValue(LyricSettingsController::Network, true);
        s.clock.advance(100);
        QCOMPARE(s.values(), (QList<bool>{false, true, true, false}));
        QCOMPARE(s.source.saved.size(), 1);
        QCOMPARE(s.source.saved[0].networkEnabled, std::optional<bool>(true));
    }

    // Before any reply the switches show their start values, but a save
    // carries only the one the user moved.
    void saveWithoutReplySendsOnlyTheMovedSwitch() {
        Sheet s;
        s.settings.open();
        s.clock.advance(100);
        s.settings.setValue(LyricSettingsController::Ai, true);
        QCOMPARE(s.source.saved.size(), 1);
        const LyricSource::Settings sent = s.source.saved[0];
        QCOMPARE(sent.aiEnabled, std::optional<bool>(true));
        QVERIFY(!sent.localEnabled && !sent.networkEnabled && !sent.aiDisableAutoScroll);
    }

    // A save sends the values read or moved; one the player refuses puts the switch
    // (and for the static display, the page) back and says so.
    void refusedSaveRevertsSwitch_data() {
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<bool>("refused");
        QTest::newRow("code 0") << QByteArray(R"({"code":0})") << false;
        QTest::newRow("code 200 text") << QByteArray(R"({"code":"200"})") << false;
        QTest::newRow("code 1") << QByteArray(R"({"code":1,"message":"busy"})") << true;
        QTest::newRow("no reply") << QByteArray() << true;
    }
    void refusedSaveRevertsSwitch() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, refused);
        Sheet s;
        s.source.settingsReply = jsonObject(R"({"local_enabled":true})");
        s.settings.open();
        s.clock.advance(100);
        s.source.saveReply = reply.isEmpty() ? std::nullopt : std::optional<QJsonObject>(jsonObject(reply.constData()));
        QSignalSpy failed(&s.settings, &LyricSettingsController::saveFailed);
        s.settings.setValue(LyricSettingsController::AiStatic, true);
        QVERIFY(s.page.aiDisableAutoScroll());
        QCOMPARE(s.source.saved.size(), 1);
        const LyricSource::Settings sent = s.source.saved[0];
        QCOMPARE(sent.localEnabled, std::optional<bool>(true));
        QCOMPARE(sent.aiDisableAutoScroll, std::optional<bool>(true));
        // Neither read nor moved: left to the player.
        QVERIFY(!sent.networkEnabled && !sent.aiEnabled);
        s.clock.advance(100);
        QCOMPARE(failed.size(), refused ? 1 : 0);
        QCOMPARE(s.settings.aiDisableAutoScroll(), !refused);
        QCOMPARE(s.page.aiDisableAutoScroll(), !refused);
    }

    // Static display switched on while AI lyrics scroll: the list stops
    // following at once, the current line still moves and cannot preview.
    void staticDisplayStopsFollowing() {
        Sheet s;
        s.source.replyMs = 0;
        s.source.answer = [](const LyricService::Query&) { return FakeLyricSource::lines({0, 5000, 10000}, "ai"); };
        s.play(QStringLiteral("Song"), 1000);
        s.page.start();
        s.clock.advance(0);
        QVERIFY(s.page.aiLyric());
        QVERIFY(s.page.following());
        s.settings.setValue(LyricSettingsController::AiStatic, true);
        QVERIFY(!s.page.following());
        QVERIFY(!s.page.autoScroll());
        s.clock.advance(4500);
        QCOMPARE(s.page.currentIndex(), 1);
        s.page.previewDragStarted(200);
        QVERIFY(!s.page.previewShown());
    }

    // A clear that worked empties the page and asks again; one that did not
    // gives the player's reason and leaves the lyrics.
    void cacheClear_data() {
        QTest::addColumn<bool>("all");
        QTest::addColumn<QByteArray>("reply");  // empty: no reply
        QTest::addColumn<bool>("reloads");
        QTest::addColumn<QString>("message");
        QTest::newRow("current, code 0") << false << QByteArray(R"({"code":0})") << true << QString();
        QTest::newRow("current, texts") << false << QByteArray(R"({"code":"0","cleared":"1"})") << true << QString();
        QTest::newRow("all, not cleared") << true << QByteArray(R"({"code":0,"cleared":false,"message":" Busy "})")
                                          << false << QString("Busy");
        QTest::newRow("all, code 1, msg") << true << QByteArray(R"({"code":1,"msg":"Nope"})") << false << QString("Nope");
        QTest::newRow("current, no reply") << false << QByteArray() << false << QString();
    }
    void cacheClear() {
        QFETCH(bool, all);
        QFETCH(QByteArray, reply);
        QFETCH(bool, reloads);
        QFETCH(QString, message);
        Sheet s;
        s.source.replyMs = 0;
        s.source.answer = [](const LyricService::Query&) { return FakeLyricSource::lines({0, 5000}); };
        s.play(QStringLiteral("Song"), 1000);
        s.page.start();
        s.clock.advance(0);
        QVERIFY(s.page.hasLines());
        QCOMPARE(s.source.queries.size(), 1);
        s.source.replyMs = 100;
        s.source.clearReply = reply.isEmpty() ? std::nullopt : std::optional<QJsonObject>(jsonObject(reply.constData()));
        QSignalSpy cleared(&s.settings, &LyricSettingsController::cacheCleared);
        QSignalSpy failed(&s.settings, &LyricSettingsController::cacheClearFailed);
        all ? s.settings.clearAllCache() : s.settings.clearCurrentCache();
        QCOMPARE(s.source.clears, QStringList{all ? QString("all") : QString("current:Song")});
        s.clock.advance(100);
        QCOMPARE(cleared.size(), reloads ? 1 : 0);
        QCOMPARE(failed.size(), reloads ? 0 : 1);
        if (!reloads) QCOMPARE(failed[0][0].toString(), message);
        QCOMPARE(s.source.queries.size(), reloads ? 2 : 1);
        QCOMPARE(s.page.hasLines(), !reloads);
        s.clock.advance(100);
        QVERIFY(s.page.hasLines());
    }

    // Clearing the current song's cache names it as a deep search does: a
    // library track without artist is sent as the unknown artist, with its
    // album and its duration rounded up.
    void clearCurrentSendsDeepSearchFields() {
        Sheet s;
        s.setArtistlessLibraryTrack(180'001);
        s.source.clearReply = jsonObject(R"({"code":0})");
        s.settings.clearCurrentCache();
        QCOMPARE(s.source.clearQueries.size(), 1);
        const LyricService::Query sent = s.source.clearQueries[0];
        QCOMPARE(sent.title, QString("So What"));
        QCOMPARE(sent.artist, QString("未知艺术家"));
        QCOMPARE(sent.album, QString("Kind of Blue"));
        QCOMPARE(sent.durationSec.value_or(0), 181);
        QCOMPARE(sent.musicPath, QString("/music/So What.flac"));
    }
};

QTEST_MAIN(TestLyricSettingsController)
#include "tst_lyric_settings_controller.moc"
