#include "netease_music_home_stage.h"
#include "screen_probe.h"

using namespace netease_home_screen;

// The entry page's tabs in a laptop's low window under the shell's chrome: the mine tab's list
// wheeled to its end.
namespace {
QRectF boxOf(const QQuickItem* item) { return item->mapRectToScene(QRectF(0, 0, item->width(), item->height())); }

bool startLow(HomeStage& s, const QString& language, QSize size) {
    s.useLanguage(language);
    if (!s.start()) {
        qWarning().noquote() << s.screen.errorString();
        return false;
    }
    return s.resizeTo(size) && s.openPage() && QTest::qWaitFor([&] { return s.showsView(u"tabs"_qs); }, 15'000);
}
}  // namespace

class TestScreenNetEaseMusicHomeLow : public QObject {
    Q_OBJECT
private slots:
    // A 1366 x 768 laptop screen at 150 % leaves the mine tab 223 px under the tab strip: wheeled to
    // its end as a user does, it shows its last collection row whole above the chrome.
    void mineEndShowsTheLastRowWhole_data() {
        QTest::addColumn<QString>("language");
        QTest::newRow("en 910x472") << u"en"_qs;
        QTest::newRow("ar 910x472") << u"ar"_qs;
    }
    void mineEndShowsTheLastRowWhole() {
        QFETCH(QString, language);
        HomeStage s;
        QVERIFY(startLow(s, language, QSize(910, 472)));
        QVERIFY(s.showTab(5, u"netease-mine-tab"_qs));
        const QString lastName = u"netease-mine-menu-3"_qs;
        QTRY_VERIFY_WITH_TIMEOUT(s.item(lastName) && s.item(lastName)->isVisible(), 10'000);
        QQuickItem* list = s.item(u"netease-mine-list"_qs);
        QQuickItem* chrome = s.item(u"bottom-chrome-combined-shell"_qs);
        QVERIFY(list && chrome);
        QVERIFY(!QuickItems::volumeButtonAtRest(s.window).isEmpty());  // the shell at rest around the tab
        for (int turn = 0, still = 0; still < 2; ++turn) {
            QVERIFY2(turn < 60, "the list never reached its end");
            const double before = list->property("contentY").toDouble();
            ScreenProbe::wheel(s.window, list, -5);
            // The list moves on the frames after the wheel; at its end it stays.
            QTest::qWaitFor([&] { return list->property("moving").toBool() || list->property("contentY").toDouble() != before; }, 1000);
            QVERIFY(QTest::qWaitFor([&] { return !list->property("moving").toBool(); }, 5000));
            QVERIFY(QuickItems::waitAtRest(s.window));
            still = qFuzzyCompare(before + 1, list->property("contentY").toDouble() + 1) ? still + 1 : 0;
        }
        QVERIFY(!s.shot(u"netease_mine_end_910x472_"_qs + language).isEmpty());
        const QRectF last = boxOf(s.item(lastName));
        const double top = list->mapToScene(QPointF(0, 0)).y();
        const double foot = qMin(list->mapToScene(QPointF(0, list->height())).y(), chrome->mapToScene(QPointF(0, 0)).y());
        QVERIFY2(last.top() >= top - 0.5 && last.bottom() <= foot + 0.5,
                 qPrintable(u"the last row [%1 .. %2] is cut: the list shows %3 .. %4"_qs.arg(last.top()).arg(last.bottom())
                                .arg(top).arg(foot)));
    }
};

QTEST_MAIN(TestScreenNetEaseMusicHomeLow)
#include "tst_screen_netease_music_home_low.moc"
