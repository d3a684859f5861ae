#include "core/log/log_categories.h"
#include "core/log/peer_input_log.h"
#include <QTest>

// Lines about a peer's dropped input: one per interval and site, the held-back
// ones counted on the next line written.
class TestPeerInputLog : public QObject {
    Q_OBJECT
private slots:
    void init() { PeerInputLog::reset(); }

    void onePerIntervalWithTheCountOfTheRest_data() {
        QTest::addColumn<QList<qint64>>("at");        // when each line comes, on the app's clock
        QTest::addColumn<QList<qint64>>("written");   // -1: held back, else the count it carries
        const qint64 i = PeerInputLog::kIntervalMs;
        QTest::newRow("a burst") << QList<qint64>{0, 1, 2, 3} << QList<qint64>{0, -1, -1, -1};
        QTest::newRow("a burst, then the next interval") << QList<qint64>{0, 1, 2, i} << QList<qint64>{0, -1, -1, 2};
        QTest::newRow("sparse lines are all written") << QList<qint64>{0, i, 3 * i} << QList<qint64>{0, 0, 0};
        QTest::newRow("just inside the interval") << QList<qint64>{100, 100 + i - 1, 100 + i} << QList<qint64>{0, -1, 1};
        QTest::newRow("a clock that went back starts afresh") << QList<qint64>{5 * i, 5 * i + 1, 0} << QList<qint64>{0, -1, 1};
    }
    void onePerIntervalWithTheCountOfTheRest() {
        QFETCH(QList<qint64>, at);
        QFETCH(QList<qint64>, written);
        QList<qint64> got;
        for (qint64 t : at) {
            qint64 held = -7;
            got << (PeerInputLog::admit("[Probe] site", t, &held) ? held : -1);
        }
        QCOMPARE(got, written);
    }

    void sitesHaveBoundsOfTheirOwn() {
        qint64 held = 0;
        QVERIFY(PeerInputLog::admit("[Probe] one", 0, &held));
        QVERIFY(!PeerInputLog::admit("[Probe] one", 1, &held));
        QVERIFY(PeerInputLog::admit("[Probe] two", 1, &held));
    }

    void theLineKeepsItsTagFirstAndSaysHowManyWereHeld() {
        QTest::ignoreMessage(QtWarningMsg, "[Probe] frame dropped");
        QTest::ignoreMessage(QtWarningMsg, "[Probe] frame dropped (2 more like it held back)");
        for (qint64 t : {qint64(0), qint64(1), qint64(2), PeerInputLog::kIntervalMs})
            PeerInputLog::warning(lcCore, "[Probe] frame", t, QStringLiteral("[Probe] frame dropped"));
    }
};

QTEST_GUILESS_MAIN(TestPeerInputLog)
#include "tst_peer_input_log.moc"
