/*
 * Plays a track into a real music provider, presses the favourite toggle, and checks both the
 * command that reached the fake device and the state written back. A library track's command lands
 * in collectCalls, a streaming app's in externalCalls, and the tests watch that a press takes the
 * right road. The usual order is play, press, answer: the press starts the toggle, and advancing
 * the fake clock by the reply time lets the result arrive, so a check placed between the two sees
 * the state while the command is pending. The closing tests skip the rig and call the static
 * helpers that derive song ids, favourite paths and bit rates.
 */
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "fake_player_song_actions.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "presentation/screens/music/player_favorite_controller.h"
#include "presentation/screens/music/player_song_texts.h"
#include "providers/music_provider.h"
#include <QSignalSpy>
#include <QTest>

// The heart of the now-playing page: the service road and the library road,
// what each sends, what it writes back and how it fails.
class TestPlayerFavoriteController : public QObject {
    Q_OBJECT

    struct Rig {
        AppStreamingServices services;
        FakeClock clock;
        MusicProvider music{clock};
        FakePlayerSongActions device{clock};
        MusicScreenController screen;
        PlayerFavoriteController favorite{clock};
        // The spies connect to the favourite controller while they are constructed, so they have
        // to be declared after it. They record from the start, so their counts cover the whole
        // test.
        QSignalSpy errors{&favorite, &PlayerFavoriteController::errorMessage};
        QSignalSpy infos{&favorite, &PlayerFavoriteController::infoMessage};

        Rig() {
            music.setPlaybackHooks(services.hooks());
            screen.setMusic(&music);
            favorite.setMusic(&music);
            favorite.setActions(&device);
            favorite.setLink(&device.link);
            favorite.setScreen(&screen);
        }
        void press() { favorite.toggle(); }
        // Moves time by exactly one reply, which completes a pending command. When the press sent
        // nothing, this merely lets time pass, so tests can call it in either case.
        void answer() { clock.advance(device.replyMs); }
        // The favourite flag is a number in the model, and libraryFavourite() accepts only 1 as
        // set. The default title is the one the snapshot and late-refusal tests compare against.
        void playLibrary(const QString& path, int favourite = 0, const QString& title = QStringLiteral("Blue in Green")) {
            MusicModel track;
            track.name = title;
            track.title = title;
            track.path = path;
            track.artist = QStringLiteral("Bill Evans");
            track.isFavorite = favourite;
            music.setCurrentPlayingMusic(track);
        }
        // The collect placeholder stands without quotes in the JSON, so it has to be filled with
        // the bare words true or false to arrive as a boolean.
        void playApp(const QString& package, const QString& songPath, bool collect) {
            music.handleRealtimeMessage(QStringLiteral(R"({"type":"hirdPartyMusicType","metadata_key_source":"%1",)"
                                                       R"("title":"夜曲","artist":"周杰伦","songPath":"%2","collect":%3})")
                                            .arg(package, songPath, collect ? "true" : "false"));
        }
        // Reads false both for a track that is not a favourite and when no app track is present,
        // so a test that relies on the false has to know that a track is there.
        bool appFavourite() const { return music.state().app.thirdPartyMusicInfo && music.state().app.thirdPartyMusicInfo->collect.value_or(false); }
        bool libraryFavourite() const { return music.state().track.currentMusic && music.state().track.currentMusic->isFavorite.value_or(0) == 1; }
        QString lastError() const { return errors.isEmpty() ? QString() : errors.last().at(0).toString(); }
        // An empty key gives empty text, the same as lastError() without errors, so a table row
        // can say "no error expected" with "".
        static QString text(const QString& key) { return key.isEmpty() ? QString() : PlayerSongTexts::catalogue(nullptr, key); }
    };

private slots:
    // The library road writes only what the device accepted.
    void libraryRoad_data() {
        QTest::addColumn<bool>("connected");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("sent");
        QTest::addColumn<bool>("favourite");
        QTest::addColumn<QString>("error");  // catalogue key
        QTest::newRow("accepted") << true << true << 1 << true << "";
        QTest::newRow("refused") << true << false << 1 << false << "operationFailedRetry";
        // The device would accept here, so only the missing connection can be what stops the
        // command.
        QTest::newRow("not connected") << false << true << 0 << false << "deviceNotConnectedError";
    }
    void libraryRoad() {
        QFETCH(bool, connected);
        QFETCH(bool, accepted);
        QFETCH(int, sent);
        QFETCH(bool, favourite);
        QFETCH(QString, error);
        Rig rig;
        rig.device.connected = connected;
        rig.device.collectAnswers = {accepted};
        rig.playLibrary(QStringLiteral("/mnt/usb/jazz/Blue in Green.flac"));
        rig.press();
        QVERIFY(!rig.libraryFavourite());  // nothing is written before the device answers
        rig.answer();
        QCOMPARE(rig.device.collectCalls.size(), sent);
        // The list has an entry only when something was sent; indexing it in the unconnected row
        // would read past its end.
        if (sent) {
            QCOMPARE(rig.device.collectCalls[0].collect, true);
            QCOMPARE(rig.device.collectCalls[0].path, QString("/mnt/usb/jazz/Blue in Green.flac"));
            QCOMPARE(rig.device.collectCalls[0].title, QString("Blue in Green"));
        }
        QCOMPARE(rig.libraryFavourite(), favourite);
        QCOMPARE(rig.lastError(), Rig::text(error));
        // Checked after acceptance, refusal and a missing connection alike. A flag left set after
        // a failure would make the heart ignore the presses that follow.
        QVERIFY(!rig.favorite.isTogglingFavorite());
    }

