/*
 * Checks, with no window or player started, how a search hit turns into what a player is asked:
 * the song id, the play-next request, the queue, and the words shown or logged afterwards. Hits
 * come from `hit()` as bare songs, while QQ Music is tested on raw JSON records because its rules
 * take those. Generic play-next cases go through `laneOf()`, whose service supplies the source
 * name and song id that `SearchHandOverPolicy` builds the request from. Qt Test runs each `_data`
 * slot first and then its namesake once per row, so column names and types must match the `QFETCH`
 * lines.
 */
#include "domain/search/search_hit_rules.h"
#include "domain/search/search_music_source.h"
#include "features/apple_music/application/apple_music_search.h"
#include "features/apple_music/application/apple_music_search_hand_over_rules.h"
#include "features/kugou_music/application/kugou_music_search.h"
#include "features/kugou_music/application/kugou_search_hand_over_rules.h"
#include "features/netease_music/application/netease_music_search.h"
#include "features/netease_music/application/netease_search_hand_over_rules.h"
#include "features/qq_music/application/qq_music_search.h"
#include "features/qq_music/application/qq_music_search_hand_over_rules.h"
#include "presentation/screens/search/search_hand_over_policy.h"
#include "fake_apple_music_search.h"
#include "fake_kugou_search.h"
#include "fake_netease_search.h"
#include "fake_qq_music_search.h"
#include "search_sources.h"
#include <QJsonObject>
#include <QTest>

// Lets the `playNextFeedback` table hold results as a column. The macro specializes a Qt template,
// so it has to stay at global scope, outside the anonymous namespace.
Q_DECLARE_METATYPE(SearchPlayResult)

namespace {
// The id arguments are optionals: `std::nullopt` means the hit has no such id, which differs from
// an empty or blank one. `hit("", std::nullopt, 42)` therefore has a track id and nothing else to
// go by.
MusicModel hit(const QString& path, const std::optional<QString>& musicId = std::nullopt,
               std::optional<qint64> trackId = std::nullopt, const QString& platformUrl = {}) {
    // Only title and path are set here. No artist, album or duration is given, and the placeholder
    // texts expected further down depend on that.
    MusicModel m{.name = "Song", .path = path};
    m.musicId = musicId;
    m.trackId = trackId;
    m.platformUrl = platformUrl;
    return m;
}

// The search of a source's service, as the results page asks it; the library and Spotify have none.
const StreamingSearch& laneOf(SearchMusicSource source) {
    // Static, because the function returns a reference that must outlive the call; each row reuses
    // the same objects.
    static const NeteaseMusicSearch netease;
    static const KugouMusicSearch kugou;
    static const AppleMusicSearch apple;
    // A plain base-class search stands for sources without a lane. Its hits must yield no request,
    // even when the song carries an id, as the "spotify" and "local" rows do.
    static const StreamingSearch none;
    if (source == SearchSources::Netease) return netease;
    if (source == SearchSources::Kugou) return kugou;
    if (source == SearchSources::AppleMusic) return apple;
    return none;
}
}  // namespace

