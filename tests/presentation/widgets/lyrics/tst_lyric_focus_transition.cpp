#include "presentation/widgets/lyrics/lyric_focus_transition.h"
#include "presentation/widgets/motion_preference.h"
#include <QSignalSpy>
#include <QTest>

// The lyric focus transition driven by hand, frame by frame, over a stand-in
// list: which lines carry emphasis, where the list is moved, and what reduced
// motion cuts short.
namespace {
using Weights = LyricEmphasisTween::Weights;

// A list 500 high over 2,000 of content: offsets 0..1,500.
class FakeList : public QObject {
    Q_OBJECT
    Q_PROPERTY(double contentY READ contentY WRITE setContentY)
    Q_PROPERTY(double originY MEMBER originY)
    Q_PROPERTY(double contentHeight MEMBER contentHeight NOTIFY contentHeightChanged)
    Q_PROPERTY(double height MEMBER height)
public:
    double contentY() const { return y; }
    void setContentY(double v) {
        y = v;
        ++writes;
    }
    double y = 0;
    double originY = 0;
    double contentHeight = 2000;
    double height = 500;
    int writes = 0;
signals:
    void contentHeightChanged();
};

struct Transition {
    MotionPreference motion{nullptr};
    FakeList list;
    LyricFocusTransition focus;
    QSignalSpy restarts{&focus, &LyricFocusTransition::restartRequested};

    Transition(int index, double target, bool attached = true) {
        focus.setMotion(&motion);
        if (attached) focus.setList(&list);
        focus.setFollowScroll(true);
        focus.setFocusedIndex(index);
        focus.setTargetOffset(target);
        focus.reset();
        QCoreApplication::processEvents();  // the frame after which the list is put in place
        restarts.clear();
    }
    void moveTo(int index, double target) {
        focus.setTargetOffset(target);
        focus.setFocusedIndex(index);
    }
};
}  // namespace

class TestLyricFocusTransition : public QObject {
    Q_OBJECT

private slots:
    void tweenLerp_data() {
        QTest::addColumn<Weights>("begin");
        QTest::addColumn<Weights>("end");
        QTest::addColumn<double>("t");
        QTest::addColumn<Weights>("expected");
        QTest::newRow("half way") << Weights{{0, 1.0}} << Weights{{1, 1.0}} << 0.5 << Weights{{0, 0.5}, {1, 0.5}};
        QTest::newRow("begin's lines first") << Weights{{4, 0.5}, {2, 0.5}} << Weights{{3, 1.0}, {2, 1.0}} << 0.5
                                             << Weights{{4, 0.25}, {2, 0.75}, {3, 0.5}};
        QTest::newRow("start leaves the new line out") << Weights{{0, 1.0}} << Weights{{1, 1.0}} << 0.0
                                                       << Weights{{0, 1.0}};
        QTest::newRow("end leaves the old line out") << Weights{{0, 1.0}} << Weights{{1, 1.0}} << 1.0
                                                     << Weights{{1, 1.0}};
        QTest::newRow("same line") << Weights{{5, 1.0}} << Weights{{5, 1.0}} << 0.3 << Weights{{5, 1.0}};
    }
    void tweenLerp() {
        QFETCH(Weights, begin);
        QFETCH(Weights, end);
        QFETCH(double, t);
        QFETCH(Weights, expected);
        const Weights got = LyricEmphasisTween(begin, end).lerp(t);
        QCOMPARE(got.size(), expected.size());
        for (int i = 0; i < got.size(); ++i) {
            QCOMPARE(got[i].first, expected[i].first);
            QVERIFY2(qFuzzyCompare(got[i].second, expected[i].second), qPrintable(QString::number(got[i].second)));
        }
    }

    // A new line moves the emphasis over the eased curve while the list
    // glides from where it was to the new line's offset, in step.
    void emphasisAndScrollMoveInStep() {
        Transition t(0, 100);
        QCOMPARE(t.list.y, 100.0);
        t.moveTo(1, 300);
        QCOMPARE(t.restarts.size(), 1);
        QVERIFY(t.focus.running());
        QCOMPARE(t.focus.weightOf(0), 1.0);
        QCOMPARE(t.focus.weightOf(1), 0.0);
        t.focus.setProgress(0.25);
        const double eased = LyricFocusTransition::eased(0.25);
        QVERIFY(eased < 0.25);  // eases in
        QVERIFY(qFuzzyCompare(t.focus.weightOf(1), eased));
        QVERIFY(qFuzzyCompare(t.focus.weightOf(0), 1 - eased));
        QVERIFY(qFuzzyCompare(t.list.y, 100 + 200 * eased));
        t.focus.setProgress(1);
        QVERIFY(!t.focus.running());
        QCOMPARE(t.list.y, 300.0);
        QCOMPARE(t.focus.weights(), (Weights{{1, 1.0}}));
    }

    // A second change mid-way starts from what is on screen: three lines
    // carry weight during it.
    void secondChangeStartsFromTheBlend() {
        Transition t(0, 0);
        t.moveTo(1, 200);
        t.focus.setProgress(0.5);
        t.moveTo(2, 400);
        QCOMPARE(t.restarts.size(), 2);
        QCOMPARE(t.focus.weights(), (Weights{{0, 0.5}, {1, 0.5}}));
        t.focus.setProgress(0.5);
        QCOMPARE(t.focus.weights(), (Weights{{0, 0.25}, {1, 0.25}, {2, 0.5}}));
        // The list glides on from where the first transition left it.
        QCOMPARE(t.list.y, 100 + (400 - 100) * 0.5);
    }

