/*
 * Checks the helpers behind playing a search hit: building a queue from local hits, deciding when
 * the older play call takes over, composing the JSON item for a song, and deriving row keys and
 * request ids. Songs are built in memory, so no player or network takes part. The fallback check
 * is table-driven: Qt runs a slot once per row filled in by the slot of the same name ending in
 * _data.
 */
#include "domain/search/search_hit_rules.h"
#include <QTest>

namespace {
MusicModel song(const QString& name, const QString& path) { return MusicModel{.name = name, .path = path}; }
}  // namespace

class TestSearchHitRules : public QObject {
    Q_OBJECT
private slots:
    // The older play replaces the queue with the local hits: blank paths out,
    // each playback identity once, the tapped hit found by identity.
    void theLocalQueueKeepsEachIdentityOnce() {
        const MusicModel a = song("a", "/m/a.flac"), b = song("b", "/m/b.flac"), c = song("c", "/m/c.flac");
        // Same path as a under another name, so a comparison by name would wrongly keep both.
        const MusicModel again = song("a again", "/m/a.flac");
        const MusicModel blank = song("blank", "  ");
        // Five songs go in and three come out: "a again" repeats the path of a, and a path of two
        // spaces counts as blank.
        const QList<MusicModel> queue = SearchHitRules::localQueue({a, b, again, blank, c});
        QStringList names;
        for (const MusicModel& s : queue) names << s.name;
        QCOMPARE(names, (QStringList{"a", "b", "c"}));
        // The lookup goes by identity: "a again" was dropped from the queue, yet it finds a at
        // index 0 through their shared path.
        QCOMPARE(SearchHitRules::queueIndexOf(queue, again), 0);
        QCOMPARE(SearchHitRules::queueIndexOf(queue, c), 2);
        QCOMPARE(SearchHitRules::queueIndexOf(queue, blank), -1);
    }

    void theOlderPlayRunsOnUnsupportedOrAnUnknownRoute_data() {
        QTest::addColumn<SearchPlayResult>("result");
        QTest::addColumn<bool>("fallback");
        QTest::newRow("unsupported") << SearchPlayResult::failure("unsupported", "") << true;
        // The code "bad" does not ask for the fallback, so the message alone decides, whatever its
        // case and whatever follows the phrase.
        QTest::newRow("capitals") << SearchPlayResult::failure("bad", "UNKNOWN REQUEST PATH: /music/search_play") << true;
        QTest::newRow("mixed case") << SearchPlayResult::failure("", "Unknown Request Path") << true;
        QTest::newRow("refused") << SearchPlayResult::failure("busy", "device busy") << false;
        QTest::newRow("accepted") << SearchPlayResult{true, "accepted", {}, {}} << false;
    }
    void theOlderPlayRunsOnUnsupportedOrAnUnknownRoute() {
        QFETCH(SearchPlayResult, result);
        QFETCH(bool, fallback);
        QCOMPARE(SearchHitRules::needsLegacyFallback(result), fallback);
    }

    void thePlayItemNamesUnknownsAndLeavesOutBlanks() {
        MusicModel s = song("", "/m/x.flac");
        s.title = QString("Blue");
        s.coverArt = QString("  ");
        s.trackId = 3;
        s.duration = 185'000;
        // With an empty name the title comes from s.title, while the missing artist and album get
        // placeholder texts.
        const QJsonObject item = SearchHitRules::playItem(s, "42", QJsonObject{{"songId", "42"}});
        QCOMPARE(item.value("id").toString(), QString("42"));
        QCOMPARE(item.value("title").toString(), QString("Blue"));
        QCOMPARE(item.value("artist").toString(), QString("未知艺术家"));
        QCOMPARE(item.value("album").toString(), QString("未知专辑"));
        QCOMPARE(item.value("trackId").toInteger(), 3);
        QCOMPARE(item.value("duration").toInteger(), 185'000);
        QVERIFY(!item.contains("coverArt"));
        QVERIFY(!item.contains("startOffset"));
        QCOMPARE(item.value("sourceMetadata").toObject().value("songId").toString(), QString("42"));
        QVERIFY(!SearchHitRules::playItem(s, "42").contains("sourceMetadata"));
    }

    // One song in two sources is two rows.
    void keysAndRequestIdsCarryTheSource() {
        const MusicModel s = song("a", "/m/a.flac");
        QCOMPARE(SearchHitRules::itemKey("local", s), QString("search-song:local:/m/a.flac"));
        QCOMPARE(SearchHitRules::itemKey("netease", s), QString("search-song:netease:/m/a.flac"));
        QCOMPARE(SearchHitRules::requestId("local", 1700000000123456), QString("search_local_1700000000123456"));
        // The third argument turns the prefix "search_" into "search_next_".
        QCOMPARE(SearchHitRules::requestId("kugou", 7, true), QString("search_next_kugou_7"));
    }
};

QTEST_MAIN(TestSearchHitRules)
#include "tst_search_hit_rules.moc"
