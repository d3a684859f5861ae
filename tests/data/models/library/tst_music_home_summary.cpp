/*
 * Checks that the home summary reader either returns a summary without its malformed rows or
 * refuses the response with an exact error text, and that the legacy builder shortens the lists it
 * is given. Failure cases run through one helper that turns either result into a single string to
 * compare.
 */
#include "data/models/library/music_home_summary.h"
#include "json_fixture.h"
#include <QTest>

namespace {
QString summaryFailure(const QByteArray& json) {
    QString error;
    // The marker stands for success, so one text column can describe both outcomes.
    return MusicHomeSummary::tryFromResponseJson(jsonObject(json), &error) ? QStringLiteral("<read>") : error;
}
}  // namespace

class TestMusicHomeSummary : public QObject {
    Q_OBJECT
private slots:
    void readsSummary() {
        const auto s = MusicHomeSummary::tryFromResponseJson(jsonObject(J(
            {"code":200,"meta":{"providerElapsedMs":"35"},"data":{
              "recentPlayed":[{"recordId":7,"name":"a","path":"/a"},{"id":3,"name":"b","path":"/b"},5],
              "recentCollected":[{"title":"Only title","bitDepth":24,"path":"/c"},"x"],
              "favoriteArtists":[{"artist":"A","songNum":"12"},{"artist":"B","songNum":"many"}],
              "favoriteAlbums":[{"album":"KoB","artist":"Miles","songCount":5}]}})));
        QVERIFY(s);
        // The bare 5 is dropped without failing the list. A plain "id" still fills recordId, but
        // only "recordId" marks it as authoritative.
        QCOMPARE(s->recentPlayed.size(), 2);
        QVERIFY(s->recentPlayed[0].hasAuthoritativeRecordId);
        QVERIFY(!s->recentPlayed[1].hasAuthoritativeRecordId);
        QCOMPARE(s->recentPlayed[1].recordId, 3);
        QCOMPARE(s->recentCollected.size(), 1);
        QCOMPARE(s->recentCollected[0].name, QStringLiteral("Only title"));
        QCOMPARE(s->recentCollected[0].bitDepth, 24);
        QCOMPARE(s->favoriteArtists[0].songNum, 12);
        // Text that is not a number gives 0, while "12" above is converted.
        QCOMPARE(s->favoriteArtists[1].songNum, 0);
        QCOMPARE(s->favoriteAlbums[0].songCount, 5);
        QCOMPARE(s->providerElapsedMs, 35);
        QVERIFY(!s->legacyFallback);
    }

    void failures_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<QString>("error");
        QTest::newRow("data list") << QByteArray(J({"code":200,"data":[]})) << "首页音乐摘要缺少 data";
        // Without a message the error shows the code instead.
        QTest::newRow("code 0") << QByteArray(J({"code":0})) << "首页音乐摘要返回失败: 0";
        QTest::newRow("message") << QByteArray(J({"code":500,"message":"busy"})) << "首页音乐摘要返回失败: busy";
        // A non-empty list without a single object is a protocol error, yet an empty list is
        // valid.
        QTest::newRow("played not maps") << QByteArray(J({"code":1,"data":{"recentPlayed":[1,2]}}))
                                         << "首页最近播放数据协议错误";
        QTest::newRow("played empty") << QByteArray(J({"code":1,"data":{"recentPlayed":[]}})) << "<read>";
    }
    void failures() {
        QFETCH(QByteArray, json);
        QFETCH(QString, error);
        QCOMPARE(summaryFailure(json), error);
    }

    void legacyCutsLists() {
        QList<RecentPlayedRecord> played(20);
        QList<MusicModel> songs(3);
        const auto s = MusicHomeSummary::legacy({}, 10, songs, played);
        // The limit of 10 cuts 20 records to 10 and leaves the 3 songs alone.
        QCOMPARE(s.recentPlayed.size(), 10);
        QCOMPARE(s.recentCollected.size(), 3);
        QVERIFY(s.legacyFallback && s.favoriteAlbums.isEmpty() && !s.providerElapsedMs);
    }
};

QTEST_GUILESS_MAIN(TestMusicHomeSummary)
#include "tst_music_home_summary.moc"
