/*
 * Drives the album, playlist and artist page controllers against a fake player and a fake
 * catalogue, and checks what they request, show and hand over. AlbumPageStage starts the hosts,
 * logs in and then gives the page its screens; a test adds routes, opens an item, waits for its
 * rows and reads the page or the request logs. Catalogue and library requests land in platform's
 * log, logins and plays in f.player's. PaletteTable answers for the covers' colours and can hold
 * one answer back, so a test decides the order of replies.
 */
#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "fake_player_controls.h"
#include "features/apple_music/presentation/apple_music_artist_detail_controller.h"
#include "features/apple_music/presentation/apple_music_cover_palette.h"
#include "features/apple_music/presentation/apple_music_detail_page_controller.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "presentation/widgets/streaming/streaming_load_state.h"
#include <QCoroSignal>
#include <QJsonArray>
#include <QSignalSpy>
#include <QtTest>

namespace {
// An album or playlist page over the service's clients, the fake player and the fake catalogue.
struct AlbumPageStage : AppleMusicStage {
    // The order of these members matters: they are destroyed from the last to the first, so the
    // page goes before the screens it was given, and the screens before the clients they point to.
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicScreens> screens;
    AppleMusicDetailPageController page;

    // Returns false when the hosts or the login fail, so callers wrap it in QVERIFY. The version
    // is what the fake player reports; the default is below the 1.0.4 that shows shuffle.
    bool start(const QString& version = QStringLiteral("1.0.3")) {
        if (!startHosts()) return false;
        clients = makeClients();
        screens = std::make_unique<AppleMusicScreens>(clients.get(), nullptr);
        FakeAppleMusic::installRoutes(f.player, QStringLiteral("dev-token"), QStringLiteral("user-token"), version);
        QJsonArray tracks;
        for (int i = 0; i < 3; ++i)
            tracks.append(FakeAppleMusic::song(QStringLiteral("t%1").arg(i), QStringLiteral("Track %1").arg(i)));
        // Only album 123 has tracks in this setup. Another path without a route of its own gets
        // the empty default reply, so a page asking for the wrong id ends up without rows.
        platform.setRoute("GET", "/v1/catalog/cn/albums/123/tracks", FakeReply::json(FakeAppleMusic::dataReply(tracks)));
        platform.setDefaultReply(FakeReply::json(R"({"data":[]})"));
        // The opener holds the tokens.
        if (!QCoro::waitFor(clients->deviceControl.login())) return false;
        // By now the player's log already holds the login from above, which is why tests call
        // clearLog() before they count logins.
        page.setScreens(screens.get());
        return true;
    }
    // The default subtitle has two blanks in a row on purpose: the made-up artist id must fold
    // them into one underscore. The link ends in 123 whatever the id is, so a blank id also shows
    // that the page does not fall back to the link.
    void open(const QString& id, const QString& subtitle = QStringLiteral("Blue  Sky Band")) {
        page.setItem({{"id", id}, {"type", "albums"}, {"title", "Quiet River"}, {"subtitle", subtitle},
                      {"url", "https://music.example/cn/album/quiet-river/123"}});
        page.start();
    }
    // The page acts as an album page until setKind() says otherwise, which is why open() does not
    // call it.
    void openPlaylist(const QString& id, const QString& storefront) {
        page.setKind("playlist");
        page.setItem({{"id", id}, {"type", "playlists"}, {"title", "Morning"}, {"sourceStorefront", storefront}});
        page.start();
    }
    // Waits up to ten seconds for both conditions. The row count alone could be reached while
    // another read, such as a playlist's detail, still runs. A timeout gives false, so the result
    // has to be checked.
    bool rowsShown(int n) {
        return QTest::qWaitFor([&] { return page.rows()->rowCount() == n && !page.state()->loading(); }, 10'000);
    }
    // Counts the player's requests since its last clearLog(); catalogue requests are not among
    // them.
    int requests(const QString& path) const { return f.player.requestCount(path); }
};

// Covers' palettes by URL; a cover named in `held` answers once its gate is gone.
struct PaletteTable {
    FakeCoverArtworkSource source;
    QHash<QString, QList<QColor>> colours;
    // The gates are not owned here. A test removes its entry before it destroys the gate, since a
    // later request for that cover would otherwise wait on a dangling pointer.
    QHash<QString, QObject*> held;
    QStringList asked;
    // The lambda captures this and reads the members again after a wait, so the table must stay at
    // its address and outlive a suspended call.
    PaletteTable() {
        source.palette = [this](QString url, QString) -> QCoro::Task<std::optional<QList<QColor>>> {
            // Logged before the wait, so a test can see that a cover was asked for while its
            // answer is still held.
            asked << url;
            // Destroying the gate emits destroyed, which resumes this call. The URL is taken by
            // value and so outlives the suspension.
            if (QObject* gate = held.value(url)) (void)co_await qCoro(gate, &QObject::destroyed);
            // No entry gives nullopt, a cover that could not be read; an entry with too few
            // colours is a separate case and is returned as it stands.
            if (!colours.contains(url)) co_return std::nullopt;
            co_return colours.value(url);
        };
    }
};
// Brings each colour to #aarrggbb, so "#112233" and "#ff112233" compare equal whichever form the
// page uses.
QStringList colourNames(const QStringList& colours) {
    QStringList out;
    for (const QString& c : colours) out << QColor(c).name(QColor::HexArgb);
    return out;
}
}  // namespace

// The album and playlist pages: their tracks, an album's guarded row plays and unguarded
// whole-album plays, a playlist's storefront and refusals, and the artist an album's line opens.
class TestAppleMusicDetailPages : public QObject {
    Q_OBJECT
private slots:
    void blankIdSendsNothing_data() {
        QTest::addColumn<QString>("id");
        QTest::newRow("empty") << "";
        QTest::newRow("blank") << "  ";
    }
    void blankIdSendsNothing() {
        QFETCH(QString, id);
        AlbumPageStage s;
        QVERIFY(s.start());
        s.open(id);
        // Read without waiting: the blank id is refused inside start(), before anything
        // asynchronous begins.
        QCOMPARE(s.page.bodyState(), QString("error"));
        QCOMPARE(s.page.errorText(), QString("专辑ID为空，无法加载曲目"));
        s.page.reload();  // the retry tells the same
        QCOMPARE(s.page.errorText(), QString("专辑ID为空，无法加载曲目"));
        // The stage's login went to the player, so a single entry here would come from the page.
        QVERIFY(s.platform.requests().isEmpty());
        // Adding to the library has its own check of the id with its own words, shown in the
        // sheet's snack and not in the page body.
        s.page.addToLibrary();
        QCOMPARE(s.page.sheet()->snackText(), QString("专辑ID为空，无法添加到资料库"));
        QVERIFY(!s.page.sheet()->snackSuccess());
    }

