/*
 * Drives the backdrop's transition between artwork and grey by hand and checks its phase after
 * each event, then checks how dark gradient colours are lifted. Each table row is a script of
 * short tokens that the test body turns into snapshots or a finished fade, all fed to one
 * transition object, so the order of tokens matters.
 */
#include "presentation/widgets/background_visual_transition.h"
#include "providers/now_playing_visual_provider.h"
#include <QSignalSpy>
#include <QTest>

namespace {
using Snap = BackgroundVisualTransition::Snapshot;
Snap art(const QString& key, int revision) { return {key, "image://nowplaying/blur/" + key, {Qt::red, Qt::blue}, false, revision}; }
Snap grey(const QString& key, int revision) {
    return {key, {}, NowPlayingVisualProvider::fallbackPalette(), true, revision};
}
}  // namespace

class TestBackgroundVisualTransition : public QObject {
    Q_OBJECT
private slots:
    // Steps: a snapshot arriving ("A3" art, "G2" grey) or "end" of the running fade.
    void fadesThroughGrey_data() {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QStringList>("phases");  // phase after each step: I, X (exiting), E (entering)
        QTest::addColumn<QString>("shownKey");    // current key at the end
        QTest::newRow("grey to art fades in") << QStringList{"G1", "A2", "end"} << QStringList{"I", "E", "I"} << "A2";
        // The first snapshot, A1, shows without a fade; A2 then needs two ends, one to leave and
        // one to enter.
        QTest::newRow("art to art goes out then in")
            << QStringList{"A1", "A2", "end", "end"} << QStringList{"I", "X", "E", "I"} << "A2";
        QTest::newRow("third art replaces the waiting one")
            << QStringList{"A1", "A2", "A3", "end", "end"} << QStringList{"I", "X", "X", "E", "I"} << "A3";
        QTest::newRow("grey during fade-in stops it at once")
            << QStringList{"G1", "A2", "G3"} << QStringList{"I", "E", "I"} << "G3";
        QTest::newRow("older revision ignored when idle") << QStringList{"A5", "A4"} << QStringList{"I", "I"} << "A5";
        // G4 is grey, which would stop the fade, but its revision 4 is below A5's 5, so the entry
        // carries on.
        QTest::newRow("older revision ignored while entering")
            << QStringList{"G1", "A5", "G4", "end"} << QStringList{"I", "E", "E", "I"} << "A5";
    }
    void fadesThroughGrey() {
        QFETCH(QStringList, steps);
        QFETCH(QStringList, phases);
        QFETCH(QString, shownKey);
        BackgroundVisualTransition t;
        // Indexed by the numeric phase, so the enum must keep idle 0, exiting 1, entering 2.
        const QString names = "IXE";
        for (qsizetype i = 0; i < steps.size(); ++i) {
            const QString& step = steps[i];
            // Ends the fade directly, so no row waits on a timer.
            if (step == u"end") t.finishTransition();
            else if (step.startsWith(u'A')) t.acceptSnapshot(art(step, step.mid(1).toInt()));
            else t.acceptSnapshot(grey(step, step.mid(1).toInt()));
            QCOMPARE(QString(names[t.phase()]), phases[i]);
        }
        QCOMPARE(t.current()->key, shownKey);
    }

    void liftsOnlyDarkEnds() {
        const QList<QColor> in{QColor(5, 5, 5), QColor(3, 3, 3), QColor(10, 0, 0)};
        const QList<QColor> out = BackgroundVisualTransition::protectGradientBrightness(in);
        // Grey 5 has lightness 5/255, about 0.02, and comes out near 0.22; the middle colour,
        // darker still, must stay as it was.
        QVERIFY(qAbs(out[0].lightnessF() - 0.22) < 0.01);
        QCOMPARE(out[1], in[1]);
        QVERIFY(qAbs(out[2].lightnessF() - 0.22) < 0.01);
        QCOMPARE(out[2].hslHue(), in[2].hslHue());
        QCOMPARE(BackgroundVisualTransition::dynamicColors(Qt::red).size(), 3);
    }
};

QTEST_GUILESS_MAIN(TestBackgroundVisualTransition)
#include "tst_background_visual_transition.moc"
