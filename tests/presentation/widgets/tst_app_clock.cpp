#include "presentation/widgets/app_clock.h"
#include "presentation/widgets/library/tap_feedback_hold.h"
#include "fake_clock.h"
#include <QCoreApplication>
#include <QTest>
#include <array>
#include <memory>

// The clock the pages QML builds are made on: the newest served, whichever ended before it;
// a page keeps the clock it was built on when another is served after it.
class TestAppClock : public QObject {
    Q_OBJECT

private slots:
    // Steps: sN serves clock N, eN ends that serving; the last number is the clock served then.
    void theNewestServedClockServes_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("served");
        QTest::newRow("the root's") << "s0" << 0;
        QTest::newRow("a test's over the root's") << "s0 s1" << 1;
        QTest::newRow("the root's again once the test's ends") << "s0 s1 e1" << 0;
        QTest::newRow("an older one ended first") << "s0 s1 s2 e1" << 2;
        QTest::newRow("then the newest too") << "s0 s1 s2 e1 e2" << 0;
    }
    void theNewestServedClockServes() {
        QFETCH(QString, steps);
        QFETCH(int, served);
        std::array<FakeClock, 3> clocks;
        std::array<std::unique_ptr<AppClock>, 3> serving;
        for (const QString& step : steps.split(u' ')) {
            const int n = step.mid(1).toInt();
            if (step.startsWith(u's')) serving[n] = std::make_unique<AppClock>(clocks[n]);
            else serving[n].reset();
        }
        QCOMPARE(&AppClock::forPages(), &clocks[served]);
    }

    // A page built while one clock serves keeps timing on it after another is served.
    void aPageKeepsTheClockItWasBuiltOn() {
        FakeClock first;
        FakeClock second;
        const AppClock servingFirst(first);
        TapFeedbackHold hold;  // as QML builds it
        const AppClock servingSecond(second);
        hold.press(QStringLiteral("a"));
        hold.release();
        QCoreApplication::sendPostedEvents(&hold, QEvent::MetaCall);  // the release's frame
        QCOMPARE(second.activeTimerCount(), 0);
        second.advance(1000);
        QVERIFY(hold.pressed());
        first.advance(TapFeedbackHold::kHoldMs);
        QVERIFY(!hold.pressed());
    }
};

QTEST_GUILESS_MAIN(TestAppClock)
#include "tst_app_clock.moc"
