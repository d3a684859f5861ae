/*
 * Runs the Apple Music service through its hub, favourites and queue interfaces against a fake
 * player and a fake catalogue, then checks the requests that reached either one. Every test builds
 * its own HubStage and needs start() to succeed first, since that call wires in the platform, the
 * staging recorder and the player's default routes. Song data goes from the faked library endpoint
 * through a favourites section into FavoriteItem values, and from there to the player as query
 * parameters. Coroutines are run to their end with QCoro::waitFor, so the checks after them read
 * settled state.
 */
#include "data/services/streaming/streaming_service_profile.h"
#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/apple_music_service.h"
#include "data/services/streaming/streaming_playback_staging.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "data/models/library/music_model.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include <QtTest>

namespace {
// Keeps each staging call as one string joined with "|", so a single comparison covers the fields,
// their order and the number of calls.
struct Marks final : StreamingPlaybackStaging {
    QStringList staged, failed;
    void stage(const MusicModel& song, const QString& songId, const QString& requestId) override {
        staged << song.name + u'|' + songId + u'|' + requestId;
    }
    // The message sits in the middle, where stage() puts the song id, so a failure entry starts
    // "c1|busy|".
    void deferFailure(const QString& songId, const QString& message, const QString& requestId) override {
        failed << songId + u'|' + message + u'|' + requestId;
    }
};

// The service over a fake player and a fake catalogue, as the app's table builds it.
struct HubStage : AppleMusicStage {
    AppleMusicService service;
    // Not owned: null until start(), which hands the object itself over to the service.
    Marks* marks = nullptr;

    bool start() {
        if (!startHosts()) return false;
        // The raw pointer has to be taken before the move, because owned can't be used to reach
        // the recorder afterwards.
        auto owned = std::make_unique<Marks>();
        marks = owned.get();
        service.usePlatform(platformOf(), std::move(owned));
        service.clients()->client.useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        FakeAppleMusic::installRoutes(f.player);
        return true;
    }
    // Finds the section in the tab made from the service's own profile, so loadSection() is tested
    // with a real definition. The profile must have a favourites tab; if that tab lacks the id, a
    // default definition comes back.
    FavoriteSectionDefinition songsSection() {
        const std::optional<StreamingFavoriteTab> tab = StreamingFavoriteTab::of(service.profile());
        for (const auto& d : tab->sections)
            if (d.id == u"apple_songs") return d;
        return {};
    }
};

// Gives a song two ids: the library's at the top and the catalogue's inside playParams. A play is
// expected to send the second, so librarySong("i.1", "c1") is listed as i.1 and played as c1.
QJsonObject librarySong(const QString& id, const QString& catalogId, bool playable = true) {
    QJsonObject attributes{{"name", "Song " + id}, {"artistName", "Ann"}, {"durationInMillis", 245000},
                           {"playParams", QJsonObject{{"id", id}, {"kind", "song"}, {"catalogId", catalogId}}}};
    // The key is written only for an unplayable song, so the first song of the library test also
    // proves that a missing isPlayable reads as playable.
    if (!playable) attributes.insert("isPlayable", false);
    return {{"id", id}, {"type", "library-songs"}, {"attributes", attributes}};
}
}  // namespace

