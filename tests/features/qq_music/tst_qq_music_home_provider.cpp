/*
 * Drives the home provider against a loopback player and checks two things side by side: the state
 * the provider exposes and the requests the player recorded. Every test builds its own stage, so
 * request counts start from zero and can be compared exactly; an unchanged count is the proof that
 * a call sent nothing. Loads that must finish before the next step are awaited, while tests about
 * overlapping loads keep the returned task and poll until it is ready.
 */
#include "api_test_fixture.h"
#include "fake_player_qq_music.h"
#include "features/qq_music/application/qq_music_home_provider.h"
#include "features/qq_music/qq_music_service.h"
#include <QJsonDocument>
#include <QtTest>

namespace qq_home_test {
// Members are destroyed in reverse order, so the provider goes before the service that created it,
// and the service before the fixture whose api, clock and device it was built with. Keep the
// fixture first when adding members.
struct HomeStage {
    ApiTestFixture f;
    FakePlayerQqMusic qq;
    std::unique_ptr<QqMusicService> service;
    std::unique_ptr<QqMusicHomeProvider> home;
    // Must succeed before anything else is used: service and home are null until then. The QQ
    // Music routes are installed before the service exists, so even its earliest request would
    // find an answer.
    bool start() {
        if (!f.start()) return false;
        qq.install(f.player);
        service = std::make_unique<QqMusicService>(*f.api, f.clock, f.device);
        home = service->createHomeProvider();
        return home != nullptr;
    }
    // Ids in page order, so a test can check where an item stands as well as how many there are.
    QStringList playlistIds() const {
        QStringList out;
        for (const QqMusicItem& p : home->playlistPage().items) out.append(p.id);
        return out;
    }
    QStringList quickIds() const {
        QStringList out;
        for (const QqMusicBrowseFilter& f : home->playlistQuickFilters()) out.append(f.id);
        return out;
    }
};
}  // namespace qq_home_test

// The QQ Music page's state: each tab's block loads once, the newest request of a tab wins, a failed
// page waits for a pull, the chips follow the player's categories, and another player starts it over.
class TestQqMusicHomeProvider : public QObject {
    Q_OBJECT
private slots:
    void homeReloadsOnlyUntilComplete_data() {
        QTest::addColumn<bool>("complete");
        QTest::newRow("complete") << true;
        QTest::newRow("not complete") << false;
    }
    void homeReloadsOnlyUntilComplete() {
        QFETCH(bool, complete);
        qq_home_test::HomeStage s;
        QVERIFY(s.start());
        // Replaces the home route with an answer that holds little more than the flag, so only the
        // flag can decide whether a second load asks again.
        s.f.player.setRoute("GET", "/qq/music/home",
                            FakeReply::json(QJsonDocument(QJsonObject{{"code", 200}, {"data", QJsonObject{{"complete", complete}}}})
                                                .toJson(QJsonDocument::Compact)));
        ApiTestFixture::await(s.home->loadHome());
        ApiTestFixture::await(s.home->loadHome());
        // A complete home satisfies the second call from what is already held, giving 1 request;
        // an incomplete one is asked for again, giving 2.
        QCOMPARE(s.f.player.requestCount("/qq/music/home"), complete ? 1 : 2);
        // Passing true asks even when the home is complete, so each row's count grows by exactly
        // one.
        ApiTestFixture::await(s.home->loadHome(true));
        QCOMPARE(s.f.player.requestCount("/qq/music/home"), complete ? 2 : 3);
        // The refusal's message is a single blank, which must not be shown as the error; the
        // provider's own text is expected instead.
        s.f.player.setRoute("GET", "/qq/music/home", FakeReply::json(R"({"code":1,"message":" "})"));
        ApiTestFixture::await(s.home->loadHome(true));
        QCOMPARE(s.home->homeError().value_or(QString()), QString("QQ音乐首页加载失败"));
        QCOMPARE(s.home->home().complete, complete);  // the shown content stays
        QVERIFY(!s.home->isLoadingHome());
    }

