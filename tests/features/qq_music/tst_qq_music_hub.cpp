/*
 * Checks how the hub turns favourites and queue entries into detail pages, playback matches and
 * play requests. Each test builds the same chain by hand, from api and client through feedback,
 * marking and control to the hub; each link is constructed from earlier ones, so the order of
 * declaration matters, and destruction runs backwards through it. The page and matching tests look
 * only at returned values, while the play tests read the JSON body the player received and the
 * keys the control holds as pending.
 */
#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "data/models/streaming/third_party_music_info.h"
#include "features/qq_music/application/qq_music_hub.h"
#include "features/qq_music/qq_music_feedback_marking.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QtTest>

namespace qq_hub_test {
// Song n carries both identities, derived from its number: liked(3) has songId "1003" and songMid
// "qqmid3". Playability is written to the item and to the raw reference alike, so the two cannot
// disagree in a test.
FavoriteItem liked(int n, bool playable = true) {
    FavoriteItem item;
    item.source = FavoriteSource(QStringLiteral("qqMusic"));
    item.resourceType = FavoriteResourceType::song;
    item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(FavoriteResourceType::song);
    item.resourceRef.collectionId = QString::number(1000 + n);
    item.resourceRef.raw = QJsonObject{{"resourceType", "song"}, {"songId", QString::number(1000 + n)},
                                       {"songMid", QStringLiteral("qqmid%1").arg(n)}, {"playable", playable}};
    item.isPlayable = playable;
    return item;
}

// The path is what identifies the song, and the platform decides whether the entry belongs to QQ
// Music, which is the default here. The path doubles as the title.
CurrentPlaylistItem entry(const QString& path, const QString& platform = QStringLiteral("com.vessany.qqmusic")) {
    CurrentPlaylistItem e;
    e.musicPath = path;
    e.sourcePlatform = platform;
    e.title = path;
    return e;
}
}  // namespace qq_hub_test

// A play-queue entry of QQ Music plays on the player with the queue's QQ Music entries around it.
class TestQqMusicHub : public QObject {
    Q_OBJECT
private slots:
    // A hub card opens its page: a playlist collected only when saved, an album collected, a singer followed.
    void collectionPage_data() {
        // Type and role travel as integers and are cast back in the test. An empty route means
        // that no page is expected, as for a song.
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("route");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<bool>("collected");
        QTest::newRow("saved playlist") << int(FavoriteResourceType::playlist) << int(FavoriteMembershipRole::saved)
                                        << "QqMusicContentDetailPage" << "playlist" << true;
        QTest::newRow("own playlist") << int(FavoriteResourceType::playlist) << int(FavoriteMembershipRole::owned)
                                      << "QqMusicContentDetailPage" << "playlist" << false;
        QTest::newRow("album") << int(FavoriteResourceType::album) << int(FavoriteMembershipRole::saved)
                               << "QqMusicContentDetailPage" << "album" << true;
        QTest::newRow("singer") << int(FavoriteResourceType::artist) << int(FavoriteMembershipRole::saved)
                                << "QqMusicArtistDetailPage" << "" << true;
        QTest::newRow("song") << int(FavoriteResourceType::song) << int(FavoriteMembershipRole::liked) << "" << "" << false;
    }
    void collectionPage() {
        QFETCH(int, type);
        QFETCH(int, role);
        QFETCH(QString, route);
        QFETCH(QString, kind);
        QFETCH(bool, collected);
        ApiTestFixture f;
        QVERIFY(f.start(false));
        QqMusicApi api(*f.api);
        QqMusicClient client(api, f.clock);
        StreamingPlayFeedback feedback(f.clock);
        QqMusicFeedbackMarking marking(feedback);
        QqMusicDeviceControl control(client, marking);
        QqMusicHub hub(control);
        // Starts as a liked song, then type, role and raw reference are overwritten. The one
        // reference holds the fields for a playlist, an album and a singer together, so the type
        // alone steers which page comes out.
        FavoriteItem item = qq_hub_test::liked(1);
        item.resourceType = FavoriteResourceType(type);
        item.membershipRole = FavoriteMembershipRole(role);
        item.resourceRef.raw = QJsonObject{{"id", "77"}, {"folderId", "77"}, {"name", "Singer 7"}, {"mid", "smid7"}};
        const std::optional<StreamingPageRequest> page = hub.collectionPage(item);
        QCOMPARE(page.has_value(), !route.isEmpty());
        // The song row ends here, as there is no page to look into.
        if (!page) return;
        QCOMPARE(page->route, route);
        // A singer's page takes an "artist" map and a followed flag; the content page further down
        // takes "item", "detailKind" and a collected flag. The same column supplies the expected
        // value of either flag.
        if (route == u"QqMusicArtistDetailPage") {
            const QVariantMap singer = page->properties.value("artist").toMap();
            QCOMPARE(singer.value("id").toString(), QString("77"));
            QCOMPARE(singer.value("mid").toString(), QString("smid7"));
            QCOMPARE(singer.value("name").toString(), QString("Singer 7"));
            QCOMPARE(page->properties.value("initiallyFollowed").toBool(), collected);
            return;
        }
        QCOMPARE(page->properties.value("detailKind").toString(), kind);
        QCOMPARE(page->properties.value("initiallyCollected").toBool(), collected);
        QCOMPARE(page->properties.value("item").toMap().value("folderId").toString(), QString("77"));
    }

