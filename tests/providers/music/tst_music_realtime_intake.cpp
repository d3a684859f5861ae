#include "features/kugou_music/domain/kugou_track_identity.h"
#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "fake_clock.h"
#include "providers/music_provider.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QSignalSpy>
#include <QTest>

namespace {
MusicModel intakeTrack() {
    MusicModel m;
    m.name = m.path = QStringLiteral("/music/a.flac");
    m.title = QStringLiteral("A");
    m.artist = QStringLiteral("Artist");
    m.duration = 200'000;
    return m;
}
QString frameText(const QJsonObject& o) { return QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)); }
}  // namespace

class TestMusicRealtimeIntake : public QObject {
    Q_OBJECT
private slots:
    // The user paused and the device accepted; only a JSON boolean is a
    // report, and a differing one waits out the 800 ms lock.
    void playPauseReportKeepsTheUserCommand_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<QString>("isPlaying");
        QTest::addColumn<bool>("v2");
        QTest::addColumn<bool>("playing");
        QTest::newRow("true within 800 ms") << qint64(799) << "true" << false << false;
        QTest::newRow("true at 800 ms") << qint64(800) << "true" << false << true;
        QTest::newRow("text true") << qint64(900) << "\"true\"" << false << false;
        QTest::newRow("number 1") << qint64(900) << "1" << false << false;
        QTest::newRow("v2 owns the play state") << qint64(900) << "true" << true << false;
    }
    void playPauseReportKeepsTheUserCommand() {
        QFETCH(qint64, afterMs);
        QFETCH(QString, isPlaying);
        QFETCH(bool, v2);
        QFETCH(bool, playing);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.configureHttpNowPlayingV2(v2); });
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(intakeTrack()); });
        provider.apply([&](PlaybackRules& r) { r.setPlayingState(false); });
        clock.advance(afterMs);
        provider.handleRealtimeMessage(R"({"type":"typePausePlayback","isPlaying":)" + isPlaying + "}");
        QCOMPARE(provider.isPlaying(), playing);
    }

    void equalPlayReportNotifiesNobody() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(intakeTrack()); });
        clock.advance(1'000);
        QSignalSpy changed(&provider, &MusicProvider::changed);
        provider.handleRealtimeMessage(R"({"type":"typePausePlayback","isPlaying":true})");
        QCOMPARE(changed.count(), 0);
        provider.handleRealtimeMessage(R"({"type":"typePausePlayback","isPlaying":false})");
        QCOMPARE(changed.count(), 1);
        QVERIFY(!provider.isProgressTimerRunning());
    }

    void playModeLineReachesThePlayMode() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.handleRealtimeMessage("  vsn_native_player_play_mode : 2 ");
        QCOMPARE(provider.playMode(), 2);
        provider.handleRealtimeMessage("vsn_native_player_play_mode:7");
        QCOMPARE(provider.playMode(), 2);
    }

    // Frames of other listeners, misspelt types and broken JSON change nothing.
    void foreignFramesChangeNothing_data() {
        QTest::addColumn<QString>("frame");
        const QJsonObject track{{"metadata_key_source", "com.vessany.qqmusic"}, {"title", "T"}, {"artist", "A"}};
        QJsonObject leadingT = track;
        leadingT.insert("type", "thirdPartyMusicType");
        QJsonObject leadingTVsn = track;
        leadingTVsn.insert("type", "thirdPartyMusicTypeVSN");
        QTest::newRow("leading t") << frameText(leadingT);
        QTest::newRow("leading t, device player") << frameText(leadingTVsn);
        QTest::newRow("broken json") << R"({"type":"hirdPartyMusicType","title":)";
        QTest::newRow("array") << R"([{"type":"hirdPartyMusicType","title":"T"}])";
        QTest::newRow("colon first") << ":hirdPartyMusicType";
        QTest::newRow("other key") << "volume:30";
    }
    void foreignFramesChangeNothing() {
        QFETCH(QString, frame);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        QSignalSpy changed(&provider, &MusicProvider::changed);
        provider.handleRealtimeMessage(frame);
        QCOMPARE(changed.count(), 0);
        QVERIFY(!provider.state().app.thirdPartyMusicInfo.has_value());
    }

    void streamingFramesWaitWhileV2OwnsMetadata() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.configureHttpNowPlayingV2(true); });
        provider.handleRealtimeMessage(R"({"type":"hirdPartyMusicType","metadata_key_source":"com.vessany.qqmusic","title":"T"})");
        provider.handleRealtimeMessage(R"({"type":"hirdPartyMusicTypeVSN","source":"local","title":"T"})");
        QVERIFY(!provider.state().app.thirdPartyMusicInfo.has_value());
    }

    // Window 30,000..90,000 ms of a 240 s song: the window is the whole track.
    void previewWindowBecomesTheTrack_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<qint64>("devicePositionMs");
        QTest::addColumn<QString>("shown");
        const QString line = R"(vsn_kugou_audition_info:{"isAudition":true,"trialBeginMs":30000,"trialEndMs":90000})";
        const QString object =
            R"({"type":"vsn_kugou_audition_info","value":{"isAudition":"yes","trialBeginMs":30000,"trialEndMs":90000}})";
        QTest::newRow("45 s, line") << line << qint64(45'000) << "00:15";
        QTest::newRow("45 s, object") << object << qint64(45'000) << "00:15";
        QTest::newRow("29.8 s") << line << qint64(29'800) << "00:00";
        QTest::newRow("95 s clamped") << line << qint64(95'000) << "01:00";
    }
    void previewWindowBecomesTheTrack() {
        QFETCH(QString, frame);
        QFETCH(qint64, devicePositionMs);
        QFETCH(QString, shown);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.previewHandOverTrack("123", "Song", "Singer", "Album", QString(), 240'000);
        });
        provider.handleRealtimeMessage(frame);
        QVERIFY(KugouTrackIdentity::isAudition(*provider.state().app.thirdPartyMusicInfo));
        provider.apply([&](PlaybackRules& r) {
            r.updateRealTimeProgress(devicePositionMs, 240'000, true, {}, {}, QStringLiteral("com.vessany.kugouhifi"), {});
        });
        QCOMPARE(provider.currentTimeFormatted(), shown);
    }

    // A known preview survives frames that are not authoritative about it.
    void previewFramesThatCannotEndAPreview_data() {
        QTest::addColumn<QString>("payload");
        QTest::addColumn<bool>("stillPreview");
        QTest::newRow("another title") << R"({"title":"Other","isAudition":false,"auditionFinal":true})" << true;
        QTest::newRow("no preview member") << R"({"title":"Song"})" << true;
        QTest::newRow("false, not authoritative") << R"({"songId":"123","isAudition":false})" << true;
        QTest::newRow("false, authoritative") << R"({"songId":"123","isAudition":false,"auditionFinal":true})" << false;
        QTest::newRow("bare true keeps the window") << "true" << true;
    }
    void previewFramesThatCannotEndAPreview() {
        QFETCH(QString, payload);
        QFETCH(bool, stillPreview);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.previewHandOverTrack("123", "Song", "Singer", "Album", QString(), 240'000);
        });
        provider.handleRealtimeMessage(R"(vsn_kugou_audition_info:{"isAudition":true,"trialBeginMs":30000,"trialEndMs":90000})");
        provider.handleRealtimeMessage("vsn_kugou_audition_info:" + payload);
        QCOMPARE(KugouTrackIdentity::isAudition(*provider.state().app.thirdPartyMusicInfo), stillPreview);
        QCOMPARE(provider.state().app.thirdPartyMusicInfo->trialEndMs, std::optional<qint64>(90'000));
    }
};

QTEST_GUILESS_MAIN(TestMusicRealtimeIntake)
#include "tst_music_realtime_intake.moc"
