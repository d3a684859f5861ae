#include "presentation/screens/dac/dac_player_controller.h"
#include <QTest>

// The DAC player page's time labels.
class TestDacPlayerController : public QObject {
    Q_OBJECT
private slots:
    void formatsTimes_data() {
        QTest::addColumn<qint64>("ms");  // -1: none
        QTest::addColumn<QString>("text");
        QTest::newRow("none") << qint64(-1) << "00:00";
        QTest::newRow("zero") << qint64(0) << "00:00";
        QTest::newRow("a minute and a bit") << qint64(61'999) << "01:01";
        QTest::newRow("minutes not capped") << qint64(4'500'000) << "75:00";
    }
    void formatsTimes() {
        QFETCH(qint64, ms);
        QFETCH(QString, text);
        QCOMPARE(DacPlayerController::formatTime(ms < 0 ? std::nullopt : std::optional(ms)), text);
    }

    void withoutADacItShowsNothingToControl() {
        DacPlayerController c;
        QCOMPARE(c.title(), QString("DAC"));
        QVERIFY(!c.canNext() && !c.canPrevious() && !c.seekEnabled());
        QCOMPARE(c.dbLabel(), QString("-30 dB"));
        c.dragVolume(1.0);
        QCOMPARE(c.dbLabel(), QString("0 dB"));
    }
};

QTEST_MAIN(TestDacPlayerController)
#include "tst_dac_player_controller.moc"
