/*
 * Drives the album, artist and playlist page controllers as plain objects, without drawing a page,
 * and checks what they ask of a loopback OpenAPI, what they hand to a loopback player and what
 * state they show afterwards. A test starts the stage, attaches a controller to its screens, gives
 * it a card and calls start(), then waits on the list's state, since answers arrive through the
 * event loop. Deadlines and delays run on the stage's own clock, which a test moves by hand, so
 * requests must have reached the fakes before time is advanced. Replies held back at the OpenAPI
 * fake let a test decide which of two loads answers last. The final tests call the pages' colour,
 * order and wording rules directly.
 */
#include "features/netease_music/data/netease_open_api_client.h"
#include "app_localizations.h"
#include "fake_netease_album_artist.h"
#include "data/services/streaming/capabilities/streaming_search.h"
#include "data/services/streaming/streaming_page_road.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/application/netease_song_sheet_actions.h"
#include "features/netease_music/netease_music_service.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include "features/netease_music/presentation/netease_album_detail_controller.h"
#include "features/netease_music/presentation/netease_artist_detail_controller.h"
#include "features/netease_music/presentation/netease_memory_warnings.h"
#include "features/netease_music/presentation/netease_playlist_detail_controller.h"
#include "features/netease_music/data/netease_image_cache.h"
#include "features/netease_music/data/netease_image_fetcher.h"
#include "data/services/streaming/platform/streaming_platform_client.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "features/netease_music/presentation/netease_detail_page_rules.h"
#include "features/netease_music/presentation/netease_music_screens.h"
#include "features/netease_music/presentation/netease_recommend_tab_controller.h"
#include "netease_catalogue_stage.h"
#include "presentation/widgets/library/paged_list_model.h"
#include "providers/music_provider.h"
#include <QAbstractItemModelTester>
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTest>

// The album and artist pages' controllers over the fake player and OpenAPI:
// paging and what ends it, the load generation, daily mode, collecting,
// what a play hands the player and the check after a refused one.
namespace {
using AlbumArtist = FakeNetEaseAlbumArtist;

// Declaration order matters here: the screens hold pointers to the service and the music provider,
// so they are declared after both and destroyed before them. Controllers in the tests are declared
// after the stage for the same reason, as they use its screens.
struct DetailStage : NetEaseCatalogueStage {
    FakeNetEaseAlbumArtist albumArtist{openApi};
    NeteaseMusicService service;
    MusicProvider music{fixture.clock};
    std::unique_ptr<NetEaseMusicScreens> screens;
    QStringList toasts;

