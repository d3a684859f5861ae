/*
 * Drives the song options controller with a fake clock and a fake device, and checks what it
 * emits. Each test function builds its own Rig, scripts the device's fields and then calls the
 * controller; a reply the device holds back arrives once the test moves the clock with answer().
 * Results are read from the signal spies, from the calls the fake device recorded and from the
 * music provider's state. Expected messages are given as catalogue keys and looked up when
 * compared, so new wording does not break a test.
 */
#include "fake_clock.h"
#include "fake_player_song_actions.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "presentation/screens/music/player_song_options_controller.h"
#include "presentation/screens/music/player_song_texts.h"
#include "providers/music_provider.h"
#include <QSignalSpy>
#include <QTest>

// The song options of the now-playing page: which options a song gets, what
// each key does, the song the device would edit and the details sheet's rows.
class TestPlayerSongOptionsController : public QObject {
    Q_OBJECT

    struct Rig {
        // The member order matters: the provider and the fake device are built from this clock,
        // and the controller is handed pointers to the provider, the device, its link and the
        // screen. Members are destroyed in reverse, so the controller goes before the objects it
        // was wired to.
        FakeClock clock;
        MusicProvider music{clock};
        FakePlayerSongActions device{clock};
        MusicScreenController screen;
        PlayerSongOptionsController options;
        // A spy connects in its constructor, so the spies must stand after options.
        QSignalSpy errors{&options, &PlayerSongOptionsController::errorMessage};
        QSignalSpy infos{&options, &PlayerSongOptionsController::infoMessage};
        QSignalSpy toasts{&options, &PlayerSongOptionsController::toastMessage};
        QSignalSpy sheets{&options, &PlayerSongOptionsController::sheetRequested};
        QSignalSpy editors{&options, &PlayerSongOptionsController::editorRequested};

        // Wires the controller to the fake by pointer, so a test can still change the device's
        // fields after the Rig is built.
        Rig() {
            screen.setMusic(&music);
            options.setMusic(&music);
            options.setActions(&device);
            options.setLink(&device.link);
            options.setScreen(&screen);
        }
        // Moves the fake clock by the device's own reply delay, so a reply that is due arrives
        // without real waiting. A check placed before this call sees the state while the request
        // is still open.
        void answer() { clock.advance(device.replyMs); }
        // Keeps the order in which the options are listed, so a comparison also fails when two
        // options swap places.
        QStringList keys() const {
            QStringList out;
            for (const QVariant& row : options.options()) out << row.toMap().value("key").toString();
            return out;
        }
        static QString text(const QString& key) { return PlayerSongTexts::catalogue(nullptr, key); }
    };

