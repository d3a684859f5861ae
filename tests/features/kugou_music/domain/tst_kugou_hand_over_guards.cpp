/*
 * Checks the time windows and text matching with which KugouHandOverGuards judges a track
 * hand-over. Times, flags and ids go in as plain arguments, so no timer runs and boundary rows can
 * sit one millisecond apart. Each _data slot fills a table, and Qt Test runs the slot of the same
 * name once per row. The last check pairs parsed JSON with a ThirdPartyMusicInfo, because the
 * verdict depends on both.
 */
#include "data/models/streaming/third_party_music_info.h"
#include "features/kugou_music/domain/kugou_hand_over_guards.h"
#include <QJsonDocument>
#include <QTest>

using Window = KugouHandOverGuards::Window;
// Registers Window with the meta-type system, which addColumn and QFETCH use to store and read the
// state column.
Q_DECLARE_METATYPE(KugouHandOverGuards::Window)

class TestKugouHandOverGuards : public QObject {
    Q_OBJECT
private slots:
    void trackTransitionWindowLastsFourSeconds_data() {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<bool>("currentIsKugou");
        QTest::addColumn<QString>("currentId");
        QTest::addColumn<Window>("state");
        QTest::newRow("1 s, same track") << qint64(1'000) << true << "k1" << Window::active;
        QTest::newRow("exactly 4 s") << qint64(4'000) << true << "k1" << Window::active;
        QTest::newRow("after 4 s") << qint64(4'001) << true << "k1" << Window::expired;
        QTest::newRow("another track") << qint64(1'000) << true << "k2" << Window::inactive;
        // An empty id cannot contradict the armed k1, so the window stays active; a different id,
        // as in the k2 row, makes it inactive.
        QTest::newRow("no identifier yet") << qint64(1'000) << true << "" << Window::active;
        QTest::newRow("current not kugou") << qint64(1'000) << false << "k1" << Window::inactive;
    }
    void trackTransitionWindowLastsFourSeconds() {
        QFETCH(qint64, elapsedMs);
        QFETCH(bool, currentIsKugou);
        QFETCH(QString, currentId);
        QFETCH(Window, state);
        const qint64 armedAt = 10'000;
        // The deadline uses the class's constant while the rows count in literals. With 4,000 ms
        // it falls at 14,000: a reading of 14,000 is still active and 14,001 is expired. Changing
        // the constant therefore breaks the boundary rows.
        QCOMPARE(KugouHandOverGuards::trackTransitionState(armedAt + KugouHandOverGuards::kTrackTransitionWindowMs,
                                                           QString("k1"), armedAt + elapsedMs, currentIsKugou, currentId),
                 state);
        // With no deadline and no remembered track there is nothing to expire, so the answer is
        // inactive and not expired, whatever the row's current id.
        QCOMPARE(KugouHandOverGuards::trackTransitionState(std::nullopt, std::nullopt, armedAt, true, currentId),
                 Window::inactive);
    }

    void pendingGuardCountsFifteenSecondsInclusive_data() {
        QTest::addColumn<qint64>("elapsedMs");
        QTest::addColumn<bool>("awaiting");
        QTest::newRow("14.999 s") << qint64(14'999) << true;
        QTest::newRow("exactly 15 s") << qint64(15'000) << true;
        QTest::newRow("15.001 s") << qint64(15'001) << false;
    }
    void pendingGuardCountsFifteenSecondsInclusive() {
        QFETCH(qint64, elapsedMs);
        QFETCH(bool, awaiting);
        // The guard was set at 5,000, so the rows read the clock at 19,999, 20,000 and 20,001; the
        // end at 20,000 is included.
        QCOMPARE(KugouHandOverGuards::isAwaitingConfirmation(true, 5'000, 5'000 + elapsedMs, true), awaiting);
        // Being in time is not enough: with the first or the last flag false the guard does not
        // hold in any row.
        QVERIFY(!KugouHandOverGuards::isAwaitingConfirmation(false, 5'000, 5'000 + elapsedMs, true));
        QVERIFY(!KugouHandOverGuards::isAwaitingConfirmation(true, 5'000, 5'000 + elapsedMs, false));
    }

    void transientPauseNeedsWindowKugouAndEarlyPosition_data() {
        QTest::addColumn<bool>("window");
        QTest::addColumn<bool>("userPaused");
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("positionMs");  // -1: not given
        QTest::addColumn<bool>("transient");
        QTest::newRow("play report, no position") << true << false << "" << qint64(-1) << true;
        // The package name matches despite padding and capitals, and 1,500 ms is the last position
        // that counts as early.
        QTest::newRow("progress at 1500 ms") << true << false << " COM.VESSANY.KUGOUHIFI " << qint64(1'500) << true;
        QTest::newRow("progress at 1501 ms") << true << false << "com.vessany.kugouhifi" << qint64(1'501) << false;
        QTest::newRow("user pressed pause") << true << true << "com.vessany.kugouhifi" << qint64(0) << false;
        QTest::newRow("window closed") << false << false << "com.vessany.kugouhifi" << qint64(0) << false;
        QTest::newRow("another app") << true << false << "com.vessany.qqmusic" << qint64(0) << false;
    }
    void transientPauseNeedsWindowKugouAndEarlyPosition() {
        QFETCH(bool, window);
        QFETCH(bool, userPaused);
        QFETCH(QString, source);
        QFETCH(qint64, positionMs);
        QFETCH(bool, transient);
        // A report without a position passes nullopt, which counts as early, as the first row
        // expects.
        const auto position = positionMs < 0 ? std::nullopt : std::optional<qint64>(positionMs);
        // Without a source the report is about whatever plays: the current Kugou track.
        const bool currentIsKugou = source.isEmpty();
        // Rows with a source pass currentIsKugou as false, so a true verdict there has to come
        // from the reported package name.
        const auto src = source.isEmpty() ? std::nullopt : std::optional<QString>(source);
        QCOMPARE(KugouHandOverGuards::isTransientPause(window, userPaused, src, currentIsKugou, std::nullopt, position),
                 transient);
    }

    void blocksPauseOnlyWhilePlayingAndAwaiting() {
        // The second argument is false here, so the trimmed package name carries the match by
        // itself. The next two lines turn off the third and the fourth argument in turn, and
        // either one is enough to let the pause through.
        QVERIFY(KugouHandOverGuards::shouldBlockPauseCommand(" com.vessany.kugouhifi ", false, true, true));
        QVERIFY(!KugouHandOverGuards::shouldBlockPauseCommand("com.vessany.kugouhifi", true, false, true));
        QVERIFY(!KugouHandOverGuards::shouldBlockPauseCommand("com.vessany.kugouhifi", true, true, false));
        QVERIFY(!KugouHandOverGuards::shouldBlockPauseCommand("com.vessany.qqmusic", false, true, true));
    }

    void recognisesPendingFrames_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("pending");
        QTest::newRow("metadataPending true") << R"({"metadataPending":true})" << true;
        // Flags may also come as text, here padded and in upper case.
        QTest::newRow("isPending text Y") << R"({"isPending":" Y "})" << true;
        QTest::newRow("pending 0") << R"({"pending":0})" << false;
        QTest::newRow("buffering") << R"({"playbackState":" Buffering "})" << true;
        QTest::newRow("playing") << R"({"playbackState":"playing"})" << false;
        // The marker is found behind another pair in the same semicolon-separated text.
        QTest::newRow("display description") << R"({"displayDescription":"a=1;KugouPending=1"})" << true;
        QTest::newRow("nothing") << R"({})" << false;
    }
    void recognisesPendingFrames() {
        QFETCH(QString, frame);
        QFETCH(bool, pending);
        ThirdPartyMusicInfo kugou;
        kugou.metadataKeySource = QStringLiteral("com.vessany.kugouhifi");
        const QJsonObject object = QJsonDocument::fromJson(frame.toUtf8()).object();
        QCOMPARE(KugouHandOverGuards::isPendingFrame(object, kugou), pending);
        ThirdPartyMusicInfo other;
        other.metadataKeySource = QStringLiteral("com.vessany.qqmusic");
        // The same frame with another app's source must not count, even when it says pending.
        QVERIFY(!KugouHandOverGuards::isPendingFrame(object, other));
    }
};

// Runs the slots under a QCoreApplication, as nothing here draws. The moc include below is needed
// because a Q_OBJECT class is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestKugouHandOverGuards)
#include "tst_kugou_hand_over_guards.moc"
