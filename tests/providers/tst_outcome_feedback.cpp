/*
 * Checks how OutcomeFeedback turns an Outcome into a toast: a failure's own text comes first, then
 * a text for its kind, and a success stays silent. Each test reads the result back from
 * ToastUtils::messages().
 */
#include "fake_clock.h"
#include "providers/outcome_feedback.h"
#include "providers/toast_utils.h"
#include <QTest>

Q_DECLARE_METATYPE(OutcomeKind)

class TestOutcomeFeedback : public QObject {
    Q_OBJECT
private slots:
    void aFailureShowsItsOwnTextElseOneForItsKind_data() {
        QTest::addColumn<OutcomeKind>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("the device's refusal") << OutcomeKind::Refused << "device busy" << QStringList{"device busy"};
        // Text made only of spaces counts as no text.
        QTest::newRow("no text: the kind's") << OutcomeKind::NotConnected << "  " << QStringList{"请先连接设备"};
        // Cancelled has no text of its own to fall back on, so it shows a toast only when it
        // carries a message, as in the next row.
        QTest::newRow("owner gone: silent") << OutcomeKind::Cancelled << "" << QStringList{};
        QTest::newRow("context changed: said") << OutcomeKind::Cancelled << "播放来源已变化，指令已取消"
                                               << QStringList{"播放来源已变化，指令已取消"};
    }
    void aFailureShowsItsOwnTextElseOneForItsKind() {
        QFETCH(OutcomeKind, kind);
        QFETCH(QString, message);
        QFETCH(QStringList, shown);
        FakeClock clock;
        ToastUtils toasts(clock);
        // The return value tells whether a toast was shown, so it must agree with the list.
        QCOMPARE(OutcomeFeedback::show(toasts, Outcome<>::failure(kind, message)), !shown.isEmpty());
        QCOMPARE(toasts.messages(), shown);
    }

    void successSaysNothing() {
        FakeClock clock;
        ToastUtils toasts(clock);
        QVERIFY(!OutcomeFeedback::show(toasts, Outcome<int>(3)));
        QVERIFY(toasts.messages().isEmpty());
        QVERIFY(OutcomeFeedback::textOf(Outcome<>()).isEmpty());
    }
};

QTEST_GUILESS_MAIN(TestOutcomeFeedback)
#include "tst_outcome_feedback.moc"
