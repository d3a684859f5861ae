/*
 * Checks how receiver statistics become the quality level shown to the user, in two halves. One
 * feeds hand-built inputs to RemoteScreenQualityEstimator, where classify() judges a single input
 * and update() also takes the earlier ones into account. The other feeds WebRTC-style JSON reports
 * to ReceiverVideoStats, which compares a poll with what it kept from the polls before. No clock
 * runs here: times are plain numbers passed in by the tests, so the order of the sample() and
 * update() calls and the gaps between their times decide the result.
 */
#include "features/remote_screen/domain/receiver_video_stats.h"
#include "features/remote_screen/domain/remote_screen_quality.h"
#include "generated/l10n/message_catalogue.h"
#include <QJsonDocument>
#include <QTest>

// The quality levels of the mirrored video, and the receiver statistics
// they are computed from.
namespace {
using L = RemoteScreenQualityLevel;

// The last progress lies 1 s before the sample, well inside the 6 s stall limit, so the four
// numbers decide the level unless a test moves lastProgressAtMs. An omitted drop or freeze count
// means a known zero; std::nullopt means not known.
RemoteScreenQualityInput sample(std::optional<double> fps, std::optional<double> jitter,
                                std::optional<qint64> dropped = 0, std::optional<qint64> freezes = 0) {
    RemoteScreenQualityInput in;
    in.sampledAtMs = 100'000;
    in.framesPerSecond = fps;
    in.jitterMs = jitter;
    in.droppedFrames = dropped;
    in.freezeCount = freezes;
    in.lastProgressAtMs = 99'000;
    return in;
}

// The fields are raw JSON members without outer braces or a trailing comma. Text that does not
// parse yields an empty object, which no longer counts as an inbound video report.
QJsonObject inbound(const QByteArray& fields) {
    return QJsonDocument::fromJson("{\"type\":\"inbound-rtp\",\"kind\":\"video\"," + fields + "}").object();
}
}  // namespace

// The macro specialises a Qt template and therefore stands at global scope, outside the unnamed
// namespace. It lets both types serve as columns of test data.
Q_DECLARE_METATYPE(RemoteScreenQualityInput)
Q_DECLARE_METATYPE(RemoteScreenQualityLevel)

class TestRemoteScreenQuality : public QObject {
    Q_OBJECT
private slots:
    // The rows step one number over a limit while the others stay good, so a failing row points at
    // its limit. Jitter, for example, is good at 39.9 ms, fair from 40 and poor at 70.
    void classify_data() {
        QTest::addColumn<RemoteScreenQualityInput>("input");
        QTest::addColumn<RemoteScreenQualityLevel>("level");
        const double nan = std::numeric_limits<double>::quiet_NaN();
        QTest::newRow("18.0 fps, 39.9 ms, 2 drops") << sample(18.0, 39.9, 2) << L::Good;
        QTest::newRow("17.9 fps") << sample(17.9, 39.9, 2) << L::Fair;
        QTest::newRow("13.9 fps") << sample(13.9, 39.9, 2) << L::Poor;
        QTest::newRow("40 ms") << sample(25, 40) << L::Fair;
        QTest::newRow("70 ms") << sample(25, 70) << L::Poor;
        QTest::newRow("3 drops") << sample(25, 10, 3) << L::Fair;
        QTest::newRow("9 drops") << sample(25, 10, 9) << L::Poor;
        QTest::newRow("one freeze") << sample(25, 10, 0, 1) << L::Fair;
        QTest::newRow("two freezes") << sample(25, 10, 0, 2) << L::Poor;
        QTest::newRow("only fps known") << sample(25, std::nullopt, std::nullopt, std::nullopt) << L::Good;
        // The helper still passes zero drops and zero freezes here; those two alone are not enough
        // for a level.
        QTest::newRow("nothing known") << sample(std::nullopt, std::nullopt) << L::Unknown;
        // NaN compares false with any number, so a bare "fps below the limit" test would let it
        // through as good.
        QTest::newRow("NaN fps is poor") << sample(nan, 10) << L::Poor;
        auto stalled = sample(30, 5);
        stalled.lastProgressAtMs = stalled.sampledAtMs - 6001;
        QTest::newRow("stalled whatever the numbers") << stalled << L::Poor;
        auto justFresh = sample(30, 5);
        justFresh.lastProgressAtMs = justFresh.sampledAtMs - 6000;
        QTest::newRow("6 s without progress is not yet stalled") << justFresh << L::Good;
    }
    void classify() {
        QFETCH(RemoteScreenQualityInput, input);
        QFETCH(RemoteScreenQualityLevel, level);
        QCOMPARE(RemoteScreenQualityEstimator().classify(input), level);
    }