    // Reduced motion: no transition at all; the new line is fully
    // emphasised at once and the list jumps after the frame.
    void reducedMotionJumps() {
        Transition t(0, 0);
        QSignalSpy durations(&t.focus, &LyricFocusTransition::durationChanged);
        QCOMPARE(t.focus.duration(), 320);
        t.motion.setReducedMotion(true);
        QCOMPARE(durations.size(), 1);
        QCOMPARE(t.focus.duration(), 0);
        t.moveTo(3, 600);
        QCOMPARE(t.restarts.size(), 0);
        QVERIFY(!t.focus.running());
        QCOMPARE(t.focus.weights(), (Weights{{3, 1.0}}));
        QCOMPARE(t.list.y, 0.0);
        QCoreApplication::processEvents();
        QCOMPARE(t.list.y, 600.0);
    }

    // The user takes the list mid-way: it stops at once, the emphasis runs
    // on; handed back on the same line, a fresh transition glides it home.
    void followTurnedOffAndBackOn() {
        Transition t(0, 0);
        t.moveTo(1, 400);
        t.focus.setProgress(0.5);
        QCOMPARE(t.list.y, 200.0);
        t.focus.setFollowScroll(false);
        t.list.y = 50;  // the user's drag
        t.focus.setProgress(0.75);
        QCOMPARE(t.list.y, 50.0);
        QVERIFY(t.focus.weightOf(1) > 0.5);
        t.focus.setProgress(1);

        t.focus.setFollowScroll(true);
        QCOMPARE(t.restarts.size(), 2);
        t.focus.setProgress(0.5);
        QCOMPARE(t.list.y, 50 + (400 - 50) * 0.5);
        QCOMPARE(t.focus.weights(), (Weights{{1, 1.0}}));
        t.focus.setProgress(1);
        QCOMPARE(t.list.y, 400.0);
    }

    // Offsets are kept within the list's extent, and moves of a hundredth
    // or less are not made.
    void scrollLimits_data() {
        QTest::addColumn<double>("from");
        QTest::addColumn<double>("target");
        QTest::addColumn<double>("landed");
        QTest::addColumn<int>("writes");
        QTest::newRow("beyond the end") << 0.0 << 1800.0 << 1500.0 << 1;
        QTest::newRow("above the top") << 200.0 << -40.0 << 0.0 << 1;
        QTest::newRow("a hundredth away") << 300.0 << 300.01 << 300.0 << 0;
    }
    void scrollLimits() {
        QFETCH(double, from);
        QFETCH(double, target);
        QFETCH(double, landed);
        QFETCH(int, writes);
        Transition t(0, from);
        t.motion.setReducedMotion(true);
        t.list.writes = 0;
        t.moveTo(1, target);
        QCoreApplication::processEvents();
        QCOMPARE(t.list.y, landed);
        QCOMPARE(t.list.writes, writes);
    }

    // No list attached: the emphasis still moves and nothing scrolls.
    void noListStillAnimates() {
        Transition t(0, 0, false);
        t.moveTo(1, 300);
        t.focus.setProgress(0.5);
        QCOMPARE(t.focus.weights(), (Weights{{0, 0.5}, {1, 0.5}}));
        QCOMPARE(t.list.writes, 0);
    }

    // A new layout starts afresh on the focused line, cutting any running
    // transition and putting the list in place.
    void resetCutsTheTransition() {
        Transition t(0, 0);
        QSignalSpy stops(&t.focus, &LyricFocusTransition::stopRequested);
        t.moveTo(1, 300);
        t.focus.setProgress(0.3);
        t.focus.reset();
        QCOMPARE(stops.size(), 1);
        QVERIFY(!t.focus.running());
        QCOMPARE(t.focus.weights(), (Weights{{1, 1.0}}));
        QCoreApplication::processEvents();
        QCOMPARE(t.list.y, 300.0);
    }

    // The rows laid out only after the jump: the list, too short for the
    // line then, moves there once it grows; held by the user, it stays.
    void listGrownAfterTheJump() {
        Transition t(0, 0);
        t.list.contentHeight = 400;
        t.focus.setTargetOffset(300);
        t.focus.reset();
        QCoreApplication::processEvents();
        QCOMPARE(t.list.y, 0.0);
        t.list.setProperty("contentHeight", 2000.0);
        QCOMPARE(t.list.y, 300.0);
        t.focus.setFollowScroll(false);
        t.list.y = 120;
        t.list.setProperty("contentHeight", 2400.0);
        QCOMPARE(t.list.y, 120.0);
    }

    // The two layers of a line between its styles: the focused one grows
    // from the normal size to its own; the normal one grows to the focused
    // width when the line is one row, else barely.
    void layerScales_data() {
        QTest::addColumn<double>("emphasis");
        QTest::addColumn<bool>("singleLine");
        QTest::addColumn<double>("normalScale");
        QTest::addColumn<double>("focusedScale");
        const double r = 16.0 / 28.0;
        QTest::newRow("start, one row") << 0.0 << true << 1.0 << r;
        QTest::newRow("half, one row") << 0.5 << true << 1.375 << r + (1 - r) * 0.5;
        QTest::newRow("half, wrapped") << 0.5 << false << 1.05 << r + (1 - r) * 0.5;
        QTest::newRow("end, one row") << 1.0 << true << 1.75 << 1.0;
    }
    void layerScales() {
        QFETCH(double, emphasis);
        QFETCH(bool, singleLine);
        QFETCH(double, normalScale);
        QFETCH(double, focusedScale);
        QVERIFY(qFuzzyCompare(LyricFocusTransition::normalLayerScale(emphasis, 16.0 / 28.0, singleLine), normalScale));
        QVERIFY(qFuzzyCompare(LyricFocusTransition::focusedLayerScale(emphasis, 16.0 / 28.0), focusedScale));
    }
};

QTEST_MAIN(TestLyricFocusTransition)
#include "tst_lyric_focus_transition.moc"
