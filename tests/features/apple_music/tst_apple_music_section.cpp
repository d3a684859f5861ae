/*
 * Drives the section's controller and its card rules against a fake player and a fake catalogue,
 * so both sides of the traffic can be counted. SectionStage sets the routes first; a test then
 * gives its screens to a controller, which starts the login check, and the phase it reaches
 * decides whether the lanes load. The card rules are plain functions and are checked straight from
 * values. Loading is asynchronous, so results are awaited with the QTRY macros, while the state a
 * call sets at once is compared directly. Counts of recorded requests show what was asked for and,
 * as often, what was not.
 */
#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/application/apple_music_tab_states.h"
#include "features/apple_music/presentation/apple_music_card_rules.h"
#include "features/apple_music/presentation/apple_music_screens.h"
#include "features/apple_music/presentation/apple_music_section_controller.h"
#include "fake_clock.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QSignalSpy>
#include <QtTest>

namespace {
// The paths are named because the routes and the request counts have to use the same text.
const QString kSectionCharts = QStringLiteral("/v1/catalog/cn/charts");
const QString kSectionGenres = QStringLiteral("/v1/catalog/cn/genres");

// The section's controller over a fake player and catalogue; the ranking's
// city chart probe can be held to see what waits for it.
struct SectionStage : AppleMusicStage {
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicScreens> screens;
    // Read when a request arrives, not when the route is set, so a test may raise it after start()
    // but has to do so before the controller gets its screens.
    bool holdCityCharts = false;

    // Has to succeed before the screens are used: it builds the clients, then the screens over
    // them, then the routes. No request goes out here, so a test can still replace a route
    // afterwards.
    bool start() {
        if (!startHosts()) return false;
        clients = makeClients();
        screens = std::make_unique<AppleMusicScreens>(clients.get(), nullptr);
        FakeAppleMusic::installRoutes(f.player);
        // The handler keeps this stage's address, so the stage has to stay where it was built for
        // as long as the platform can be asked.
        platform.setRouteHandler("GET", kSectionCharts, [this](const RecordedRequest& r) {
            // Only the first probe is held: nothing may be left hanging at the end.
            if (r.queryValue("with") == "cityCharts" && holdCityCharts) {
                // Lowered before the hang is returned, so the next probe falls through to the
                // replies below.
                holdCityCharts = false;
                return FakeReply::hang();
            }
            // The reply follows the asked type: ten songs with the ids 0 to 9, one album, and one
            // playlist for anything else, a released probe without a type included. A song's row
            // number therefore equals its id, which the tap tests rely on.
            const QString type = r.queryValue("types");
            QJsonArray data;
            if (type == "songs")
                for (int i = 0; i < 10; ++i) data.append(FakeAppleMusic::song(QString::number(i), QStringLiteral("Song %1").arg(i)));
            else if (type == "albums") data = {FakeAppleMusic::album("al", "Album")};
            else data = {FakeAppleMusic::playlist("pl", "List")};
            return FakeReply::json(FakeAppleMusic::chartReply(type, data));
        });
        // The single genre, 14, feeds both the home tab's genre rows and the genre cards; its id
        // returns in the lane key home_style_14.
        platform.setRoute("GET", kSectionGenres,
                          FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("14", "genres", "Pop")})));
        // The name is padded on purpose: the library name is compared with plain "Ann", so it has
        // to be trimmed on the way.
        platform.setRoute("GET", "/v1/me/social-profile",
                          FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("me", "social-profiles", "  Ann ")})));
        // Any other path gets a well-formed empty answer that fits both reply shapes, data and
        // results, so a lane without a route ends empty and does not fail.
        platform.setDefaultReply(FakeReply::json(R"({"data":[],"results":{}})"));
        return true;
    }
};

// Sets only what the rules key on; the playability fields keep their defaults, and a test changes
// them where they matter.
AppleMusicItem sectionItem(const QString& id, const QString& type, const QString& title = {}) {
    AppleMusicItem item;
    item.id = id;
    item.type = type;
    item.title = title;
    return item;
}
}  // namespace

