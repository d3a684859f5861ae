/*
 * Checks two capabilities handed out by a streaming registry, first with nothing registered and
 * then with one fake service added. Each capability call returns a coroutine task; a helper spins
 * the event loop until it ends and hands back a plain result, so the checks read in order. The
 * second test also reads what the fake recorded, so the order of its calls is part of what it
 * checks.
 */
#include "data/services/streaming/streaming_service_registry.h"
#include "fake_streaming_playback_service.h"
#include <QCoroTask>
#include <QTest>

namespace {
// The wrapper coroutine writes to these locals by reference, so returning before it ends would
// leave it with dangling ones; a timeout therefore aborts the process.
template <class T>
T awaitNow(QCoro::Task<T> task) {
    T out;
    bool done = false;
    auto run = [&]() -> QCoro::Task<> {
        out = co_await std::move(task);
        done = true;
    };
    auto runner = run();
    if (!QTest::qWaitFor([&] { return done; }, 1000)) qFatal("capability answer never came");
    return out;
}
}  // namespace

// The now-playing page's two capabilities: a service that does not offer them
// answers the shared "not available"; a registered one is asked.
class TestStreamingNowPlayingCapabilities : public QObject {
    Q_OBJECT
private slots:
    void aMissingServiceAnswersNotAvailable() {
        StreamingServiceRegistry registry;
        const Outcome<> played =
            awaitNow(registry.queuePlayer(QStringLiteral("com.example.radio")).play(CurrentPlaylistItem{}, {}, {}, 0));
        QCOMPARE(played.kind(), OutcomeKind::Unsupported);
        QCOMPARE(played.message(), StreamingUnavailable::kMessage);
        StreamingQuality& quality = registry.quality(QStringLiteral("com.example.radio"));
        const Outcome<QString> asked = awaitNow(quality.currentSongQuality());
        QCOMPARE(asked.kind(), OutcomeKind::Unsupported);
        ThirdPartyMusicInfo track;
        track.qualityLabel = QStringLiteral("SQ");
        QVERIFY(!quality.isOwnTrack(track));
        QVERIFY(!quality.badge(track, QStringLiteral("lossless"), QStringLiteral("sq")));
        QVERIFY(quality.currentSongIdentity(track).isEmpty());
        QVERIFY(quality.sheetName().isEmpty());
    }

    void aRegisteredServiceIsAsked() {
        StreamingServiceRegistry registry;
        auto owned = std::make_unique<FakeStreamingPlaybackService>(QStringLiteral("com.example.radio"), QStringLiteral("radio"));
        // Taken before the move, since `owned` is null afterwards and the registry holds the fake.
        FakeStreamingPlaybackService& service = *owned;
        QVERIFY(registry.add(std::move(owned)));
        service.qualityAnswer = QStringLiteral("hires");
        QCOMPARE(awaitNow(registry.quality(QStringLiteral("radio")).currentSongQuality()).value(), QString("hires"));
        service.qualityAnswer.reset();
        // A registered service without an answer gives Refused, which differs from the Unsupported
        // of a missing one.
        QCOMPARE(awaitNow(registry.quality(QStringLiteral("com.example.radio")).currentSongQuality()).kind(), OutcomeKind::Refused);
        CurrentPlaylistItem entry;
        entry.musicPath = QStringLiteral("radio:7");
        QVERIFY(awaitNow(registry.queuePlayer(QStringLiteral("radio")).play(entry, {}, {entry, entry}, 1)).ok());
        // Two quality entries show that the source kind and the package name both reached this
        // same fake.
        QCOMPARE(service.log, (QStringList{"quality", "quality", "play radio:7 @1"}));
        QCOMPARE(service.plays.first().windowSize, 2);
    }
};

QTEST_GUILESS_MAIN(TestStreamingNowPlayingCapabilities)
#include "tst_streaming_now_playing_capabilities.moc"
