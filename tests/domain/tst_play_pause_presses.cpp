/*
 * Replays scripted sequences of play/pause presses and checks what each late answer may do to the
 * playing state. Numbers come from the order of the begin calls, starting at 1, so a script can
 * settle them in any order. A refusal rolls back only if no newer press has begun, and an
 * acceptance applies unless a newer press was already accepted.
 */
#include "domain/playback/play_pause_presses.h"
#include <QTest>

// Overlapping play/pause presses: which answer may write the playing state.
// A script is a list of steps: "b" begins the next press, "2+" settles press 2
// as accepted, "1-" settles press 1 as refused; each settle yields one verdict.
class TestPlayPausePresses : public QObject {
    Q_OBJECT
    static QString verdict(PlayPausePresses::Settle s) {
        switch (s) {
        case PlayPausePresses::Settle::apply: return QStringLiteral("apply");
        case PlayPausePresses::Settle::rollBack: return QStringLiteral("rollBack");
        case PlayPausePresses::Settle::leave: return QStringLiteral("leave");
        }
        // Reached only for a value outside the enum; the empty word then fails the comparison.
        return {};
    }

private slots:
    void settle_data() {
        QTest::addColumn<QString>("script");
        QTest::addColumn<QString>("verdicts");
        QTest::newRow("one press accepted") << "b 1+" << "apply";
        QTest::newRow("one press refused") << "b 1-" << "rollBack";
        QTest::newRow("older refused after newer accepted") << "b b 2+ 1-" << "apply leave";
        QTest::newRow("older refused before newer answers") << "b b 1- 2+" << "leave apply";
        QTest::newRow("older accepted after newer accepted") << "b b 2+ 1+" << "apply leave";
        // The older acceptance applies because press 2 has not answered yet; its later refusal
        // then rolls back as the newest press.
        QTest::newRow("older accepted, then newer refused") << "b b 1+ 2-" << "apply rollBack";
        QTest::newRow("both refused, newest last") << "b b 1- 2-" << "leave rollBack";
        QTest::newRow("both refused, newest first") << "b b 2- 1-" << "rollBack leave";
        QTest::newRow("sequential presses") << "b 1+ b 2-" << "apply rollBack";
        // Press 3 is begun after press 2 was accepted, so the refusal of press 1 changes nothing
        // and that of press 3 rolls back.
        QTest::newRow("a third press begun after an accepted one") << "b b 2+ b 1- 3-" << "apply leave rollBack";
    }
    void settle() {
        QFETCH(QString, script);
        QFETCH(QString, verdicts);
        PlayPausePresses presses;
        QStringList got;
        // A fresh tracker serves each row, so numbering restarts at 1.
        for (const QString& step : script.split(u' ')) {
            if (step == u"b") {
                presses.begin();
                continue;
            }
            // "2+" splits into the number 2 and the flag true; any sign other than plus counts as
            // a refusal.
            got << verdict(presses.settle(step.chopped(1).toULongLong(), step.endsWith(u'+')));
        }
        QCOMPARE(got.join(u' '), verdicts);
    }
};

QTEST_APPLESS_MAIN(TestPlayPausePresses)
#include "tst_play_pause_presses.moc"