// How streaming hits become their service's queue: song ids, queues and the
// rotation for players without a start index.
class TestSearchHandOverPolicy : public QObject {
    Q_OBJECT
private slots:
    // Play next: which hits ask the player at all, and what they send.
    void playNextRequests_data() {
        // The source travels as a number and is turned back by `SearchSources::at()` in the test.
        QTest::addColumn<int>("source");
        QTest::addColumn<MusicModel>("song");
        QTest::addColumn<QString>("wireSource");  // empty: nothing is asked
        QTest::addColumn<QString>("id");
        QTest::newRow("netease music id") << SearchSources::number(SearchSources::Netease) << hit("/x", "n7") << "netease" << "n7";
        QTest::newRow("netease track id") << SearchSources::number(SearchSources::Netease) << hit("/x", std::nullopt, 42) << "netease"
                                          << "42";
        // The path "/x" alone is no Netease id, so nothing may be asked.
        QTest::newRow("netease no id") << SearchSources::number(SearchSources::Netease) << hit("/x") << QString() << QString();
        QTest::newRow("kugou path") << SearchSources::number(SearchSources::Kugou) << hit("kugouhifi://play?songId=77") << "kugou"
                                    << "77";
        QTest::newRow("kugou no id") << SearchSources::number(SearchSources::Kugou) << hit("kugouhifi://play") << QString() << QString();
        // The id is the link's `i` parameter, 555, not the 1 that ends its path.
        QTest::newRow("apple link") << SearchSources::number(SearchSources::AppleMusic)
                                    << hit("", std::nullopt, std::nullopt, "https://music.example/album/x/1?i=555")
                                    << "apple_music" << "555";
        QTest::newRow("spotify") << SearchSources::number(SearchSources::Spotify) << hit("spotify:track:ABC", "ABC") << QString()
                                 << QString();
        QTest::newRow("local") << SearchSources::number(SearchSources::Local) << hit("/music/a.flac", "9") << QString() << QString();
    }
    void playNextRequests() {
        QFETCH(int, source);
        QFETCH(MusicModel, song);
        QFETCH(QString, wireSource);
        QFETCH(QString, id);
        const StreamingSearch& lane = laneOf(SearchSources::at(source));
        const auto request = SearchHandOverPolicy::playNextRequest(lane.playSource(), lane.songIdOf(song), song);
        // An empty `wireSource` in the row means no request at all, not a request with an empty
        // source.
        QCOMPARE(request.has_value(), !wireSource.isEmpty());
        // Rows that expect nothing end here; below this line the optional is known to hold a
        // value.
        if (!request) return;
        QCOMPARE(request->source, wireSource);
        QCOMPARE(request->item.value("id").toString(), id);
        // Compares the whole object, so an additional metadata key would fail the test too.
        QCOMPARE(request->item.value("sourceMetadata").toObject(), (QJsonObject{{"songId", id}}));
        QCOMPARE(request->item.value("artist").toString(), QString("未知艺术家"));
    }

    void qqPlayNextCarriesTheServicesRecord() {
        // Blank values count as missing: the " " in `songId` gives way to `songMid`, and the blank
        // album is left out of the item altogether. `subtitle` serves as the artist.
        const QJsonObject item{{"songId", " "}, {"songMid", "001x"}, {"title", "Song"}, {"subtitle", "Band"},
                               {"album", "  "}, {"coverUrl", "https://c/1.jpg"}};
        const auto [source, wireItem] = QqMusicSearchHandOverRules::playNextRequest(item);
        QCOMPARE(source, QString("qq_music"));
        QCOMPARE(wireItem.value("id").toString(), QString("001x"));
        QCOMPARE(wireItem.value("artist").toString(), QString("Band"));
        QVERIFY(!wireItem.contains("album"));
        QCOMPARE(wireItem.value("coverArt").toString(), QString("https://c/1.jpg"));
        // The metadata is the record unchanged, blank fields included; only the outer item is
        // tidied.
        QCOMPARE(wireItem.value("sourceMetadata").toObject(), item);
        // With both ids filled in, `songId` wins over `songMid`.
        QCOMPARE(QqMusicSearchHandOverRules::playNextRequest(QJsonObject{{"songId", "12"}, {"songMid", "m"}})
                     .second.value("id").toString(),
                 QString("12"));
        // A record that cannot play has no play next.
        const QqMusicSearch qq;
        QVERIFY(!qq.recordPlayNext(QJsonObject{{"songMid", "m"}, {"isPlayable", false}}));
        // `item` has no `isPlayable` key and still gets a request: only an explicit false, as
        // above, rules a record out here.
        QCOMPARE(qq.recordPlayNext(item)->first, QString("qq_music"));
    }

