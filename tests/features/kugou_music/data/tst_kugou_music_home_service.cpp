#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "fake_kugou_song_actions.h"
#include "features/kugou_music/application/kugou_favorite_hub.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "kugou_stage.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
QJsonObject song(int i, bool named = true) {
    QJsonObject s{{"song_id", QString::number(i)}, {"album_name", "Album"}, {"singers", QJsonArray{QJsonObject{{"singer_name", "Singer"}}}}};
    if (named) s.insert("song_name", QStringLiteral("Song %1").arg(i));
    return s;
}

QJsonObject playlist(const QString& id, const QString& name, const QString& extra = {}, int count = 0) {
    return {{"playlist_id", id}, {"name", name}, {"playlist_extra_id", extra}, {"song_count", count}};
}

FavoriteSectionDefinition section(KugouMusicService& service, const QString& id) {
    return *StreamingFavoriteTab::of(service.profile())->section(id);
}
}  // namespace

// Kugou's lists over the open platform: the search lanes, the hub's sections
// (own lists without the favourite containers, the liked songs), and plays.
class TestKugouMusicHomeService : public QObject {
    Q_OBJECT
private slots:
    void songLaneKeepsNamedRecordsAndPagesOnByRawCount() {
        KugouStage s;
        QVERIFY(s.start());
        QJsonArray songs;
        for (int i = 1; i <= 20; ++i) songs.append(song(i, i % 7 != 0));  // 7, 14 unnamed
        songs[19] = song(20, false);
        s.platform.answerData(QStringLiteral("/search/song"), QJsonObject{{"songs", QJsonArray{}}, {"list", songs}, {"total", 57}});
        const auto page = s.finish(s.service->search()->searchPage(StreamingSearchKind::Songs, QStringLiteral(" 晴天 "), 1, 20));
        QVERIFY(page && page->ok());
        QCOMPARE((*page)->hits.size(), 17);
        QCOMPARE((*page)->nextPage, std::optional<int>(2));
        QCOMPARE((*page)->hits.first().title, QStringLiteral("Song 1"));
        QCOMPARE((*page)->hits.first().subtitle, QStringLiteral("Singer"));
        const QJsonObject body = s.platform.bodies(QStringLiteral("/search/song")).first();
        QCOMPARE(body.value("keyword").toString(), QStringLiteral("晴天"));
        QCOMPARE(body.value("hl_tag").toString(), QString());
        QVERIFY(body.value("requestid").toString().startsWith(QStringLiteral("gxmvmdran_zgcsetx0_")));
        QCOMPARE(s.platform.faults, QStringList());
    }

    void blankKeywordSendsNothing() {
        KugouStage s;
        QVERIFY(s.start());
        const auto page = s.finish(s.service->search()->searchPage(StreamingSearchKind::Songs, QStringLiteral("  "), 1, 20));
        QVERIFY(page && page->ok());
        QVERIFY((*page)->hits.isEmpty());
        QCOMPARE(s.platform.tls.requests().size(), 0);
    }

    void expiredLoginEmptiesTheStore() {
        KugouStage s;
        QVERIFY(s.start());
        StreamingFavorites& favorites = *s.service->favorites();
        // The sign-in check takes over the player's login and stores it.
        QVERIFY(s.finish(favorites.checkSignIn())->value().status == FavoriteAvailabilityStatus::available);
        QCOMPARE(s.finish(s.service->auth()->getStoredAuthState())->value_or(KugouAuthState{}).userId, QStringLiteral("u-100"));
        s.platform.answer(QStringLiteral("/favorite/other/list"),
                          FakeReply::json(R"({"error_code":300003,"status":0,"error_msg":""})"));
        const auto page = s.finish(favorites.loadSection(section(*s.service, "kugou_playlists"), 10, std::nullopt));
        QVERIFY(page && !page->page);
        // The second request form is not tried: it would go out anonymously.
        QCOMPARE(s.platform.count(QStringLiteral("/favorite/other/list")), 1);
        QCOMPARE(s.platform.bodies(QStringLiteral("/favorite/other/list")).first().value("userid").toString(), QStringLiteral("u-100"));
        QTRY_VERIFY(!s.finish(s.service->auth()->getStoredAuthState())->has_value());
    }