    // Presses while a toggle runs are ignored; the next press after it acts on the new state.
    void overlappingPressesSendOneCommand() {
        Rig rig;
        rig.playLibrary(QStringLiteral("/m/a.flac"));
        rig.press();
        // The clock has not moved since the first press, so its command is still waiting for a
        // reply and this press and the next must be dropped, not queued.
        rig.press();
        rig.press();
        rig.answer();
        QCOMPARE(rig.device.collectCalls.size(), 1);
        QVERIFY(rig.libraryFavourite());
        // The track is now a favourite, so this press asks for the opposite: the second command
        // carries collect false and the flag returns to 0.
        rig.press();
        rig.answer();
        QCOMPARE(rig.device.collectCalls.size(), 2);
        QCOMPARE(rig.device.collectCalls[1].collect, false);
        QVERIFY(!rig.libraryFavourite());
    }

    // An answer that arrives after the song changed belongs to the old song.
    void lateAnswerDoesNotMarkTheNextSong() {
        Rig rig;
        rig.playLibrary(QStringLiteral("/m/a.flac"), 0, QStringLiteral("A"));
        rig.press();
        // The song changes after the command for A has gone out and before its reply. The
        // acceptance that follows is real, but it must not be written to whatever track is current
        // by then.
        rig.playLibrary(QStringLiteral("/m/b.flac"), 0, QStringLiteral("B"));
        rig.answer();
        QCOMPARE(rig.device.collectCalls.size(), 1);
        // Confirms that B is still the current track, so the check below speaks about B and not
        // about an empty state, which would also read as not favourite.
        QCOMPARE(rig.music.state().track.currentMusic->title, std::optional<QString>("B"));
        QVERIFY(!rig.libraryFavourite());
    }

