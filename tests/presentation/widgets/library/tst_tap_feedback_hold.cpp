#include "presentation/widgets/library/tap_feedback_hold.h"
#include "fake_clock.h"
#include <QSignalSpy>
#include <QTest>

// A row's pressed look on the fake clock: held for the release's frame and
// 160 ms, kept by a new press, ended at once by a cancel, never shown without taps.
class TestTapFeedbackHold : public QObject {
    Q_OBJECT

private slots:
    // Steps: p press (q another row's), r release, c cancel, d the row stops taking taps,
    // f the loop draws the next frame, +n the clock moves n ms, =1/=0 the look.
    void pressedLook_data() {
        QTest::addColumn<QString>("steps");
        QTest::addColumn<int>("changes");
        QTest::newRow("a quick tap") << "p r =1 f =1 +159 =1 +1 =0" << 2;
        QTest::newRow("a press within the hold keeps it") << "p r f +100 p =1 +100 =1 r f +159 =1 +1 =0" << 2;
        QTest::newRow("a release of an older press") << "p r p f +1000 =1 r +160 =0" << 2;
        QTest::newRow("a drag that scrolls") << "p c =0 f +1000 =0" << 2;
        QTest::newRow("a row without taps") << "d p =0 r f +1000 =0" << 0;
        QTest::newRow("a tap that makes the row stop taking taps") << "p r d =1 f +159 =1 +1 =0" << 2;
        QTest::newRow("another row pressed within the hold") << "p r f +100 q =1 +100 =1 r f +160 =0" << 3;
    }
    void pressedLook() {
        QFETCH(QString, steps);
        QFETCH(int, changes);
        FakeClock clock;
        TapFeedbackHold hold(clock);
        QSignalSpy looks(&hold, &TapFeedbackHold::pressedChanged);
        for (const QString& step : steps.split(u' ')) {
            if (step == u"p") hold.press(QStringLiteral("a"));
            else if (step == u"q") hold.press(QStringLiteral("b"));
            else if (step == u"r") hold.release();
            else if (step == u"c") hold.cancel();
            else if (step == u"d") hold.setEnabled(false);
            else if (step == u"f") QCoreApplication::sendPostedEvents(&hold, QEvent::MetaCall);
            else if (step.startsWith(u'+')) clock.advance(step.mid(1).toLongLong());
            else QVERIFY2(hold.pressed() == (step == u"=1"), qPrintable(steps + " at " + step));
            if (hold.pressed()) QVERIFY(!hold.pressedKey().isEmpty());
        }
        QCOMPARE(looks.count(), changes);
        QCOMPARE(clock.activeTimerCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestTapFeedbackHold)
#include "tst_tap_feedback_hold.moc"
