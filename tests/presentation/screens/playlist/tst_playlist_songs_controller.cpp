/*
 * Exercises the playlist songs controller through scripted services: loading pages on scroll,
 * playing, queueing, removing and deleting. Each Rig owns its services and controller; a test sets
 * function hooks such as page, add, wait or update, calls the controller, then compares the logged
 * requests and emitted notices. The hold flags and release keep answers back, so that overlapping
 * requests can be tested. Longer jobs are followed through busy, which has to drop to false before
 * their results are read. Two static helpers, for the cover and for removing duplicates, are
 * tested without a Rig.
 */
#include "fake_playlist_services.h"
#include "presentation/screens/playlist/playlist_songs_controller.h"
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QTest>

// The playlist songs page's controller over scripted services.
namespace {
// Title and path both come from n, so calling it twice with the same arguments gives an exact
// duplicate. The name stays unset, which the tests of what an add sends rely on.
MusicModel song(int n, std::optional<qint64> trackId = std::nullopt, std::optional<qint64> offset = std::nullopt) {
    MusicModel m;
    m.title = QStringLiteral("Song %1").arg(n);
    m.path = QStringLiteral("/m/%1.flac").arg(n);
    m.trackId = trackId;
    m.startOffset = offset;
    return m;
}
// `count` songs from `first` on, the player's total `total`.
ApiResult<CollectListResponse> page(int first, int count, qint64 total = 0, qint64 code = 1) {
    CollectListResponse r;
    r.code = code;
    r.total = total;
    for (int i = 0; i < count; ++i) r.data << song(first + i);
    return ApiResult<CollectListResponse>::success(r);
}
}  // namespace

class TestPlaylistSongsController : public QObject {
    Q_OBJECT

