/*
 * Follows a song's sheet entries from the tap to the requests that reach the player and the user's
 * library. ActionsStage runs an entry directly and returns its final text, while SheetStage puts
 * the sheet controller in front, with a recorder that catches the album and artist pages. In both,
 * the entries log in at the player for the tokens before they write to the library. The
 * controller's work is asynchronous: a choice closes the sheet at once, and its outcome shows
 * later as a snack, a picker state or a recorded request.
 */
#include "apple_music_stage.h"
#include "core/async/detached_task.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/application/apple_music_device_song_actions.h"
#include "features/apple_music/data/apple_music_library.h"
#include "features/apple_music/presentation/apple_music_list_road.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"
#include "presentation/widgets/streaming/streaming_row_model.h"
#include <QJsonArray>
#include <QtTest>

namespace {
// The song entries over the service's clients, after the player's login.
struct ActionsStage : AppleMusicStage {
    // Members are destroyed in reverse order, so the actions go before the library and the clients
    // they were built from. Keep this order when adding a member.
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicLibrary> library;
    std::unique_ptr<AppleMusicDeviceSongActions> actions;
    QObject page;

    bool start() {
        if (!startHosts()) return false;
        clients = makeClients();
        library = std::make_unique<AppleMusicLibrary>(clients->client);
        actions = std::make_unique<AppleMusicDeviceSongActions>(clients->deviceControl, *library, clients->catalog);
        FakeAppleMusic::installRoutes(f.player);
        // Library writes are accepted by default; a test that wants a refusal sets its own route
        // or queues a reply.
        platform.setDefaultReply(FakeReply::withStatus(202, "{}"));
        return true;
    }
    // Waits in a running event loop until the entry has ended, so the text returned is the final
    // one and the requests are already recorded. The song is always s1.
    QString run(const QString& key) {
        AppleMusicQueueTrack track{.id = QStringLiteral("s1"), .title = QStringLiteral("Blue"),
                                   .artistName = QStringLiteral("Ann")};
        return QCoro::waitFor(AppleSongSheetEntries::run(&page, *actions, key, track, {}));
    }
};

// The device entries, with the album and artist pages the screens open recorded.
struct PageRecordingActions final : AppleMusicSongActions {
    // Held by reference: the wrapped actions have to outlive this recorder, which SheetStage
    // ensures by declaring device before actions.
    AppleMusicSongActions& inner;
    QList<QJsonObject> albums, artists;
    explicit PageRecordingActions(AppleMusicSongActions& i) : inner(i) {}
    QCoro::Task<Outcome<>> login() override { co_return co_await inner.login(); }
    QCoro::Task<Outcome<bool>> addSongToLibrary(QString id) override { co_return co_await inner.addSongToLibrary(id); }
    QCoro::Task<Outcome<bool>> addSongsToLibraryPlaylist(QString p, QStringList ids) override {
        co_return co_await inner.addSongsToLibraryPlaylist(p, ids);
    }
    QCoro::Task<Outcome<QJsonObject>> addToCurrentPlaylistFromTrack(AppleMusicQueueTrack t) override {
        co_return co_await inner.addToCurrentPlaylistFromTrack(t);
    }
    // Not passed on: the item is kept and success reported, so a test can read which page would
    // open without anything being sent to the player.
    QCoro::Task<Outcome<>> openArtist(QJsonObject item) override {
        artists << item;
        co_return Outcome<>();
    }
    QCoro::Task<Outcome<>> openAlbum(QJsonObject item) override {
        albums << item;
        co_return Outcome<>();
    }
};

// One sheet controller over the device entries and the user's library.
struct SheetStage : AppleMusicStage {
    std::unique_ptr<AppleMusicClients> clients;
    std::unique_ptr<AppleMusicLibrary> library;
    std::unique_ptr<AppleMusicDeviceSongActions> device;
    std::unique_ptr<PageRecordingActions> actions;
    // Declared last and so destroyed first, while the actions and the library it was attached to
    // still exist.
    AppleMusicSongActionsController sheet;