    void qqRowStates_data() {
        QTest::addColumn<QString>("service");
        QTest::addColumn<bool>("pending");
        QTest::addColumn<QString>("expected");
        QTest::newRow("playing") << "playing" << false << "playing";
        // A pending row shows "preparing" only over an idle service; playing and paused win over
        // it.
        QTest::newRow("playing while pending") << "playing" << true << "playing";
        QTest::newRow("paused while pending") << "paused" << true << "paused";
        QTest::newRow("service preparing") << "preparing" << false << "preparing";
        QTest::newRow("row pending") << "idle" << true << "preparing";
        QTest::newRow("idle") << "idle" << false << "idle";
        // A state word the rules don't know falls back to idle instead of reaching the row.
        QTest::newRow("unknown word") << "buffering" << false << "idle";
    }
    void qqRowStates() {
        QFETCH(QString, service);
        QFETCH(bool, pending);
        QFETCH(QString, expected);
        QCOMPARE(QqMusicSearchHandOverRules::rowState(service, pending), expected);
    }

    void qqArtistOfASong() {
        // The blank `singerId` falls back to `id`, 77. `title` becomes `name` and `coverUrl`
        // becomes `artworkUrl`, while `singerMid` and `resourceId` keep their names.
        const QJsonObject artist = QqMusicSearchHandOverRules::artistOf(
            {{"id", "77"}, {"singerId", " "}, {"title", "Band"}, {"singerMid", "m1"}, {"coverUrl", "https://c"}, {"resourceId", "r9"}});
        QCOMPARE(artist, (QJsonObject{{"id", "77"}, {"name", "Band"}, {"singerMid", "m1"}, {"artworkUrl", "https://c"},
                                      {"resourceId", "r9"}}));
        QCOMPARE(QqMusicSearchHandOverRules::artistOf({{"id", "77"}, {"singerId", "5"}}).value("id").toString(), QString("5"));
    }

    void playNextFeedback_data() {
        QTest::addColumn<SearchPlayResult>("result");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("accepted") << SearchPlayResult{true, "accepted", {}, {}} << "playNextSuccess" << QString();
        // The code decides here: "nope" is dropped in favour of the general failure key.
        QTest::newRow("unsupported") << SearchPlayResult::failure("unsupported", "nope") << "playNextFailed" << QString();
        // Other failures show their own message, so the key stays empty; a blank message, as in
        // the next row, brings the key back.
        QTest::newRow("refused") << SearchPlayResult::failure("busy", "队列已满") << QString() << "队列已满";
        QTest::newRow("wordless") << SearchPlayResult::failure("busy", " ") << "playNextFailed" << QString();
    }
    void playNextFeedback() {
        QFETCH(SearchPlayResult, result);
        QFETCH(QString, key);
        QFETCH(QString, text);
        QCOMPARE(SearchHandOverPolicy::playNextFeedback(result), std::make_pair(key, text));
    }

    void rotationPutsTheTappedElementFirst_data() {
        QTest::addColumn<int>("index");
        QTest::addColumn<QStringList>("expected");
        const QStringList same{"a", "b", "c", "d"};
        // Index 2 is "c": c and d move to the front and a and b follow, so the queue keeps its
        // cyclic order.
        QTest::newRow("third") << 2 << QStringList{"c", "d", "a", "b"};
        QTest::newRow("last") << 3 << QStringList{"d", "a", "b", "c"};
        QTest::newRow("first") << 0 << same;
        // Valid indexes are 0 to 3. The length itself, anything beyond and negatives leave the
        // order as it was.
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
        // The music id wins over the 1 in the path, and its spaces are trimmed.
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
        QCOMPARE(KugouSearchHandOverRules::songId(song), id);
    }

    void appleMusicSongIds_data() {
        QTest::addColumn<MusicModel>("song");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("target");
        // The link's `i=1440` beats both the music id and the track id, and the link itself
        // becomes the target.
        QTest::newRow("query wins over the music id")
            << hit("applemusic:song:9", "9", 9, "https://music.apple.com/cn/album/blue/1?i=1440") << "1440"
            << "https://music.apple.com/cn/album/blue/1?i=1440";
        QTest::newRow("music id") << hit("applemusic:song:9", " 9 ") << "9" << "";
        QTest::newRow("track id") << hit("", std::nullopt, 31) << "31" << "";
        // A web link in the path also counts as the link: without an `i` parameter its last
        // segment, 99, is the id.
        QTest::newRow("last path segment") << hit("https://music.apple.com/cn/song/99") << "99"
                                           << "https://music.apple.com/cn/song/99";
        // A path that is no link is used, trimmed, as the id, and gives no target.
        QTest::newRow("plain path") << hit(" abc ") << "abc" << "";
        QTest::newRow("nothing") << hit("  ") << "" << "";
    }
    void appleMusicSongIds() {
        QFETCH(MusicModel, song);
        QFETCH(QString, id);
        QFETCH(QString, target);
        QCOMPARE(AppleMusicSearchHandOverRules::songId(song), id);
        QCOMPARE(AppleMusicSearchHandOverRules::targetUrl(song), target);
    }

