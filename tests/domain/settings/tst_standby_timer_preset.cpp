/*
 * Checks the mapping between standby delays in milliseconds and named presets, in both directions.
 */
#include "domain/settings/standby_timer_preset.h"
#include <QTest>

class TestStandbyTimerPreset : public QObject {
    Q_OBJECT
private slots:
    void presetFromDelay_data() {
        QTest::addColumn<qint64>("delay");
        QTest::addColumn<QString>("preset");
        QTest::newRow("15 minutes") << qint64(900'000) << "minutes15";
        // A delay must equal a preset; 45 × 60 × 1000 = 2,700,000 is not rounded to a neighbour
        // but gives "none".
        QTest::newRow("45 minutes matches none") << qint64(2'700'000) << "none";
        QTest::newRow("90 minutes") << qint64(5'400'000) << "minutes90";
        QTest::newRow("zero is off") << qint64(0) << "none";
        QTest::newRow("one second") << qint64(1'000) << "none";
    }
    void presetFromDelay() {
        QFETCH(qint64, delay);
        QFETCH(QString, preset);
        QCOMPARE(StandbyTimerPreset::name(StandbyTimerPreset::fromDelayMilliseconds(delay)), preset);
    }
    void offHasNoDuration() {
        // Off returns an empty optional, not 0, so callers must test it before use; two hours give
        // 2 × 3600 × 1000 = 7,200,000.
        QVERIFY(!StandbyTimerPreset::durationMs(StandbyTimerPreset::Value::none));
        QCOMPARE(StandbyTimerPreset::durationMs(StandbyTimerPreset::Value::hours2), 7'200'000);
    }
};

QTEST_GUILESS_MAIN(TestStandbyTimerPreset)
#include "tst_standby_timer_preset.moc"