// The hub's Apple Music tab: the login, the library's songs with both
// tokens, a song handed to the player as "收藏", and a queue entry's jump.
class TestAppleMusicHub : public QObject {
    Q_OBJECT
private slots:
    // A collection card names the service's page of its record; a song card none.
    void collectionCardsNameTheirPage_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<QString>("route");
        QTest::newRow("album") << int(FavoriteResourceType::album) << "AppleMusicAlbumDetailPage";
        QTest::newRow("playlist") << int(FavoriteResourceType::playlist) << "AppleMusicPlaylistDetailPage";
        QTest::newRow("artist") << int(FavoriteResourceType::artist) << "AppleMusicArtistDetailPage";
        // An empty route means that no page is expected at all, not a page with an empty name.
        QTest::newRow("song") << int(FavoriteResourceType::song) << "";
    }
    void collectionCardsNameTheirPage() {
        QFETCH(int, type);
        QFETCH(QString, route);
        HubStage s;
        QVERIFY(s.start());
        FavoriteItem item;
        item.resourceType = FavoriteResourceType(type);
        item.title = QStringLiteral("Road Trip");
        item.resourceRef.collectionId = QStringLiteral("p.1");
        // The record has no id, which makes the page fall back to collectionId. Its type stays
        // library-playlists in every row, so the album and artist rows pass only if the route
        // follows resourceType.
        item.resourceRef.raw = QJsonObject{{"type", "library-playlists"}, {"url", "https://music.example/p.1"}};
        const std::optional<StreamingPageRequest> page = s.service.hub()->collectionPage(item);
        QCOMPARE(page.has_value(), !route.isEmpty());
        // The song row ends here, as the optional is empty and must not be dereferenced.
        if (!page) return;
        QCOMPARE(page->route, route);
        const QVariantMap opened = page->properties.value("item").toMap();
        QCOMPARE(opened.value("id").toString(), QString("p.1"));  // the card's id when the record has none
        QCOMPARE(opened.value("title").toString(), QString("Road Trip"));
        QCOMPARE(opened.value("url").toString(), QString("https://music.example/p.1"));
    }

    void librarySongsPlayOnThePlayer() {
        HubStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/me/library/songs",
                            FakeReply::json(QJsonDocument(QJsonObject{{"data", QJsonArray{librarySong("i.1", "c1"),
                                                                                           librarySong("i.2", "c2", false)}}})
                                                .toJson()));
        StreamingFavorites& favorites = *s.service.favorites();
        const auto signIn = QCoro::waitFor(favorites.checkSignIn());
        QVERIFY(signIn.ok());
        QCOMPARE(signIn->status, FavoriteAvailabilityStatus::available);
        const auto page = QCoro::waitFor(favorites.loadSection(s.songsSection(), 20, std::nullopt));
        QVERIFY(page.page);
        const QList<FavoriteItem> items = page.page->items;
        // The unplayable song is kept in the list and marked, not dropped.
        QCOMPARE(items.size(), 2);
        QVERIFY(items[0].isPlayable);
        QVERIFY(!items[1].isPlayable);
        // value(0) gives an empty record if nothing was sent, so a missing request fails the
        // comparisons below instead of indexing out of range.
        const RecordedRequest read = s.platform.requests("/v1/me/library/songs").value(0);
        QCOMPARE(read.header("music-user-token"), QByteArray("user-token"));
        QCOMPARE(read.queryValue("limit"), QString("20"));

        // Forgets what the player was asked during sign-in, so the play counts below start from
        // here.
        s.f.player.clearLog();
        QVERIFY(QCoro::waitFor(s.service.hub()->play(items[0], items)).ok());
        const auto sent = s.f.player.requests(FakeAppleMusic::kPlaySingle);
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].queryValue("extra_song_id"), QString("c1"));
        QCOMPARE(sent[0].queryValue("extra_source"), QString("收藏"));
        // 245000 ms is 245 s, which is 4 minutes and 5 seconds; the seconds are padded to two
        // digits.
        QCOMPARE(sent[0].queryValue("extra_duration_text"), QString("4:05"));
        const QString requestId = sent[0].queryValue("extra_request_id");
        // The request id is made during the play, so it is read back from the sent request.
        // Equality shows that the staged song and the player's request carry the same id, which is
        // what ties a later failure to its song.
        QCOMPARE(s.marks->staged, QStringList{"Song i.1|c1|" + requestId});
        QVERIFY(s.marks->failed.isEmpty());

        // A refusal fails the staged song with the player's words.
        s.f.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::json(R"({"code":500,"message":"busy"})"));
        const auto refused = QCoro::waitFor(s.service.hub()->play(items[0], items));
        QCOMPARE(refused.message(), QString("busy"));
        QCOMPARE(s.marks->failed.size(), 1);
        // The refused play's request id isn't known here, so only its prefix is compared.
        QVERIFY(s.marks->failed[0].startsWith("c1|busy|am-"));
        // An unplayable song is turned down before the player is asked: the count stays at 2, one
        // accepted play and one refused.
        QVERIFY(!QCoro::waitFor(s.service.hub()->play(items[1], items)).ok());
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kPlaySingle), 2);
    }

    // A hub song opens the window's sheet with the song as the hub read it (its artist, not the line under the title).
    void aHubSongOpensTheServicesSheet() {
        HubStage s;
        QVERIFY(s.start());
        FavoriteItem item;
        item.resourceType = FavoriteResourceType::song;
        item.membershipRole = FavoriteMembershipRole::liked;
        item.resourceRef.raw = QJsonObject{{"id", "i.1"}, {"type", "library-songs"}, {"title", "Song i.1"},
                                           {"subtitle", "Ann - Blue"}, {"artistName", "Ann"}, {"albumName", "Blue"},
                                           {"artworkUrl", "https://img.example/i1.jpg"}};
        AppleMusicSongActionsController* sheet = s.service.songSheet();
        // The sheet must start closed, or the open state checked below would prove nothing about
        // openSongActions().
        QVERIFY(sheet && !sheet->sheetOpen());
        QVERIFY(QCoro::waitFor(s.service.hub()->openSongActions(item)).ok());
        QVERIFY(sheet->sheetOpen());
        QCOMPARE(sheet->title(), QString("Song i.1"));
        QCOMPARE(sheet->subtitle(), QString("Ann"));
        QCOMPARE(sheet->artworkUrl(), QString("https://img.example/i1.jpg"));
    }

    void aLoggedOutPlayerSaysSo() {
        HubStage s;
        QVERIFY(s.start());
        // Has to follow start(), which installs the default player routes that this one replaces.
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"data":{"isLogin":false}})"));
        const auto signIn = QCoro::waitFor(s.service.favorites()->checkSignIn());
        QCOMPARE(signIn->status, FavoriteAvailabilityStatus::unauthenticated);
        // Being logged out is learned from the player alone; the catalogue gets no request.
        QCOMPARE(s.platform.requests().size(), 0);
    }

    // The sheet hands over the song id its identity read; the player's queue place is the
    // play order less one, else the entry's place in the list; no song id sends nothing.
    void queueEntrySelectsItsPlace_data() {
        QTest::addColumn<qint64>("playOrder");
        QTest::addColumn<QString>("songId");
        QTest::addColumn<QString>("index");  // empty: nothing sent
        // Order 3 becomes index 2, although the list place passed in is 5.
        QTest::newRow("play order") << qint64(3) << "9" << "2";
        // Order 0 counts as no order, so the list place 5 is sent as it is, and the id loses its
        // spaces.
        QTest::newRow("list place") << qint64(0) << " 77 " << "5";
        QTest::newRow("no song id") << qint64(3) << "" << "";
    }
    void queueEntrySelectsItsPlace() {
        QFETCH(qint64, playOrder);
        QFETCH(QString, songId);
        QFETCH(QString, index);
        HubStage s;
        QVERIFY(s.start());
        CurrentPlaylistItem entry;
        entry.playOrder = playOrder;
        // With no song id this is just the bare prefix, so the path offers no id to fall back on
        // either.
        entry.musicPath = QStringLiteral("applemusic://song/") + songId.trimmed();
        // The list holds one entry while its place is given as 5, so an index of 5 can come only
        // from the argument, not from a search of the list.
        QCOMPARE(QCoro::waitFor(s.service.queuePlayer()->play(entry, songId, {entry}, 5)).ok(), !index.isEmpty());
        const auto sent = s.f.player.requests(FakeAppleMusic::kQueueSelect);
        QCOMPARE(sent.size(), index.isEmpty() ? 0 : 1);
        if (index.isEmpty()) return;
        QCOMPARE(sent[0].queryValue("extra_queue_index"), index);
        QCOMPARE(sent[0].queryValue("extra_song_id"), songId.trimmed());
    }
};

// Runs on a QCoreApplication, so no display is needed. The moc output is included below because
// the Q_OBJECT class is defined in this .cpp.
QTEST_GUILESS_MAIN(TestAppleMusicHub)
#include "tst_apple_music_hub.moc"