    void queuesHoldEachSongOnceAndAppleMusicTen() {
        // The second "a" is a duplicate and "/x" has no id, so four hits leave two cards: "a",
        // then "42".
        QList<MusicModel> hits{hit("", "a"), hit("", std::nullopt, 42), hit("", "a"), hit("/x")};
        const auto cards = NeteaseSearchHandOverRules::queue(hits);
        QCOMPARE(cards.size(), 2);
        QCOMPARE(cards.at(1).songId, QString("42"));
        QCOMPARE(cards.at(0).subtitle, QString("未知艺术家"));
        QList<MusicModel> apple;
        // Ids run 0 to 10 and then 0 again. Ten are kept in order, so the last track is "9" and
        // "10" is cut off.
        for (int i = 0; i < 12; ++i) apple.append(hit("", QString::number(i % 11)));  // eleven distinct
        const auto tracks = AppleMusicSearchHandOverRules::queue(apple);
        QCOMPARE(tracks.size(), AppleMusicSearchHandOverRules::kQueueLimit);
        QCOMPARE(tracks.last().resolvedSongId(), QString("9"));
        QCOMPARE(tracks.first().durationText, QString("--:--"));
        QCOMPARE(tracks.first().albumName, QString("未知专辑"));
    }

    void qqMusicIdentityAndIndex() {
        const QJsonObject a{{"resourceType", "song"}, {"songMid", "001xyz"}, {"title", "A"}};
        const QJsonObject b{{"resourceType", "album"}, {"albumId", "7"}, {"title", "B"}};
        // Without any id the identity is put together from type, title and subtitle, giving
        // "song:C:Band".
        const QJsonObject bare{{"resourceType", "song"}, {"title", "C"}, {"subtitle", "Band"}};
        QCOMPARE(QqMusicSearchHandOverRules::identity(b), QString("7"));
        QCOMPARE(QqMusicSearchHandOverRules::identity(bare), QString("song:C:Band"));
        QCOMPARE(QqMusicSearchHandOverRules::queueIndex({a, b, bare}, bare), 2);
        // Another record of the same song is found by its identity.
        QJsonObject again = a;
        // The changed title must not matter: `songMid` still identifies the song, so it is found
        // at index 1 of {b, a}.
        again.insert("title", "A (live)");
        QCOMPARE(QqMusicSearchHandOverRules::queueIndex({b, a}, again), 1);
        QCOMPARE(QqMusicSearchHandOverRules::queueIndex({b}, a), -1);
    }

    void repliesForTheLogAreMaskedAndCut() {
        const QString secret = "SECRET-TOKEN-VALUE";
        // The 2000-character `data` pushes the reply past the limit, so masking and cutting are
        // both put to work on one reply.
        QJsonObject reply{{"code", 500}, {"accessToken", secret}, {"data", QString(2000, u'x')}};
        const QString logged = SearchHandOverPolicy::replyForLog(reply);
        QVERIFY(!logged.contains(secret));
        // The limit may be exceeded by one character at most.
        QVERIFY(logged.size() <= SearchHandOverPolicy::kLoggedReplyChars + 1);
        QVERIFY(logged.contains("500"));
    }
};

// Supplies `main()`. The `.moc` include after it is needed because the `Q_OBJECT` class is defined
// in a source file, not in a header.
QTEST_MAIN(TestSearchHandOverPolicy)
#include "tst_search_hand_over_policy.moc"
