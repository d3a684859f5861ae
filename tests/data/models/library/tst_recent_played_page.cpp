/*
 * Checks how replies about recently played tracks are read: a page of records, the answer on
 * whether removal is supported, and the result of a removal. Pages come in two forms, told apart
 * by contractVersion, and the form decides whether record ids are authoritative and whether paging
 * is possible. Those two facts feed stableKey(), which identifies a record across pages. The
 * removal replies use different rules from the pages, above all code 200 where a page needs code
 * 1, so the fixtures are not interchangeable.
 */
#include "data/models/library/recent_played_page.h"
#include "data/models/library/recent_played_remove_capability.h"
#include "data/models/library/recent_played_remove_result.h"
#include "json_fixture.h"
#include <QTest>

namespace {
// Folds both outcomes into one string, so a single table column can expect either an error text or
// the "<read>" marker of a page that was accepted.
QString recentPageFailure(const QByteArray& json) {
    QString error;
    if (RecentPlayedPage::tryFromResponseJson(jsonObject(json), &error)) return QStringLiteral("<read>");
    return error;
}
}  // namespace

class TestRecentPlayedPage : public QObject {
    Q_OBJECT
private slots:
    void readsVersionTwoPage() {
        // The version is accepted as text. Of the two entries with record id 9 the first is kept,
        // and entry 10 goes because this version needs a play time, which leaves 9 and 11.
        const auto p = RecentPlayedPage::tryFromResponseJson(jsonObject(J(
            {"code":1,"contractVersion":"2","hasMore":true,"nextCursor":" c2 ","data":[
              {"recordId":9,"lastPlayTime":1700000000,"name":"a","path":"/a.flac","id":4},
              {"recordId":9,"lastPlayTime":1700000001,"name":"a2","path":"/a2.flac"},
              {"recordId":10,"name":"b","path":"/b.flac"},
              {"recordId":11,"lastPlayTime":5,"name":"c","path":"/c.flac"}]})));
        QVERIFY(p);
        QCOMPARE(p->records.size(), 2);  // duplicate skipped, entry without play time invalid
        QCOMPARE(p->records[0].recordId, 9);
        QVERIFY(p->records[0].hasAuthoritativeRecordId);
        QCOMPARE(p->records[0].stableKey(), QStringLiteral("记录:9"));
        QVERIFY(p->hasMore);
        // The cursor is trimmed before it is stored.
        QCOMPARE(p->nextCursor, QStringLiteral("c2"));
    }