    // No track id, duration or format is set here; a test that depends on one adds it to its copy.
    static MusicModel song(const QString& path, int favourite = 0) {
        MusicModel m;
        m.name = QStringLiteral("Naima");
        m.title = QStringLiteral("Naima");
        m.artist = QStringLiteral("John Coltrane");
        m.path = path;
        m.isFavorite = favourite;
        return m;
    }

private slots:
    // Editing is offered only for a whole local file on a device that declares it.
    void optionsPerTrackKind_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("favourite");
        QTest::addColumn<bool>("declared");
        QTest::addColumn<QStringList>("keys");
        QTest::addColumn<QString>("favouriteLabel");
        // The favourite toggle is second in both lists, which the label check on index 1 relies
        // on.
        const QStringList withEdit{"add_to_custom_playlist", "toggle_favorite", "edit_song_information", "show_details"};
        const QStringList noEdit{"add_to_custom_playlist", "toggle_favorite", "show_details"};
        QTest::newRow("local file") << "/m/naima.flac" << 0 << true << withEdit << "favoriteAction";
        QTest::newRow("favourite local file") << "/m/naima.flac" << 1 << true << withEdit << "unfavoriteAction";
        // The same song as in the first row: the missing declaration alone takes the edit option
        // away.
        QTest::newRow("old firmware") << "/m/naima.flac" << 0 << false << noEdit << "favoriteAction";
        // The device declares editing here and in the next row, yet the path rules it out: this
        // one names a track inside a cue sheet, the next is no file path at all.
        QTest::newRow("cue track") << "/m/giant steps.cue#track3" << 0 << true << noEdit << "favoriteAction";
        QTest::newRow("streaming id") << "external_com.vessany.vsncloudmusic:77" << 0 << true << noEdit << "favoriteAction";
    }
    void optionsPerTrackKind() {
        QFETCH(QString, path);
        QFETCH(int, favourite);
        QFETCH(bool, declared);
        QFETCH(QStringList, keys);
        QFETCH(QString, favouriteLabel);
        Rig rig;
        // Must be set before showForCurrent(), because the probe's answer decides whether the edit
        // option is listed.
        rig.device.editDeclared = declared;
        const MusicModel m = song(path, favourite);
        rig.music.setCurrentPlayingMusic(m);
        rig.options.showForCurrent();
        QCOMPARE(rig.sheets.size(), 0);  // the capability probe runs first
        rig.answer();
        QCOMPARE(rig.sheets.size(), 1);
        QCOMPARE(rig.keys(), keys);
        QCOMPARE(rig.options.options().at(1).toMap().value("label").toString(), Rig::text(favouriteLabel));
        QCOMPARE(rig.options.sheetSong().value("title").toString(), QString("Naima"));
    }

    void airPlayOpensNothing() {
        Rig rig;
        rig.music.handleRealtimeMessage(
            QStringLiteral(R"({"type":"hirdPartyMusicType","metadata_key_source":"airplay","actualSource":"airplay","title":"X"})"));
        QVERIFY(rig.music.reads().isAirPlaySource());
        // The song passed in is a plain local file, so it is the AirPlay source that keeps the
        // sheet shut. waitFor() runs the coroutine to its end; the clock then moves by one reply,
        // so that a sheet opened late would be counted too.
        QCoro::waitFor(rig.options.showMusicOptions(song("/m/a.flac"), std::nullopt));
        rig.answer();
        QCOMPARE(rig.sheets.size(), 0);
    }

    // Playlist adds may ride on the WebSocket alone; queue adds need the device connected.
    void addsNeedTheirConnection_data() {
        QTest::addColumn<bool>("customPlaylist");
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("webSocket");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("error");  // catalogue key, empty: success
        // The last two columns tell the failures apart: 0 calls with the not-connected text means
        // the add was stopped before sending, 1 call with the add-failed text means the device
        // refused it.
        QTest::newRow("playlist, socket only") << true << false << true << true << 1 << "";
        QTest::newRow("playlist, no link") << true << false << false << true << 0 << "deviceNotConnectedError";
        // There is no socket here and the call still goes out: for a playlist add either
        // connection is enough.
        QTest::newRow("playlist refused") << true << true << false << false << 1 << "addFailedCheckConnection";
        QTest::newRow("queue, socket only") << false << false << true << true << 0 << "deviceNotConnectedError";
        QTest::newRow("queue") << false << true << false << true << 1 << "";
        QTest::newRow("queue refused") << false << true << false << false << 1 << "addFailedCheckConnection";
    }
    void addsNeedTheirConnection() {
        QFETCH(bool, customPlaylist);
        QFETCH(bool, connected);
        QFETCH(bool, webSocket);
        QFETCH(bool, accepted);
        QFETCH(int, sent);
        QFETCH(QString, error);
        Rig rig;
        rig.device.connected = connected;
        rig.device.webSocket = webSocket;
        rig.device.addAnswers = {accepted};
        MusicModel m = song("/m/naima.flac");
        m.trackId = 4;
        if (customPlaylist) {
            // A playlist add takes two calls: the option supplies the song and playlistChosen()
            // the playlist id. The recorded call below must carry both halves.
            rig.options.handleMusicOption(QStringLiteral("add_to_custom_playlist"), m);
            rig.options.playlistChosen(17);
        } else {
            rig.options.handleMusicOption(QStringLiteral("add_to_playlist"), m);
        }
        rig.answer();
        const auto& calls = customPlaylist ? rig.device.playlistCalls : rig.device.queueCalls;
        QCOMPARE(calls.size(), sent);
        // A wrong size has already ended the test at the comparison above, so index 0 exists
        // whenever a call was expected.
        if (sent) {
            QCOMPARE(calls[0].path, QString("/m/naima.flac"));
            QCOMPARE(calls[0].trackId, 4);
            if (customPlaylist) QCOMPARE(calls[0].playlistId, 17);
        }
        if (error.isEmpty()) {
            QCOMPARE(rig.errors.size(), 0);
            QCOMPARE(rig.infos.size(), 1);
            if (customPlaylist) QVERIFY(rig.infos.last().at(0).toString().contains("Naima"));
        } else {
            QCOMPARE(rig.errors.last().at(0).toString(), Rig::text(error));
        }
    }

    // A synthetic path is edited under the device's song path when the titles agree.
    void editTargetFromTheSnapshot_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("snapshotPath");
        QTest::addColumn<QString>("snapshotTitle");
        QTest::addColumn<QString>("targetPath");
        QTest::addColumn<qint64>("targetTrackId");
        // Blanks around the title and its case do not count: " NAIMA " agrees with "Naima".
        QTest::newRow("synthetic path, same title") << "external_com.example.player:5" << "/m/naima.flac" << " NAIMA "
                                                    << "/m/naima.flac" << qint64(0);
        QTest::newRow("synthetic path, other title") << "external_com.example.player:5" << "/m/naima.flac" << "So What"
                                                     << "external_com.example.player:5" << qint64(0);
        // Without its fragment the snapshot's path is the song's own file, so the titles need not
        // agree ("x" against "Naima"). The path stays as it was and track number 2 comes from the
        // snapshot.
        QTest::newRow("same file, snapshot track id") << "/m/live.cue" << "/m/live.cue#track2" << "x" << "/m/live.cue"
                                                      << qint64(2);
        // The titles agree, but the song's own path can be edited as it stands, so the snapshot's
        // path does not replace it.
        QTest::newRow("usable path, other file") << "/m/naima.flac" << "/m/other.flac" << "Naima" << "/m/naima.flac"
                                                 << qint64(0);
    }
    void editTargetFromTheSnapshot() {
        QFETCH(QString, path);
        QFETCH(QString, snapshotPath);
        QFETCH(QString, snapshotTitle);
        QFETCH(QString, targetPath);
        QFETCH(qint64, targetTrackId);
        Rig rig;
        NowPlayingSnapshot snap;
        snap.sourceKind = QStringLiteral("local");
        snap.songPath = snapshotPath;
        snap.title = snapshotTitle;
        snap.isPlaying = true;
        snap.hasActivePlayback = true;
        if (snapshotPath.contains("#track2")) snap.trackId = 2;
        rig.device.snapshot = snap;
        const MusicModel target = rig.options.resolveSongInformationEditTarget(song(path));
        QCOMPARE(target.path, targetPath);
        // An unset track id reads as 0, which is what the rows give where none is expected.
        QCOMPARE(target.trackId.value_or(0), targetTrackId);
        // A target with a track number is also marked as part of a cue sheet, with the string "1"
        // and not a boolean.
        if (targetTrackId > 0) QCOMPARE(target.isCue, std::optional<QString>("1"));
    }

    // The edit runs through the editor sheet; the device's answer decides the outcome.
    void editFlow_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("declared");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("editorShown");
        QTest::addColumn<QString>("message");  // catalogue key
        QTest::addColumn<bool>("updated");
        QTest::newRow("edited") << "/m/naima.flac" << true << true << true << "songInformationUpdated" << true;
        QTest::newRow("refused") << "/m/naima.flac" << true << false << true << "songInformationUpdateFailed" << false;
        QTest::newRow("old firmware") << "/m/naima.flac" << false << true << false << "deviceFirmwareTooOldForFeature"
                                      << false;
        QTest::newRow("cue track") << "/m/set.cue#track1" << true << true << false << "splitTrackEditNotSupported" << false;
    }
    void editFlow() {
        QFETCH(QString, path);
        QFETCH(bool, declared);
        QFETCH(bool, accepted);
        QFETCH(bool, editorShown);
        QFETCH(QString, message);
        QFETCH(bool, updated);
        Rig rig;
        rig.device.editDeclared = declared;
        rig.device.editAnswers = {accepted};
        const MusicModel m = song(path);
        rig.music.setCurrentPlayingMusic(m);
        rig.options.handleMusicOption(QStringLiteral("edit_song_information"), m);
        // No clock step lies between the request and this check: the editor opens, or is refused,
        // at once, unlike the options sheet, which waits for its probe.
        QCOMPARE(rig.editors.size(), editorShown ? 1 : 0);
        if (editorShown) {
            QCOMPARE(rig.options.editTarget().value("title").toString(), QString("Naima"));
            // The new title differs from the old one by its diaeresis alone, which is enough for
            // the last check to tell an applied edit from a dropped one.
            rig.options.editSubmitted(QStringLiteral("Naïma"), QStringLiteral("Coltrane"), QStringLiteral("Giant Steps"),
                                      QStringLiteral("Jazz"));
            rig.answer();
            QCOMPARE(rig.device.editCalls.size(), 1);
            QCOMPARE(rig.device.editPaths.value(0), path);
            QCOMPARE(rig.device.editCalls[0].album, QString("Giant Steps"));
        }
        // Gathers the texts of three message signals. Comparing them with a one-entry list demands
        // exactly one message in total, whichever of the three carried it.
        QStringList shown;
        for (const auto* spy : {&rig.errors, &rig.infos, &rig.toasts})
            for (const auto& args : *spy) shown << args.at(0).toString();
        QCOMPARE(shown, QStringList{Rig::text(message)});
        // Compares two booleans, so a row with updated false demands that the new title is not
        // there: a refused edit must leave the current song as it was.
        QCOMPARE(rig.music.state().track.currentMusic->displayTitle() == QString("Naïma"), updated);
    }

    // The details rows: duration only with a duration, long paths wrap to three lines.
    void detailsRows_data() {
        QTest::addColumn<qint64>("durationMs");
        QTest::addColumn<int>("pathLength");
        QTest::addColumn<QStringList>("rows");
        QTest::addColumn<int>("pathLines");
        // The limit lies between the two rows: a path of 50 characters stays on one line, one of
        // 51 gets three. The album row is listed even though song() sets no album.
        QTest::newRow("no duration, short path") << qint64(0) << 50 << QStringList{"album", "artist", "format", "path"} << 1;
        QTest::newRow("duration, long path") << qint64(185'000) << 51
                                             << QStringList{"album", "artist", "format", "duration", "path"} << 3;
    }
    void detailsRows() {
        QFETCH(qint64, durationMs);
        QFETCH(int, pathLength);
        QFETCH(QStringList, rows);
        QFETCH(int, pathLines);
        Rig rig;
        // One slash and pathLength - 1 letters give exactly pathLength characters, for example 1 +
        // 49 = 50.
        MusicModel m = song(QStringLiteral("/").repeated(1) + QString(pathLength - 1, u'a'));
        // A zero leaves the field unset, which is the case without a duration.
        if (durationMs) m.duration = durationMs;
        m.format = QStringLiteral("FLAC");
        const QVariantMap details = rig.options.detailsFor(m, std::nullopt);
        QStringList keys;
        // Starts at 0, which no data row expects, so a list without a path row fails.
        int lines = 0;
        for (const QVariant& v : details.value("rows").toList()) {
            keys << v.toMap().value("key").toString();
            if (v.toMap().value("key") == "path") lines = v.toMap().value("maxLines").toInt();
            // 185'000 ms are 185 s, or 3 * 60 + 5, hence 03:05. A missing duration row skips this
            // line and is caught by the key comparison after the loop.
            if (v.toMap().value("key") == "duration") QCOMPARE(v.toMap().value("value").toString(), QString("03:05"));
        }
        QCOMPARE(keys, rows);
        QCOMPARE(lines, pathLines);
        QCOMPARE(details.value("formatChip").toString(), QString("flac"));
    }

    // The keys that open another sheet call back after the sheet has gone.
    void unknownKeyDoesNothingAndDelays() {
        Rig rig;
        rig.options.handleMusicOption(QStringLiteral("share"), song("/m/a.flac"));
        QCOMPARE(rig.errors.size() + rig.infos.size() + rig.editors.size(), 0);
        QCOMPARE(rig.options.callbackDelayMs(QStringLiteral("show_details")), 250);
        QCOMPARE(rig.options.callbackDelayMs(QStringLiteral("add_to_custom_playlist")), 250);
        // Toggling opens no further sheet, so its callback has nothing to wait for.
        QCOMPARE(rig.options.callbackDelayMs(QStringLiteral("toggle_favorite")), 0);
    }
};

// No window is involved, so a core application is enough; it supplies what the event loop inside
// waitFor() needs.
QTEST_GUILESS_MAIN(TestPlayerSongOptionsController)
#include "tst_player_song_options_controller.moc"
