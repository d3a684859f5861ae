#include "fake_clock.h"
#include "providers/toast_utils.h"
#include <QSignalSpy>
#include <QTest>

class TestToastUtils : public QObject {
    Q_OBJECT
private slots:
    void eachToastLeavesOnItsOwnTimer() {
        FakeClock clock;
        ToastUtils toasts(clock);
        toasts.show("Saved");
        clock.advance(1'000);
        toasts.show("Saved");  // not queued: a second box on top
        toasts.show("Long", 5'000);
        QCOMPARE(toasts.messages(), (QStringList{"Saved", "Saved", "Long"}));
        clock.advance(1'000);
        QCOMPARE(toasts.messages(), (QStringList{"Saved", "Long"}));
        clock.advance(999);
        QCOMPARE(toasts.messages(), (QStringList{"Saved", "Long"}));
        clock.advance(1);
        QCOMPARE(toasts.messages(), QStringList{"Long"});
        clock.advance(2'999);
        QCOMPARE(toasts.messages(), QStringList{"Long"});
        clock.advance(1);
        QVERIFY(toasts.messages().isEmpty());
        QCOMPARE(clock.activeTimerCount(), 0);
    }
};

QTEST_GUILESS_MAIN(TestToastUtils)
#include "tst_toast_utils.moc"