    void readsOlderPage() {
        // Without contractVersion the older rules apply and a play time is not needed. The record
        // id falls back to the track's id when it is 0 or absent: the first entry gets 57, the
        // second 3, and the third, having neither, stays at 0.
        const auto p = RecentPlayedPage::tryFromResponseJson(jsonObject(J(
            {"code":1,"hasMore":true,"data":[{"recordId":0,"id":57,"name":"a","path":"/a"},
                                            {"name":"b","path":"/b","id":3},{"name":"c","path":"/c"}]})));
        QVERIFY(p);
        QCOMPARE(p->records[0].recordId, 57);
        // An id taken over from the track does not name one play record, so it must not be marked
        // authoritative.
        QVERIFY(!p->records[0].hasAuthoritativeRecordId);
        QCOMPARE(p->records[1].recordId, 3);
        QCOMPARE(p->records[2].recordId, 0);
        // The fallback key joins record id, play time and path. With the first two at 0, the path
        // alone tells such entries apart.
        QCOMPARE(p->records[2].stableKey(), QStringLiteral("旧版:0:0:/c"));
        // An older page never offers a further one: the reply says hasMore is true, yet the flag
        // is dropped and no cursor is set.
        QVERIFY(!p->hasMore && !p->nextCursor);
        // copyWith replaces the track but keeps the record's identity, so the path becomes /b
        // while the record id stays 57.
        const auto copy = p->records[0].copyWith(p->records[1].music);
        QCOMPARE(copy.music.path, QStringLiteral("/b"));
        QCOMPARE(copy.recordId, 57);
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // Code 200 is a failure for a page, and the message from the reply is passed on as the
        // error.
        QTest::newRow("code 200") << QByteArray(J({"code":200,"message":"busy","data":[]})) << "busy";
        QTest::newRow("no message") << QByteArray(J({"code":0})) << "最近播放请求失败";
        QTest::newRow("version 3") << QByteArray(J({"code":1,"contractVersion":3,"data":[]})) << "设备端最近播放协议版本不匹配";
        QTest::newRow("data missing") << QByteArray(J({"code":1})) << "最近播放响应缺少数据列表";
        // A list whose entries are all unusable is an error, here a bare number and a path of
        // blanks. An empty list, as in the last row, is a valid page.
        QTest::newRow("all invalid") << QByteArray(J({"code":1,"data":[1,{"name":"x","path":"  "}]})) << "最近播放数据协议错误";
        // A blank cursor counts as missing after trimming. With hasMore set there would be no way
        // to ask for the next page, so the page is refused.
        QTest::newRow("cursor missing") << QByteArray(J({"code":1,"contractVersion":2,"hasMore":true,"nextCursor":" ",
                                                         "data":[]})) << "最近播放分页游标缺失";
        // hasMore must be a real boolean. The text "true" does not count as set, so no cursor is
        // demanded and the page is read.
        QTest::newRow("hasMore text") << QByteArray(J({"code":1,"contractVersion":2,"hasMore":"true","data":[]}))
                                      << "<read>";
        QTest::newRow("empty page") << QByteArray(J({"code":1,"data":[]})) << "<read>";
    }
    void failures() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QCOMPARE(recentPageFailure(json), error);
    }
    void stableKeys_data() {
        QTest::addColumn<qint64>("recordId");
        QTest::addColumn<bool>("authoritative");
        QTest::addColumn<QString>("key");
        QTest::newRow("authoritative id") << 9LL << true << "记录:9";
        // The authoritative flag is not enough without a positive id. With id 0 the key takes the
        // older form, and the track's id 57 fills the id place.
        QTest::newRow("authoritative flag, id 0") << 0LL << true << "旧版:57:1700:/m/a.cue#track=2#start=0#end=0";
        // A positive id that is not authoritative still goes into the key, but under the older
        // prefix, so it cannot equal an authoritative key with the same number.
        QTest::newRow("older page record id") << 12LL << false << "旧版:12:1700:/m/a.cue#track=2#start=0#end=0";
        QTest::newRow("negative id falls to track id") << -3LL << false << "旧版:57:1700:/m/a.cue#track=2#start=0#end=0";
    }
    void stableKeys() {
        QFETCH(qint64, recordId);
        QFETCH(bool, authoritative);
        QFETCH(QString, key);
        RecentPlayedRecord r;
        r.recordId = recordId;
        r.lastPlayTime = 1700;
        r.hasAuthoritativeRecordId = authoritative;
        r.music.id = 57;
        r.music.name = "a";
        r.music.path = "/m/a.cue";
        // The track number is what adds "#track=2#start=0#end=0" to the path in the key. It keeps
        // tracks of one cue file apart when their other parts agree.
        r.music.trackId = 2;
        QCOMPARE(r.stableKey(), key);
    }

    void sameAuthoritativeIdAcrossPagesIsOneEntry() {
        const auto first = RecentPlayedPage::tryFromResponseJson(jsonObject(J(
            {"code":1,"contractVersion":2,"hasMore":true,"nextCursor":"c","data":[
              {"recordId":9,"lastPlayTime":1,"name":"a","path":"/a.flac"}]})));
        const auto second = RecentPlayedPage::tryFromResponseJson(jsonObject(J(
            {"code":1,"contractVersion":2,"hasMore":false,"data":[
              {"recordId":9,"lastPlayTime":2,"name":"b","path":"/b.flac","id":4}]})));
        QVERIFY(first && second);
        // Time, name and path differ between the two pages, so the keys can only match if an
        // authoritative key rests on the record id alone.
        QCOMPARE(first->records[0].stableKey(), second->records[0].stableKey());
    }

    void removeCapability_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("supported");
        QTest::newRow("full answer") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"identityCheckVersion":1,"capabilities":{"removeByRecordId":true}})) << true;
        // Code and versions may arrive as numbers or as text. The rows below show that the
        // booleans get no such leeway.
        QTest::newRow("code and versions as text") << QByteArray(J({"code":"200","complete":true,
            "resourceType":"recent_played","resourceVersion":"1","identityCheckVersion":"1",
            "capabilities":{"removeByRecordId":true}})) << true;
        QTest::newRow("complete as text") << QByteArray(J({"code":200,"complete":"true","resourceType":"recent_played",
            "resourceVersion":1,"identityCheckVersion":1,"capabilities":{"removeByRecordId":true}})) << false;
        QTest::newRow("flag as number") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"identityCheckVersion":1,"capabilities":{"removeByRecordId":1}})) << false;
        // Each part of the answer is needed: a missing identity check version turns support off
        // even though the flag itself is true.
        QTest::newRow("no identity check") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"capabilities":{"removeByRecordId":true}})) << false;
        QTest::newRow("capabilities as list") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"identityCheckVersion":1,"capabilities":[true]})) << false;
        QTest::newRow("other resource") << QByteArray(J({"code":200,"complete":true,"resourceType":"favorites",
            "resourceVersion":1,"identityCheckVersion":1,"capabilities":{"removeByRecordId":true}})) << false;
        // Code 1, which a page needs, does not count as success here.
        QTest::newRow("code 1") << QByteArray(J({"code":1,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"identityCheckVersion":1,"capabilities":{"removeByRecordId":true}})) << false;
    }
    void removeCapability() {
        QFETCH(QByteArray, json);
        QFETCH(bool, supported);
        // The parser returns a plain value and no error, so a malformed answer and an honest
        // refusal both end as "not supported".
        QCOMPARE(RecentPlayedRemoveCapability::fromResponseJson(jsonObject(json)).removeByRecordId, supported);
    }

    void removeResult_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("removed");
        QTest::addColumn<QString>("message");
        QTest::newRow("deleted") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"deleted":true,"message":" 已删除 "})) << true << "已删除";
        // A record that was already gone counts as removed, since the outcome the caller wanted
        // holds either way.
        QTest::newRow("already absent") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"deleted":false,"alreadyAbsent":true})) << true << "";
        QTest::newRow("version 2") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":2,"deleted":true})) << false << "";
        // The message is kept when the removal is not accepted, so the caller still has a reason
        // to show.
        QTest::newRow("not complete") << QByteArray(J({"code":200,"complete":false,"resourceType":"recent_played",
            "resourceVersion":1,"deleted":true,"message":"busy"})) << false << "busy";
        // "deleted" must be a real boolean, while a numeric message is turned into text.
        QTest::newRow("deleted as text") << QByteArray(J({"code":200,"complete":true,"resourceType":"recent_played",
            "resourceVersion":1,"deleted":"true","message":404})) << false << "404";
    }
    void removeResult() {
        QFETCH(QByteArray, json);
        QFETCH(bool, removed);
        QFETCH(QString, message);
        const auto r = RecentPlayedRemoveResult::fromResponseJson(jsonObject(json));
        QCOMPARE(r.removed, removed);
        QCOMPARE(r.message, message);
        // The extra parentheses are needed: the preprocessor would otherwise split the macro's
        // arguments at the comma inside the braces.
        QCOMPARE(RecentPlayedRemoveResult::failure("x"), (RecentPlayedRemoveResult{false, "x"}));
    }
};

QTEST_GUILESS_MAIN(TestRecentPlayedPage)
#include "tst_recent_played_page.moc"
