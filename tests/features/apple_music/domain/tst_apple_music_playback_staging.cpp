#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "fake_clock.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/music_provider.h"
#include <QTest>

namespace {
MusicModel appleTrack(const QString& title) {
    MusicModel m;
    m.name = title;
    m.title = title;
    m.duration = 180'000;
    return m;
}
QString appleFrame(const QString& state, const QString& songId, const QString& extra = QString()) {
    return QStringLiteral(R"({"type":"appleMusicPlaybackState","state":"%1","songId":"%2"%3})").arg(state, songId, extra);
}
}  // namespace

class TestAppleMusicPlaybackStaging : public QObject {
    Q_OBJECT
private slots:
    void stagedSongFailsWithoutConfirmation_data() {
        QTest::addColumn<qint64>("waitMs");
        QTest::addColumn<bool>("failed");
        QTest::newRow("29.999 s") << qint64(29'999) << false;
        QTest::newRow("30 s") << qint64(30'000) << true;
    }
    void stagedSongFailsWithoutConfirmation() {
        QFETCH(qint64, waitMs);
        QFETCH(bool, failed);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.stageStreamingPlayback(appleTrack("Song"), " 42 ", QStringLiteral("r1"));
        });
        QCOMPARE(provider.currentTitle(), QStringLiteral("Song"));
        QVERIFY(!provider.isPlaying());
        clock.advance(waitMs);
        QCOMPARE(provider.errorMessageText(), failed ? QStringLiteral("Apple Music 播放确认超时") : QString());
        QCOMPARE(provider.state().staging.pendingSongId.has_value(), !failed);
        QVERIFY(!provider.isPlaying());
    }

    // The stored text is the device's literal; screens show it through the gate.
    void timeoutMessageReadsInTheUsersLanguage_data() {
        QTest::addColumn<QString>("locale");
        QTest::addColumn<QString>("shown");
        QTest::newRow("en") << "en" << "Apple Music did not confirm playback in time";
        QTest::newRow("de") << "de" << "Apple Music hat die Wiedergabe nicht rechtzeitig bestätigt";
        QTest::newRow("zh") << "zh_CN" << "Apple Music 播放确认超时";
    }
    void timeoutMessageReadsInTheUsersLanguage() {
        QFETCH(QString, locale);
        QFETCH(QString, shown);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.stageStreamingPlayback(appleTrack("Song"), "42"); });
        clock.advance(30'000);
        QCOMPARE(localizeHardcodedUiText(UiTextContext::forLocale(QLocale(locale)), provider.errorMessageText()), shown);
    }

    void deferredFailureLosesToAConfirmation() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) {
            r.stageStreamingPlayback(appleTrack("Song"), "42", QStringLiteral("r1"));
        });
        provider.apply([&](PlaybackRules& r) { r.deferStagedPlaybackFailure("42", " ", QStringLiteral("r1")); });
        QCOMPARE(provider.state().staging.failureMessage, QStringLiteral("Apple Music 播放失败"));
        QVERIFY(provider.errorMessageText().isEmpty());  // not shown yet
        clock.advance(10'000);
        provider.handleRealtimeMessage(appleFrame("playing", "42", R"(,"requestId":"r1","positionMs":"1500")"));
        clock.advance(30'000);
        QVERIFY(provider.errorMessageText().isEmpty());
        QVERIFY(provider.isPlaying());
        QCOMPARE(provider.state().staging.confirmedSongId, std::optional<QString>("42"));
        QCOMPARE(provider.state().staging.confirmedRequestId, std::optional<QString>("r1"));
    }

    void replacedSongNeitherTimesOutNorConfirms() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.stageStreamingPlayback(appleTrack("A"), "1"); });
        clock.advance(10'000);
        provider.apply([&](PlaybackRules& r) { r.stageStreamingPlayback(appleTrack("B"), "2"); });
        provider.handleRealtimeMessage(appleFrame("playing", "1"));  // late answer for A
        QVERIFY(!provider.isPlaying());
        QCOMPARE(provider.currentTitle(), QStringLiteral("B"));
        clock.advance(20'000);  // A's 30 s are over
        QVERIFY(provider.errorMessageText().isEmpty());
        clock.advance(10'000);  // B's 30 s are over
        QCOMPARE(provider.errorMessageText(), QStringLiteral("Apple Music 播放确认超时"));
    }

    // Device frames: which ones apply, by state and by what is pending or confirmed.
    void deviceStateFrames_data() {
        QTest::addColumn<QString>("staged");     // song staged first, "" for none
        QTest::addColumn<QString>("confirmed");  // song confirmed playing first, "" for none
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("playing");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("error");
        QTest::newRow("stopped for another song while preparing")
            << "1" << "" << appleFrame("stopped", "9") << false << "Staged" << "";
        QTest::newRow("stopped without song id, nothing pending")
            << "" << "1" << R"({"type":"appleMusicPlaybackState","state":"stopped"})" << false << "Apple Music" << "";
        QTest::newRow("preparing without staging") << "" << "" << appleFrame("preparing", "5") << false << "Apple Music" << "";
        QTest::newRow("unknown state ignored") << "" << "1" << appleFrame("seeking", "1") << true << "Apple Music" << "";
        QTest::newRow("error of an old request")
            << "" << "1" << appleFrame("failed", "1", R"(,"requestId":"old")") << true << "Apple Music" << "";
        QTest::newRow("error of the current song")
            << "" << "1" << appleFrame("network_error", "1", R"(,"errorMessage":" 网络错误 ")") << false << "Apple Music"
            << "网络错误";
        QTest::newRow("only id and state, new song") << "" << "" << appleFrame("playing", "7") << true << "Apple Music" << "";
    }
    void deviceStateFrames() {
        QFETCH(QString, staged);
        QFETCH(QString, confirmed);
        QFETCH(QString, frame);
        QFETCH(bool, playing);
        QFETCH(QString, title);
        QFETCH(QString, error);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        if (!confirmed.isEmpty()) provider.handleRealtimeMessage(appleFrame("playing", confirmed, R"(,"requestId":"new")"));
        if (!staged.isEmpty()) provider.apply([&](PlaybackRules& r) {
            r.stageStreamingPlayback(appleTrack("Staged"), staged);
        });
        provider.handleRealtimeMessage(frame);
        QCOMPARE(provider.isPlaying(), playing);
        QCOMPARE(provider.currentTitle(), title);
        QCOMPARE(provider.errorMessageText(), error);
    }

    void preparingFrameAcknowledgesWithoutATimer() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.handleRealtimeMessage(appleFrame("preparing", "5", R"(,"requestId":"r9","title":"Song")"));
        QVERIFY(provider.state().staging.pendingAcknowledged);
        QCOMPARE(provider.state().staging.pendingRequestId, std::optional<QString>("r9"));
        QCOMPARE(clock.activeTimerCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicPlaybackStaging)
#include "tst_apple_music_playback_staging.moc"