    // A worse level, or Unknown, shows at once; a better one needs two samples in a row that
    // agree. After Poor, the samples Fair, Good, Good show Poor, Poor, Good: the first Good breaks
    // off Fair's run and begins its own. A new estimator stands at Unknown, so even a first Good
    // has to wait.
    void betterLevelsWaitForTwoSamples_data() {
        QTest::addColumn<QList<RemoteScreenQualityLevel>>("samples");
        QTest::addColumn<QList<RemoteScreenQualityLevel>>("shown");
        QTest::newRow("from poor: fair, good, good")
            << QList<L>{L::Poor, L::Fair, L::Good, L::Good} << QList<L>{L::Poor, L::Poor, L::Poor, L::Good};
        QTest::newRow("from good: one fair shows at once")
            << QList<L>{L::Good, L::Good, L::Fair} << QList<L>{L::Unknown, L::Good, L::Fair};
        QTest::newRow("unknown shows at once") << QList<L>{L::Good, L::Good, L::Unknown, L::Fair}
                                               << QList<L>{L::Unknown, L::Good, L::Unknown, L::Unknown};
    }
    void betterLevelsWaitForTwoSamples() {
        QFETCH(QList<RemoteScreenQualityLevel>, samples);
        QFETCH(QList<RemoteScreenQualityLevel>, shown);
        // Jitter is a good 10 ms in the three rated inputs, so fps alone sets their level: 30 is
        // good, 16 fair, 10 poor.
        const QHash<L, RemoteScreenQualityInput> inputs{{L::Good, sample(30, 10)},
                                                        {L::Fair, sample(16, 10)},
                                                        {L::Poor, sample(10, 10)},
                                                        {L::Unknown, sample(std::nullopt, std::nullopt)}};
        RemoteScreenQualityEstimator estimator;
        QList<L> got;
        for (L level : samples) got.append(estimator.update(inputs.value(level)).level);
        QCOMPARE(got, shown);
        // reset() forgets the run as well as the level: the next Good is again a first one and
        // shows Unknown, and only the second is shown.
        QCOMPARE(estimator.reset(), RemoteScreenQualitySnapshot::unknown());
        QCOMPARE(estimator.update(inputs.value(L::Good)).level, L::Unknown);
        QCOMPARE(estimator.update(inputs.value(L::Good)).level, L::Good);
    }

    void tooltip() {
        const MessageCatalogue english;
        RemoteScreenQualityEstimator estimator;
        auto stalled = sample(12.34, 41.6, 0, 0);
        stalled.lastProgressAtMs = stalled.sampledAtMs - 7000;
        // 12.34 is cut to one decimal and 41.6 rounded to a whole number. Zero drops are printed
        // as +0, while zero freezes are left out.
        QCOMPARE(estimator.update(stalled).localizedTooltip(english),
                 QStringLiteral("Screen quality: Poor · FPS 12.3 · Jitter 42ms · Dropped frames +0 · Video stalled"));
        // Unknown fps and drops vanish from the text instead of showing as zero.
        QCOMPARE(estimator.update(sample(std::nullopt, 3, std::nullopt, 2)).localizedTooltip(english),
                 QStringLiteral("Screen quality: Poor · Jitter 3ms · Freezes +2"));
        QCOMPARE(RemoteScreenQualitySnapshot::unknown().localizedTooltip(MessageCatalogue::lookup("zh")),
                 QStringLiteral("同屏质量：检测中"));
    }