    // A synthetic path borrows the device's song path when the local snapshot names the same song.
    void syntheticPathTakesTheSnapshotPath_data() {
        QTest::addColumn<QString>("snapshotTitle");
        QTest::addColumn<QString>("sentPath");  // empty: refused
        // The playing track is titled "Blue in Green", so the match ignores case and surrounding
        // spaces. The path is sent whole, including the "#track2" part.
        QTest::newRow("title matches") << " blue in green " << "/m/set.cue#track2";
        // A snapshot of a different song must not lend its path, or the device would mark the
        // wrong file; the toggle ends with an error and no command.
        QTest::newRow("another song") << "So What" << "";
    }
    void syntheticPathTakesTheSnapshotPath() {
        QFETCH(QString, snapshotTitle);
        QFETCH(QString, sentPath);
        Rig rig;
        NowPlayingSnapshot snap;
        snap.sourceKind = QStringLiteral("local");
        snap.songPath = QStringLiteral("/m/set.cue#track2");
        snap.title = snapshotTitle;
        // Several tracks of a cue sheet can share one audio file, so the track number and the
        // start offset, here 61 seconds, have to reach the device together with the path.
        snap.trackId = 2;
        snap.startOffset = 61'000;
        rig.device.snapshot = snap;
        // This path names an app's entry and not a file on the device, which is what sends the
        // controller to the snapshot for a usable one.
        rig.playLibrary(QStringLiteral("external_com.example.player:991"));
        rig.press();
        rig.answer();
        if (sentPath.isEmpty()) {
            QVERIFY(rig.device.collectCalls.isEmpty());
            QCOMPARE(rig.lastError(), Rig::text(QStringLiteral("songPathMissing")));
            return;
        }
        QCOMPARE(rig.device.collectCalls.size(), 1);
        QCOMPARE(rig.device.collectCalls[0].path, sentPath);
        QCOMPARE(rig.device.collectCalls[0].trackId, std::optional<qint64>(2));
        QCOMPARE(rig.device.collectCalls[0].startOffset, std::optional<qint64>(61'000));
    }

    // Rodaz OvAv flips at once and flips back when the device gives no result.
    void kugouIsOptimisticAndRollsBack_data() {
        QTest::addColumn<bool>("answered");
        QTest::addColumn<bool>("favourite");
        QTest::newRow("device confirms") << true << true;
        QTest::newRow("no result") << false << false;
    }
    void kugouIsOptimisticAndRollsBack() {
        QFETCH(bool, answered);
        QFETCH(bool, favourite);
        Rig rig;
        rig.playApp(QStringLiteral("com.vessany.kugouhifi"), QStringLiteral("external_com.vessany.kugouhifi:12345"), false);
        // appFavourite() also reads false when no app track exists, so this makes sure the message
        // was accepted before the flag is judged.
        QVERIFY(rig.music.state().app.thirdPartyMusicInfo);
        // An empty optional means the device gave no result at all, which is what triggers the
        // rollback in this test.
        rig.device.externalAnswers = {answered ? std::optional<bool>(true) : std::nullopt};
        rig.press();
        QVERIFY(rig.appFavourite());  // before the answer
        rig.answer();
        QCOMPARE(rig.device.externalCalls.size(), 1);
        const auto& call = rig.device.externalCalls[0];
        QCOMPARE(call.package, QString("com.vessany.kugouhifi"));
        // The id is what follows the colon, so "external_com.vessany.kugouhifi:12345" yields
        // "12345", while the path itself is sent unchanged.
        QCOMPARE(call.songId, QString("12345"));
        QCOMPARE(call.songPath, QString("external_com.vessany.kugouhifi:12345"));
        QCOMPARE(call.collect, true);
        QVERIFY(rig.device.collectCalls.isEmpty());
        QCOMPARE(rig.appFavourite(), favourite);
        // Flipping back silently would look like a press that did nothing, so the rollback comes
        // with exactly one error and a confirmation with none.
        QCOMPARE(rig.errors.size(), answered ? 0 : 1);
    }

    // Other services change only with the device's answer; Apple Music cannot be unfavourited here.
    void otherServices_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("songPath");
        QTest::addColumn<bool>("collect");
        QTest::addColumn<int>("sent");
        QTest::addColumn<QString>("sentPath");
        QTest::addColumn<bool>("info");
        QTest::newRow("NetEase favourite") << "com.vessany.vsncloudmusic" << "external_com.vessany.vsncloudmusic:3301"
                                           << false << 1 << "external_com.vessany.vsncloudmusic:3301" << false;
        // The path is rebuilt for the command: "applemusic:song:155" is reduced to its id 155 and
        // sent as "external_com.vessany.vsnapplemusic:155".
        QTest::newRow("Apple Music favourite") << "com.vessany.vsnapplemusic" << "applemusic:song:155" << false << 1
                                               << "external_com.vessany.vsnapplemusic:155" << false;
        // The track is already a favourite, so the press would mean removal. It sends nothing,
        // leaves the flag set and raises one info message instead of an error.
        QTest::newRow("Apple Music unfavourite") << "com.vessany.vsnapplemusic" << "applemusic:song:155" << true << 0 << ""
                                                 << true;
    }
    void otherServices() {
        QFETCH(QString, package);
        QFETCH(QString, songPath);
        QFETCH(bool, collect);
        QFETCH(int, sent);
        QFETCH(QString, sentPath);
        QFETCH(bool, info);
        Rig rig;
        rig.playApp(package, songPath, collect);
        rig.press();
        // Unlike the optimistic service above, these must show no change yet; a flip at this point
        // would be visible before the device agreed.
        QCOMPARE(rig.appFavourite(), collect);  // unchanged until the device answers
        rig.answer();
        QCOMPARE(rig.device.externalCalls.size(), sent);
        if (sent) {
            QCOMPARE(rig.device.externalCalls[0].songPath, sentPath);
            QCOMPARE(rig.appFavourite(), !collect);
        }
        QCOMPARE(rig.infos.size(), info ? 1 : 0);
        QVERIFY(!rig.favorite.isTogglingExternalFavorite());
    }

    // A refused WebSocket collect puts the previous state back and says so.
    void lateRefusalRestoresTheState() {
        Rig rig;
        rig.playLibrary(QStringLiteral("/m/a.flac"));
        rig.press();
        rig.answer();
        QVERIFY(rig.libraryFavourite());
        // Created only after the toggle has completed, so the count below covers just the toast
        // raised by the refusal.
        QSignalSpy toasts(&rig.favorite, &PlayerFavoriteController::toastMessage);
        // The accepted answer has already marked the track, so this refusal has to undo a write
        // that was made, not merely hold one back.
        rig.favorite.onCollectFailed(QStringLiteral("Blue in Green"), false);
        QVERIFY(!rig.libraryFavourite());
        QCOMPARE(toasts.size(), 1);
        QCOMPARE(toasts.at(0).at(0).toString(), Rig::text(QStringLiteral("favoriteFailed")));
        rig.favorite.onCollectSucceeded(QStringLiteral("Blue in Green"), true);
        QCOMPARE(rig.infos.last().at(0).toString(), Rig::text(QStringLiteral("favoriteAdded")));
    }

    void songIdsAndPaths_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("value");
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("favouritePath");
        // Reading and building are not mirror images here: the id 889 is taken from a player path
        // but goes back out in the service's own song link form.
        QTest::newRow("kugou") << "com.vessany.kugouhifi" << "external_com.vessany.kugouhifi:889" << "889"
                               << "kugouhifi://song?songId=889";
        QTest::newRow("apple") << "com.vessany.vsnapplemusic" << "applemusic:song:1440" << "1440" << "applemusic:song:1440";
        QTest::newRow("netease") << "com.vessany.vsncloudmusic" << "external_com.vessany.vsncloudmusic:77" << "77"
                                 << "external_com.vessany.vsncloudmusic:77";
        // An unknown package yields no id, yet a favourite path can still be built from the
        // package name and a given id.
        QTest::newRow("other package") << "com.example.player" << "42" << "" << "external_com.example.player:42";
    }
    void songIdsAndPaths() {
        QFETCH(QString, package);
        QFETCH(QString, value);
        QFETCH(QString, id);
        QFETCH(QString, favouritePath);
        const AppStreamingServices services;
        QCOMPARE(PlayerFavoriteController::resolveExternalSongIdBySource(services.hooks(), package, value).value_or(QString()),
                 id);
        // The unknown package produced no id, so the raw value 42 stands in and the path builder
        // is tested in that row as well.
        const QString songId = id.isEmpty() ? QStringLiteral("42") : id;
        QCOMPARE(PlayerFavoriteController::buildExternalFavoriteSongPath(services.hooks(), package, songId), favouritePath);
    }