    struct Rig {
        // The controller is declared before the tester because the tester takes its model. From
        // then on the tester checks the model's signals and row counts on every change and reports
        // a mismatch as a test failure, even in tests that don't look at the model.
        FakePlaylistServices services;
        PlaylistSongsController controller;
        QAbstractItemModelTester tester{controller.songs(), QAbstractItemModelTester::FailureReportingMode::QtTest};
        explicit Rig(const QString& id = "7", int openerCount = 0) {
            controller.setServices(&services);
            // The properties are set by name, as QML would do it. A misspelt name would not stop
            // here: Qt would just add a dynamic property and the controller would keep its
            // default.
            controller.setProperty("playlistId", id);
            controller.setProperty("playlistName", "Mix");
            controller.setProperty("openerSongCount", openerCount);
        }
        // Only the page requests, in order; each reads as playlist id, then page number counted
        // from 0.
        QStringList pages() const { return services.callsStartingWith("page:"); }
    };

private slots:
    // The background's colours come from the first cover path, else the first loaded song with a cover.
    void theCoverTheBackgroundTakes_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("songCovers");
        QTest::addColumn<QString>("cover");
        // The chosen path is trimmed, and a cover path wins even though a song has a cover as
        // well.
        QTest::newRow("the first path") << QStringList{" /c/1.jpg ", "/c/2.jpg"} << QStringList{"/s/1.jpg"} << "/c/1.jpg";
        QTest::newRow("no path: the first song with one") << QStringList{} << QStringList{"", " /s/2.jpg", "/s/3.jpg"}
                                                           << "/s/2.jpg";
        // A cover of just spaces counts as none, the same as an empty one.
        QTest::newRow("nothing") << QStringList{} << QStringList{"", " "} << "";
    }
    void theCoverTheBackgroundTakes() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, songCovers);
        QFETCH(QString, cover);
        QList<MusicModel> songs;
        for (int i = 0; i < songCovers.size(); ++i) {
            songs << song(i);
            songs.last().coverArt = songCovers.at(i);
        }
        QCOMPARE(PlaylistSongsController::gradientCoverPath(paths, songs), cover);
    }

    // While more may come the header shows the largest count known; the last
    // page shows what was loaded. The next page waits for the list's end.
    void pagesAndTheHeaderCount_data() {
        QTest::addColumn<int>("opener");
        QTest::addColumn<int>("whileMore");
        // After the first page the candidates are the opener's 40, the 100 loaded and the player's
        // 250; the largest is shown.
        QTest::newRow("the player's total") << 40 << 250;
        QTest::newRow("the opener's larger count") << 300 << 300;
    }
    void pagesAndTheHeaderCount() {
        QFETCH(int, opener);
        QFETCH(int, whileMore);
        Rig rig("7", opener);
        // Pages 0 and 1 are full and page 2 holds 50, which makes it the last: 100 + 100 + 50 =
        // 250.
        rig.services.page = [](int p) { return p < 2 ? page(p * 100, 100, 250) : page(200, 50, 250); };
        QCOMPARE(rig.controller.songCount(), opener);
        rig.controller.load();
        QCOMPARE(rig.pages(), QStringList{"page:7|0"});
        QCOMPARE(rig.controller.songCount(), whileMore);
        QCOMPARE(rig.controller.songs()->rowCount(), 100);
        // The argument is the distance left to the list's end. The limit is inclusive: 301 loads
        // nothing, 300 asks for the next page.
        rig.controller.scrolled(301);
        QCOMPARE(rig.pages().size(), 1);
        rig.controller.scrolled(300);
        QCOMPARE(rig.pages(), (QStringList{"page:7|0", "page:7|1"}));
        QCOMPARE(rig.controller.songCount(), whileMore);
        // Overscrolling gives a negative distance, which has to count as being at the end.
        rig.controller.scrolled(-20);
        QCOMPARE(rig.pages().last(), QString("page:7|2"));
        // In the second row the header falls from the opener's 300 to the 250 that were really
        // loaded, since no more can come.
        QCOMPARE(rig.controller.songCount(), 250);
        QCOMPARE(rig.controller.songs()->rowCount(), 250);
        rig.controller.scrolled(0);
        QCOMPARE(rig.pages().size(), 3);
    }

    // A failed next page stops loading on scroll until the footer's retry.
    void aFailedNextPageWaitsForRetry() {
        Rig rig;
        // Captured by reference below, so changing it later changes the answer to the retry.
        bool refuse = true;
        // The refused reply still carries five songs. They must not reach the list, or the retry
        // would bring the total to 110 instead of 105.
        rig.services.page = [&refuse](int p) { return p == 0 ? page(0, 100) : page(100, 5, 0, refuse ? -1 : 1); };
        rig.controller.load();
        rig.controller.scrolled(0);
        QVERIFY(rig.controller.loadMoreFailed());
        // The loaded songs stay on screen: a failed next page sets its own flag and does not turn
        // the whole page into an error.
        QCOMPARE(rig.controller.state(), PlaylistSongsController::ViewState::List);
        rig.controller.scrolled(0);
        QCOMPARE(rig.pages().size(), 2);
        refuse = false;
        rig.controller.retryMore();
        QCOMPARE(rig.pages().size(), 3);
        QCOMPARE(rig.controller.songs()->rowCount(), 105);
        // The page of 5 is short and so the last one, which makes the loaded 105 the final count.
        QCOMPARE(rig.controller.songCount(), 105);
    }

    void anIdThatIsNoNumberAsksNothing() {
        Rig rig("x1");
        rig.controller.load();
        QCOMPARE(rig.controller.state(), PlaylistSongsController::ViewState::Error);
        QCOMPARE(rig.controller.errorKey(), QString("invalidPlaylistId"));
        QVERIFY(rig.services.calls.isEmpty());
        // The queue action checks the id for itself and sends no page request for it either.
        rig.controller.addAllToQueue();
        QTRY_VERIFY(!rig.controller.busy());
        QVERIFY(rig.services.callsStartingWith("page:").isEmpty());
    }

    // A tap plays the playlist from the song; Play All also plays the song;
    // Shuffle starts at the picked song and then turns shuffle on.
    void playing_data() {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QStringList>("calls");
        // The first song is track 3 of a cue file, so each request about it ends in 3. Song 2 has
        // no track: playFrom leaves it out, while play and wait write 0.
        QTest::newRow("tap") << "tap"
                             << QStringList{"playFrom:7|/m/cue.cue||3", "wait:/m/cue.cue|Song 1|3", "markPlaying:Song 1"};
        QTest::newRow("play all") << "all"
                                  << QStringList{"playFrom:7|/m/cue.cue||3", "play:Song 1|/m/cue.cue|3",
                                                 "wait:/m/cue.cue|Song 1|3", "markPlaying:Song 1"};
        // The shuffle request comes after the wait and the playing mark, so the picked song is
        // already the one playing when the mode changes.
        QTest::newRow("shuffle") << "shuffle"
                                 << QStringList{"playFrom:7|/m/2.flac", "play:Song 2|/m/2.flac|0", "wait:/m/2.flac|Song 2|0",
                                                "markPlaying:Song 2", "shuffle:/m/2.flac", "markShuffle"};
    }
    void playing() {
        QFETCH(QString, press);
        QFETCH(QStringList, calls);
        Rig rig;
        rig.services.page = [](int) {
            CollectListResponse r;
            // Code 200 is accepted as success just like the 1 used by page().
            r.code = 200;
            MusicModel first = song(1, 3);
            first.path = "/m/cue.cue";
            r.data = {first, song(2), song(3)};
            return ApiResult<CollectListResponse>::success(r);
        };
        // The pick is index 1, Song 2, but only if the controller passes the real count of 3. With
        // another count it would be Song 1, and the shuffle row would fail.
        rig.controller.setRandomPick([](int count) { return count == 3 ? 1 : 0; });
        rig.controller.load();
        rig.services.calls.clear();
        if (press == "tap") rig.controller.playRow(0);
        else rig.controller.playAll(press == "shuffle");
        QCOMPARE(rig.services.calls, calls);
        QCOMPARE(rig.controller.preparingIdentity(), QString());
    }

    // Only the newest request reports: an older one's failure says nothing
    // and leaves the newer one's mark.
    void aNewerTapSilencesTheOlder() {
        Rig rig;
        rig.services.page = [](int) { return page(1, 3); };
        // The older tap is the one that fails, so a notice would show that a superseded request
        // still reports.
        rig.services.wait = [](const QString& path) {
            return path == "/m/1.flac" ? Outcome<>::failure(OutcomeKind::Timeout) : Outcome<>::success();
        };
        rig.controller.load();
        // Set after the load, so that both taps are waiting at the same time. The second one takes
        // over the preparing mark right away.
        rig.services.holdWait = true;
        QSignalSpy notices(&rig.controller, &PlaylistSongsController::notice);
        rig.controller.playRow(0);
        rig.controller.playRow(1);
        QCOMPARE(rig.controller.preparingIdentity(), song(2).playbackIdentity());
        rig.services.release();
        // Song 1 must not be marked as playing even though its answer arrives as well.
        QTRY_COMPARE(rig.services.callsStartingWith("markPlaying:"), QStringList{"markPlaying:Song 2"});
        QVERIFY(notices.isEmpty());
        QCOMPARE(rig.controller.preparingIdentity(), QString());
    }

    void playAllWithoutSongsSendsNothing() {
        Rig rig;
        rig.controller.load();
        QCOMPARE(rig.controller.state(), PlaylistSongsController::ViewState::Empty);
        QSignalSpy texts(&rig.controller, &PlaylistSongsController::noticeText);
        rig.controller.playAll(false);
        QCOMPARE(texts.at(0).at(0).toString(), QString("歌单中没有歌曲"));
        // The only request is the load itself, so Play All stopped before reaching the player.
        QCOMPARE(rig.services.calls, QStringList{"page:7|0"});
    }

    void distinctSongsKeepTheFirstOfEachKey() {
        MusicModel blank = song(9);
        blank.path = "  ";
        // Seven songs give four keys: the repeated track 3 and the repeated song 2 are dropped,
        // and so is the blank path. Track 4 of the same file stays.
        const QList<MusicModel> songs{song(1, 3, 0), song(1, 3, 0), song(1, 4, 0), song(1, 3), blank, song(2), song(2)};
        QStringList keys;
        // A missing track or offset is written as -1, which shows that no offset and an offset of
        // 0 count as different songs.
        for (const auto& m : PlaylistSongsController::distinctSongs(songs))
            keys << m.path + "#" + QString::number(m.trackId.value_or(-1)) + "#" + QString::number(m.startOffset.value_or(-1));
        QCOMPARE(keys, (QStringList{"/m/1.flac#3#0", "/m/1.flac#4#0", "/m/1.flac#3#-1", "/m/2.flac#-1#-1"}));
    }

    // What an add sends is the title, or the name when the title is blank; a
    // second entry of one path, track and offset under another title is a copy.
    void distinctSongsCarryTheNameToSend() {
        // With no title the name has to survive as it is; for the others the name starts out unset
        // and is filled from the title.
        MusicModel untitled = song(2);
        untitled.title = QString();
        untitled.name = QStringLiteral("two.flac");
        MusicModel retitled = song(1, 3);
        retitled.title = QStringLiteral("Another title");
        QStringList sent;
        for (const auto& m : PlaylistSongsController::distinctSongs({song(1, 3), untitled, retitled}))
            sent << m.name + "|" + m.path;
        QCOMPARE(sent, (QStringList{"Song 1|/m/1.flac", "two.flac|/m/2.flac"}));
    }

    // Add-all reads every page first, sends one song at a time and stops at
    // a refusal or another player.
    void addAllToTheQueue_data() {
        QTest::addColumn<int>("refuseAt");
        QTest::addColumn<int>("otherPlayerAt");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("args");
        // 100 + 50 rows make 150, less one repeat: 149 songs to send.
        QTest::newRow("all") << -1 << -1 << "addedSongsToCurrentPlaylist" << QVariantList{149};
        // The index counts from 0, so refusing index 4 leaves indexes 0 to 3 accepted: 4 of 149.
        QTest::newRow("refused at the 5th") << 4 << -1 << "playlistMenuAddedSongsPartial" << QVariantList{4, 149};
        // The serial changes during the add at index 2, which still succeeds and is counted. The
        // change is noticed before the next add, so the result is 3 of 149.
        QTest::newRow("another player") << -1 << 2 << "playlistMenuAddedSongsPartial" << QVariantList{3, 149};
    }
    void addAllToTheQueue() {
        QFETCH(int, refuseAt);
        QFETCH(int, otherPlayerAt);
        QFETCH(QString, key);
        QFETCH(QVariantList, args);
        Rig rig;
        // 150 songs on two pages, the last one repeating the first.
        rig.services.page = [](int p) {
            // Page 0 is full, so reading goes on; page 1 has 50 rows, which ends it after two
            // requests.
            if (p == 0) return page(0, 100);
            ApiResult<CollectListResponse> r = page(100, 49);
            r.value->data << song(0);
            return r;
        };
        rig.services.add = [&rig, refuseAt, otherPlayerAt](int index) {
            if (index == otherPlayerAt) rig.services.serial = QStringLiteral("SN-2");
            return index == refuseAt ? Outcome<>::failure(OutcomeKind::Refused) : Outcome<>::success();
        };
        QSignalSpy notices(&rig.controller, &PlaylistSongsController::notice);
        rig.controller.addAllToQueue();
        QTRY_VERIFY(!rig.controller.busy());
        QCOMPARE(rig.services.callsStartingWith("page:"), (QStringList{"page:7|0", "page:7|1"}));
        const QStringList adds = rig.services.callsStartingWith("add:");
        QCOMPARE(adds.first(), QString("add:Song 0|/m/0.flac|0"));
        QCOMPARE(adds.count("add:Song 0|/m/0.flac|0"), 1);
        // One notice sums up the whole run, however many songs were sent.
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), key);
        QCOMPARE(notices.at(0).at(1).toList(), args);
    }

    // The most pages a playlist may fill are collected whole (the player refuses
    // the first add, so the count shows what was collected); a page beyond them is refused.
    void thePageLimit_data() {
        QTest::addColumn<int>("fullPages");
        QTest::addColumn<QString>("key");
        QTest::addColumn<QVariantList>("args");
        // The second argument counts distinct songs, so every page has to hold different ones;
        // starting page p at p * 100 takes care of that.
        QTest::newRow("exactly the limit") << PlaylistSongsController::kMaxPages << "playlistMenuAddedSongsPartial"
                                           << QVariantList{0, PlaylistSongsController::kMaxPages * 100};
        // Going over the limit gives a notice without counts, as opposed to the partial result of
        // the row above.
        QTest::newRow("one page more") << PlaylistSongsController::kMaxPages + 1 << "playlistMenuSongsLimitExceeded" << QVariantList{};
    }
    void thePageLimit() {
        QFETCH(int, fullPages);
        QFETCH(QString, key);
        QFETCH(QVariantList, args);
        Rig rig;
        rig.services.page = [fullPages](int p) { return page(p * 100, p < fullPages ? 100 : 0); };
        rig.services.add = [](int) { return Outcome<>::failure(OutcomeKind::Refused); };
        QSignalSpy notices(&rig.controller, &PlaylistSongsController::notice);
        rig.controller.addAllToQueue();
        // Reading this many pages may take longer than the default QTRY timeout of five seconds.
        QTRY_VERIFY_WITH_TIMEOUT(!rig.controller.busy(), 30'000);
        QCOMPARE(notices.size(), 1);
        QCOMPARE(notices.at(0).at(0).toString(), key);
        QCOMPARE(notices.at(0).at(1).toList(), args);
    }

    void aRefusedPageFailsTheAddAll() {
        Rig rig;
        rig.services.page = [](int p) {
            if (p == 0) return page(0, 100);
            // The second page is refused with a message. The 100 songs already read are not sent,
            // because adding starts only after every page has arrived, and the message becomes the
            // notice's argument.
            ApiResult<CollectListResponse> r = page(0, 0, 0, 3);
            r.value->message = "busy";
            return r;
        };
        QSignalSpy notices(&rig.controller, &PlaylistSongsController::notice);
        rig.controller.addAllToQueue();
        QTRY_VERIFY(!rig.controller.busy());
        QVERIFY(rig.services.callsStartingWith("add:").isEmpty());
        QCOMPARE(notices.at(0).at(0).toString(), QString("playlistMenuAddSongsFailed"));
        QCOMPARE(notices.at(0).at(1).toList(), QVariantList{"busy"});
    }

    // Taking a song out also goes over the realtime session alone (the
    // queue needs HTTP); the covers follow the songs left, then a reload.
    void removalGoesOverTheRealtimeSessionAlone() {
        Rig rig("7", 3);
        rig.services.page = [](int) { return page(1, 3); };
        rig.controller.load();
        rig.services.primary = false;
        rig.services.webSocket = true;
        rig.services.calls.clear();
        QSignalSpy covers(&rig.controller, &PlaylistSongsController::coverPathsChanged);
        QSignalSpy counts(&rig.controller, &PlaylistSongsController::songCountChanged);
        // This call must leave no trace in the log, as the session does not carry queue commands;
        // the removal after it does.
        rig.controller.addRowToQueue(0);
        rig.controller.removeRow(1);
        QCOMPARE(rig.services.calls, (QStringList{"remove:/m/2.flac|0", "page:7|0"}));
        // These songs have no cover of their own, so their file paths appear. The first signal
        // comes from the removal itself, before the reload brings the scripted three songs back.
        QCOMPARE(covers.at(0).at(0).toStringList(), (QStringList{"/m/1.flac", "/m/3.flac"}));
        QCOMPARE(counts.size(), 2);  // 2 at once, then the player's 3 again
        QCOMPARE(rig.controller.songCount(), 3);
    }

    // A favourite toggle that the player accepted flips what the sheet offers; a refused one does not.
    void theFavouriteToggleFollowsThePlayer() {
        Rig rig;
        rig.services.page = [](int) { return page(1, 2); };
        rig.controller.load();
        rig.services.calls.clear();
        QVERIFY(!rig.controller.isFavoriteRow(0));
        rig.controller.toggleFavoriteRow(0);
        QVERIFY(rig.controller.isFavoriteRow(0));
        // The second toggle asks for 0 because the row is a favourite by now. The refusal has to
        // leave it a favourite.
        rig.services.collectAccepted = false;
        rig.controller.toggleFavoriteRow(0);
        QVERIFY(rig.controller.isFavoriteRow(0));
        QCOMPARE(rig.services.calls, (QStringList{"collect:1|Song 1|/m/1.flac", "collect:0|Song 1|/m/1.flac"}));
        QVERIFY(!rig.controller.isFavoriteRow(1));
    }

    void deletingClosesThePageOnlyWhenAccepted_data() {
        QTest::addColumn<bool>("accepted");
        QTest::newRow("accepted") << true;
        QTest::newRow("refused") << false;
    }
    void deletingClosesThePageOnlyWhenAccepted() {
        QFETCH(bool, accepted);
        Rig rig;
        rig.services.update = [accepted](const QString&) {
            return accepted ? Outcome<>::success() : Outcome<>::failure(OutcomeKind::Refused);
        };
        QSignalSpy closed(&rig.controller, &PlaylistSongsController::closeRequested);
        QSignalSpy notices(&rig.controller, &PlaylistSongsController::notice);
        rig.controller.deletePlaylist();
        // No songs were loaded: the id and name in the request come from the properties set in
        // Rig.
        QCOMPARE(rig.services.calls, QStringList{"update:delete|7|Mix|"});
        QCOMPARE(closed.size(), accepted ? 1 : 0);
        // Both outcomes give a notice, but a refusal must leave the page open.
        QCOMPARE(notices.at(0).at(0).toString(), accepted ? QString("playlistDeleted") : QString("playlistMenuDeleteFailed"));
        QVERIFY(!rig.controller.busy());
    }
};

QTEST_GUILESS_MAIN(TestPlaylistSongsController)
#include "tst_playlist_songs_controller.moc"