    // Whether the player's QQ track is a hub entry: by any identity the player names the song by; a
    // track that names none is no entry's (a title names no song), nor is another service's track.
    void playbackSelection_data() {
        QTest::addColumn<QString>("songPath");  // the reported track's
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("entryMid");
        QTest::addColumn<QString>("entryId");
        QTest::addColumn<int>("answer");  // 1 yes, 0 no, -1 left to the registry
        QTest::newRow("same mid") << "qqmusic:song:mid:qqmid3" << "com.vessany.qqmusic" << "qqmid3" << "" << 1;
        QTest::newRow("same id") << "qqmusic:song:id:1003" << "com.vessany.qqmusic" << "" << "1003" << 1;
        QTest::newRow("another song") << "qqmusic:song:mid:qqmid4" << "com.vessany.qqmusic" << "qqmid3" << "1003" << 0;
        QTest::newRow("by the path alone") << "qq://song/1003" << "com.vessany.qqmusic" << "qqmid3" << "1003" << 1;
        QTest::newRow("by a bare mid") << "qqmusic:song:qqmid3" << "com.vessany.qqmusic" << "qqmid3" << "" << 1;
        QTest::newRow("track without identity") << "" << "com.vessany.qqmusic" << "qqmid3" << "" << 0;
        QTest::newRow("another service") << "/music/qqmid3.flac" << "com.other.app" << "qqmid3" << "" << 0;
    }
    void playbackSelection() {
        QFETCH(QString, songPath);
        QFETCH(QString, source);
        QFETCH(QString, entryMid);
        QFETCH(QString, entryId);
        QFETCH(int, answer);
        ApiTestFixture f;
        QVERIFY(f.start(false));
        QqMusicApi api(*f.api);
        QqMusicClient client(api, f.clock);
        StreamingPlayFeedback feedback(f.clock);
        QqMusicFeedbackMarking marking(feedback);
        QqMusicDeviceControl control(client, marking);
        QqMusicHub hub(control);
        ThirdPartyMusicInfo track;
        // For the row without identity the path is left unset rather than set to an empty string.
        if (!songPath.isEmpty()) track.songPath = songPath;
        track.source = source;
        track.metadataKeySource = source;
        FavoriteItem item;
        item.resourceType = FavoriteResourceType::song;
        item.resourceRef.raw = QJsonObject{{"resourceType", "song"}, {"songMid", entryMid}, {"songId", entryId}, {"playable", true}};
        // Asked through the base interface. The answer has three states, and an empty one becomes
        // -1 below; every row expects a firm 0 or 1, so leaving the question open would fail the
        // test.
        const std::optional<bool> got = static_cast<const StreamingHub&>(hub).isPlaybackSelection(item, track);
        QCOMPARE(got ? int(*got) : -1, answer);
        QVERIFY(hub.waitsForPlaybackConfirmation());
    }