    void rowPlaysAlbumFromItsPosition() {
        AlbumPageStage s;
        QVERIFY(s.start());
        s.open("123");
        QVERIFY(s.rowsShown(3));
        QCOMPARE(s.page.rows()->rowAt(1)->title, QString("Track 1"));
        // Drops the login made by start(); the one counted below is then the guard's own.
        s.f.player.clearLog();
        // Rows count from zero and the index is handed over unchanged: the third row gives
        // extra_start_index "2".
        s.page.playAt(2);
        QTRY_COMPARE(s.requests(FakeAppleMusic::kPlaylist), 1);
        QCOMPARE(s.requests(FakeAppleMusic::kLogin), 1);  // the guard's check first
        const RecordedRequest play = s.f.player.requests(FakeAppleMusic::kPlaylist).first();
        QCOMPARE(play.queryValue("extra_source"), QString("album"));
        QCOMPARE(play.queryValue("extra_start_index"), QString("2"));
    }

    // A logged-out player: a row or Play All asks to sign in and sends nothing; a second row tap
    // while the check runs is refused as busy; signed in again, Play All hands the album over.
    void rowPlaysAreGuarded() {
        AlbumPageStage s;
        QVERIFY(s.start());
        s.open("123");
        QVERIFY(s.rowsShown(3));
        QSignalSpy toasts(&s.page, &AppleMusicDetailPageController::toast);
        // Holding the login reply keeps the first tap's check open for as long as the test needs,
        // so the second tap surely falls inside it.
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::hold());
        s.f.player.clearLog();
        s.page.playAt(0);
        // Waits until the check has reached the player; releaseHeld() below then has a reply to
        // release.
        QTRY_COMPARE(s.f.player.heldCount(), 1);
        s.page.playAt(1);
        // The refusal comes at once, with no request of its own, so no wait is needed. The toast's
        // second argument is its text.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.last().at(1).toString(), QString("Apple Music 正在处理播放，请稍候"));
        // A successful reply from a logged-out player: the code is 200, and isLogin is the text
        // "false", not a JSON boolean.
        const QByteArray signedOut = R"({"code":200,"isLogin":"false","data":{}})";
        s.f.player.releaseHeld(FakeReply::json(signedOut));
        // Built with the function that words failures for the pages, so a change of wording does
        // not break this test.
        const QString signIn = StreamingFailureText::message(Failure{OutcomeKind::NotSignedIn, {}, 0}, QString());
        QTRY_COMPARE(s.page.sheet()->snackText(), signIn);
        // Still the one busy toast: the request to sign in goes to the sheet's snack instead.
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(s.requests(FakeAppleMusic::kPlaylist), 0);
        // Replaces the holding route; otherwise Play All's check would be held as well and never
        // finish.
        s.f.player.setRoute("GET", FakeAppleMusic::kLogin, FakeReply::json(signedOut));
        // The snack already shows the sign-in text from the row tap, so comparing the text alone
        // would pass at once. The spy proves that Play All raised it anew.
        QSignalSpy snacks(s.page.sheet(), &AppleMusicSongActionsController::snackChanged);
        s.page.playAll();
        // Two checks since clearLog(): the held one of the first row and this one. The tap refused
        // as busy sent none.
        QTRY_COMPARE(s.requests(FakeAppleMusic::kLogin), 2);
        QTRY_COMPARE(snacks.size(), 1);
        QCOMPARE(s.page.sheet()->snackText(), signIn);
        QCOMPARE(s.requests(FakeAppleMusic::kPlaylist), 0);
        // Puts the signed-in login reply back, so the same call now gets through the guard and
        // starts at index 0.
        FakeAppleMusic::installRoutes(s.f.player);
        s.page.playAll();
        QTRY_COMPARE(s.requests(FakeAppleMusic::kPlaylist), 1);
        QCOMPARE(s.f.player.requests(FakeAppleMusic::kPlaylist).first().queryValue("extra_start_index"), QString("0"));
    }