// The section: its login check, what its tabs draw, and the rules of cards and tiles.
class TestAppleMusicSection : public QObject {
    Q_OBJECT
private slots:
    // A cover a reply names is drawn from the public web only.
    void coverAddresses_data() {
        QTest::addColumn<QString>("url");
        QTest::addColumn<bool>("drawn");
        QTest::newRow("https public") << "https://is1.example.com/a/300x300bb.jpg" << true;
        QTest::newRow("http public") << "http://img.example.com/a.jpg" << true;
        QTest::newRow("loopback") << "http://127.0.0.158:9999/a.jpg" << false;
        QTest::newRow("private 10") << "https://10.0.0.2/a.jpg" << false;
        QTest::newRow("private 192.168") << "https://192.168.1.20/a.jpg" << false;
        QTest::newRow("link-local") << "http://169.254.1.1/a.jpg" << false;
        QTest::newRow("ipv6 loopback") << "http://[::1]/a.jpg" << false;
        // The host is the public one accepted above; the user and password alone turn the address
        // down.
        QTest::newRow("user info") << "https://u:p@img.example.com/a.jpg" << false;
        QTest::newRow("file") << "file:///etc/passwd" << false;
    }
    void coverAddresses() {
        QFETCH(QString, url);
        QFETCH(bool, drawn);
        QCOMPARE(!AppleMusicCardRules::artworkSource(url).isEmpty(), drawn);
    }