    // An empty userToken makes the player's login succeed without a user token, the case in which
    // library calls have to fail.
    bool start(const QString& userToken = QStringLiteral("user-token")) {
        if (!startHosts()) return false;
        clients = makeClients();
        library = std::make_unique<AppleMusicLibrary>(clients->client);
        device = std::make_unique<AppleMusicDeviceSongActions>(clients->deviceControl, *library, clients->catalog);
        actions = std::make_unique<PageRecordingActions>(*device);
        FakeAppleMusic::installRoutes(f.player, QStringLiteral("dev-token"), userToken);
        platform.setDefaultReply(FakeReply::withStatus(202, "{}"));
        // The playlists are fetched through a callback when the picker needs them, so a test may
        // set the playlists route after start(), as long as it does so before the picker opens.
        sheet.attach(*actions, [this] { return library->getEditableLibraryPlaylists(); });
        return true;
    }
    void openSong(const QString& url = {}, const QString& id = QStringLiteral("s1")) {
        sheet.open(AppleMusicQueueTrack{.id = id, .title = QStringLiteral("Blue"), .artistName = QStringLiteral("Ann"),
                                        .targetUrl = url});
    }
    struct PlaylistRow {
        QString id, name;
        bool canEdit;
    };
    // Answers the picker's list request. Rows are sent as given, blank ids and read-only lists
    // included, because dropping them is the library's work and not the route's.
    void playlists(const QList<PlaylistRow>& rows) {
        QJsonArray page;
        for (const PlaylistRow& r : rows)
            page.append(FakeAppleMusic::resource(r.id, "library-playlists", r.name, {{"canEdit", r.canEdit}}));
        platform.setRoute("GET", "/v1/me/library/playlists", FakeReply::json(FakeAppleMusic::dataReply(page)));
    }
    // Returns as soon as the text matches and gives false after ten seconds. The comparison is
    // exact, so a message with a reason appended does not match.
    bool snackShows(const QString& text) {
        return QTest::qWaitFor([&] { return sheet.snackText() == text; }, 10000);
    }
};
}  // namespace

// A song's sheet entries reach the player's queue and the user's library.
class TestAppleMusicSongActions : public QObject {
    Q_OBJECT
private slots:
    void sheetClosesBeforeItsEntryRuns() {
        SheetStage s;
        QVERIFY(s.start());
        s.openSong("https://music.example/cn/album/quiet-river/555?i=777");
        QVERIFY(s.sheet.sheetOpen());
        QCOMPARE(s.sheet.optionKeys().size(), 5);
        bool closedFirst = false;
        // Connected after the sheet was opened, so only changes made by the choice are seen. Each
        // signal overwrites the flag, and the last one before choose() returns is what counts.
        connect(&s.sheet, &AppleMusicSongActionsController::sheetChanged, &s.sheet, [&] {
            closedFirst = !s.sheet.sheetOpen() && s.actions->albums.isEmpty();
        });
        s.sheet.choose("album");
        // Checked without waiting: the sheet has to be closed by the time choose() returns, even
        // though the album page opens later.
        QVERIFY(closedFirst);
        QTRY_COMPARE(s.actions->albums.size(), 1);
        // The album id is the path segment after the name, 555, and not the song number in i=777.
        // The title comes from the name segment, with its hyphen turned into a space.
        QCOMPARE(s.actions->albums[0].value("id").toString(), QString("555"));
        QCOMPARE(s.actions->albums[0].value("title").toString(), QString("quiet river"));
        // Without the artist and album entries five options become three.
        s.sheet.setOptions({.offersLibrary = true, .offersArtistAndAlbum = false});
        QCOMPARE(s.sheet.optionKeys().size(), 3);  // the album page's own songs
    }