    // 1.0.4 is the first version in this table that shows shuffle; an unknown version counts as
    // too old.
    void shuffleNeedsAContainerPlayer_data() {
        QTest::addColumn<QString>("version");
        QTest::addColumn<bool>("shown");
        QTest::newRow("1.0.3") << "1.0.3" << false;
        QTest::newRow("1.0.4") << "1.0.4" << true;
        QTest::newRow("none") << "" << false;
    }
    void shuffleNeedsAContainerPlayer() {
        QFETCH(QString, version);
        QFETCH(bool, shown);
        AlbumPageStage s;
        QVERIFY(s.start(version));
        s.open("123");
        // No wait here: the login in start() came before the page opened, so the player's version
        // is already known.
        QCOMPARE(s.page.showsShuffle(), shown);
    }

    // The id is made from the subtitle and the album id: "Blue  Sky Band" is lowered, its blanks
    // become single underscores and 123 is appended, giving artist_blue_sky_band_123. The shown
    // line keeps both blanks.
    void artistLineOpensTheMadeUpArtist_data() {
        QTest::addColumn<QString>("subtitle");
        QTest::addColumn<QString>("line");
        QTest::addColumn<QString>("artistId");
        QTest::newRow("named") << "Blue  Sky Band" << "Blue  Sky Band" << "artist_blue_sky_band_123";
        QTest::newRow("blank") << "  " << "未知艺人" << "";
    }
    void artistLineOpensTheMadeUpArtist() {
        QFETCH(QString, subtitle);
        QFETCH(QString, line);
        QFETCH(QString, artistId);
        AlbumPageStage s;
        QVERIFY(s.start());
        s.open("123", subtitle);
        QCOMPARE(s.page.subtitleLine(), line);
        QSignalSpy routes(&s.page, &AppleMusicDetailPageController::openRoute);
        s.page.openArtist();
        // Without a name there is no id to make, so no page opens. The snack is a plain notice and
        // not a failure, hence snackSuccess() is true.
        if (artistId.isEmpty()) {
            QVERIFY(routes.isEmpty());
            QCOMPARE(s.page.sheet()->snackText(), QString("暂无艺人信息"));
            QVERIFY(s.page.sheet()->snackSuccess());
            return;
        }
        QCOMPARE(routes.size(), 1);
        QCOMPARE(routes[0].at(0).toString(), QString("AppleMusicArtistDetailPage"));
        // A route carries the page's name first and then a map, whose "item" entry is what the
        // opened page starts from.
        QCOMPARE(routes[0].at(1).toMap().value("item").toMap().value("id").toString(), artistId);
    }