    void ownListsHideTheFavouriteContainers() {
        KugouStage s;
        QVERIFY(s.start());
        QJsonArray lists{playlist("l1", "我喜欢", "2"), playlist("l2", "Road", "", 3), playlist("l3", "x_2_0"),
                         playlist("u_2_0", "Jazz"), playlist("l5", "默认收藏"), playlist("l6", "Rock")};
        for (int i = 7; i <= 10; ++i) lists.append(playlist(QStringLiteral("l%1").arg(i), QStringLiteral("List %1").arg(i)));
        // "我喜欢", "u_2_0" and "默认收藏" are hidden: 10 reported, 3 hidden.
        s.platform.answerData(QStringLiteral("/favorite/self/list"), QJsonObject{{"list", lists}, {"total", 10}});
        s.platform.answerData(QStringLiteral("/favorite/song"), QJsonObject{{"songs", QJsonArray{QJsonObject{{"album_img", "http://img/{size}/c.jpg"}}}}});
        QVERIFY(s.finish(s.service->favorites()->checkSignIn())->value().status == FavoriteAvailabilityStatus::available);
        StreamingFavorites& favorites = *s.service->favorites();
        const auto page = s.finish(favorites.loadSection(section(*s.service, "kugou_self_playlists"), 10, std::nullopt));
        QVERIFY(page && page->page);
        QStringList titles;
        for (const FavoriteItem& item : page->page->items) titles << item.title;
        QCOMPARE(titles, QStringList({"Road", "x_2_0", "Rock", "List 7", "List 8", "List 9", "List 10"}));
        QCOMPARE(page->page->total, std::optional<qint64>(7));
        // Only the list with songs asks for its first song's cover.
        QCOMPARE(page->page->items.at(0).artworkUrl, QStringLiteral("https://img/1024/c.jpg"));
        QCOMPARE(s.platform.count(QStringLiteral("/favorite/song")), 1);
    }

    void likedSongsComeFromTheContainerAndPlayOnThePlayer() {
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        s.platform.answerData(QStringLiteral("/favorite/self/list"),
                              QJsonObject{{"list", QJsonArray{playlist("g_2_0", "我喜欢", "2", 2), playlist("g_1_0", "默认收藏", "1", 9)}}});
        s.platform.answerData(QStringLiteral("/favorite/song"), QJsonObject{{"songs", QJsonArray{song(11), song(12)}}});
        StreamingFavorites& favorites = *s.service->favorites();
        QVERIFY(s.finish(favorites.checkSignIn())->value().status == FavoriteAvailabilityStatus::available);
        const auto page = s.finish(favorites.loadSection(section(*s.service, "kugou_songs"), 20, std::nullopt));
        QVERIFY(page && page->page);
        QCOMPARE(page->page->items.size(), 2);
        QCOMPARE(page->page->total, std::optional<qint64>(9));  // no total: the container's count
        // pid "p1" prefers the default favourites.
        QCOMPARE(s.platform.bodies(QStringLiteral("/favorite/song")).first().value("playlistid").toString(), QStringLiteral("g_1_0"));
        const auto played = s.finish(s.service->hub()->play(page->page->items.at(1), page->page->items));
        QVERIFY(played && played->ok());
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/kugou/music/single").last().body).object();
        QCOMPARE(body.value("currentIndex").toInt(), 1);
        QCOMPARE(body.value("source").toObject().value("type").toString(), QStringLiteral("favorite_song"));
        QCOMPARE(s.kugou.playingSongId(), QStringLiteral("12"));
    }