    // The identity a QQ Music heart names, from the forms a QQ track's path takes (the app writes
    // "qqmusic:song:" + the media id when a frame named the song by that alone).
    void qqFavouriteNamesTheSongIdentity_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("identity");
        QTest::newRow("identity by mid") << "qqmusic:song:mid:003aBc" << "qqmusic:song:mid:003aBc";
        // Leading zeros are dropped, so "0042" and "42" name the same song instead of two.
        QTest::newRow("identity by id") << "qqmusic:song:id:0042" << "qqmusic:song:id:42";
        // A bare media id is given the "mid:" part it lacks, so this form and the first row lead
        // to one identity.
        QTest::newRow("media id path") << "qqmusic:song:003aBc" << "qqmusic:song:mid:003aBc";
        // The player prefix is stripped and the identity inside it is used as it is.
        QTest::newRow("player path") << "external_com.vessany.qqmusic:qqmusic:song:mid:003aBc" << "qqmusic:song:mid:003aBc";
        // The space and the exclamation mark make the id unusable; the result is no id at all, not
        // a partly cleaned one.
        QTest::newRow("no usable id") << "qqmusic:song:mid:bad id!" << "";
    }
    void qqFavouriteNamesTheSongIdentity() {
        QFETCH(QString, path);
        QFETCH(QString, identity);
        ThirdPartyMusicInfo info;
        info.songPath = path;
        const AppStreamingServices services;
        // The media identity argument is empty, so the id can only come from the path. The next
        // test does the reverse, with an empty path and a filled identity.
        const auto id = PlayerFavoriteController::resolveExternalFavoriteSongId(services.hooks(), info,
                                                                                QStringLiteral("com.vessany.qqmusic"), QString());
        QCOMPARE(id.value_or(QString()), identity);
    }

    // A QQ Music track without a usable path takes its id from the now-playing media identity.
    void qqSongIdFallsBackToMediaIdentity() {
        ThirdPartyMusicInfo info;
        info.songPath = QString();
        const AppStreamingServices services;
        const auto id = PlayerFavoriteController::resolveExternalFavoriteSongId(
            services.hooks(), info, QStringLiteral("com.vessany.qqmusic"), QStringLiteral("qqmusic:song:mid:003aBc"));
        QCOMPARE(id, std::optional<QString>("qqmusic:song:mid:003aBc"));
    }

    void bitRateInBitsPerSecondBecomesKbps_data() {
        QTest::addColumn<qint64>("raw");
        QTest::addColumn<qint64>("kbps");  // -1: none
        QTest::newRow("kbps") << qint64(1411) << qint64(1411);
        // Too large to be kbps, so it is read as bits per second and divided by 1000: 320.499 is
        // reported as 320. The 1411 above is small enough to pass through unchanged.
        QTest::newRow("bit/s") << qint64(320'499) << qint64(320);
        // Zero means the rate is unknown and yields no value, which the test turns into -1 so that
        // it fits the column.
        QTest::newRow("zero") << qint64(0) << qint64(-1);
    }
    void bitRateInBitsPerSecondBecomesKbps() {
        QFETCH(qint64, raw);
        QFETCH(qint64, kbps);
        MusicModel track;
        track.bitRate = raw;
        QCOMPARE(PlayerFavoriteController::musicBitRateKbps(track).value_or(-1), kbps);
    }
};

QTEST_GUILESS_MAIN(TestPlayerFavoriteController)
#include "tst_player_favorite_controller.moc"
