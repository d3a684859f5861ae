/*
 * Compares the exact bytes OrderedJson writes with the expected text, since key order is the point
 * and a parsed QJsonObject would lose it. Objects are built from a brace list or by chained set()
 * calls, then written alone, in a list or nested in one another. Where a parse follows, it checks
 * that the hand-built text is JSON Qt accepts.
 */
#include "core/json/ordered_json.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QtTest>

class TstOrderedJson : public QObject {
    Q_OBJECT
private slots:
    void writes_data() {
        // The rows hold text that is already written: toJson() runs while the table is built, and
        // the test body compares.
        QTest::addColumn<QByteArray>("written");
        QTest::addColumn<QByteArray>("expected");
        // Sorted, as QJsonObject keeps its keys, "a" would come first and "type" last.
        QTest::newRow("order kept, not sorted")
            << OrderedJson{{"type", "x"}, {"operate", "y"}, {"a", 1}}.toJson() << QByteArray(R"({"type":"x","operate":"y","a":1})");
        // 1 << 40 must come out with all its digits, not rounded or in exponent form.
        QTest::newRow("scalars") << OrderedJson{{"t", true}, {"n", QJsonValue()}, {"d", 0.5}, {"big", qint64(1) << 40}}.toJson()
                                 << QByteArray(R"({"t":true,"n":null,"d":0.5,"big":1099511627776})");
        QTest::newRow("escaping in keys and values")
            << OrderedJson{{"q\"k", "a\"b\\c\n\t/é中"}, {"ctl", QString(QChar(0x01))}}.toJson()
            << QByteArray("{\"q\\\"k\":\"a\\\"b\\\\c\\n\\t/\xC3\xA9\xE4\xB8\xAD\",\"ctl\":\"\\u0001\"}");
        // Order is kept at the outer level, "z" before "a". The inner plain QJsonObject has sorted
        // its own keys before it gets here, so {"b","a"} comes out as "a","b".
        QTest::newRow("nested values compact")
            << OrderedJson{{"z", QJsonArray{1, "two", QJsonObject{{"k", 3}}}}, {"a", QJsonObject{{"b", 1}, {"a", 2}}}}.toJson()
            << QByteArray(R"({"z":[1,"two",{"k":3}],"a":{"a":2,"b":1}})");
        QTest::newRow("a key set twice keeps its first place")
            << OrderedJson{{"a", 1}, {"b", 2}}.set("a", 3).toJson() << QByteArray(R"({"a":3,"b":2})");
        QTest::newRow("empty") << OrderedJson().toJson() << QByteArray("{}");
    }
    void writes() {
        QFETCH(QByteArray, written);
        QFETCH(QByteArray, expected);
        QCOMPARE(written, expected);
        QVERIFY(QJsonDocument::fromJson(written).isObject());
    }

    void writesLists() {
        QCOMPARE(OrderedJson::listToJson({}), QByteArray("[]"));
        const QByteArray two = OrderedJson::listToJson({OrderedJson{{"z", 1}, {"a", 2}}, OrderedJson{{"b", "x"}}});
        QCOMPARE(two, QByteArray(R"([{"z":1,"a":2},{"b":"x"}])"));
        QVERIFY(QJsonDocument::fromJson(two).isArray());
    }

    void nestedOrderedObjectsKeepTheirOrder() {
        OrderedJson outer{{"z", 1}};
        // Passed as an OrderedJson, the inner object keeps "type" before "operate"; as a
        // QJsonObject it would come out the other way round.
        outer.set("inner", OrderedJson{{"type", "x"}, {"operate", "y"}}).set("a", true);
        QCOMPARE(outer.toJson(), QByteArray(R"({"z":1,"inner":{"type":"x","operate":"y"},"a":true})"));
        // Read back, the nested object is an ordinary JSON value, so its fields can be looked up
        // although it is written from ordered text.
        QCOMPARE(outer.value("inner").toObject().value("operate"), QJsonValue("y"));
        outer.set("inner", 5);  // a plain value replaces the nested text
        QCOMPARE(outer.toJson(), QByteArray(R"({"z":1,"inner":5,"a":true})"));
    }

    void nestedListsOfOrderedObjectsKeepTheirOrder() {
        OrderedJson outer{{"z", 1}};
        // Each object in the list keeps its own order too: "id" stays before "a".
        outer.set("list", QList<OrderedJson>{OrderedJson{{"id", "2"}, {"a", 1}}, OrderedJson{{"id", "3"}}});
        QCOMPARE(outer.toJson(), QByteArray(R"({"z":1,"list":[{"id":"2","a":1},{"id":"3"}]})"));
        QCOMPARE(outer.value("list").toArray().size(), 2);
        // As with a nested object, the plain value must displace the ordered list text, or the old
        // list would still be written.
        outer.set("list", QJsonValue(0));
        QCOMPARE(outer.toJson(), QByteArray(R"({"z":1,"list":0})"));
    }

    void readsBackWhatWasSet() {
        OrderedJson json;
        json.set("a", 1).set("b", "x");
        QVERIFY(json.contains("b"));
        QVERIFY(!json.contains("c"));
        QCOMPARE(json.value("b"), QJsonValue("x"));
        // Undefined, not null: a missing key can be told from one set to null.
        QVERIFY(json.value("c").isUndefined());
        QCOMPARE(json.items().size(), 2);
    }
};

QTEST_GUILESS_MAIN(TstOrderedJson)
#include "tst_ordered_json.moc"