    // A page's row opens the page's sheet through the shared host with the song its record
    // carries (beside what the list draws); a row without a song opens nothing.
    void rowOpensThePagesSheetWithItsSong() {
        SheetStage s;
        QVERIFY(s.start());
        AppleMusicRowSheet rowSheet(s.sheet);
        const AppleMusicQueueTrack track{.id = "s9", .title = "Quiet", .artistName = "Ann",
                                         .targetUrl = "https://music.example/cn/album/quiet-river/555?i=9",
                                         .durationMs = 61'000, .playabilityKnown = true, .isPlayable = false};
        AppleMusicRowRecord record;
        record.letter = "Q";
        record.queued = track;
        StreamingRowModel rows;
        // The first row has no record and the second does; both look like ordinary rows to the
        // list, so only the record tells whether a song can be opened.
        rows.setRows({StreamingRow{.id = "bare", .title = "Bare"},
                      StreamingRow{.id = "s9", .title = "Quiet", .record = QVariant::fromValue(record)}});
        const auto carried = AppleMusicRowSheet::trackOf(*rows.rowAt(1));
        QVERIFY(carried);
        // The length and the playability flags are not among the fields set on the row, so they
        // can only have come through the record.
        QCOMPARE(carried->durationMs, qint64(61000));
        QVERIFY(carried->playabilityKnown && !carried->isPlayable);
        QCOMPARE(AppleMusicRowRecord::of(*rows.rowAt(1))->letter, QString("Q"));
        QVERIFY(!AppleMusicRowSheet::trackOf(*rows.rowAt(0)));

        AppleMusicRowSheet::open(rowSheet, &s.sheet, &rows, 0);
        QVERIFY(!s.sheet.sheetOpen());
        AppleMusicRowSheet::open(rowSheet, &s.sheet, &rows, 1);
        // The shared host opens the sheet in its own time, so this waits before the title is read.
        QTRY_VERIFY(s.sheet.sheetOpen());
        QCOMPARE(s.sheet.title(), QString("Quiet"));
        QCOMPARE(s.sheet.subtitle(), QString("Ann"));
        s.sheet.choose("album");
        QTRY_COMPARE(s.actions->albums.size(), 1);
        // The address came along with the record's song, so the album is still found from a sheet
        // opened by a row.
        QCOMPARE(s.actions->albums[0].value("id").toString(), QString("555"));
    }

    void albumWithoutIdTellsSo_data() {
        QTest::addColumn<QString>("url");
        // A number is present but stands before the album segment, so it must not be taken for the
        // album's id.
        QTest::newRow("number before album") << "https://music.example/555/album/quiet-river";
        QTest::newRow("no album segment") << "just some text";
        QTest::newRow("empty") << "";
    }
    void albumWithoutIdTellsSo() {
        QFETCH(QString, url);
        SheetStage s;
        QVERIFY(s.start());
        s.openSong(url);
        s.sheet.choose("album");
        QVERIFY(s.snackShows("暂无专辑信息"));
        QVERIFY(s.sheet.snackSuccess());  // information, in the success colour
        QVERIFY(s.actions->albums.isEmpty());
    }

    void artistPageIsMadeUpFromTheName() {
        SheetStage s;
        QVERIFY(s.start());
        s.sheet.open(AppleMusicQueueTrack{.id = "s 9", .title = "Blue", .artistName = "Blue  Sky Band"});
        s.sheet.choose("artist");
        QTRY_COMPARE(s.actions->artists.size(), 1);
        // The made-up id is "artist_", the name in lower case with each run of spaces as one
        // underscore, then the song id unchanged: "Blue  Sky Band" and "s 9" give
        // artist_blue_sky_band_s 9. The space inside the song id stays.
        QCOMPARE(s.actions->artists[0].value("id").toString(), QString("artist_blue_sky_band_s 9"));
    }

    void pickedPlaylistGetsEachIdOnce() {
        SheetStage s;
        QVERIFY(s.start());
        // Of the four lists two remain: the blank id cannot be addressed and the last one cannot
        // be edited. An empty name is no reason to drop a list, so p.2 stays.
        s.playlists({{"p.1", "Mine", true}, {" ", "Blank", true}, {"p.2", "", true}, {"p.3", "Theirs", false}});
        // Trimming comes before the comparison: " a" and "a" become one id and the empty one falls
        // away, so a single song is sent.
        s.sheet.addSongIdsToMyPlaylist("", {" a", "a", ""}, "Ann", "Blue");
        QTRY_VERIFY(s.sheet.pickerOpen() && !s.sheet.pickerLoading());
        QCOMPARE(s.sheet.pickerError(), QString());
        const StreamingRowModel* shown = s.sheet.playlists();
        QCOMPARE(shown->rowCount(), 2);
        QCOMPARE(shown->rowAt(0)->id, QString("p.1"));
        QCOMPARE(shown->rowAt(1)->id, QString("p.2"));  // the blank id is left out
        s.sheet.pickPlaylist("p.1");
        // The picker closes with the pick itself; the request is still under way and reports
        // through the snack.
        QVERIFY(!s.sheet.pickerOpen());
        QVERIFY(s.snackShows("已添加到我的歌单"));
        const auto sent = s.platform.requests("/v1/me/library/playlists/p.1/tracks");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].body, QByteArray(R"({"data":[{"id":"a","type":"songs"}]})"));
    }

    void blankIdsAddNothing() {
        SheetStage s;
        QVERIFY(s.start());
        s.sheet.addSongIdsToMyPlaylist("", {" ", ""}, "Ann", "Blue");
        QVERIFY(s.snackShows("当前内容暂无可添加曲目"));
        QVERIFY(!s.sheet.snackSuccess());
        QVERIFY(!s.sheet.pickerOpen());
        // The ids are checked before anything else, so an empty selection costs no login and opens
        // no picker.
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 0);
    }

    void missingUserTokenIsARedFailure_data() {
        QTest::addColumn<QString>("key");
        QTest::addColumn<QString>("text");
        QTest::newRow("library") << "add_to_library" << "添加到资料库失败";
        // Only the beginning of the message: the reason follows it, so the picker's error is
        // compared with startsWith.
        QTest::newRow("playlist") << "add_to_playlist" << "加载我的歌单失败: ";
    }
    void missingUserTokenIsARedFailure() {
        QFETCH(QString, key);
        QFETCH(QString, text);
        SheetStage s;
        // The login itself works here; only the user token is empty.
        QVERIFY(s.start(QString()));
        s.openSong();
        s.sheet.choose(key);
        // The same cause shows in two places: the playlist entry has already opened its picker and
        // puts the error there, while the library entry has only the snack.
        if (key == "add_to_playlist") {
            QTRY_VERIFY(s.sheet.pickerOpen() && !s.sheet.pickerLoading());
            QVERIFY2(s.sheet.pickerError().startsWith(text), qPrintable(s.sheet.pickerError()));
            QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 1);
            s.sheet.closePicker();
        } else {
            QVERIFY(s.snackShows(text));
            QVERIFY(!s.sheet.snackSuccess());
        }
        // The failure has to come before the request: no library add may leave without a user
        // token.
        QVERIFY(s.platform.requests("/v1/me/library").isEmpty());
    }

    void playlistFailureAfterPickIsRed() {
        SheetStage s;
        QVERIFY(s.start());
        s.playlists({{"p.1", "Mine", true}});
        // Only the write is refused. The list still loads, so the failure falls after the pick,
        // when the picker is gone and only the snack can tell it.
        s.platform.setRoute("POST", "/v1/me/library/playlists/p.1/tracks", FakeReply::withStatus(500, "{}"));
        s.openSong();
        s.sheet.choose("add_to_playlist");
        QTRY_VERIFY(s.sheet.pickerOpen() && !s.sheet.pickerLoading());
        s.sheet.pickPlaylist("p.1");
        QVERIFY(s.snackShows("添加到我的歌单失败"));
        QVERIFY(!s.sheet.snackSuccess());
    }

    // A caller that runs the entry itself gets the key, or nothing when the sheet closes
    // without one or another song's sheet takes its place; the sheet runs nothing then.
    void askedEntryAnswersTheCaller_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QString>("answer");
        QTest::newRow("offered") << "remove" << "remove";
        // The artist entry belongs to the sheet's usual five but not to the two asked for here, so
        // choosing it answers with nothing and opens no page.
        QTest::newRow("not offered") << "artist" << "";
        // The press column also steers the test: empty closes the sheet, "open" opens another
        // song's sheet, and any other text is chosen as a key.
        QTest::newRow("closed") << "" << "";
        QTest::newRow("replaced") << "open" << "";
    }
    void askedEntryAnswersTheCaller() {
        QFETCH(QString, press);
        QFETCH(QString, answer);
        SheetStage s;
        QVERIFY(s.start());
        // An empty optional means no answer yet, which differs from the empty text that says the
        // sheet closed without a choice.
        std::optional<QString> got;
        // The lambda captures nothing and takes its objects as parameters. It is a temporary that
        // ends with this statement, while the coroutine goes on; captures would be gone when it
        // resumes.
        Async::startDetached([](AppleMusicSongActionsController& sheet, std::optional<QString>& out) -> QCoro::Task<> {
            out = co_await sheet.askEntry(AppleMusicQueueTrack{.id = "s1", .title = "Blue"}, {"add_to_queue", "remove"});
        }(s.sheet, got), "test ask");
        // True without waiting, because the coroutine runs up to its first suspension inside the
        // call that starts it.
        QVERIFY(s.sheet.sheetOpen());
        QCOMPARE(s.sheet.optionKeys().size(), 2);
        if (press == "open") s.openSong();
        else if (press.isEmpty()) s.sheet.closeSheet();
        else s.sheet.choose(press);
        QTRY_VERIFY(got.has_value());
        QCOMPARE(*got, answer);
        // Only the replaced case leaves a sheet open, and that is the second song's.
        QCOMPARE(s.sheet.sheetOpen(), press == "open");
        // The two asked entries apply to that one question; if they stayed, the next song's sheet
        // would offer the wrong set.
        QCOMPARE(s.sheet.optionKeys().size(), 5);  // the sheet's own entries again
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 0);
        QVERIFY(s.actions->artists.isEmpty());
    }

    // The recent list's and the search's entries pick a playlist in the window's picker.
    void entriesPickThroughTheWindowPicker_data() {
        QTest::addColumn<QString>("pick");
        QTest::addColumn<QString>("text");
        QTest::newRow("picked") << "p.1" << "已添加到我的歌单";
        QTest::newRow("dismissed") << "" << "";
    }
    void entriesPickThroughTheWindowPicker() {
        QFETCH(QString, pick);
        QFETCH(QString, text);
        SheetStage s;
        QVERIFY(s.start());
        s.playlists({{"p.1", "Mine", true}});
        // Connects the device entries to the window's picker. It has to happen before the entry
        // runs, which then waits for the pick.
        s.device->useSheets(&s.sheet);
        std::optional<QString> got;
        QObject page;
        Async::startDetached([](SheetStage& st, QObject* pg, std::optional<QString>& out) -> QCoro::Task<> {
            out = co_await AppleSongSheetEntries::run(pg, *st.device, "add_to_playlist",
                                                      AppleMusicQueueTrack{.id = "s7", .title = "Blue"}, {});
        }(s, &page, got), "test pick");
        // The rows have to be there before one is picked, so both the opening and the end of
        // loading are awaited.
        QTRY_VERIFY(s.sheet.pickerOpen() && !s.sheet.pickerLoading());
        QCOMPARE(s.sheet.pickerTitle(), QString("Blue"));
        if (pick.isEmpty()) s.sheet.closePicker();
        else s.sheet.pickPlaylist(pick);
        QTRY_VERIFY(got.has_value());
        // Dismissing the picker still finishes the entry, with an empty text and no request.
        // Otherwise the caller would wait for ever.
        QCOMPARE(*got, text);
        const auto sent = s.platform.requests("/v1/me/library/playlists/p.1/tracks");
        QCOMPARE(sent.size(), pick.isEmpty() ? 0 : 1);
        if (!pick.isEmpty()) QCOMPARE(sent[0].body, QByteArray(R"({"data":[{"id":"s7","type":"songs"}]})"));
        QCOMPARE(s.sheet.snackText(), QString());  // the caller shows it
    }

    void addToQueueReachesThePlayer() {
        ActionsStage s;
        QVERIFY(s.start());
        QCOMPARE(s.run("add_to_queue"), QString("ok"));  // the player's own words
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 1);  // the tokens first
        const auto sent = s.f.player.requests(FakeAppleMusic::kListAdd);
        QCOMPARE(sent.size(), 1);
        // The ids travel as a JSON array written as text, even for a single song.
        QCOMPARE(sent[0].queryValue("extra_song_ids"), QString(R"(["s1"])"));
        QCOMPARE(sent[0].queryValue("extra_source"), QString("apple_music_quorvex"));
        QCOMPARE(sent[0].queryValue("extra_song_mode"), QString("0"));
    }

    void addToLibraryPostsTheId() {
        ActionsStage s;
        QVERIFY(s.start());
        QCOMPARE(s.run("add_to_library"), QString("已添加到资料库"));
        const auto sent = s.platform.requests("/v1/me/library");
        QCOMPARE(sent.size(), 1);
        QCOMPARE(sent[0].method, QByteArray("POST"));
        // The id goes in the query, under a key with brackets, while the body stays an empty
        // object.
        QCOMPARE(sent[0].queryValue("ids[songs]"), QString("s1"));
        // The token comes from the login that the entry made; nothing in this test logs in by
        // itself.
        QCOMPARE(sent[0].header("music-user-token"), QByteArray("user-token"));
        QCOMPARE(sent[0].body, QByteArray("{}"));
    }

    void playlistAdditionsSendEachIdOnce() {
        ActionsStage s;
        QVERIFY(s.start());
        // The library is called directly below, without the entry that would log in first, so the
        // tokens are fetched here.
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()));
        const QString path = "/v1/me/library/playlists/p.1/tracks";
        // Queued for one request only: the second attempt gets the default 202 and the call as a
        // whole succeeds.
        s.platform.queueReply("POST", path, FakeReply::withStatus(400, "{}"));  // refused as catalogue songs
        // The list id is trimmed as well as the song ids: " p.1 " is sent as p.1, and the four
        // entries come down to a and b in their first order.
        QVERIFY(QCoro::waitFor(s.library->addSongsToLibraryPlaylist(" p.1 ", {" a", "a", "", "b"})));
        const auto sent = s.platform.requests(path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].body, QByteArray(R"({"data":[{"id":"a","type":"songs"},{"id":"b","type":"songs"}]})"));
        // After the 400 the same ids are sent again as library songs; the type applies to the
        // whole batch, not to single ids.
        QCOMPARE(sent[1].body, QByteArray(R"({"data":[{"id":"a","type":"library-songs"},{"id":"b","type":"library-songs"}]})"));
        QVERIFY(!QCoro::waitFor(s.library->addSongsToLibraryPlaylist("p.1", {" ", ""})));
        // With no usable id the answer is false and the count stays at 2, so nothing was sent for
        // it.
        QCOMPARE(s.platform.requests(path).size(), 2);
    }
};

// No window system is needed, since the controllers are tested without any drawing. The event loop
// of a core application is enough for the waits and the replies.
QTEST_GUILESS_MAIN(TestAppleMusicSongActions)
#include "tst_apple_music_song_actions.moc"
