/*
 * Pins down how JsonReader turns loosely typed JSON into numbers, texts and flags, and where it
 * refuses. The lenient static functions are fed single values built by the value() helper, or
 * small objects. The last test drives JsonReader::Strict, which reads one object field by field
 * and remembers its first failure until result() is asked for.
 */
#include "core/json/json_reader.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Wrapped in an array so that a bare scalar is parsed as part of a document, then taken out again.
// Text that does not parse gives an empty array, and so an undefined value.
QJsonValue value(const char* json) { return QJsonDocument::fromJson(QByteArray("[") + json + "]").array().at(0); }
}  // namespace

class TestJsonReader : public QObject {
    Q_OBJECT
private slots:
    void keepsExistingRules() {
        // The first name is missing, so the second is read; blanks are trimmed and leading zeros
        // stay decimal: " 0012 " is 12.
        QCOMPARE(JsonReader::integer({{"position_ms", " 0012 "}}, {"positionMs", "position_ms"}), 12);
        // integer() cuts a fraction even in text, which wholeNumber() below refuses.
        QCOMPARE(JsonReader::integer(value("\"12.7\"")), 12);
        QCOMPARE(JsonReader::text(value("1.0")), QStringLiteral("1"));
        QCOMPARE(JsonReader::array(value("{\"a\":1,\"b\":2}")).size(), 2);
    }

    void wholeNumber_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<qint64>("truncated");  // -999: none
        QTest::addColumn<qint64>("rounded");
        QTest::newRow("half") << "49.5" << 49LL << 50LL;
        // Truncating goes towards zero, rounding a half away from it: -2.5 gives -2 and -3.
        QTest::newRow("negative half") << "-2.5" << -2LL << -3LL;
        QTest::newRow("integer text") << "\" 42 \"" << 42LL << 42LL;
        QTest::newRow("real text is none") << "\"49.5\"" << -999LL << -999LL;
        QTest::newRow("bool is none") << "true" << -999LL << -999LL;
        // Far beyond the range of qint64 (about 9.2e18), so there is no number at all, not a
        // clamped one.
        QTest::newRow("too large") << "1e300" << -999LL << -999LL;
        QTest::newRow("null") << "null" << -999LL << -999LL;
    }
    void wholeNumber() {
        QFETCH(QString, json);
        QFETCH(qint64, truncated);
        QFETCH(qint64, rounded);
        const QJsonValue v = value(json.toUtf8().constData());
        QCOMPARE(JsonReader::wholeNumber(v).value_or(-999), truncated);
        QCOMPARE(JsonReader::wholeNumber(v, JsonReader::Fraction::Round).value_or(-999), rounded);
    }

    void textsAndFlags() {
        QCOMPARE(JsonReader::textForm(value("44.1")), QStringLiteral("44.1"));
        QCOMPARE(JsonReader::textForm(value("[1,2]")), QStringLiteral("[1,2]"));
        QVERIFY(!JsonReader::textForm(value("null")));
        QVERIFY(!JsonReader::cleanText(value("\" NULL \"")));
        // Compared with case, "NULL" is no longer the null word and comes back as text, trimmed.
        QCOMPARE(JsonReader::cleanText(value("\" NULL \""), Qt::CaseSensitive), QStringLiteral("NULL"));
        QCOMPARE(JsonReader::wordFlag(value("\" Yes \""), {"yes"}, {"no"}, true), true);
        // With the last argument false, " Yes " no longer matches "yes", and the flag is unknown,
        // not false.
        QCOMPARE(JsonReader::wordFlag(value("\" Yes \""), {"yes"}, {"no"}, false), std::nullopt);
        // Any fraction counts as non-zero; cut to an integer first, 0.5 would be false.
        QCOMPARE(JsonReader::wordFlag(value("0.5"), {}, {}, false), true);
        // A key that is there with null counts as present, so "b" is not tried.
        QVERIFY(JsonReader::firstPresent({{"a", QJsonValue()}, {"b", 1}}, {"a", "b"}).isNull());
        QVERIFY(JsonReader::firstPresent({}, {"a"}).isUndefined());
        QVERIFY(JsonReader::isWholeNumber(value("3.0")));  // Qt cannot tell 3.0 from 3
        QVERIFY(!JsonReader::isWholeNumber(value("3.5")));
    }

    void strictReaderKeepsFirstError() {
        JsonReader::Strict s(QJsonDocument::fromJson(R"({"a":"x","n":2.9,"l":["a",1]})").object(), "rec");
        QCOMPARE(s.requiredText("a"), QStringLiteral("x"));
        QCOMPARE(s.requiredNumber("n"), 2);
        QVERIFY(s.ok());
        // The second entry of "l" is a number, which fails the whole list.
        QVERIFY(!s.optionalTextList("l"));
        QVERIFY(!s.ok());
        // A second failure, which must not replace the message about "l".
        s.requiredText("missing");
        QVERIFY(s.error().startsWith(QStringLiteral("rec: \"l\"")));
        QString error;
        QVERIFY(!s.result(1, &error));
        QCOMPARE(error, s.error());
    }
};

QTEST_GUILESS_MAIN(TestJsonReader)
#include "tst_json_reader.moc"