    // Zone B tapped while A loads: both are asked, only B is applied, whichever answers last.
    void newestZoneWins_data() {
        // The column names the filter whose answer is held back, so both arrival orders are
        // covered.
        QTest::addColumn<QString>("late");
        QTest::newRow("A answers last") << "a";
        QTest::newRow("B answers last") << "b";
    }
    void newestZoneWins() {
        QFETCH(QString, late);
        qq_home_test::HomeStage s;
        QVERIFY(s.start());
        s.qq.delayMsByFilter.insert(late, 400);
        // Neither task is awaited here, so the second call is made while the first is still open.
        auto a = s.home->loadZone(QString("a"));
        auto b = s.home->loadZone(QString("b"));
        // The selection moves at the call itself, before any answer is in.
        QCOMPARE(s.home->selectedZoneFilterId(), QString("b"));
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/browse/zones"), 2);
        QTRY_VERIFY(!s.home->isLoadingZone());
        // When A is the late one, loading may already be over while A's answer is still coming.
        // Both tasks must be done before the zone is read, or a late overwrite would go unnoticed.
        QTRY_VERIFY(a.isReady() && b.isReady());
        QCOMPARE(s.home->zone().selectedFilterId, QString("b"));
        QCOMPARE(s.home->zone().sections.value(0).title, QString("Zone b"));
        QCOMPARE(s.home->zone().sections.value(0).type, QString("song"));
    }

    // Pages merge by id in place; a failed page is not asked again by scrolling, a pull asks anew.
    void playlistPagesAndTheirFailure() {
        qq_home_test::HomeStage s;
        QVERIFY(s.start());
        ApiTestFixture::await(s.home->loadPlaylists());
        QCOMPARE(s.playlistIds().size(), 5);
        ApiTestFixture::await(s.home->loadPlaylists());  // the same category with content: nothing asked
        QCOMPARE(s.f.player.requestCount("/qq/music/browse/playlists"), 1);
        // Pages count from zero, so this fails the second page: the first one to be loaded by
        // scrolling.
        s.qq.failingPlaylistPages = {1};
        ApiTestFixture::await(s.home->loadPlaylists({}, false, true));
        QCOMPARE(s.home->playlistError().value_or(QString()), QString("busy"));
        ApiTestFixture::await(s.home->loadPlaylists({}, false, true));
        // The first page and the failed one make 2; the second scroll added no request because the
        // error still stands.
        QCOMPARE(s.f.player.requestCount("/qq/music/browse/playlists"), 2);
        s.qq.failingPlaylistPages.clear();
        ApiTestFixture::await(s.home->loadPlaylists({}, true));
        QVERIFY(!s.home->playlistError());
        ApiTestFixture::await(s.home->loadPlaylists({}, false, true));
        // The pull started the paging over, so the next scroll asks for page 1 again. Five items
        // from each page make 10, and index 5 is the first item of the appended page.
        QCOMPARE(s.f.player.requests("/qq/music/browse/playlists").last().queryValue("page"), QString("1"));
        QCOMPARE(s.playlistIds().size(), 10);
        QCOMPARE(s.playlistIds().value(5), QString("pl-a-5"));
        QVERIFY(s.home->playlistPage().hasMore);
    }

    // Ten categories: the first eight stand as chips; one picked in the sheet stands third.
    void quickChips() {
        qq_home_test::HomeStage s;
        QVERIFY(s.start());
        ApiTestFixture::await(s.home->loadPlaylists());
        QCOMPARE(s.quickIds(), (QStringList{"a", "b", "c", "d", "e", "f", "g", "h"}));
        // Attached after the load, so only signals caused by pinning are counted.
        QSignalSpy changed(s.home.get(), &QqMusicHomeProvider::changed);
        s.home->pinPlaylistQuickFilter("c");  // already a chip
        QCOMPARE(changed.size(), 0);
        s.home->pinPlaylistQuickFilter("j");
        // "j" is the tenth category and no chip yet. It enters at index 2, "c" to "g" move one
        // place right and "h" drops out, which keeps the row at eight.
        QCOMPARE(s.quickIds(), (QStringList{"a", "b", "j", "c", "d", "e", "f", "g"}));
        QCOMPARE(changed.size(), 1);
        ApiTestFixture::await(s.home->loadPlaylists(QString("j")));  // a new page keeps the chips' order
        QCOMPARE(s.quickIds(), (QStringList{"a", "b", "j", "c", "d", "e", "f", "g"}));
        QCOMPARE(s.home->selectedPlaylistFilterId(), QString("j"));
    }