    // A playlist reads and hands over in its own storefront; its loaded detail takes the header.
    void playlistKeepsItsStorefront_data() {
        QTest::addColumn<QString>("storefront");
        QTest::addColumn<QString>("used");
        // Without a storefront of its own the playlist is read from "cn".
        QTest::newRow("us") << "us" << "us";
        QTest::newRow("none") << "" << "cn";
    }
    void playlistKeepsItsStorefront() {
        QFETCH(QString, storefront);
        QFETCH(QString, used);
        AlbumPageStage s;
        QVERIFY(s.start("1.0.4"));  // a container hand-over names the storefront
        // The routes exist under the expected storefront alone. A read from another one would get
        // the empty default reply, and rowsShown(1) would fail.
        const QString base = QStringLiteral("/v1/catalog/%1/playlists/pl.9").arg(used);
        QJsonObject track = FakeAppleMusic::song("t1", "Track 1", "Ann");
        // toObject() returns a copy, so the changed attributes have to be inserted into the track
        // again.
        QJsonObject attributes = track.value("attributes").toObject();
        attributes.insert("albumName", "Quiet River");
        track.insert("attributes", attributes);
        s.platform.setRoute("GET", base + "/tracks", FakeReply::json(FakeAppleMusic::dataReply({track})));
        s.platform.setRoute("GET", base, FakeReply::json(FakeAppleMusic::dataReply(
                                             {FakeAppleMusic::playlist("pl.9", "Loaded Name", used)})));
        s.openPlaylist("pl.9", storefront);
        QVERIFY(s.rowsShown(1));
        // The page was opened as "Morning"; the loaded detail replaces that name.
        QCOMPARE(s.page.title(), QString("Loaded Name"));
        // openPlaylist() passes no subtitle, so the line falls back to its placeholder.
        QCOMPARE(s.page.subtitleLine(), QString("未知歌单"));
        QCOMPARE(s.page.rows()->rowAt(0)->subtitle, QString("Quiet River · Ann"));
        s.f.player.clearLog();
        s.page.playAt(0);
        QTRY_COMPARE(s.requests(FakeAppleMusic::kPlaylist), 1);
        QCOMPARE(s.requests(FakeAppleMusic::kLogin), 1);  // the login check first, as on every page
        const RecordedRequest play = s.f.player.requests(FakeAppleMusic::kPlaylist).first();
        QCOMPARE(play.queryValue("extra_source"), QString("playlist"));
        // The storefront is looked for in the whole decoded query, because it travels inside
        // another value and not as a parameter that this test reads by name.
        QVERIFY2(play.query.toString(QUrl::FullyDecoded).contains("storefront=" + used),
                 qPrintable(play.query.toString(QUrl::FullyDecoded)));
    }