    // A liked song's sheet knows it is a favourite and keeps its heart; a named singer or album opens by name.
    void likedSongsSheetKnowsItIsAFavourite_data() {
        QTest::addColumn<QJsonObject>("raw");
        QTest::addColumn<QString>("choice");
        QTest::addColumn<bool>("offersPages");
        QTest::addColumn<QString>("opened");
        const QJsonObject named{{"sourceId", "11"}, {"name", "Song 11"}, {"singerName", "Singer"},
                                {"albumName", "Album"}, {"extraId", "e11"}};
        QTest::newRow("singer") << named << "artist" << true << "singer:11|Singer";
        QTest::newRow("album") << named << "album" << true << "album:11|Album|Singer";
        QTest::newRow("no names, none chosen")
            << QJsonObject{{"sourceId", "11"}, {"name", "Song 11"}, {"extraId", "e11"}} << QString() << false << QString();
    }
    void likedSongsSheetKnowsItIsAFavourite() {
        QFETCH(QJsonObject, raw);
        QFETCH(QString, choice);
        QFETCH(bool, offersPages);
        QFETCH(QString, opened);
        KugouStage s;
        QVERIFY(s.start());
        FakeSongActions::Kugou actions;
        actions.choice = choice;
        KugouFavoriteHub hub(*s.service->deviceControl(), *s.service->auth());
        hub.useSongActions(&actions);
        FavoriteItem item;
        item.source = FavoriteSource(QStringLiteral("kugou"));
        item.resourceType = FavoriteResourceType::song;
        item.membershipRole = FavoriteMembershipRole::liked;
        item.resourceRef.raw = raw;
        const auto done = s.finish(hub.openSongActions(item));
        QVERIFY(done && done->ok());
        QCOMPARE(actions.requests.size(), 1);
        const StreamingSongSheetRequest& sheet = actions.requests.first();
        QCOMPARE(sheet.songId, QStringLiteral("11"));
        QCOMPARE(sheet.title, QStringLiteral("Song 11"));
        QCOMPARE(sheet.extraId, QStringLiteral("e11"));
        QVERIFY(sheet.isFavorite);
        QVERIFY(sheet.showFavoriteAction);
        QVERIFY(!sheet.offersRemove);
        QCOMPARE(sheet.offersArtist, offersPages);
        QCOMPARE(sheet.offersAlbum, offersPages);
        QCOMPARE(actions.opened, opened.isEmpty() ? QStringList{} : QStringList{opened});
    }

    void signedOutHubAsksNothingOfThePlatform() {
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.loggedIn = false;
        const auto availability = s.finish(s.service->favorites()->checkSignIn());
        QVERIFY(availability && availability->ok());
        QCOMPARE(availability->value().status, FavoriteAvailabilityStatus::unauthenticated);
        QCOMPARE(s.platform.tls.requests().size(), 0);
    }

    void queueEntryPlaysWithItsLoadedNeighbours() {
        KugouStage s;
        QVERIFY(s.start());
        s.kugou.playMode = FakePlayerKugou::PlayMode::Immediate;
        QList<CurrentPlaylistItem> window;
        for (int i = 1; i <= 3; ++i) {
            CurrentPlaylistItem e;
            e.id = i;
            e.name = QStringLiteral("Song %1").arg(i);
            e.musicPath = QStringLiteral("external_com.vessany.kugouhifi:k%1").arg(i);
            window.append(e);
        }
        CurrentPlaylistItem local;
        local.id = 9;
        local.musicPath = QStringLiteral("/music/a.flac");
        window.insert(1, local);
        const auto played = s.finish(s.service->queuePlayer()->play(window.at(2), {}, window, 2));
        QVERIFY(played && played->ok());
        const QJsonObject body = QJsonDocument::fromJson(s.player.requests("/kugou/music/single").last().body).object();
        QCOMPARE(body.value("tracks").toArray().size(), 3);
        QCOMPARE(body.value("currentIndex").toInt(), 1);
        QCOMPARE(s.kugou.playingSongId(), QStringLiteral("k2"));
    }
};

QTEST_GUILESS_MAIN(TestKugouMusicHomeService)
#include "tst_kugou_music_home_service.moc"
