#include "presentation/screens/search/search_hand_over_policy.h"
#include <QTest>

namespace {
MusicModel hit(const QString& path, const std::optional<QString>& musicId = std::nullopt,
               std::optional<qint64> trackId = std::nullopt, const QString& platformUrl = {}) {
    MusicModel m{.name = "Song", .path = path};
    m.musicId = musicId;
    m.trackId = trackId;
    m.platformUrl = platformUrl;
    return m;
}
}  // namespace

// How streaming hits become their service's queue: song ids, queues and the
// rotation for players without a start index.
class TestSearchHandOverPolicy : public QObject {
    Q_OBJECT
private slots:
    void rotationPutsTheTappedElementFirst_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        const QStringList same{"a", "b", "c", "d"};
        QTest::newRow("third") << 2 << QStringList{"c", "d", "a", "b"};
        QTest::newRow("last") << 3 << QStringList{"d", "a", "b", "c"};
        QTest::newRow("first") << 0 << same;
        QTest::newRow("length") << 4 << same;
        QTest::newRow("beyond") << 9 << same;
        QTest::newRow("negative") << -1 << same;
    }
    void rotationPutsTheTappedElementFirst() {
        QFETCH(int, index);
        QFETCH(QStringList, expected);
        const QList<QString> input{"a", "b", "c", "d"};
        QCOMPARE(QStringList(rotateSearchQueueForLegacyPlayback(input, index)), expected);
        QCOMPARE(input, (QList<QString>{"a", "b", "c", "d"}));
    }

    void kugouSongIds_data() {
        QTest::addColumn<MusicModel>("song");
        QTest::addColumn<QString>("id");
        QTest::newRow("music id") << hit("external_com.vessany.kugouhifi:1", " 55 ") << "55";
        QTest::newRow("track id") << hit("", std::nullopt, 42) << "42";
        QTest::newRow("prefixed path") << hit("external_com.vessany.kugouhifi: 123 ") << "123";
        QTest::newRow("kugou link") << hit("kugouhifi://play?songId=77&x=1") << "77";
        QTest::newRow("link without id") << hit("kugouhifi://play?x=1") << "";
        QTest::newRow("other path") << hit("/music/a.flac") << "";
    }
    void kugouSongIds() {
        QFETCH(MusicModel, song);
        QFETCH(QString, id);
        QCOMPARE(SearchHandOverPolicy::kugouSongId(song), id);
    }

    void appleMusicSongIds_data() {
        QTest::addColumn<MusicModel>("song");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("target");
        QTest::newRow("query wins over the music id")
            << hit("applemusic:song:9", "9", 9, "https://music.apple.com/cn/album/blue/1?i=1440") << "1440"
            << "https://music.apple.com/cn/album/blue/1?i=1440";
        QTest::newRow("music id") << hit("applemusic:song:9", " 9 ") << "9" << "";
        QTest::newRow("track id") << hit("", std::nullopt, 31) << "31" << "";
        QTest::newRow("last path segment") << hit("https://music.apple.com/cn/song/99") << "99"
                                           << "https://music.apple.com/cn/song/99";
        QTest::newRow("plain path") << hit(" abc ") << "abc" << "";
        QTest::newRow("nothing") << hit("  ") << "" << "";
    }
    void appleMusicSongIds() {
        QFETCH(MusicModel, song);
        QFETCH(QString, id);
        QFETCH(QString, target);
        QCOMPARE(SearchHandOverPolicy::appleSongId(song), id);
        QCOMPARE(SearchHandOverPolicy::appleTargetUrl(song), target);
    }

    void queuesHoldEachSongOnceAndAppleMusicTen() {
        QList<MusicModel> hits{hit("", "a"), hit("", std::nullopt, 42), hit("", "a"), hit("/x")};
        const auto cards = SearchHandOverPolicy::neteaseQueue(hits);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(1).songId, QString("42"));
        QCOMPARE(cards.at(0).subtitle, QString("未知艺术家"));
        QList<MusicModel> apple;
        for (int i = 0; i < 12; ++i) apple.append(hit("", QString::number(i % 11)));  // eleven distinct
        const auto tracks = SearchHandOverPolicy::appleQueue(apple);
        QCOMPARE(tracks.size(), SearchHandOverPolicy::kAppleQueueLimit);
        QCOMPARE(tracks.last().resolvedSongId(), QString("9"));
        QCOMPARE(tracks.first().durationText, QString("--:--"));
        QCOMPARE(tracks.first().albumName, QString("未知专辑"));
    }

    void qqMusicIdentityAndIndex() {
        const QJsonObject a{{"resourceType", "song"}, {"songMid", "001xyz"}, {"title", "A"}};
        const QJsonObject b{{"resourceType", "album"}, {"albumId", "7"}, {"title", "B"}};
        const QJsonObject bare{{"resourceType", "song"}, {"title", "C"}, {"subtitle", "Band"}};
        QCOMPARE(SearchHandOverPolicy::qqIdentity(b), QString("7"));
        QCOMPARE(SearchHandOverPolicy::qqIdentity(bare), QString("song:C:Band"));
        QCOMPARE(SearchHandOverPolicy::qqQueueIndex({a, b, bare}, bare), 2);
        // Another record of the same song is found by its identity.
        QJsonObject again = a;
        again.insert("title", "A (live)");
        QCOMPARE(SearchHandOverPolicy::qqQueueIndex({b, a}, again), 1);
        QCOMPARE(SearchHandOverPolicy::qqQueueIndex({b}, a), -1);
    }

    void repliesForTheLogAreMaskedAndCut() {
        const QString secret = "SECRET-TOKEN-VALUE";
        QJsonObject reply{{"code", 500}, {"accessToken", secret}, {"data", QString(2000, u'x')}};
        const QString logged = SearchHandOverPolicy::replyForLog(reply);
        QVERIFY(!logged.contains(secret));
        QVERIFY(logged.size() <= SearchHandOverPolicy::kLoggedReplyChars + 1);
        QVERIFY(logged.contains("500"));
    }
};

QTEST_MAIN(TestSearchHandOverPolicy)
#include "tst_search_hand_over_policy.moc"