    void playlistRefusalIsRed_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("text");
        // The fallback words stand in when the player gives no message; in the next row its own
        // message is kept as it is.
        QTest::newRow("without message") << QByteArray(R"({"code":500})") << "播放失败，请稍后重试";
        QTest::newRow("with message") << QByteArray(R"({"code":500,"message":"busy"})") << "busy";
    }
    void playlistRefusalIsRed() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, text);
        AlbumPageStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/pl.9/tracks",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::song("t1", "Track 1")})));
        s.openPlaylist("pl.9", "");
        QVERIFY(s.rowsShown(1));
        // Set after the rows are there, so loading is undisturbed and only the hand-over is
        // refused. The 500 is a code in the JSON body, not the HTTP status.
        s.f.player.setRoute("GET", FakeAppleMusic::kPlaylist, FakeReply::json(reply));
        s.page.playAll();
        // The refusal in the player's words, said once as every list's play is.
        QTRY_COMPARE(s.page.sheet()->snackText(), StreamingFailureText::message(Failure{OutcomeKind::Refused, text, 0}, QString()));
        QVERIFY(!s.page.sheet()->snackSuccess());
    }

    void releaseDatesLoseLeadingZeros_data() {
        QTest::addColumn<QString>("date");
        QTest::addColumn<QString>("shown");
        // " 2024-03-05 " is trimmed and split at the dashes; its three parts lose their zeros and
        // give 2024-3-5. With any other number of parts the zeros stay, as the next two rows show.
        QTest::newRow("full") << " 2024-03-05 " << "2024-3-5";
        QTest::newRow("two parts") << "2024-03" << "2024-03";
        QTest::newRow("four parts") << "2024-03-05-01" << "2024-03-05-01";
        // Parts are treated one by one: "xx" is no number and stays, while "05" still becomes "5".
        QTest::newRow("not numbers") << "2024-xx-05" << "2024-xx-5";
        QTest::newRow("empty") << "" << "";
    }
    void releaseDatesLoseLeadingZeros() {
        QFETCH(QString, date);
        QFETCH(QString, shown);
        QCOMPARE(AppleMusicArtistDetailController::formatReleaseDate(date), shown);
    }

    // Twenty top songs show as twelve rows; the twelfth hands over all twenty from its place.
    void artistShowsTwelveOfItsSongs() {
        AlbumPageStage s;
        QVERIFY(s.start("1.0.4"));
        QJsonArray songs;
        // The ids run from s0 to s19, so "s11" is not part of any other id and finding it in the
        // query below is unambiguous.
        for (int i = 0; i < 20; ++i) songs.append(FakeAppleMusic::song(QStringLiteral("s%1").arg(i), QStringLiteral("Song %1").arg(i)));
        s.platform.setRoute("GET", "/v1/catalog/cn/artists/a1",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("a1", "artists", "Ann")})));
        s.platform.setRoute("GET", "/v1/catalog/cn/artists/a1/view/top-songs", FakeReply::json(FakeAppleMusic::dataReply(songs)));
        AppleMusicArtistDetailController artist;
        artist.setScreens(s.screens.get());
        artist.setItem({{"id", "a1"}, {"type", "artists"}, {"title", "Ann"}});
        artist.start();
        QTRY_COMPARE(artist.songRows()->rowCount(), 12);
        QCOMPARE(artist.bodyState(), QString("sections"));
        s.f.player.clearLog();
        // Index 11 is the last row shown. It must start at s11, the song in that row.
        artist.playAt(11);
        QTRY_COMPARE(s.requests(FakeAppleMusic::kPlaylist), 1);
        const RecordedRequest play = s.f.player.requests(FakeAppleMusic::kPlaylist).first();
        QCOMPARE(play.queryValue("extra_source"), QString("artist"));
        QVERIFY2(play.query.toString(QUrl::FullyDecoded).contains("s11"), qPrintable(play.query.toString(QUrl::FullyDecoded)));
    }

    // The latest release reads "专辑" without a subtitle and its date without leading zeros;
    // the shelves hold the artist's albums and the collections it appears in.
    void artistShowsItsLatestReleaseAndShelves() {
        AlbumPageStage s;
        QVERIFY(s.start());
        s.platform.setRoute("GET", "/v1/catalog/cn/artists/a1",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("a1", "artists", "Ann")})));
        s.platform.setRoute("GET", "/v1/catalog/cn/artists/a1/view/latest-release",
                            FakeReply::json(FakeAppleMusic::dataReply(
                                {FakeAppleMusic::resource("r1", "albums", "New Day", {{"releaseDate", "2024-03-05"}})})));
        s.platform.setRoute("GET", "/v1/catalog/cn/artists/a1/albums",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource(
                                "al1", "albums", "Old Road", {{"artistName", "Ann"}})})));
        s.platform.setRoute("GET", "/v1/catalog/cn/artists/a1/playlists",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource("pl1", "playlists", "Ann Essentials")})));
        AppleMusicArtistDetailController artist;
        artist.setScreens(s.screens.get());
        artist.setItem({{"id", "a1"}, {"type", "artists"}, {"title", "Ann"}});
        // Before start() there is no release, and an invalid row stands for that.
        QVERIFY(!artist.latestRelease().valid());
        artist.start();
        // A valid release alone is not enough: the shelves come from other requests, so the test
        // also waits until loading has ended.
        QTRY_VERIFY(artist.latestRelease().valid() && !artist.state()->loading());
        const StreamingRow latest = artist.latestRelease();
        QCOMPARE(latest.title, QString("New Day"));
        QCOMPARE(latest.subtitle, QString("专辑"));
        QCOMPARE(latest.record.toMap().value("date").toString(), QString("2024-3-5"));
        // Checked before rowAt() uses the index: a negative one means that the id is not on the
        // shelf, and the row pointer is dereferenced without a test.
        QVERIFY(artist.albums()->indexOfId("al1") >= 0);
        QCOMPARE(artist.albums()->rowAt(artist.albums()->indexOfId("al1"))->title, QString("Old Road"));
        QVERIFY(artist.related()->indexOfId("pl1") >= 0);
        QSignalSpy routes(&artist, &AppleMusicArtistDetailController::openRoute);
        // A shelf is named by text and its item by position. The item's type picks the page, here
        // the playlist page.
        artist.openShelfItem("related", artist.related()->indexOfId("pl1"));
        QCOMPARE(routes.size(), 1);
        QCOMPARE(routes.first().at(0).toString(), QString("AppleMusicPlaylistDetailPage"));
    }

    // The artist page starts on its own pair and takes the loaded artist's portrait colours.
    void artistPaletteFollowsTheLoadedPortrait() {
        AlbumPageStage s;
        QVERIFY(s.start());
        PaletteTable palettes;
        const QString opened = QStringLiteral("https://img.example.test/opened.jpg");
        const QString loaded = QStringLiteral("https://img.example.test/loaded.jpg");
        // The opened cover has no entry, so its answer is nullopt and the page keeps its own pair
        // until the loaded portrait is read. The third colour must not show up.
        palettes.colours.insert(loaded, {QColor("#123456"), QColor("#0a0b0c"), QColor("#ffffff")});
        s.screens->usePlayback(nullptr, &palettes.source);
        s.platform.setRoute("GET", "/v1/catalog/cn/artists/a1",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::resource(
                                "a1", "artists", "Ann", {{"artwork", QJsonObject{{"url", loaded}}}})})));
        AppleMusicArtistDetailController artist;
        artist.setScreens(s.screens.get());
        artist.setItem({{"id", "a1"}, {"type", "artists"}, {"title", "Ann"}, {"artworkUrl", opened}});
        artist.start();
        // Read right after start(), before the event loop has run, so these are the artist page's
        // own colours.
        QCOMPARE(colourNames(artist.coverColors()), (QStringList{"#ff0a4752", "#ff050506"}));
        // The order counts: the cover passed in by the opener is asked for first, then the one
        // from the loaded artist.
        QTRY_COMPARE(palettes.asked, (QStringList{opened, loaded}));
        QTRY_COMPARE(colourNames(artist.coverColors()), (QStringList{"#ff123456", "#ff0a0b0c"}));
    }

    void blankArtistSendsNothing() {
        AlbumPageStage s;
        QVERIFY(s.start());
        AppleMusicArtistDetailController artist;
        artist.setScreens(s.screens.get());
        // Both the id and the title are blank, so the page has nothing to look the artist up by
        // and refuses without a request.
        artist.setItem({{"id", " "}, {"type", "artists"}, {"title", ""}});
        artist.start();
        QCOMPARE(artist.bodyState(), QString("error"));
        QCOMPARE(artist.errorText(), QString("艺人信息为空，无法加载详情"));
        QCOMPARE(artist.name(), QString("未知艺人"));
        QVERIFY(s.platform.requests().isEmpty());
    }

    // The background takes the first two colours of the cover's palette, else the page's own pair.
    void coverPaletteTakesTwoColours_data() {
        QTest::addColumn<QList<QColor>>("answer");
        // Tells a cover that could not be read from one that answered with too few colours; both
        // end in the page's own pair.
        QTest::addColumn<bool>("answered");
        QTest::addColumn<QStringList>("shown");
        const QStringList fallback{"#ff2f3135", "#ff050506"};
        QTest::newRow("none") << QList<QColor>{} << false << fallback;
        // One colour is not paired with a default: the whole fallback pair is used.
        QTest::newRow("one colour") << QList<QColor>{QColor("#112233")} << true << fallback;
        QTest::newRow("three colours") << QList<QColor>{QColor("#112233"), QColor("#445566"), QColor("#778899")} << true
                                       << QStringList{"#ff112233", "#ff445566"};
    }
    void coverPaletteTakesTwoColours() {
        QFETCH(QList<QColor>, answer);
        QFETCH(bool, answered);
        QFETCH(QStringList, shown);
        AlbumPageStage s;
        QVERIFY(s.start());
        PaletteTable palettes;
        const QString cover = QStringLiteral("https://img.example.test/a.jpg");
        if (answered) palettes.colours.insert(cover, answer);
        s.screens->usePlayback(nullptr, &palettes.source);
        // The blanks around the address must be trimmed, since the table is asked for the bare URL
        // below.
        s.page.setItem({{"id", "123"}, {"type", "albums"}, {"title", "Quiet River"}, {"artworkUrl", " " + cover + " "}});
        s.page.start();
        QTRY_COMPARE(palettes.asked, QStringList{cover});
        QTRY_COMPARE(colourNames(s.page.coverColors()), shown);
        // Waits for the tracks first, so a second palette read caused by the finished load would
        // be counted on the next line.
        QVERIFY(s.rowsShown(3));
        QCOMPARE(palettes.asked.size(), 1);  // an album reads its palette once
    }

    // A playlist reads its palette again for its loaded cover; a late answer for the first
    // cover is dropped, and a cover that is not http(s) keeps the page's own pair.
    void playlistPaletteFollowsItsLoadedCover() {
        AlbumPageStage s;
        QVERIFY(s.start());
        PaletteTable palettes;
        const QString first = QStringLiteral("https://img.example.test/first.jpg");
        const QString loaded = QStringLiteral("https://img.example.test/loaded.jpg");
        // As long as this object lives, the first cover's answer stays held and the loaded cover's
        // answer arrives before it.
        auto gate = std::make_unique<QObject>();
        palettes.held.insert(first, gate.get());
        // The first cover has two usable colours, so if its late answer were accepted, the page
        // would visibly change.
        palettes.colours.insert(first, {QColor("#101010"), QColor("#202020")});
        palettes.colours.insert(loaded, {QColor("#aa0000"), QColor("#550000")});
        s.screens->usePlayback(nullptr, &palettes.source);
        // The detail gets a cover of its own, different from the opened item's; that difference is
        // what makes the page read a second palette.
        QJsonObject detail = FakeAppleMusic::playlist("pl.9", "Loaded Name");
        QJsonObject attributes = detail.value("attributes").toObject();
        attributes.insert("artwork", QJsonObject{{"url", loaded}});
        detail.insert("attributes", attributes);
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/pl.9", FakeReply::json(FakeAppleMusic::dataReply({detail})));
        s.platform.setRoute("GET", "/v1/catalog/cn/playlists/pl.9/tracks",
                            FakeReply::json(FakeAppleMusic::dataReply({FakeAppleMusic::song("t1", "Track 1")})));
        s.page.setKind("playlist");
        s.page.setItem({{"id", "pl.9"}, {"type", "playlists"}, {"title", "Morning"}, {"artworkUrl", first}});
        s.page.start();
        QVERIFY(s.rowsShown(1));
        QTRY_COMPARE(palettes.asked, (QStringList{first, loaded}));
        QTRY_COMPARE(colourNames(s.page.coverColors()), (QStringList{"#ffaa0000", "#ff550000"}));
        // Created after the loaded colours are in place, so it counts nothing but changes caused
        // by the late answer.
        QSignalSpy changes(&s.page, &AppleMusicDetailPageController::coverColorsChanged);
        // The entry goes first, because the table would otherwise keep a pointer to the destroyed
        // gate.
        palettes.held.remove(first);
        gate.reset();  // the first cover's answer, after the loaded one's
        // Lets queued work run before the test claims that nothing changed; without it a late
        // update could slip past both checks.
        QCoreApplication::processEvents();
        QCOMPARE(colourNames(s.page.coverColors()), (QStringList{"#ffaa0000", "#ff550000"}));
        QCOMPARE(changes.size(), 0);
        s.page.reload();  // the same cover is not read again
        QVERIFY(QTest::qWaitFor([&] { return !s.page.state()->loading(); }, 10'000));
        QCOMPARE(palettes.asked.size(), 2);

        // A palette used without a page: the file address is never passed to the source, so the
        // count stays at the two covers asked for above.
        AppleMusicCoverPalette own({QColor("#0a4752"), QColor("#050506")});
        own.useSource(&palettes.source);
        own.follow(QStringLiteral("file:///cover.jpg"));
        QCOMPARE(palettes.asked.size(), 2);
        QCOMPARE(colourNames(own.colourNames()), (QStringList{"#ff0a4752", "#ff050506"}));
    }

    void albumAddsToTheLibraryOnce() {
        AlbumPageStage s;
        QVERIFY(s.start());
        // The blanks must be trimmed for both requests: three rows prove that the tracks of 123
        // were read, and ids[albums] below must be the bare "123".
        s.open(" 123 ");
        QVERIFY(s.rowsShown(3));
        s.page.addToLibrary();
        QTRY_COMPARE(s.page.sheet()->snackText(), QString("已添加到资料库"));
        const auto sent = s.platform.requests("/v1/me/library");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].queryValue("ids[albums]"), QString("123"));
    }
};

// The tests need an event loop for replies, timers and coroutines but no window; QColor works
// without a GUI application.
QTEST_GUILESS_MAIN(TestAppleMusicDetailPages)
#include "tst_apple_music_detail_pages.moc"
