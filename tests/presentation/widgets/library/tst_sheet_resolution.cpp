/*
 * Checks that a choice made in a sheet is reported once, after the sheet has closed and its delay
 * has run out, and not at all if the caller leaves first. Each test drives the order opened,
 * choose, closed on a fake clock, so the waits are exact and take no real time.
 */
#include "presentation/widgets/library/sheet_resolution.h"
#include "fake_clock.h"
#include <QSignalSpy>
#include <QTest>

class TestSheetResolution : public QObject {
    Q_OBJECT

private slots:
    void deliversOnlyAChoiceAfterItsWait_data() {
        QTest::addColumn<bool>("choose");
        QTest::addColumn<int>("delayMs");
        QTest::addColumn<qint64>("leaveAfterMs");  // -1: the caller stays
        QTest::addColumn<bool>("delivered");
        QTest::newRow("dismissed") << false << 0 << qint64(-1) << false;
        QTest::newRow("plain key") << true << 0 << qint64(-1) << true;
        QTest::newRow("key that waits") << true << 250 << qint64(-1) << true;
        // Leaving at 249 ms is one short of the 250 ms wait, so nothing may be delivered. The next
        // row leaves at 251 ms, when the choice is already out and must stay counted once.
        QTest::newRow("caller leaves within the wait") << true << 250 << qint64(249) << false;
        QTest::newRow("caller leaves after delivery") << true << 250 << qint64(251) << true;
    }
    void deliversOnlyAChoiceAfterItsWait() {
        QFETCH(bool, choose);
        QFETCH(int, delayMs);
        QFETCH(qint64, leaveAfterMs);
        QFETCH(bool, delivered);
        FakeClock clock;
        SheetResolution resolution(clock);
        QSignalSpy spy(&resolution, &SheetResolution::resolved);
        resolution.opened();
        if (choose) resolution.choose(QStringLiteral("show_details"), delayMs);
        resolution.closed();
        if (leaveAfterMs >= 0) {
            clock.advance(leaveAfterMs);
            resolution.abandon();
        }
        // Runs past the longest wait of 250 ms, so a late or repeated delivery would show in the
        // count.
        clock.advance(1000);
        QCOMPARE(spy.size(), delivered ? 1 : 0);
        if (delivered) QCOMPARE(spy.first().first().toString(), QString("show_details"));
        // No timer may stay behind, whether the choice was delivered, dismissed or abandoned.
        QCOMPARE(clock.activeTimerCount(), 0);
    }

    void aDestroyedCallerHearsNothing() {
        // The clock and the flag are declared outside the block because both are used after the
        // resolution is gone.
        FakeClock clock;
        bool heard = false;
        {
            SheetResolution resolution(clock);
            connect(&resolution, &SheetResolution::resolved, [&heard] { heard = true; });
            resolution.opened();
            resolution.choose(QStringLiteral("add_to_custom_playlist"), 250);
            resolution.closed();
            clock.advance(100);
        }
        // Destruction came 100 ms into a 250 ms wait; this step passes the moment the choice would
        // have been due.
        clock.advance(500);
        QVERIFY(!heard);
    }

    void reopeningForgetsTheEarlierChoice() {
        FakeClock clock;
        SheetResolution resolution(clock);
        QSignalSpy spy(&resolution, &SheetResolution::resolved);
        resolution.opened();
        resolution.choose(QStringLiteral("show_details"), 250);
        resolution.closed();
        resolution.opened();  // the sheet opened again before the wait ended
        resolution.closed();  // and was dismissed
        clock.advance(1000);
        QCOMPARE(spy.size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestSheetResolution)
#include "tst_sheet_resolution.moc"