    // Singers page by offset and keep the options a later stretch leaves out.
    void singersPageByOffset() {
        qq_home_test::HomeStage s;
        QVERIFY(s.start());
        ApiTestFixture::await(s.home->loadArtists());
        QCOMPARE(s.home->artistPage().items.size(), 20);
        QCOMPARE(s.home->artistPage().areaOptions.size(), 4);  // 全部, 内地, 港台, 欧美
        ApiTestFixture::await(s.home->loadArtists({}, false, true));
        ApiTestFixture::await(s.home->loadArtists({}, false, true));
        // Three stretches of 20, 20 and 5 singers. The offset is the number already held, so the
        // third request asks from 40.
        QCOMPARE(s.home->artistPage().items.size(), 45);
        QCOMPARE(s.f.player.requests("/qq/music/browse/artists").last().queryValue("offset"), QString("40"));
        ApiTestFixture::await(s.home->loadArtists({}, false, true));  // no more
        QCOMPARE(s.f.player.requestCount("/qq/music/browse/artists"), 3);
        // A changed filter replaces the 45 singers held instead of adding to them: the list is
        // back to one stretch of 20.
        ApiTestFixture::await(s.home->loadArtists(QqMusicArtistFilters{"1", {}, {}, {}}));
        QCOMPARE(s.f.player.requests("/qq/music/browse/artists").last().queryValue("area"), QString("1"));
        QCOMPARE(s.home->artistPage().items.size(), 20);
    }

    // The mine tab's quality is the app's setting as a whole; a current key sends nothing.
    void mineQuality() {
        qq_home_test::HomeStage s;
        QVERIFY(s.start());
        ApiTestFixture::await(s.home->loadPlaybackQuality());
        QCOMPARE(s.home->playbackQuality().currentQualityKey, QString("sq"));
        QVERIFY(!QJsonDocument::fromJson(s.f.player.requests("/qq/music/quality").last().body).object().contains("scope"));
        // The call yields a failure or nothing, so an empty result means success. "SQ" counts as
        // the current "sq" despite its case, hence no set request.
        QVERIFY(!ApiTestFixture::await(s.home->setPlaybackQuality("SQ")));
        QCOMPARE(s.f.player.requestCount("/qq/music/quality/set"), 0);
        s.qq.refusedKey = "master_tape";
        s.qq.refusal = QJsonObject{{"code", 403}, {"message", "vip"}, {"data", QJsonObject{{"sdkErrorCode", "208"}}}};
        // The asked key differs from the refused one in case and separator, yet it meets the
        // refusal. The code inside the data block comes back as a distinct failure kind, not just
        // a message.
        QCOMPARE(ApiTestFixture::await(s.home->setPlaybackQuality("MASTER-TAPE")),
                 std::optional(QqMusicPlaybackQualityFailure::requiresSuperVip));
        // A refused switch leaves the earlier key in place; only the accepted one below changes
        // it.
        QCOMPARE(s.home->playbackQuality().currentQualityKey, QString("sq"));
        QVERIFY(!ApiTestFixture::await(s.home->setPlaybackQuality("hq")));
        QCOMPARE(s.home->playbackQuality().currentQualityKey, QString("hq"));
        QVERIFY(!s.home->isSwitchingPlaybackQuality());
        ApiTestFixture::await(s.home->loadProfile());
        QCOMPARE(s.home->profile().memberTier, QString("svip"));
        ApiTestFixture::await(s.home->loadAudiobooks());
        QVERIFY(s.home->audiobookPage().hasContent());
    }

    // Another player: the blocks start over and an answer still on its way is dropped.
    void anotherPlayerStartsOver() {
        qq_home_test::HomeStage s;
        QVERIFY(s.start());
        ApiTestFixture::await(s.home->loadPlaylists());
        s.qq.delayMsByFilter.insert("a", 400);
        auto zone = s.home->loadZone(QString("a"));
        // Waits until the player has the request, so the device changes while an answer is really
        // outstanding.
        QTRY_COMPARE(s.f.player.requestCount("/qq/music/browse/zones"), 1);
        // Host and port are still those of the same loopback player, so the old answer can arrive
        // normally and must be dropped by the provider itself.
        s.f.bindDevice({QStringLiteral("Other"), s.f.player.host(), s.f.player.httpPort(), QStringLiteral("sn-2")});
        // Nothing is awaited after the binding, so the reset has to happen within that call.
        QVERIFY(s.home->playlistPage().items.isEmpty());
        QVERIFY(s.home->quickPlaylistFilterIds().isEmpty());
        QVERIFY(!s.home->isLoadingZone());
        // The old task still runs to its end. Only then does an empty zone prove that its answer
        // was discarded.
        QTRY_VERIFY(zone.isReady());
        QVERIFY(!s.home->zone().hasContent());
    }
};

// Runs without a GUI application: the event loop that the network and the awaited tasks need is
// there, but no display is required.
QTEST_GUILESS_MAIN(TestQqMusicHomeProvider)
#include "tst_qq_music_home_provider.moc"