    void badges_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("badge");
        // The capital letter matters: the type is matched without regard to case.
        QTest::newRow("albums, no label") << "Albums" << "" << "专辑";
        // A label of spaces counts as none, so the type still names the badge.
        QTest::newRow("songs") << "songs" << " " << "单曲";
        QTest::newRow("playlists") << "playlists" << "" << "歌单";
        QTest::newRow("artists") << "artists" << "" << "艺人";
        // A real label replaces the type's own word and is trimmed first: " EP " shows as "EP".
        QTest::newRow("label wins") << "albums" << " EP " << "EP";
        // A type without a word of its own gives an empty badge, not its raw name.
        QTest::newRow("stations") << "stations" << "" << "";
    }
    void badges() {
        QFETCH(QString, type);
        QFETCH(QString, label);
        QFETCH(QString, badge);
        AppleMusicItem item = sectionItem("1", type);
        item.typeLabel = label;
        QCOMPARE(AppleMusicCardRules::badgeText(item), badge);
    }

    void cardsAndTilesDraw() {
        // Unplayable: known, and without play parameters or not playable.
        AppleMusicItem song = sectionItem("1", "songs", "A");
        song.playabilityKnown = true;
        song.hasPlayParameters = false;
        QVERIFY(AppleMusicCardRules::markedUnplayable(song));
        song.hasPlayParameters = true;
        // isPlayable still holds its default here, so play parameters alone are enough to clear
        // the mark; the next step turns only isPlayable off and the mark returns.
        QVERIFY(!AppleMusicCardRules::markedUnplayable(song));
        song.isPlayable = false;
        QVERIFY(AppleMusicCardRules::markedUnplayable(song));
        QCOMPARE(AppleMusicCardRules::kUnplayableOpacity, 0.42);

        // One seed, one gradient; without an id the title seeds it.
        QCOMPARE(AppleMusicCardRules::fnv1a("a"), 0xe40c292cu);
        // Type and title differ while the id is the same, so neither may enter the seed when there
        // is an id.
        QCOMPARE(AppleMusicCardRules::gradientIndex(sectionItem("x1", "albums", "One")),
                 AppleMusicCardRules::gradientIndex(sectionItem("x1", "songs", "Two")));
        QCOMPARE(AppleMusicCardRules::gradientIndex(sectionItem("", "songs", "Title")),
                 AppleMusicCardRules::gradientIndex(sectionItem("Title", "albums")));
        // Forty different ids have to reach exactly four gradients: fewer would mean the hash is
        // spread badly, more that the index leaves the palette.
        QSet<int> used;
        for (int i = 0; i < 40; ++i) used.insert(AppleMusicCardRules::gradientIndex(sectionItem(QString::number(i), "songs")));
        QCOMPARE(used.size(), 4);

        // Text for a card without a cover: blank gives "M", one letter is trimmed and kept, and a
        // longer title is cut to its first two characters, so "Blue Sky" gives "Bl".
        QCOMPARE(AppleMusicCardRules::coverText("   "), QString("M"));
        QCOMPARE(AppleMusicCardRules::coverText(" X "), QString("X"));
        QCOMPARE(AppleMusicCardRules::coverText("Blue Sky"), QString("Bl"));

        QList<AppleMusicItem> ten;
        for (int i = 0; i < 10; ++i) ten.append(sectionItem(QString::number(i), "songs"));
        // Pages hold four items and the last takes the rest: ten become 4, 4 and 2. Exactly four
        // stay one page, with no empty page after it.
        QList<int> sizes;
        for (const auto& page : AppleMusicCardRules::chunk(ten)) sizes.append(int(page.size()));
        QCOMPARE(sizes, (QList<int>{4, 4, 2}));
        QCOMPARE(AppleMusicCardRules::chunk(ten.mid(0, 4)).size(), 1);

        // Two columns share the width less one gap of 12: (200 - 12) / 2 = 94.
        QCOMPARE(AppleMusicCardRules::genreSide(200), 94.0);
        // A wide list adds columns instead of leaving 140-wide cards in two broad ones.
        QCOMPARE(AppleMusicCardRules::genreColumns(200), 2);
        QCOMPARE(AppleMusicCardRules::genreColumns(1000), 7);
        // Seven columns have six gaps between them: (1000 - 72) / 7, about 132.6 each.
        QCOMPARE(AppleMusicCardRules::genreSide(1000), (1000.0 - 6 * 12) / 7);
        // The colours wrap: index 6 gets the pair of index 0, so a long genre list never runs out
        // of them.
        QCOMPARE(AppleMusicCardRules::genreColors(6), AppleMusicCardRules::genreColors(0));
        QVERIFY(AppleMusicCardRules::genreColors(1) != AppleMusicCardRules::genreColors(0));
        QCOMPARE(AppleMusicCardRules::genreColors(0).first, QColor(73, 214, 255));

        // Only http(s) artwork reaches an image.
        QVERIFY(AppleMusicCardRules::artworkSource("https://img.example/a.jpg").startsWith("image://artwork/"));
        QVERIFY(AppleMusicCardRules::artworkSource("file:///etc/passwd").isEmpty());
        QVERIFY(AppleMusicCardRules::artworkSource("qrc:/x.png").isEmpty());
    }

    // A song tile's look: nothing without a song, dimmed above all, then playing, then preparing
    // (the list's pending tap or the player's own report), else idle.
    void tileVisual_data() {
        QTest::addColumn<QString>("songId");
        QTest::addColumn<bool>("unplayable");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<bool>("playerPreparing");
        QTest::addColumn<QString>("shown");
        QTest::newRow("idle") << "s1" << false << "idle" << false << "idle";
        QTest::newRow("the tap prepares it") << "s1" << false << "preparing" << false << "preparing";
        QTest::newRow("the player prepares it, no tap") << "s1" << false << "idle" << true << "preparing";
        QTest::newRow("playing outranks the player's preparing") << "s1" << false << "playing" << true << "playing";
        QTest::newRow("dimmed outranks everything") << "s1" << true << "playing" << true << "unplayable";
        QTest::newRow("no song") << " " << false << "playing" << true << "idle";
    }
    void tileVisual() {
        QFETCH(QString, songId);
        QFETCH(bool, unplayable);
        QFETCH(QString, mark);
        QFETCH(bool, playerPreparing);
        QFETCH(QString, shown);
        QCOMPARE(AppleMusicCardRules::tileVisual(songId, unplayable, mark, playerPreparing), shown);
    }

    void itemTapsOpenTheirPages_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<QString>("route");
        QTest::newRow("album") << "albums" << "AppleMusicAlbumDetailPage";
        QTest::newRow("library playlist") << "library-playlists" << "AppleMusicPlaylistDetailPage";
        QTest::newRow("artist") << "artists" << "AppleMusicArtistDetailPage";
        // An empty route means the tap opens no page, which the caller has to tell apart from a
        // page name.
        QTest::newRow("music video") << "music-videos" << "";
        QTest::newRow("library song plays") << "library-songs" << "";
    }
    void itemTapsOpenTheirPages() {
        QFETCH(QString, type);
        QFETCH(QString, route);
        QCOMPARE(AppleMusicSectionController::routeOfItem(sectionItem("1", type)), route);
    }

    void theLoginDecidesWhatShows() {
        SectionStage s;
        QVERIFY(s.start());
        // Replaces the login route that start() installed, so it has to come after start() and
        // before setScreens(), which begins the check.
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":500,"message":"登录超时"})"));
        AppleMusicSectionController c;
        QSignalSpy phases(&c, &AppleMusicSectionController::phaseChanged);
        c.setScreens(s.screens.get());
        QCOMPARE(c.phase(), QString("loading"));
        QTRY_COMPARE(c.phase(), QString("needLogin"));
        QCOMPARE(c.needLoginKey(), QString("pleaseCheckDeviceSide"));

        // Refresh twice: one check; the player now logged out.
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(R"({"code":200,"isLogin":"false","data":{}})"));
        // Clears the first check from the log, so the count below covers the two refreshes alone.
        // The second call finds a check running and starts no other.
        s.f.player.clearLog();
        c.refresh();
        c.refresh();
        QCOMPARE(c.phase(), QString("loading"));
        QTRY_COMPARE(c.phase(), QString("needLogin"));
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 1);
        // The key depends on how the login failed: an error code asks to check the device, while a
        // good reply with isLogin "false" asks for authorization on it. The flag arrives as text,
        // not as a boolean.
        QCOMPARE(c.needLoginKey(), QString("neteaseAuthorizeOnDevice"));
        // The home lanes are laid out even without a login; only their rows stay empty, and the
        // catalogue is not asked for charts.
        QVERIFY(c.homeLanes()->rowCount() > 1);
        QCOMPARE(c.lane(c.homeLanes()->rowAt(1)->id)->rowCount(), 0);  // nothing loaded behind it
        QCOMPARE(s.platform.requestCount(kSectionCharts), 0);
    }

    void homeAndRankingLoadTogetherThenTheGenres() {
        SectionStage s;
        QVERIFY(s.start());
        s.holdCityCharts = true;
        AppleMusicSectionController c;
        c.setScreens(s.screens.get());
        QTRY_COMPARE(c.phase(), QString("tabs"));
        // The ranking waits on its city charts while the home tab is done.
        QTRY_VERIFY(c.homeLanes()->rowCount() > 2 && c.lane(c.homeLanes()->rowAt(2)->id)->rowCount() > 0);
        QTRY_VERIFY(!c.homeState()->isLoadingGenres());
        QVERIFY(c.rankingLoad()->loading());
        // Were the ranking's genres not waiting for its charts, this count could already be 2
        // while the probe hangs.
        QCOMPARE(s.platform.requestCount(kSectionGenres), 1);  // the home tab's own genre rows
        QCOMPARE(c.libraryName(), QString("Ann"));

        // An answer without any city charts still completes the ranking, and only then does the
        // second genre request go out.
        s.platform.releaseHeld(FakeReply::json(R"({"results":{}})"));
        QTRY_VERIFY(c.rankingLoad()->loaded());
        QTRY_COMPARE(s.platform.requestCount(kSectionGenres), 2);
        QTRY_COMPARE(c.genreCards()->rowCount(), 1);
        QTRY_VERIFY(c.genresLoad()->loaded());
        // The ten chart songs fill pages of 4, 4 and 2, so the third page, index 2, has two rows.
        QCOMPARE(c.rankPageCount(), 3);
        QCOMPARE(c.rankPage(2)->rowCount(), 2);

        // A raised reset version: back to the home tab, nothing loaded again.
        c.setCurrentTab(2);
        const int charts = s.platform.requestCount(kSectionCharts);
        QSignalSpy reset(&c, &AppleMusicSectionController::viewReset);
        c.setResetVersion(1);
        QCOMPARE(c.currentTab(), 0);
        QCOMPARE(reset.size(), 1);
        QCOMPARE(s.platform.requestCount(kSectionCharts), charts);
        // The same version again is no change: it is the new value that resets the view, not the
        // call.
        c.setResetVersion(1);
        QCOMPARE(reset.size(), 1);

        // Taps: a song goes to the player, an album opens its page, the header its list.
        QSignalSpy routes(&c, &AppleMusicSectionController::openRoute);
        s.f.player.clearLog();
        // Row 1 carries the song id "1", which is what the player has to receive.
        c.tapItem("home_hot_song", 1);
        QTRY_COMPARE(s.f.player.requestCount(FakeAppleMusic::kPlaySingle), 1);
        QCOMPARE(s.f.player.requests(FakeAppleMusic::kPlaySingle).first().queryValue("extra_song_id"), QString("1"));
        c.tapItem("home_new_publish", 0);
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicAlbumDetailPage"));
        c.openRow("home_style_14");
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicHomeCollectionPage"));
        // The route's second argument is a map of page parameters; the lane's key travels in it,
        // so the list page knows which row was opened.
        QCOMPARE(routes.last().at(1).toMap().value("sectionKey").toString(), QString("home_style_14"));
        c.tapItem("genres", 0);
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicGenreCollectionPage"));
        QCOMPARE(routes.last().at(1).toMap().value("genreId").toString(), QString("14"));
        // The library entries are addressed by position: 3 opens the songs page, and 1 opens the
        // collection page parameterised for playlists. Reordering them changes what each index
        // opens.
        c.openLibraryEntry(3);
        QCOMPARE(routes.last().at(0).toString(), QString("AppleMusicLibrarySongsPage"));
        c.openLibraryEntry(1);
        QCOMPARE(routes.last().at(1).toMap().value("collectionType").toString(), QString("playlists"));
    }

    // A tile's tap is the service's one pending play, the one its list pages' taps and its play path
    // join: a later tap elsewhere supersedes it, and its refusal is said once, by the section.
    void aTilesTapIsTheServicesOnePendingPlay() {
        SectionStage s;
        QVERIFY(s.start());
        FakeClock clock;
        // Declared before the controller, so it is destroyed after it; the controller points at
        // this object through feedback().
        StreamingPlayFeedback service(clock);
        // Set before setScreens(), so that the controller takes this service as its feedback from
        // the start.
        s.screens->usePendingPlay([&service] { return &service; });
        AppleMusicSectionController c;
        QSignalSpy said(&c, &AppleMusicSectionController::said);
        QSignalSpy serviceSaid(&service, &StreamingPlayFeedback::failed);
        c.setScreens(s.screens.get());
        QTRY_COMPARE(c.phase(), QString("tabs"));
        QTRY_VERIFY(c.lane("home_hot_song")->rowCount() > 2);
        QCOMPARE(c.feedback(), &service);

        // The held reply keeps the play unanswered until it is released, which leaves time to look
        // at the pending id and to begin another play.
        s.f.player.setRoute("GET", FakeAppleMusic::kPlaySingle, FakeReply::hold());
        c.tapItem("home_hot_song", 1);
        QCOMPARE(service.pendingId(), QString("1"));
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        // A list page's tap of another song is the next pending play; the tile's late refusal ends nothing.
        QObject listPage;
        service.begin(QStringLiteral("other"), &listPage);
        const FakeReply refusal = FakeReply::json(R"({"code":500,"message":"busy"})");
        s.f.player.releaseHeld(refusal);
        QTRY_COMPARE(s.f.player.heldCount(), 0);
        // The refusal belongs to song 1, which is no longer pending, so "other" has to stay. It
        // also says nothing: the count of one message further down includes this moment.
        QCOMPARE(service.pendingId(), QString("other"));

        // The tile's own refusal: said by the section, once.
        c.tapItem("home_hot_song", 2);
        QCOMPARE(service.pendingId(), QString("2"));
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        s.f.player.releaseHeld(refusal);
        QTRY_COMPARE(said.size(), 1);
        QCOMPARE(serviceSaid.size(), 1);
        QVERIFY(!said.first().first().toString().isEmpty());
        QCOMPARE(said.first().first().toString(), serviceSaid.first().first().toString());
        // The failure names the owner of the refused tap, here the controller, so others listening
        // to the shared service can tell it is not theirs.
        QCOMPARE(serviceSaid.first().at(1).value<QObject*>(), static_cast<QObject*>(&c));
        // A refusal of the current play also clears it, so the tile does not stay in its preparing
        // look.
        QCOMPARE(service.pendingId(), QString());
    }
};

// Provides the application and event loop that the timers and replies need. The test class lives
// in this source, so its moc output has to be included after it.
QTEST_MAIN(TestAppleMusicSection)
#include "tst_apple_music_section.moc"
