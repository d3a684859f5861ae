/*
 * Pins how SimpleConnectionHelper picks a reconnect delay and decides whether to try again. Table
 * rows give times as ages in milliseconds; at() turns an age into a moment before the fixed kNow,
 * which is also passed to the helper, so no real clock affects the results. The first table fixes
 * the delay tiers and their exact edges, and the second combines those delays with the failure
 * limit and the time since the last attempt.
 */
#include "domain/device/simple_connection_helper.h"
#include <QTest>

namespace {
constexpr qint64 kNow = 100 * 3600'000;
constexpr qint64 kMinute = 60'000;
// Real ages in the tables are zero or more, so -1 cannot clash with one.
constexpr qint64 kNever = -1;
// An age of 4 * kMinute gives kNow - 240,000, while kNever gives an empty optional.
std::optional<qint64> at(qint64 agoMs) { return agoMs == kNever ? std::nullopt : std::optional<qint64>(kNow - agoMs); }
}  // namespace

class TestSimpleConnectionHelper : public QObject {
    Q_OBJECT
private slots:
    void delayAndName_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("connectedAgoMs");
        QTest::addColumn<qint64>("delayMs");
        QTest::addColumn<QString>("name");
        // Failures and age both count: at the same age of 4 minutes, a third failure alone moves
        // the delay from 1000 to 3000.
        QTest::newRow("2 failures, 4 min") << 2 << 4 * kMinute << qint64(1000) << "FAST";
        QTest::newRow("3 failures, 4 min") << 3 << 4 * kMinute << qint64(3000) << "STANDARD";
        QTest::newRow("4 failures, 30 min") << 4 << 30 * kMinute << qint64(3000) << "STANDARD";
        QTest::newRow("5 failures, 30 min") << 5 << 30 * kMinute << qint64(10000) << "SLOW";
        QTest::newRow("0 failures, 2 h") << 0 << 120 * kMinute << qint64(10000) << "SLOW";
        QTest::newRow("never connected") << 0 << kNever << qint64(10000) << "SLOW";
        // The limits are inclusive: 300,000 ms is still FAST and 300,001 ms is STANDARD.
        QTest::newRow("exactly 5 min is still fast") << 0 << 5 * kMinute << qint64(1000) << "FAST";
        QTest::newRow("just past 5 min") << 0 << 5 * kMinute + 1 << qint64(3000) << "STANDARD";
        QTest::newRow("exactly 1 h is still standard") << 0 << 60 * kMinute << qint64(3000) << "STANDARD";
        QTest::newRow("just past 1 h") << 0 << 60 * kMinute + 1 << qint64(10000) << "SLOW";
    }
    void delayAndName() {
        QFETCH(int, failures);
        QFETCH(qint64, connectedAgoMs);
        QFETCH(qint64, delayMs);
        QFETCH(QString, name);
        QCOMPARE(SimpleConnectionHelper::getReconnectDelay(failures, at(connectedAgoMs), kNow), delayMs);
        QCOMPARE(SimpleConnectionHelper::getReconnectStrategyName(failures, at(connectedAgoMs), kNow), name);
    }

    void shouldAttempt_data() {
        QTest::addColumn<int>("failures");
        QTest::addColumn<qint64>("attemptAgoMs");
        QTest::addColumn<qint64>("connectedAgoMs");
        QTest::addColumn<bool>("attempt");
        QTest::newRow("9 failures, waited long enough") << 9 << 20'000ll << kNever << true;
        // The 20 s wait exceeds the longest delay of 10 s, so only the failure count can refuse
        // here.
        QTest::newRow("10 failures never") << 10 << 20'000ll << kNever << false;
        QTest::newRow("10 failures without attempts") << 10 << kNever << kNever << false;
        QTest::newRow("no attempt yet") << 9 << kNever << kNever << true;
        // One failure and a connection a minute ago make 1000 ms due, and a wait of exactly that
        // length is enough.
        QTest::newRow("1 s waited, 1 s due") << 1 << 1'000ll << kMinute << true;
        QTest::newRow("1 s waited, 10 s due (never connected)") << 1 << 1'000ll << kNever << false;
        QTest::newRow("1 s waited, 3 s due") << 3 << 1'000ll << kMinute << false;
    }
    void shouldAttempt() {
        QFETCH(int, failures);
        QFETCH(qint64, attemptAgoMs);
        QFETCH(qint64, connectedAgoMs);
        QFETCH(bool, attempt);
        QCOMPARE(SimpleConnectionHelper::shouldAttemptReconnection(failures, at(attemptAgoMs), at(connectedAgoMs), kNow),
                 attempt);
    }
};

QTEST_GUILESS_MAIN(TestSimpleConnectionHelper)
#include "tst_simple_connection_helper.moc"
