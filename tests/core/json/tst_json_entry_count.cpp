#include "core/json/json_entry_count.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
// The entries the parser itself reads, at every depth.
int parsedEntries(const QJsonValue& value) {
    int n = 0;
    if (value.isArray())
        for (const QJsonValue& item : value.toArray()) n += 1 + parsedEntries(item);
    if (value.isObject())
        for (const QJsonValue& item : value.toObject()) n += parsedEntries(item);
    return n;
}
}  // namespace

// A reply's rows are counted from its text before it is parsed: every entry
// of every array, and nothing that only looks like one inside a string.
class TestJsonEntryCount : public QObject {
    Q_OBJECT
private slots:
    void countsArrayEntriesWithoutParsing_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<int>("entries");  // the bound it is exactly at: passes at it, exceeds below it
        QTest::newRow("no array") << QByteArray("{\"code\":1,\"title\":\"x\"}") << 0;
        QTest::newRow("empty arrays") << QByteArray("{\"data\":[],\"more\":[ ]}") << 0;
        QTest::newRow("a page of rows") << QByteArray("{\"data\":[{\"id\":1},{\"id\":2},{\"id\":3}]}") << 3;
        QTest::newRow("nested lists count too") << QByteArray("[{\"a\":[1,2]},[3]]") << 5;
        QTest::newRow("brackets and commas in strings")
            << QByteArray("{\"data\":[\"a,b\",\"[c]\",\"\\\"],[\\\"\",{\"t\":\"{,}\"}]}") << 4;
        QTest::newRow("blanks between") << QByteArray("[ 1 ,\n 2 ,\t3 ]") << 3;
        QTest::newRow("a top-level array") << QByteArray("[null,true,false,\"s\",1.5e3]") << 5;
        QTest::newRow("a picture is no document") << QByteArray("\xff\xd8[1,2,3,4]") << 0;
        QTest::newRow("cut short") << QByteArray("{\"data\":[1,2,\"open") << 3;
        // The parser skips a leading byte-order mark: what it then reads is counted.
        QTest::newRow("a byte-order mark first") << QByteArray("\xEF\xBB\xBF{\"data\":[1,2,3]}") << 3;
        QTest::newRow("a byte-order mark, then blanks") << QByteArray("\xEF\xBB\xBF \r\n\t[[1],2]") << 3;
    }
    void countsArrayEntriesWithoutParsing() {
        QFETCH(QByteArray, json);
        QFETCH(int, entries);
        QVERIFY(!JsonEntryCount::exceeds(json, entries));
        if (entries > 0) QVERIFY(JsonEntryCount::exceeds(json, entries - 1));
        // Where the parser reads a document, the count is what it reads.
        QJsonParseError error{};
        const QJsonDocument parsed = QJsonDocument::fromJson(json, &error);
        if (error.error == QJsonParseError::NoError)
            QCOMPARE(parsedEntries(parsed.isArray() ? QJsonValue(parsed.array()) : QJsonValue(parsed.object())), entries);
    }

    void aMillionRowQueueIsPastTheBoundAndAPlayersLongestIsNot() {
        const QByteArray row = "{\"id\":1,\"musicPath\":\"/m/a.flac\",\"title\":\"T\"},";
        const auto queue = [&](int rows) { return "{\"data\":[" + row.repeated(rows) + "{}]}"; };
        QVERIFY(JsonEntryCount::exceeds(queue(1'000'000), JsonEntryCount::kMaxReplyEntries));
        QVERIFY(!JsonEntryCount::exceeds(queue(5'000), JsonEntryCount::kMaxReplyEntries));
        QVERIFY(JsonEntryCount::exceeds("\xEF\xBB\xBF" + queue(1'000'000), JsonEntryCount::kMaxReplyEntries));
    }
};

QTEST_GUILESS_MAIN(TestJsonEntryCount)
#include "tst_json_entry_count.moc"
