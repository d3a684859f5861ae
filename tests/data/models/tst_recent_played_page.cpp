/*
 * Checks how a page of recently played tracks is read, in its version 2 form and in the older form
 * without a version. A page either parses or fails with a message, and the failure cases compare
 * that message word for word. Single bad entries are skipped, but a non-empty list with nothing
 * usable in it is an error.
 */
#include "json_fixture.h"
#include "recent_played_page.h"
#include <QTest>

namespace {
// Returns a marker when parsing succeeds, so one text column covers both outcomes.
QString failure(const QByteArray& json) {
    QString error;
    if (RecentPlayedPage::tryFromResponseJson(jsonObject(json), &error)) return QStringLiteral("<read>");
    return error;
}
}  // namespace

class TestRecentPlayedPage : public QObject {
    Q_OBJECT
private slots:
    void readsVersionTwoPage() {
        // The version may be text. Of the four entries the second repeats record id 9 and the
        // third has no play time, which leaves 9 and 11.
        const auto p = RecentPlayedPage::tryFromResponseJson(jsonObject(J(
            {"code":1,"contractVersion":"2","hasMore":true,"nextCursor":" c2 ","data":[
              {"recordId":9,"lastPlayTime":1700000000,"name":"a","path":"/a.flac","id":4},
              {"recordId":9,"lastPlayTime":1700000001,"name":"a2","path":"/a2.flac"},
              {"recordId":10,"name":"b","path":"/b.flac"},
              {"recordId":11,"lastPlayTime":5,"name":"c","path":"/c.flac"}]})));
        QVERIFY(p);
        QCOMPARE(p->records.size(), 2);  // duplicate skipped, entry without play time invalid
        QCOMPARE(p->records[0].recordId, 9);
        QVERIFY(p->records[0].hasRecordId);
        QCOMPARE(p->records[0].stableKey(), QStringLiteral("记录:9"));
        QVERIFY(p->hasMore);
        // The cursor is trimmed before it is kept.
        QCOMPARE(p->nextCursor, QStringLiteral("c2"));
    }

    void readsOlderPage() {
        const auto p = RecentPlayedPage::tryFromResponseJson(jsonObject(J(
            {"code":1,"hasMore":true,"data":[{"recordId":0,"id":57,"name":"a","path":"/a"},
                                            {"name":"b","path":"/b","id":3},{"name":"c","path":"/c"}]})));
        QVERIFY(p);
        // A recordId of 0 counts as missing, so id supplies 57. hasRecordId stays false because
        // that number is not a real record id.
        QCOMPARE(p->records[0].recordId, 57);
        QVERIFY(!p->records[0].hasRecordId);
        QCOMPARE(p->records[1].recordId, 3);
        QCOMPARE(p->records[2].recordId, 0);
        // With neither id present, the path is what tells such entries apart.
        QCOMPARE(p->records[2].stableKey(), QStringLiteral("旧版:0:0:/c"));
        // The reply says hasMore, but an older page has no cursor to continue from, so the flag is
        // not taken over.
        QVERIFY(!p->hasMore && !p->nextCursor);
        const auto copy = p->records[0].copyWith(p->records[1].music);
        QCOMPARE(copy.music.path, QStringLiteral("/b"));
        // Copying replaces the music and keeps the record's own id.
        QCOMPARE(copy.recordId, 57);
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        // Code 200 is a failure here even though batch replies accept it; this reply needs 1.
        QTest::newRow("code 200") << QByteArray(J({"code":200,"message":"busy","data":[]})) << "busy";
        QTest::newRow("no message") << QByteArray(J({"code":0})) << "最近播放请求失败";
        QTest::newRow("version 3") << QByteArray(J({"code":1,"contractVersion":3,"data":[]})) << "设备端最近播放协议版本不匹配";
        QTest::newRow("data missing") << QByteArray(J({"code":1})) << "最近播放响应缺少数据列表";
        QTest::newRow("all invalid") << QByteArray(J({"code":1,"data":[1,{"name":"x","path":"  "}]})) << "最近播放数据协议错误";
        // A blank cursor is as good as none, and a page that promises more must have one.
        QTest::newRow("cursor missing") << QByteArray(J({"code":1,"contractVersion":2,"hasMore":true,"nextCursor":" ",
                                                         "data":[]})) << "最近播放分页游标缺失";
        // The text "true" does not set hasMore, so no cursor is required and the page is read.
        QTest::newRow("hasMore text") << QByteArray(J({"code":1,"contractVersion":2,"hasMore":"true","data":[]}))
                                      << "<read>";
        QTest::newRow("empty page") << QByteArray(J({"code":1,"data":[]})) << "<read>";
    }
    void failures() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QCOMPARE(failure(json), error);
    }
};

QTEST_GUILESS_MAIN(TestRecentPlayedPage)
#include "tst_recent_played_page.moc"
