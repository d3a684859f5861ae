/*
 * Checks how replies are matched to waiting requests: first how an id is read from a reply, then
 * how a request is taken by kind and id, and how it lapses on a fake clock. Taking an entry
 * removes it, so the order of the calls matters.
 */
#include "data/services/session/pending_request_table.h"
#include "fake_clock.h"
#include <QTest>

class TestPendingRequestTable : public QObject {
    Q_OBJECT
private slots:
    void requestIdIsReadAndTrimmed_data() {
        QTest::addColumn<QJsonObject>("reply");
        QTest::addColumn<QString>("id");
        QTest::newRow("requestId") << QJsonObject{{"requestId", "a1"}} << "a1";
        QTest::newRow("request_id with blanks") << QJsonObject{{"request_id", " 42 "}} << "42";
        QTest::newRow("null requestId falls back") << QJsonObject{{"requestId", QJsonValue::Null}, {"request_id", "7"}} << "7";
        // This value is below 2^53, so a double holds it exactly; the id must come out with all
        // its digits and no exponent.
        QTest::newRow("number") << QJsonObject{{"requestId", 1700000000123456.0}} << "1700000000123456";
        QTest::newRow("blank is none") << QJsonObject{{"requestId", "  "}} << "";
        QTest::newRow("absent") << QJsonObject{} << "";
    }
    void requestIdIsReadAndTrimmed() {
        QFETCH(QJsonObject, reply);
        QFETCH(QString, id);
        // A reply without an id yields no value, which the empty string stands for here.
        QCOMPARE(PendingRequestTable::responseRequestId(reply).value_or(QString()), id);
    }
    void repliesPairByIdOrWithTheOnlyPendingRequest() {
        FakeClock clock;
        PendingRequestTable table(clock);
        table.add("songAdd", "41", {{"song", "a"}});
        table.add("songAdd", "42", {{"song", "b"}});
        QVERIFY(!table.take("songAdd", std::nullopt));  // two pending: an id-less reply is ambiguous
        QVERIFY(!table.take("collectSong", QString("42")));  // wrong kind
        QCOMPARE(table.take("songAdd", QString("42"))->value("song").toString(), QString("b"));
        QVERIFY(!table.take("songAdd", QString("42")));
        // With 42 gone, 41 is the only request left, so a reply without an id now finds it.
        QCOMPARE(table.take("songAdd", std::nullopt)->value("song").toString(), QString("a"));
    }
    void entriesExpireAfterThirtySeconds() {
        FakeClock clock;
        PendingRequestTable table(clock);
        table.add("songAdd", "1");
        // Tests both sides of the limit: still pending at 29,999 ms, gone at 30,000 ms.
        clock.advance(29'999);
        QCOMPARE(table.pendingCount("songAdd"), 1);
        clock.advance(1);
        QVERIFY(!table.take("songAdd", QString("1")));
    }
};

QTEST_GUILESS_MAIN(TestPendingRequestTable)
#include "tst_pending_request_table.moc"