    // The servers must be running before routes are added and before the service is pointed at
    // them. Screens come last because they are built over a service that already has its OpenAPI
    // client. A false return leaves screens null, so a test has to stop there, which QVERIFY does.
    bool begin() {
        if (!start()) return false;
        albumArtist.install();
        service.useOpenApi(*fixture.api, settings, fixture.clock);
        // The OpenAPI fake is reached over TLS on loopback, so the client takes the fake
        // platform's TLS configuration in place of its usual one.
        service.openApiClient()->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        // Feeding the client a token response gives it an access token directly, so the tests need
        // no device login before their first request.
        service.openApiClient()->updateDeviceLoginAccessTokenFromResponse({{u"access_token"_qs, u"T"_qs}});
        screens = std::make_unique<NetEaseMusicScreens>(&service, &music);
        return true;
    }
    // Works for a controller that has setScreens(), a localeName property and a toast signal,
    // which lets the three page types share one setup. Call it before start(), so that the load
    // finds its screens and its toasts are recorded.
    template <class C>
    void attach(C& c) {
        c.setScreens(screens.get());
        // Expected texts in the tests are looked up with the same "en", so comparisons hold
        // whatever locale the machine runs in.
        c.setProperty("localeName", u"en"_qs);
        // The connection has no context object and captures the stage, so the controller must not
        // outlive it.
        QObject::connect(&c, &C::toast, [this](const QString& t) { toasts << t; });
    }
    // Covers come from the OpenAPI's host standing in for the CDN; their colours from `palette`.
    void readCovers(CoverPaletteExtractor& palette) {
        // The artwork settings name the fake's address as the picture host, so covers built with
        // serveCover() are fetched from loopback.
        service.useArtworkSettings({openApi.address().toString(), u"https://music.163.com/"_qs});
        service.imageFetcher()->useLoopbackTls(FakeTlsPlatform::clientConfiguration());
        // The screens keep a pointer to the caller's extractor, so it has to stay alive while a
        // page may still read covers.
        screens->usePalette(&palette);
    }
    // The offsets the album's song pages were asked at, in order.
    QList<int> albumOffsets() const {
        // Offsets are read from the requests the fake recorded, so a page asked twice appears
        // twice. A request without an offset would count as 0.
        QList<int> out;
        for (const QJsonObject& b : openApi.bizContents(AlbumArtist::kAlbumSongsPath)) out << b.value(u"offset").toInt();
        return out;
    }
    // The same reading for a path of the caller's choice, used where one page has two paged lists
    // and the test must tell their requests apart.
    QList<int> offsetsOf(const QString& path) const {
        QList<int> out;
        for (const QJsonObject& b : openApi.bizContents(path)) out << b.value(u"offset").toInt();
        return out;
    }
};

// Carries a title, artist and cover that the page can show before its detail answers. The type is
// a parameter because a daily card differs from an album card in that field.
QVariantMap detailAlbumCard(const QString& id, const QString& type = u"album"_qs) {
    return {{u"id"_qs, id}, {u"title"_qs, u"City Nights"_qs}, {u"artist"_qs, u"Artist 1"_qs},
            {u"coverUrl"_qs, u"https://p1.music.126.net/given.jpg"_qs}, {u"resourceType"_qs, type}};
}
// Has no artist field: for an artist the name is the title itself.
QVariantMap detailArtistCard(const QString& id, const QString& name = u"Zone Artist"_qs) {
    return {{u"id"_qs, id}, {u"title"_qs, name}, {u"coverUrl"_qs, u"https://p1.music.126.net/zone.jpg"_qs},
            {u"resourceType"_qs, u"artist"_qs}};
}

// Takes the names from the records the model holds, in row order, so a test can tell which load's
// songs are shown when the counts alone would agree.
QStringList detailNames(const StreamingRowModel& model) {
    QStringList out;
    for (int i = 0; i < model.rowCount(); ++i) out << model.recordAt(i).value<NetEaseSongRecord>().name;
    return out;
}

// Pages on until the controller says no more; false when it never settles.
template <class C>
bool detailPageToEnd(C& c, int most = 10) {
    // The bound keeps a controller that goes on claiming more pages from looping without end;
    // after `most` rounds the helper returns false and the calling test fails.
    for (int i = 0; i < most; ++i) {
        // Both flags are needed: loading covers the first page and loadingMore the later ones.
        // Calling loadMore() while either is set could be ignored and would be mistaken for the
        // end.
        if (!QTest::qWaitFor([&] { return !c.list()->state()->loading() && !c.list()->rows()->loadingMore(); }, 15'000)) return false;
        if (!c.list()->rows()->hasMore()) return true;
        // A request that was accepted sets loadingMore before loadMore() returns, which is what
        // the check after it relies on.
        c.loadMore();
        // Nothing asked: the page is at its end.
        if (!c.list()->rows()->loadingMore()) return true;
    }
    // Reached when the rounds run out while the list still says it has more.
    return false;
}
}  // namespace

// Each slot builds its own stage, so the requests, toasts and clock time of one test do not leak
// into another. A slot ending in _data supplies the rows for the slot of the same name.
class TestNetEaseDetailPages : public QObject {
    Q_OBJECT
private slots:
    // Rows give the catalogue size, whether its second half repeats the first, the offsets that
    // must be asked and the rows that must remain.
    void theAlbumPagesByEightyUntilAShortOrAllRepeatedPage_data() {
        QTest::addColumn<int>("songs");
        QTest::addColumn<bool>("repeat");
        QTest::addColumn<QList<int>>("offsets");
        QTest::addColumn<int>("rows");
        // 79 is one short of a full page of 80, so the first answer already proves the end and no
        // second request follows.
        QTest::newRow("79: one page") << 79 << false << QList<int>{0} << 79;
        // A full page cannot tell whether more exists, so offset 80 is asked and its empty answer
        // ends the paging with 80 rows.
        QTest::newRow("80: asks at 80") << 80 << false << QList<int>{0, 80} << 80;
        // Two full pages are followed by 170 - 160 = 10 songs at offset 160, a short page that
        // ends it.
        QTest::newRow("170: three pages") << 170 << false << QList<int>{0, 80, 160} << 170;
        // The second page is full, yet its 80 songs are already in the list. Nothing is added and
        // offset 160 is not asked, so a server repeating itself cannot keep the page loading.
        QTest::newRow("a page of repeats ends it") << 160 << true << QList<int>{0, 80} << 80;
    }
    void theAlbumPagesByEightyUntilAShortOrAllRepeatedPage() {
        QFETCH(int, songs);
        QFETCH(bool, repeat);
        QFETCH(QList<int>, offsets);
        QFETCH(int, rows);
        DetailStage s;
        QVERIFY(s.begin());
        // With repeat set, 160 becomes 80 songs followed by the same 80 again, so the page at
        // offset 80 has the ids of the page at offset 0.
        QJsonArray records = FakeNetEaseCatalogue::songs(u"al"_qs, repeat ? songs / 2 : songs);
        if (repeat)
            for (const QJsonValue& r : FakeNetEaseCatalogue::songs(u"al"_qs, songs / 2)) records.append(r);
        s.albumArtist.albums[u"al80"_qs].songs = records;
        NetEaseAlbumDetailController c;
        // The tester watches the model's row signals while pages are appended and reports a broken
        // insert as a test failure.
        QAbstractItemModelTester tester(c.songs(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        s.attach(c);
        c.setCard(detailAlbumCard(u"al80"_qs));
        c.start();
        QVERIFY(detailPageToEnd(c));
        // The whole list is compared, so a missing, repeated or wrongly ordered request fails as
        // well as a wrong offset.
        QCOMPARE(s.albumOffsets(), offsets);
        QCOMPARE(c.songs()->rowCount(), rows);
        // The label counts the rows kept, so in the repeating case it reads 80 and not the 160
        // songs the server sent.
        QCOMPARE(c.actions().playAllLabel, u"Play All("_qs + QString::number(rows) + u')');
        // At the end, a further scroll asks nothing.
        c.loadMore();
        QCOMPARE(s.albumOffsets(), offsets);
    }

    void aLaterAlbumLoadWinsOverAnEarlierOneAnsweringAfterIt() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseAlbumDetailController c;
        s.attach(c);
        c.setCard(detailAlbumCard(u"al80"_qs));
        // The queued hang goes to the next album request, which is the first load's. The reload's
        // request finds the ordinary route and is answered at once.
        s.openApi.queueReply("POST", AlbumArtist::kAlbumPath, FakeReply::hang());
        c.start();
        // Reloading before the first request is held could let the second request take the hang,
        // which would swap the two loads the test means to order.
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.heldCount(), 1, 15'000);
        c.reload();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading(), 15'000);
        QCOMPARE(c.shownTitle(), u"City Nights"_qs);
        QCOMPARE(c.songs()->rowCount(), 80);
        // The spy is made after the reload has finished, so the one signal it counts belongs to
        // the older load.
        QSignalSpy ended(&c, &NetEaseAlbumDetailController::loadEnded);
        s.openApi.releaseHeld(FakeReply::json(R"({"code":200,"data":{"id":"al80","name":"Stale Name"}})"));
        // The old load goes on to its songs, then finds itself replaced.
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15'000);
        // A load that was replaced reports false, and the title and row count below prove that
        // neither its detail nor its songs were applied.
        QCOMPARE(ended.first().at(0).toBool(), false);
        QCOMPARE(c.shownTitle(), u"City Nights"_qs);
        QCOMPARE(c.songs()->rowCount(), 80);
    }

    // Daily mode can come from either source alone: the flag on an ordinary album card, or the
    // card's type with no flag.
    void dailyModeIsOnePageWithoutCollectAndPlaysAsDailyRecommend_data() {
        QTest::addColumn<bool>("flag");
        QTest::addColumn<QString>("type");
        QTest::newRow("the recommend tab's flag") << true << u"album"_qs;
        // The spaces and capitals are deliberate: the type has to be recognised after trimming and
        // without regard to case.
        QTest::newRow("a daily card without the flag") << false << u" Daily_Song_Rec "_qs;
    }
    void dailyModeIsOnePageWithoutCollectAndPlaysAsDailyRecommend() {
        QFETCH(bool, flag);
        QFETCH(QString, type);
        DetailStage s;
        QVERIFY(s.begin());
        // With this sign the player fake receives a play whose `card` is the tapped song, which
        // the check at the end reads.
        s.netease.firmwareSign = u"1.0.5"_qs;
        NetEaseAlbumDetailController c;
        s.attach(c);
        c.setCard(detailAlbumCard(u"daily-1"_qs, type));
        // The flag is set by property name, as a page opened from QML would have it set, and
        // before start(), because the mode decides which songs are loaded.
        c.setProperty("dailyRecommendEntry", flag);
        QVERIFY(c.dailyMode());
        c.start();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && c.songs()->rowCount() > 0, 15'000);
        // "Song rec1" comes from the recommended songs, which shows that the card's own id,
        // "daily-1", was not loaded as an album.
        QCOMPARE(c.songs()->recordAt(0).value<NetEaseSongRecord>().name, u"Song rec1"_qs);
        // One scroll and one press on collect are tried so that the zero request counts below mean
        // refusal and not merely that nobody asked.
        c.loadMore();
        QVERIFY(!c.list()->rows()->hasMore());
        c.toggleCollect();
        QCOMPARE(s.openApi.requestCount(AlbumArtist::kAlbumSongsPath), 0);
        QCOMPARE(s.openApi.requestCount(AlbumArtist::kCollectedAlbumsPath), 0);
        QCOMPARE(s.openApi.requestCount(AlbumArtist::kCollectPath), 0);
        QCOMPARE(c.sourceCategory(), u"daily_recommend"_qs);
        // Row 1 is the second song, hence "rec2" in the play; a play that started at the top of
        // the list would send "rec1".
        c.list()->play(1);
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 15'000);
        const QJsonObject play = s.netease.plays().first();
        QCOMPARE(play.value(u"card"_qs).toObject().value(u"id"_qs).toString(), u"rec2"_qs);
    }

    // The state is not flipped by the press alone: the tests wait for it, since it settles after
    // the requests have been answered.
    void collectingAnAlbumSendsOnceAndReadsTheStateBack() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseAlbumDetailController c;
        s.attach(c);
        c.setCard(detailAlbumCard(u"al80"_qs));
        c.start();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading(), 15'000);
        QVERIFY(!c.collected());
        c.toggleCollect();
        QTRY_VERIFY_WITH_TIMEOUT(c.collected(), 15'000);
        // Comparing the complete list of bodies checks two things at once: one collect request was
        // sent, and it carried the album's id and nothing else.
        QCOMPARE(s.openApi.bizContents(AlbumArtist::kCollectPath), (QList<QJsonObject>{{{u"albumId"_qs, u"al80"_qs}}}));
        QCOMPARE(s.toasts.last(), lookupS(u"en"_qs).operationSuccess());
        c.toggleCollect();
        QTRY_VERIFY_WITH_TIMEOUT(!c.collected(), 15'000);
        QCOMPARE(s.openApi.requestCount(AlbumArtist::kUncollectPath), 1);
        // Removing has its own toast text, different from the general success text shown after
        // adding.
        QCOMPARE(s.toasts.last(), lookupS(u"en"_qs).unfavoriteAction());
    }

    void anAlbumWithoutIdOrArtistRefusesCollectAndTheArtistPage() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseAlbumDetailController c;
        s.attach(c);
        QSignalSpy opened(&c, &NetEaseAlbumDetailController::openRoute);
        // The card has a title only. Both actions must refuse before anything leaves the page, so
        // this test needs no start() and no waiting.
        c.setCard({{u"title"_qs, u"Nowhere"_qs}});
        c.toggleCollect();
        c.openArtist();
        const S en = lookupS(u"en"_qs);
        // The toasts are compared in the order of the calls: first the refused collect, then the
        // refused artist page.
        QCOMPARE(s.toasts, (QStringList{en.favoriteOperationFailed(), en.noFavoriteArtists()}));
        // Without an artist the subtitle falls back to a fixed text, and without an id the source
        // id falls back to "album".
        QCOMPARE(c.shownSubtitle(), en.myPlaylistTitle());
        QCOMPARE(c.sourceId(), u"album"_qs);
        QCOMPARE(opened.count(), 0);
        QCOMPARE(s.openApi.requestCount(AlbumArtist::kCollectPath), 0);
    }

    // The page is not started: the card alone carries enough for the artist line to open its
    // route.
    void theArtistLineOpensTheArtistPageByName() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseAlbumDetailController c;
        s.attach(c);
        QSignalSpy opened(&c, &NetEaseAlbumDetailController::openRoute);
        c.setCard(detailAlbumCard(u"al80"_qs));
        c.openArtist();
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toString(), u"NetEaseArtistDetailPage"_qs);
        const QVariantMap card = opened.first().at(1).toMap().value(u"card"_qs).toMap();
        // The card knows the artist by name and has no artist id, so the name fills both the id
        // and the title of the card handed on.
        QCOMPARE(card.value(u"id"_qs).toString(), u"Artist 1"_qs);
        QCOMPARE(card.value(u"title"_qs).toString(), u"Artist 1"_qs);
        QCOMPARE(card.value(u"resourceType"_qs).toString(), u"artist"_qs);
    }

    // A refused first batch of an older player: the hand-over waits 800 ms, then
    // goes on with the rest only when the player plays the tapped song after all.
    void aRefusedPlayGoesOnOnlyWhenThePlayerPlaysTheSongAfterAll_data() {
        QTest::addColumn<bool>("playing");
        QTest::newRow("the player plays it") << true;
        QTest::newRow("it does not") << false;
    }
    void aRefusedPlayGoesOnOnlyWhenThePlayerPlaysTheSongAfterAll() {
        QFETCH(bool, playing);
        DetailStage s;
        QVERIFY(s.begin());
        // This sign selects the older player's hand-over, where the tapped song goes first and the
        // rest follows in further plays. That is why a count above 1 means the hand-over went on.
        s.netease.firmwareSign = u"1.0.5"_qs;
        NetEaseAlbumDetailController c{s.fixture.clock};  // the 800 ms check waits on the page's clock
        s.attach(c);
        c.setCard(detailAlbumCard(u"al80"_qs));
        c.start();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading(), 15'000);
        // The refusal is set after the songs have loaded and before the tap, so it meets the first
        // batch.
        s.netease.singleReply = FakeReply::json(R"({"code":500,"message":"busy"})");
        c.list()->play(2);
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 15'000);
        // Switched back once the first play is on record, so a batch that follows is accepted and
        // cannot be held up by a second refusal.
        s.netease.singleReply = FakeReply::json(R"({"code":200,"message":"ok"})");
        if (playing) {
            MusicModel now;
            // Row 2 is the third song and the fake numbers its songs from 1, so "Song al3" is the
            // tapped one. Title and artist must both match it for the player to count as playing
            // it.
            now.title = u"Song al3"_qs;
            now.artist = u"Artist 0"_qs;
            s.music.setCurrentPlayingMusic(now);
        }
        // At 799 ms the check is still 1 ms away, so a second play by now would mean the page did
        // not wait.
        s.fixture.clock.advance(799);
        QCOMPARE(s.netease.plays().size(), 1);
        // Then the rest follows in batches 1200 ms apart, or nothing does.
        const auto further = [&] {
            // Calling this moves the clock by 100 ms as a side effect. QTRY_VERIFY evaluates its
            // condition again and again, so the retries themselves carry time past the 800 ms
            // check and the gap between batches.
            s.fixture.clock.advance(100);
            return s.netease.plays().size() > 1;
        };
        if (playing) {
            QTRY_VERIFY_WITH_TIMEOUT(further(), 15'000);
        } else {
            // Forty steps of 100 ms take the clock from 799 to 4799 ms, beyond the check at 800 ms
            // and beyond the first batch's gap of 1200 ms.
            for (int i = 0; i < 40; ++i) QVERIFY(!further());
        }
    }

    // The roaming quick card's refused play: the tap answers only after the
    // 800 ms check, the mark staying until then.
    void aRefusedQuickCardPlayAnswersAfterTheCheck() {
        DetailStage s;
        QVERIFY(s.begin());
        s.netease.firmwareSign = u"1.0.5"_qs;
        s.netease.singleReply = FakeReply::json(R"({"code":500,"message":"busy"})");
        // The tab gets the stage's clock, so its 800 ms wait is moved by hand. It is wired up
        // without attach(), which does the same for the detail pages.
        NetEaseRecommendTabController tab{s.fixture.clock};
        tab.setScreens(s.screens.get());
        tab.setLocaleName(u"en"_qs);
        QObject::connect(&tab, &NetEaseRecommendTabController::toast, [&s](const QString& t) { s.toasts << t; });
        tab.tapQuickCard(2);
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 15'000);
        // The mark is set while the play is under way and names the pressed card's kind; index 2
        // is "fm".
        QCOMPARE(tab.busyQuickKind(), u"fm"_qs);
        // The refusal has come back once the 800 ms check waits (a busy machine answers late).
        const qint64 refusedAt = s.fixture.clock.nowMs();
        // Waiting for a timer due exactly 800 ms ahead proves that the check is armed. Advancing
        // earlier would move the clock before the timer exists, and the 799 + 1 steps would miss
        // it.
        QTRY_COMPARE_WITH_TIMEOUT(s.fixture.clock.nextDueMs(), refusedAt + 800, 15'000);
        s.fixture.clock.advance(799);
        QVERIFY(s.toasts.isEmpty());
        s.fixture.clock.advance(1);
        QTRY_COMPARE_WITH_TIMEOUT(s.toasts.size(), 1, 15'000);
        // The text is the player's own message from its refusal, shown unchanged. The mark has
        // gone by the time the toast is there.
        QCOMPARE(s.toasts.first(), u"busy"_qs);
        QVERIFY(tab.busyQuickKind().isEmpty());
    }

    // Rows name the tab that is scrolled and the offsets each list's paged route must have seen by
    // then.
    void theArtistPagesEachTabByThirty_data() {
        QTest::addColumn<int>("songs");
        QTest::addColumn<int>("tab");
        QTest::addColumn<QList<int>>("songOffsets");
        QTest::addColumn<QList<int>>("albumOffsets");
        // One song short of a page of 30, so scrolling asks nothing further.
        QTest::newRow("29 songs: no paging") << 29 << 0 << QList<int>{0} << QList<int>{};
        // A full first page, so the songs are asked again at 30. The album list stays empty
        // because its later pages are asked only from its own tab.
        QTest::newRow("30 songs: asks at 30") << 30 << 0 << QList<int>{0, 30} << QList<int>{};
        // The songs are also a full page here, yet their offsets stay at 0: a scroll on the albums
        // tab leaves them alone. The album search starts at 30 because the first 30 albums came
        // from the artist's own route.
        QTest::newRow("the albums tab pages albums only") << 30 << 1 << QList<int>{0} << QList<int>{30};
    }
    void theArtistPagesEachTabByThirty() {
        QFETCH(int, songs);
        QFETCH(int, tab);
        QFETCH(QList<int>, songOffsets);
        QFETCH(QList<int>, albumOffsets);
        DetailStage s;
        QVERIFY(s.begin());
        s.albumArtist.artistSongs[u"ar30"_qs] = FakeNetEaseCatalogue::songs(u"ars"_qs, songs);
        // Both album sources share the prefix, so the first 30 search records have the ids already
        // listed. The page at offset 30 then brings numbers 31 to 33.
        s.albumArtist.artistAlbums[u"ar30"_qs] = FakeNetEaseAlbumArtist::albumRecords(u"ara"_qs, 30, u"Zone Artist"_qs);
        s.albumArtist.albumSearch = FakeNetEaseAlbumArtist::albumRecords(u"ara"_qs, 33, u"Zone Artist"_qs);
        NetEaseArtistDetailController c;
        // Both models are watched, since the two tabs append rows through separate models of one
        // controller.
        QAbstractItemModelTester songsTester(c.songs(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        QAbstractItemModelTester albumsTester(c.albums(), QAbstractItemModelTester::FailureReportingMode::QtTest);
        s.attach(c);
        c.setCard(detailArtistCard(u"ar30"_qs));
        c.start();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && c.hasDetail(), 15'000);
        QCOMPARE(c.songs()->rowCount(), songs);
        QCOMPARE(c.albums()->rowCount(), 30);
        // The current tab decides which list loadMore() extends, so it has to be set before the
        // scroll.
        c.list()->setTab(tab);
        c.loadMore();
        // Only the scrolled list is waited for. When nothing was asked, its flag is already clear
        // and the wait ends at once.
        QTRY_VERIFY_WITH_TIMEOUT(!(tab == 0 ? c.songs() : c.albums())->loadingMore(), 15'000);
        QCOMPARE(s.offsetsOf(AlbumArtist::kArtistSongsPath), songOffsets);
        QCOMPARE(s.offsetsOf(AlbumArtist::kAlbumSearchPath), albumOffsets);
        // Three of the 33 searched albums are new.
        if (tab == 1) QCOMPARE(c.albums()->rowCount(), 33);
    }

    void aLaterArtistLoadWinsOverAnEarlierOneAnsweringAfterIt() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseArtistDetailController c;
        s.attach(c);
        c.setCard(detailArtistCard(u"ar30"_qs));
        // The songs request is the one held here, so the first load stays open in the middle while
        // the reload runs through.
        s.openApi.queueReply("GET", AlbumArtist::kArtistSongsPath, FakeReply::hang());
        c.start();
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.heldCount(), 1, 15'000);
        c.reload();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && c.hasDetail(), 15'000);
        QCOMPARE(c.songs()->rowCount(), 30);
        // As in the album test, the spy starts after the newer load has ended, so it counts the
        // old load alone.
        QSignalSpy ended(&c, &NetEaseArtistDetailController::loadEnded);
        // The old load answers last, with other songs.
        QJsonObject stale{{u"code"_qs, 200},
                          {u"data"_qs, QJsonObject{{u"records"_qs, FakeNetEaseCatalogue::songs(u"old"_qs, 3)}}}};
        s.openApi.releaseHeld(FakeReply::json(QJsonDocument(stale).toJson()));
        QTRY_COMPARE_WITH_TIMEOUT(ended.count(), 1, 15'000);
        QCOMPARE(ended.first().at(0).toBool(), false);
        QCOMPARE(c.songs()->rowCount(), 30);
        // The stale answer has 3 songs with the prefix "old". The count shows they did not replace
        // the list, and the first name shows that the rows are still the newer load's.
        QCOMPARE(detailNames(*c.songs()).first(), u"Song ars1"_qs);
    }

    void anArtistAlbumOpensTheAlbumPageOutOfDailyMode() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseArtistDetailController c;
        s.attach(c);
        QSignalSpy opened(&c, &NetEaseArtistDetailController::openRoute);
        c.setCard(detailArtistCard(u"ar30"_qs));
        c.start();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && c.albums()->rowCount() == 4, 15'000);
        // Row 1 is the second album, "ara2". The false flag below matters because the album page
        // would otherwise open as a daily list, without collecting or paging.
        c.openAlbum(1);
        QCOMPARE(opened.count(), 1);
        QCOMPARE(opened.first().at(0).toString(), u"NetEaseAlbumDetailPage"_qs);
        const QVariantMap props = opened.first().at(1).toMap();
        QCOMPARE(props.value(u"card"_qs).toMap().value(u"id"_qs).toString(), u"ara2"_qs);
        QCOMPARE(props.value(u"isDailyRecommendEntry"_qs).toBool(), false);
    }

    void theArtistPlaysASongFromTheArtistAndRefusesOnesWithoutId() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseArtistDetailController c;
        s.attach(c);
        c.setCard(detailArtistCard(u"ar30"_qs));
        c.start();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && c.hasDetail(), 15'000);
        // The song is the fifth row, but the id checked afterwards is that of the first track
        // entry, "ar30": the play names the artist as its source.
        c.playSong(4);
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 15'000);
        const QJsonObject play = s.netease.plays().first();
        QCOMPARE(play.value(u"tracks"_qs).toArray().first().toObject().value(u"id"_qs).toString(), u"ar30"_qs);
        QCOMPARE(c.actions().playAllLabel, u"Play All(30)"_qs);
    }

    // The hub's collection cards: the page of each kind, a playlist's flags from its role.
    void aHubCardOpensThePageOfItsKind_data() {
        QTest::addColumn<int>("type");
        QTest::addColumn<int>("role");
        QTest::addColumn<QString>("route");
        // A QVariant keeps three cases apart: known to be collected, known not to be, and not
        // known. The recent playlist uses the last, which leaves the page to find out for itself.
        QTest::addColumn<QVariant>("collected");
        QTest::addColumn<bool>("own");
        using T = FavoriteResourceType;
        using R = FavoriteMembershipRole;
        QTest::newRow("a saved playlist") << int(T::playlist) << int(R::saved) << u"NetEasePlaylistDetailPage"_qs
                                          << QVariant(true) << false;
        QTest::newRow("an own playlist") << int(T::playlist) << int(R::owned) << u"NetEasePlaylistDetailPage"_qs
                                         << QVariant(false) << true;
        QTest::newRow("a recent playlist") << int(T::playlist) << int(R::recent) << u"NetEasePlaylistDetailPage"_qs
                                           << QVariant() << false;
        QTest::newRow("an album") << int(T::album) << int(R::saved) << u"NetEaseAlbumDetailPage"_qs << QVariant() << false;
        QTest::newRow("an artist") << int(T::artist) << int(R::saved) << u"NetEaseArtistDetailPage"_qs << QVariant() << false;
        // A song has no page, which the empty route stands for.
        QTest::newRow("a song has none") << int(T::song) << int(R::liked) << QString() << QVariant() << false;
    }
    void aHubCardOpensThePageOfItsKind() {
        QFETCH(int, type);
        QFETCH(int, role);
        QFETCH(QString, route);
        QFETCH(QVariant, collected);
        QFETCH(bool, own);
        FavoriteItem item;
        item.resourceType = FavoriteResourceType(type);
        item.membershipRole = FavoriteMembershipRole(role);
        item.title = u"Shelf"_qs;
        item.resourceRef.kind = FavoriteResourceRef::streamingKindOf(item.resourceType);
        item.resourceRef.collectionId = u"c1"_qs;
        // The raw record says "playlist" in every row, including the album and artist rows, so
        // those pass only if the page is chosen from the item's own type.
        item.resourceRef.raw = {{u"id"_qs, u"c1"_qs}, {u"resourceType"_qs, u"playlist"_qs}};
        const auto page = NetEasePageRoutes::ofFavorite(item);
        // An answer without a page is a valid result here. It is compared first, so the lines
        // below may read the page.
        QCOMPARE(page.has_value(), !route.isEmpty());
        if (!page) return;
        QCOMPARE(page->route, route);
        const QVariantMap card = page->properties.value(u"card"_qs).toMap();
        QCOMPARE(card.value(u"id"_qs).toString(), u"c1"_qs);
        QCOMPARE(card.value(u"title"_qs).toString(), u"Shelf"_qs);
        if (item.resourceType == FavoriteResourceType::playlist) {
            // When the state is unknown the property has to be an invalid value; a plain false
            // would tell the page that the playlist is not collected.
            QCOMPARE(page->properties.value(u"initiallyCollected"_qs), collected);
            QCOMPARE(page->properties.value(u"createdByUser"_qs).toBool(), own);
        }
        if (item.resourceType == FavoriteResourceType::album)
            QCOMPARE(page->properties.value(u"isDailyRecommendEntry"_qs).toBool(), false);
    }

    // The song sheet's artist and album entries and the search results' rows
    // open the service's pages through the registry's road.
    void theServicesOpenersTakeThePageRoad() {
        DetailStage s;
        QVERIFY(s.begin());
        NetEaseSongActions& actions = *s.service.songSheetActions();
        // The song has an album title and no id, a case the opener must still accept.
        const NetEaseQueueCard song{.title = u"City Nights"_qs, .subtitle = u"Artist 1"_qs, .kind = u"album"_qs,
                                    .artistName = u"Artist 1"_qs};
        // Without the road the pages are not available.
        QVERIFY(!QCoro::waitFor(actions.openAlbum(song)).ok());
        StreamingPageRoad road(nullptr);
        // From here on the openers ask the road for a page. The spy counts only what is asked
        // after this point, so the failed attempt above is not among the three.
        s.service.attachPages(&road);
        QSignalSpy opened(&road, &StreamingPageRoad::pageRequested);
        QVERIFY(QCoro::waitFor(actions.openAlbum(song)).ok());
        const NetEaseQueueCard singer{.id = u"Recent Singer"_qs, .title = u"Recent Singer"_qs, .kind = u"artist"_qs,
                                      .artistName = u"Recent Singer"_qs};
        QVERIFY(QCoro::waitFor(actions.openArtist(singer)).ok());
        StreamingSearchHit hit;
        hit.payload = {{u"id"_qs, u"al80"_qs}, {u"title"_qs, u"City Nights"_qs}, {u"resourceType"_qs, u"album"_qs}};
        QVERIFY(QCoro::waitFor(s.service.search()->openAlbum(hit)).ok());
        QCOMPARE(opened.count(), 3);
        // The road's signal carries the route as its second argument and the properties as its
        // third, and the two readers below rely on that order.
        const auto routeOf = [&](int i) { return opened.at(i).at(1).toString(); };
        const auto cardOf = [&](int i) { return opened.at(i).at(2).toMap().value(u"card"_qs).toMap(); };
        QCOMPARE(routeOf(0), u"NetEaseAlbumDetailPage"_qs);
        // A missing album id is handed on as empty: the title is not put in its place, unlike the
        // artist line of the album page, where the name serves as id.
        QCOMPARE(cardOf(0).value(u"id"_qs).toString(), QString());
        QCOMPARE(cardOf(0).value(u"title"_qs).toString(), u"City Nights"_qs);
        QCOMPARE(cardOf(0).value(u"resourceType"_qs).toString(), u"album"_qs);
        QCOMPARE(opened.at(0).at(2).toMap().value(u"isDailyRecommendEntry"_qs), QVariant(false));
        QCOMPARE(routeOf(1), u"NetEaseArtistDetailPage"_qs);
        QCOMPARE(cardOf(1).value(u"id"_qs).toString(), u"Recent Singer"_qs);
        QCOMPARE(cardOf(1).value(u"resourceType"_qs).toString(), u"artist"_qs);
        QCOMPARE(routeOf(2), u"NetEaseAlbumDetailPage"_qs);
        QCOMPARE(cardOf(2).value(u"id"_qs).toString(), u"al80"_qs);
        // The road is declared after the stage and is destroyed first, so the service has to let
        // go of its pointer before the test ends.
        s.service.attachPages(nullptr);
    }

    // A song page of the playlist has one limit, the client's deadline on the app's clock: a first page that
    // does not come ends the load with the time-out in the page's error (its late answer is
    // not used), a next page that does not come toasts the failure and is asked again later.
    void aPlaylistPageThatDoesNotComeEndsAtItsLimit_data() {
        QTest::addColumn<bool>("firstPage");
        QTest::newRow("first page") << true;
        QTest::newRow("next page") << false;
    }
    void aPlaylistPageThatDoesNotComeEndsAtItsLimit() {
        QFETCH(bool, firstPage);
        const S en = lookupS(u"en"_qs);
        const QString songsPath = u"/openapi/music/basic/playlist/song/list/get/v3"_qs;
        DetailStage s;
        QVERIFY(s.begin());
        // 150 songs make one full page of 100 and a rest of 50, so a next page exists to be held.
        s.catalogue.playlistSongs.insert(u"slow"_qs, FakeNetEaseCatalogue::songs(u"sl"_qs, 150));
        NetEasePlaylistDetailController c;
        s.attach(c);
        c.setCard({{u"id"_qs, u"slow"_qs}, {u"title"_qs, u"Slow"_qs}, {u"resourceType"_qs, u"playlist"_qs}});
        // Held before start() in one row and after the first 100 songs in the other. The test does
        // not lift the hold, yet expects the retry to be answered, so it counts on the hold taking
        // one request.
        if (firstPage) s.catalogue.holdSongsOf.insert(u"slow"_qs);
        c.start();
        if (!firstPage) {
            QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && c.songCount() == 100, 15'000);
            s.catalogue.holdSongsOf.insert(u"slow"_qs);
            c.loadMore();
            QVERIFY(c.list()->rows()->loadingMore());
        }
        // The request must have reached the server before time moves; otherwise the clock would
        // run before the deadline had started.
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.heldCount(), 1, 15'000);
        // The client's deadline is the page's one limit.
        const qint64 limit = NetEaseOpenApiClient::kTimeoutMs;
        // Splitting the limit into limit - 1 and 1 shows both that the page does not give up early
        // and that it gives up on the exact millisecond.
        s.fixture.clock.advance(limit - 1);
        QCOMPARE(firstPage ? c.list()->state()->loading() : c.list()->rows()->loadingMore(), true);
        s.fixture.clock.advance(1);
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && !c.list()->rows()->loadingMore(), 5'000);
        if (firstPage) {
            // With no songs to show, the failure takes the page's place as its error text. A
            // failed next page leaves 100 songs on screen, so there a toast is enough and the
            // error text stays empty.
            QCOMPARE(c.errorText(), en.neteasePlaylistLoadFailed(en.neteasePlaylistSongsLoadTimeout()));
            QCOMPARE(c.songCount(), 0);
        } else {
            QCOMPARE(s.toasts, QStringList{en.loadFailed()});
            QCOMPARE(c.songCount(), 100);
        }
        // The late answer changes nothing; a retry, or the footer's, asks again and shows the songs.
        const QJsonObject late{{u"code"_qs, 200},
                               {u"data"_qs, QJsonObject{{u"records"_qs, FakeNetEaseCatalogue::songs(u"late"_qs, 3)}}}};
        // The late records have their own prefix and number 3, so using them would alter either
        // the count or a name checked below.
        s.openApi.releaseHeld(FakeReply::json(QJsonDocument(late).toJson()));
        if (firstPage) c.reload();
        else c.list()->retryMore();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && !c.list()->rows()->loadingMore() && c.songCount() == (firstPage ? 100 : 150), 15'000);
        QVERIFY(c.errorText().isEmpty());
        // Names are checked in order from "Song sl1" on, which catches a page appended twice or
        // inserted in the wrong place.
        for (int i = 0; i < c.songCount(); ++i)
            QCOMPARE(c.model()->recordAt(i).value<NetEaseSongRecord>().name, u"Song sl%1"_qs.arg(i + 1));
        QList<int> offsets;
        for (const QJsonObject& b : s.openApi.bizContents(songsPath)) offsets << b.value(u"offset").toInt();
        // The timed-out request and its retry ask for the same offset: 0 twice for the first page,
        // or 0 and then 100 twice for the next. A failed page must not move the offset on.
        QCOMPARE(offsets, firstPage ? (QList<int>{0, 0}) : (QList<int>{0, 100, 100}));
    }

    // A playlist the user collected, opened with no state known: songs that fail on opening still
    // leave the collect button saying collected; a pull whose songs and collected read both fail
    // keeps the songs, shows no error and keeps the state last known.
    void aCollectedPlaylistStaysCollectedWhileItsSongsFail_data() {
        QTest::addColumn<bool>("pulled");
        QTest::newRow("songs fail on opening") << false;
        QTest::newRow("a pull fails over the songs") << true;
    }
    void aCollectedPlaylistStaysCollectedWhileItsSongsFail() {
        QFETCH(bool, pulled);
        const QString subedPath = u"/openapi/music/basic/playlist/subed/get/v2"_qs;
        DetailStage s;
        QVERIFY(s.begin());
        s.catalogue.playlistSongs.insert(u"kept"_qs, FakeNetEaseCatalogue::songs(u"k"_qs, 150));
        // Only the server's list of collected playlists knows the state; the card given below does
        // not say it.
        s.catalogue.collectedPlaylists.append(FakeNetEaseCatalogue::playlistRecord(u"kept"_qs, u"Kept"_qs, 150));
        NetEasePlaylistDetailController c;
        s.attach(c);
        c.setCard({{u"id"_qs, u"kept"_qs}, {u"title"_qs, u"Kept"_qs}, {u"resourceType"_qs, u"playlist"_qs}});
        if (!pulled) s.catalogue.failSongsOf.insert(u"kept"_qs);
        c.start();
        QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading(), 15'000);
        // The collected state is read by a request of its own and may arrive after the songs have
        // ended, so it gets its own wait.
        QTRY_VERIFY_WITH_TIMEOUT(c.collected(), 15'000);
        if (pulled) {
            QCOMPARE(c.songCount(), 100);
            // Counted before the reload, so that the wait below recognises the new request among
            // earlier ones.
            const int asked = s.openApi.requestCount(subedPath);
            s.catalogue.failSongsOf.insert(u"kept"_qs);
            // The songs and the collected read must both fail in the same pull, hence one failure
            // in the catalogue and one queued reply.
            s.openApi.queueReply("GET", subedPath, FakeReply::withStatus(503, "busy"));
            c.reload();
            QTRY_VERIFY_WITH_TIMEOUT(!c.list()->state()->loading() && s.openApi.requestCount(subedPath) > asked, 15'000);
            // The fake drops the id once it has failed a request for it. Waiting for that proves
            // the failure was served, so the unchanged 100 songs are not merely an answer still on
            // its way.
            QTRY_VERIFY_WITH_TIMEOUT(!s.catalogue.failSongsOf.contains(u"kept"_qs), 15'000);
            QCOMPARE(c.songCount(), 100);
            QVERIFY(c.errorText().isEmpty());
            QVERIFY(s.toasts.isEmpty());
        } else {
            QCOMPARE(c.songCount(), 0);
            QVERIFY(!c.errorText().isEmpty());
        }
        // Holds for both rows: neither failed songs nor a failed read of the state may turn a
        // known "collected" back.
        QVERIFY(c.collected());
        // The button's words: collected, never "Favorite".
        const S en = lookupS(u"en"_qs);
        QCOMPARE(c.actions().collectLabel, en.favoriteAdded());
    }

    // The cover's colours and bytes the playlist page read are let go on a memory warning (the
    // window told to let go of its pictures too) and when the page goes.
    void aPlaylistPageLetsGoOfItsPicturesOnAMemoryWarningAndWhenItGoes() {
        DetailStage s;
        QVERIFY(s.begin());
        CoverPaletteExtractor palette(s.fixture.clock);
        s.readCovers(palette);
        NetEaseImageCache* covers = s.service.imageCache();
        QVERIFY(covers);
        s.catalogue.playlistSongs.insert(u"pic"_qs, FakeNetEaseCatalogue::songs(u"pc"_qs, 3));
        const QVariantMap card{{u"id"_qs, u"pic"_qs}, {u"title"_qs, u"Pictures"_qs}, {u"resourceType"_qs, u"playlist"_qs},
                               {u"coverUrl"_qs, s.openApi.serveCover(u"pic"_qs)}};
        // Held by pointer so that the page can be destroyed in the middle of the test, while the
        // service and the screens live on.
        auto c = std::make_unique<NetEasePlaylistDetailController>();
        s.attach(*c);
        QSignalSpy released(c.get(), &NetEasePlaylistDetailController::releaseWindowImages);
        c->setCard(card);
        c->start();
        // Two colours mean the cover was fetched and its palette read, so both caches have
        // something to lose when the warning comes.
        QTRY_COMPARE_WITH_TIMEOUT(c->gradient().size(), 2, 15'000);
        QVERIFY(covers->count() > 0);
        QVERIFY(palette.cacheSize() > 0);

        // The effects are checked right after raise() without waiting: the caches must be empty by
        // the time it returns.
        s.screens->memoryWarnings()->raise();
        QCOMPARE(covers->count(), 0);
        QCOMPARE(palette.cacheSize(), 0);
        QCOMPARE(released.count(), 1);
        // The colours shown stay; a platform's notifier given to the screens is heard the same way.
        QCOMPARE(c->gradient().size(), 2);
        NetEaseMemoryWarnings platform;
        s.screens->useMemoryWarnings(&platform);
        QCOMPARE(s.screens->memoryWarnings(), &platform);
        // The page is given the screens again after the notifier was exchanged. The count then
        // goes from 1 to exactly 2, so one warning is handled once.
        c->setScreens(s.screens.get());
        platform.raise();
        QCOMPARE(released.count(), 2);

        // Read again, then the page goes.
        c->reload();
        // A second page with the same cover is alive when the first one goes. The caches are
        // shared through the service and the extractor, and they are emptied all the same.
        NetEasePlaylistDetailController other;
        s.attach(other);
        other.setCard(card);
        other.start();
        QTRY_VERIFY_WITH_TIMEOUT(covers->count() > 0 && palette.cacheSize() > 0, 15'000);
        c.reset();
        QCOMPARE(covers->count(), 0);
        QCOMPARE(palette.cacheSize(), 0);
        // The platform notifier is a local of this test and goes before the stage does, so the
        // screens must stop pointing at it.
        s.screens->useMemoryWarnings(nullptr);
    }

    // A CDN that never answers ends at the platform client's deadline on the app's clock; the
    // page keeps its stand-in colours and caches nothing.
    void aSilentCdnEndsAtTheClientsDeadlineAndThePageKeepsItsStandIn() {
        DetailStage s;
        QVERIFY(s.begin());
        CoverPaletteExtractor palette(s.fixture.clock);
        s.readCovers(palette);
        s.catalogue.playlistSongs.insert(u"pic"_qs, FakeNetEaseCatalogue::songs(u"pc"_qs, 3));
        const QString cover = s.openApi.serveCover(u"pic"_qs);
        const QString path = QUrl(cover).path();
        // Replaces the cover's working route, so the picture request is accepted and stays without
        // an answer.
        s.openApi.setRoute("GET", path, FakeReply::hang());
        const QVariantMap card{{u"id"_qs, u"pic"_qs}, {u"title"_qs, u"Pictures"_qs}, {u"resourceType"_qs, u"playlist"_qs},
                               {u"coverUrl"_qs, cover}};
        NetEasePlaylistDetailController c;
        s.attach(c);
        c.setCard(card);
        c.start();
        // The deadline can only be tested once the request is out, so the clock is left alone
        // until the server has seen it.
        QTRY_COMPARE_WITH_TIMEOUT(s.openApi.requestCount(path), 1, 15'000);
        s.fixture.clock.advance(PlatformRequestLimits::kDeadlineMs);
        QCOMPARE(c.gradient().size(), 0);
        QCOMPARE(s.service.imageCache()->count(), 0);
        // The fetch is over (a pending one would be joined): the next read asks the CDN again.
        s.openApi.serveCover(u"pic"_qs);
        // Serving the cover again puts the working route back at the same path. The count of 2
        // below is the silent request and this one, so the failure was not remembered either.
        const std::optional<QByteArray> again = QCoro::waitFor(s.service.imageCache()->load(cover));
        QVERIFY(again && !again->isEmpty());
        QCOMPARE(s.openApi.requestCount(path), 2);
    }

    void pinnedHeaderColour_data() {
        QTest::addColumn<QColor>("given");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("none") << QColor() << QColor(0xFF15191DU);
        // The expected value fits a mix of 62% of the given colour with 38% of 0B0D10: 0.62 x 255
        // + 0.38 x 11 = 162, which is A2. The next row follows from it, as 0B0D10 mixed with
        // itself does not change.
        QTest::newRow("white") << QColor(0xFFFFFFFFU) << QColor(0xFFA2A3A4U);
        QTest::newRow("near black stays") << QColor(0xFF0B0D10U) << QColor(0xFF0B0D10U);
    }
    void pinnedHeaderColour() {
        QFETCH(QColor, given);
        QFETCH(QColor, expected);
        // An invalid QColor in the row stands for a page without a colour, which the rule takes as
        // an empty optional.
        const std::optional<QColor> colour = given.isValid() ? std::optional<QColor>(given) : std::nullopt;
        QCOMPARE(NetEaseDetailPageRules::pinnedHeaderColor(colour), expected);
    }

    void coverBackground_data() {
        QTest::addColumn<QList<QColor>>("gradient");
        QTest::addColumn<QList<QColor>>("expected");
        const QColor black(Qt::black);
        QTest::newRow("no colours") << QList<QColor>{} << QList<QColor>{QColor(0xFF242424U), QColor(0xFF101010U), black};
        // The second colour of the cover is not used. The middle one is the first at 45%: 255 x
        // 0.45 = 115 (73), 128 x 0.45 = 58 (3A) and 64 x 0.45 = 29 (1D).
        QTest::newRow("the first of two") << QList<QColor>{QColor(0xFFFF8040U), QColor(0xFF102030U)}
                                          << QList<QColor>{QColor(0xFFFF8040U), QColor(0xFF733A1DU), black};
        // An invalid first colour is treated like an empty list, so the page does not paint with a
        // colour that has no value.
        QTest::newRow("an invalid colour") << QList<QColor>{QColor()}
                                           << QList<QColor>{QColor(0xFF242424U), QColor(0xFF101010U), black};
        QTest::newRow("black stays") << QList<QColor>{black} << QList<QColor>{black, black, black};
    }
    void coverBackground() {
        QFETCH(QList<QColor>, gradient);
        QFETCH(QList<QColor>, expected);
        const QList<QColor> got = NetEaseDetailPageRules::coverBackground(gradient);
        // The size is checked first because at() may not be called past the end.
        QCOMPARE(got.size(), 3);
        // Comparing rgba() keeps the check to 8 bits a channel. QColor's own comparison also looks
        // at finer channel values, which a computed colour may not match.
        for (int i = 0; i < 3; ++i) QCOMPARE(got.at(i).rgba(), expected.at(i).rgba());
    }

    // The album and artist pages draw their cover's colours: the background from the
    // first, the pinned bar from it too.
    void theAlbumAndArtistPagesTakeTheirCoversColours_data() {
        QTest::addColumn<bool>("album");
        QTest::newRow("album") << true;
        QTest::newRow("artist") << false;
    }
    void theAlbumAndArtistPagesTakeTheirCoversColours() {
        QFETCH(bool, album);
        DetailStage s;
        QVERIFY(s.begin());
        CoverPaletteExtractor palette(s.fixture.clock);
        s.readCovers(palette);
        QVariantMap card = album ? detailAlbumCard(u"al80"_qs) : detailArtistCard(u"ar30"_qs);
        card.insert(u"coverUrl"_qs, s.openApi.serveCover(album ? u"al80"_qs : u"ar30"_qs));
        // The album's reply names the same picture.
        s.albumArtist.albums[u"al80"_qs].picUrl = card.value(u"coverUrl"_qs).toString();
        NetEaseAlbumDetailController albumPage;
        NetEaseArtistDetailController artistPage;
        // Through QObject the rest of the test can use property names for either page. One side
        // needs the cast because the two controller pointers have no common type of their own.
        QObject* c = album ? static_cast<QObject*>(&albumPage) : &artistPage;
        if (album) s.attach(albumPage);
        else s.attach(artistPage);
        // Before a card is set both colours are the fallbacks, so the later comparison with the
        // cover's first colour shows a real change.
        QCOMPARE(c->property("background").value<QList<QColor>>().first().rgba(), QColor(0xFF242424U).rgba());
        QCOMPARE(c->property("pinnedColor").value<QColor>().rgba(), QColor(0xFF15191DU).rgba());
        // Property and method are reached by name, the way QML reaches them. The card has to be in
        // place before start(), which loads what the card names.
        c->setProperty("card", card);
        QMetaObject::invokeMethod(c, "start");
        const auto gradient = [&] { return album ? albumPage.gradient() : artistPage.gradient(); };
        QTRY_COMPARE_WITH_TIMEOUT(gradient().size(), 2, 15'000);
        // The colour is taken from the page and not written out, so the test checks how the page
        // uses its palette without depending on what the extractor finds in the picture.
        const QColor first = gradient().first();
        QCOMPARE(c->property("background").value<QList<QColor>>().first().rgba(), first.rgba());
        QCOMPARE(c->property("pinnedColor").value<QColor>().rgba(), NetEaseDetailPageRules::pinnedHeaderColor(first).rgba());
    }

    // The song played is the row tapped, even when the list changed under the tap while the
    // player's login was read: a row above it went, or the tapped row itself.
    void aTappedRowPlaysEvenWhenTheListChangedUnderIt_data() {
        // Removing row 0 shifts the tapped song from index 2 to 1, while removing row 2 takes the
        // song itself away. A play that kept only the index would send the wrong song in both.
        QTest::addColumn<bool>("playlist");
        QTest::addColumn<int>("removed");
        QTest::newRow("album, a row above it went") << false << 0;
        QTest::newRow("album, the tapped row went") << false << 2;
        QTest::newRow("playlist, a row above it went") << true << 0;
        QTest::newRow("playlist, the tapped row went") << true << 2;
    }
    void aTappedRowPlaysEvenWhenTheListChangedUnderIt() {
        QFETCH(bool, playlist);
        QFETCH(int, removed);
        DetailStage s;
        QVERIFY(s.begin());
        s.netease.firmwareSign = u"1.0.5"_qs;
        s.catalogue.playlistSongs.insert(u"pl"_qs, FakeNetEaseCatalogue::songs(u"pl"_qs, 6));
        NetEaseAlbumDetailController album;
        NetEasePlaylistDetailController list;
        // The two controllers share this list type, so the tap and the removal below are written
        // once for both.
        StreamingListPage* page = playlist ? list.list() : album.list();
        if (playlist) {
            s.attach(list);
            list.setCard({{u"id"_qs, u"pl"_qs}, {u"title"_qs, u"Six"_qs}, {u"resourceType"_qs, u"playlist"_qs}});
            list.start();
        } else {
            s.attach(album);
            album.setCard(detailAlbumCard(u"al80"_qs));
            album.start();
        }
        QTRY_VERIFY_WITH_TIMEOUT(!page->state()->loading() && page->rows()->rowCount() > 3, 15'000);
        // The id is read before the tap, since afterwards row 2 may hold another song or be the
        // one removed.
        const QString tapped = page->rows()->rowValue(2).id;
        page->play(2);
        // Removed straight after play() returns, with no wait in between, so the list changes
        // while the play is still reading the player's login.
        page->rows()->removeRow(removed);
        QTRY_COMPARE_WITH_TIMEOUT(s.netease.plays().size(), 1, 15'000);
        QCOMPARE(s.netease.plays().first().value(u"card"_qs).toObject().value(u"id"_qs).toString(), tapped);
    }

    void aPlayStartsAtTheTappedSongAndGoesRound() {
        QList<NetEaseSongRecord> rows;
        for (const QString id : {u"a"_qs, u"b"_qs, u"c"_qs, u"d"_qs}) rows.append({.id = id, .name = id});
        QStringList ids;
        // Starting at index 2 of a, b, c, d gives c, d and then a, b: the songs before the tapped
        // one are kept and moved to the end.
        for (const NetEaseQueueCard& c : NetEaseDetailPageRules::rotatedCards(rows, 2)) ids << c.id;
        QCOMPARE(ids, (QStringList{u"c"_qs, u"d"_qs, u"a"_qs, u"b"_qs}));
        // A failure reads as its words in the page's language, never developer text.
        QCOMPARE(NetEaseDetailPageRules::failureText(Failure{OutcomeKind::Refused, u"歌单不存在"_qs}, u"zh"_qs), u"歌单不存在"_qs);
        QVERIFY(!NetEaseDetailPageRules::failureText(Failure{OutcomeKind::ServerError, {}, 503}, u"en"_qs).contains(u"503"));
    }
};

// Runs under a QCoreApplication, with an event loop but no windowing platform. The moc include
// after it is needed because the Q_OBJECT class is declared in this source file.
QTEST_GUILESS_MAIN(TestNetEaseDetailPages)
#include "tst_netease_detail_pages.moc"