    void fpsFromDecodedFrames() {
        ReceiverVideoStats stats;
        stats.sample({inbound(R"("framesDecoded":100)")}, 10'000);
        // 90 more decoded frames in 3 s make 30 fps; a single poll has no difference to divide.
        const auto poll = stats.sample({inbound(R"("framesDecoded":190)")}, 13'000);
        QCOMPARE(poll.outcome, ReceiverVideoStats::Outcome::Sampled);
        QCOMPARE(poll.input.framesPerSecond, std::optional<double>(30.0));
    }

    // The larger of the two delays counts: jitter of 0.012 s is 12 ms and loses to the buffer's 50
    // ms, while 0.08 s is 80 ms and wins.
    void frameDelay_data() {
        QTest::addColumn<double>("jitter");
        QTest::addColumn<double>("delayMs");
        QTest::newRow("buffer delay wins") << 0.012 << 50.0;
        QTest::newRow("jitter wins") << 0.08 << 80.0;
    }
    void frameDelay() {
        QFETCH(double, jitter);
        QFETCH(double, delayMs);
        ReceiverVideoStats stats;
        stats.sample({inbound(R"("jitterBufferDelay":1.0,"jitterBufferEmittedCount":100)")}, 0);
        // 0.5 s more buffer delay over 10 more frames: 50 ms per frame.
        const auto poll = stats.sample(
            {inbound(QByteArray(R"("jitterBufferDelay":1.5,"jitterBufferEmittedCount":110,"jitter":)") +
                     QByteArray::number(jitter))},
            3000);
        QVERIFY(poll.input.jitterMs);
        // Compared in whole microseconds, since the division need not give exactly 50.
        QCOMPARE(qRound(*poll.input.jitterMs * 1000), qRound(delayMs * 1000));
    }

    // With no earlier poll to compare, a count above zero is progress by itself, and a zero is
    // not.
    void firstPollProgress() {
        ReceiverVideoStats idle;
        idle.sample({inbound(R"("framesDecoded":0,"framesReceived":0)")}, 1000);
        QCOMPARE(idle.lastVideoFrameAtMs(), std::nullopt);
        QVERIFY(!idle.hasReliableRuntimeVideoFrameStats(1000));

        ReceiverVideoStats receiving;
        receiving.sample({inbound(R"("framesDecoded":0,"framesReceived":5)")}, 1000);
        QCOMPARE(receiving.lastVideoFrameAtMs(), std::optional<qint64>(1000));
        QVERIFY(!receiving.hasReliableRuntimeVideoFrameStats(1000));  // decoding never seen to grow
        QVERIFY(receiving.hasRecentEffectiveVideoFrame(7000));         // exactly 6 s old still counts
        QVERIFY(!receiving.hasRecentEffectiveVideoFrame(7001));
    }

    void renderedCountFromTheOlderTrackReport() {
        ReceiverVideoStats stats;
        const QJsonObject in = inbound(R"("trackIdentifier":"v0")");
        // This track comes first in the list and its count stands still. Were it read in place of
        // v0, the count would be 5 at each poll and the last check would fail.
        const QJsonObject otherTrack{{"type", "track"}, {"kind", "video"}, {"trackIdentifier", "v9"}, {"framesRendered", 5}};
        auto track = [](const char* rendered) {
            return QJsonObject{{"type", "track"}, {"kind", "video"}, {"trackIdentifier", "v0"}, {"framesRendered", rendered}};
        };
        stats.sample({otherTrack, in, track("120")}, 0);
        QVERIFY(stats.hasReliableRuntimeVideoFrameStats(0));
        stats.sample({otherTrack, in, track("120")}, 3000);
        // The unchanged 120 at 3000 was no progress, so the last frame dates from time 0 and is
        // 6001 ms old, just over the limit.
        QVERIFY(!stats.hasRecentDecodedVideoFrame(6001));
        stats.sample({otherTrack, in, track("121")}, 9000);
        QVERIFY(stats.hasRecentDecodedVideoFrame(9000));
    }

    void statsFreshButFramesStuck() {
        ReceiverVideoStats stats;
        stats.sample({inbound(R"("framesDecoded":10)")}, 0);
        // Reports keep arriving, which keeps the statistics reliable, but the last growth stays at
        // time 0, 9 s back.
        for (qint64 t = 3000; t <= 9000; t += 3000) stats.sample({inbound(R"("framesDecoded":10)")}, t);
        QVERIFY(stats.hasReliableRuntimeVideoFrameStats(9000));
        QVERIFY(!stats.hasRecentDecodedVideoFrame(9000));
        QVERIFY(!stats.hasRecentEffectiveVideoFrame(9000));
        // The screen drawing a frame counts as progress.
        stats.markVideoFrameRendered(9000);
        QVERIFY(stats.hasRecentEffectiveVideoFrame(9000));
        // Statistics older than 8 s: back to the last frame time alone.
        QVERIFY(!stats.hasReliableRuntimeVideoFrameStats(17'001));
        // 17,001 less 9,000 is 8,001 ms, which is past the 6 s limit for the drawn frame too.
        QVERIFY(!stats.hasRecentEffectiveVideoFrame(17'001));
    }

    void reportsThatDoNotRead() {
        ReceiverVideoStats stats;
        QCOMPARE(stats.sample({QJsonObject{{"type", "inbound-rtp"}, {"mediaType", "audio"}}}, 0).outcome,
                 ReceiverVideoStats::Outcome::NoReport);
        // A video report with an unreadable number is a failure, unlike the audio report above,
        // which is merely not a video one. Numbers written as text are accepted below, and a
        // fractional drop count does not spoil the rest.
        QCOMPARE(stats.sample({inbound(R"("jitter":"fast")")}, 0).outcome, ReceiverVideoStats::Outcome::Failed);
        const auto lenient = stats.sample({inbound(R"("framesDecoded":"12","framesDropped":2.5,"jitter":"0.01")")}, 0);
        QCOMPARE(lenient.outcome, ReceiverVideoStats::Outcome::Sampled);
        QCOMPARE(lenient.input.jitterMs, std::optional<double>(10.0));
    }
};

QTEST_GUILESS_MAIN(TestRemoteScreenQuality)
#include "tst_remote_screen_quality.moc"