    // A long section (cut on a worker) sends the 500 sendable songs around the tapped one; an
    // unplayable tapped song sends nothing.
    void longSectionSendsItsWindow() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/qq/music/playlist", FakeReply::json(R"({"code":200})"));
        QqMusicApi api(*f.api);
        QqMusicClient client(api, f.clock);
        StreamingPlayFeedback feedback(f.clock);
        QqMusicFeedbackMarking marking(feedback);
        QqMusicDeviceControl control(client, marking);
        QqMusicHub hub(control);
        // Favourites are played through this interface with an item and its section; queue entries
        // go through StreamingQueuePlayer, whose play takes other arguments.
        StreamingHub& favourites = hub;
        QList<FavoriteItem> section;
        // Only song 10 is unplayable, so 2,499 of the 2,500 can be sent.
        for (int n = 0; n < 2'500; ++n) section.append(qq_hub_test::liked(n, n != 10));
        QVERIFY(ApiTestFixture::await(favourites.play(section.at(2'400), section)).ok());
        const QJsonObject body = QJsonDocument::fromJson(f.player.requests("/qq/music/playlist").last().body).object();
        QCOMPARE(body.value("tracks").toArray().size(), 500);
        // The tapped song is near the end, so the window is the last 500 songs, qqmid2000 to
        // qqmid2499, and stays full instead of being cut short. The index counts within the
        // window: 2400 - 2000 = 400.
        QCOMPARE(body.value("currentIndex").toInt(), 400);
        QCOMPARE(body.value("tracks").toArray().first().toObject().value("songMid").toString(), QString("qqmid2000"));
        // An accepted play leaves the tapped song pending under its identity. Only the mid is
        // passed to build the key, so the id is not needed to find it.
        QVERIFY(control.pendingKeys().contains(QqMusicDeviceControl::songIdentities(QString(), "qqmid2400").first()));
        QCOMPARE(ApiTestFixture::await(favourites.play(section.at(10), section)).message(), QqMusicHub::kNotPlayable);
        // Still the one request from the first play: the unplayable song was turned down before
        // anything was sent.
        QCOMPARE(f.player.requestCount("/qq/music/playlist"), 1);
    }

    void queueEntryPlaysWithItsNeighbours() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakePlayerQqMusic qq;
        qq.install(f.player);
        QqMusicApi api(*f.api);
        QqMusicClient client(api, f.clock);
        StreamingPlayFeedback feedback(f.clock);
        QqMusicFeedbackMarking marking(feedback);
        QqMusicDeviceControl control(client, marking);
        QqMusicHub hub(control);
        StreamingQueuePlayer& player = hub;
        // A foreign entry stands between two QQ Music ones, which makes the index in the queue
        // differ from the index in the request.
        const QList<CurrentPlaylistItem> window{qq_hub_test::entry("qqmusic:song:mid:qqmid1"),
                                                qq_hub_test::entry("/music/a.flac", "com.vessany.vsnplayer"),
                                                qq_hub_test::entry("qqmusic:song:id:1003")};
        QVERIFY(ApiTestFixture::await(player.play(window.at(2), {}, window, 2)).ok());
        const QJsonObject body = QJsonDocument::fromJson(f.player.requests("/qq/music/playlist").last().body).object();
        // The tapped entry is third in the queue, index 2, but the foreign entry is dropped, so it
        // becomes index 1 of the two tracks sent.
        QCOMPARE(body.value("currentIndex").toInt(), 1);
        // Each track is rebuilt from its path: a mid path gives a textual songMid, an id path a
        // numeric songId. Neither track carries the identity its path did not name.
        QCOMPARE(body.value("tracks").toArray(),
                 QJsonArray({QJsonObject{{"songMid", "qqmid1"}, {"songType", 0}}, QJsonObject{{"songId", 1003}, {"songType", 0}}}));
        QVERIFY(control.pendingKeys().contains(QqMusicDeviceControl::songIdentities("1003", QString()).first()));

        // Another service's entry sends nothing; the player's refusal is shown in its own words.
        QCOMPARE(ApiTestFixture::await(player.play(window.at(1), {}, window, 1)).message(), QqMusicHub::kNotPlayable);
        // The player answers with a failing code in the body. Its message is padded with blanks,
        // and the expected text shows that they are trimmed.
        qq.playReply = R"({"code":1,"message":" 版权受限 "})";
        QCOMPARE(ApiTestFixture::await(player.play(window.at(0), {}, window, 0)).message(), QString("版权受限"));
        // The accepted play and the refused one make 2; the foreign entry in between added none.
        QCOMPARE(f.player.requestCount("/qq/music/playlist"), 2);
        // After the refusal nothing is pending any more, so no tile would keep waiting for a song
        // that will not start.
        QVERIFY(!control.pending());
    }
};

// No GUI application is created; the event loop is enough for the loopback requests and for the
// work done off the main thread.
QTEST_GUILESS_MAIN(TestQqMusicHub)
#include "tst_qq_music_hub.moc"
