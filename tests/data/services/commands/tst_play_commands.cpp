/*
 * Checks what PlayCommands sends for list, track and context plays, and when it sends nothing. A
 * command goes out as an HTTP request first; for a list play that is refused, a frame on the
 * realtime socket is the second route. The tests script the player's reply before the call and
 * then inspect the recorded requests and frames. PlayCommands also remembers a recent list play,
 * which can hold back a direct play that follows it.
 */
#include "command_session_fixture.h"
#include "data/services/commands/play_commands.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that is no JSON object gives an empty object, whose fields read as empty strings, so the
// comparisons below fail instead of crashing.
QJsonObject frameJson(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
}  // namespace

class TestPlayCommands : public QObject {
    Q_OBJECT
private slots:
    void aListPlayIsOneCommandWithABareStampAndFallsBackOnRefusal_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("realtime");
        QTest::addColumn<bool>("result");
        QTest::addColumn<bool>("frameSent");
        QTest::newRow("accepted") << QByteArray(R"({"code":200})") << true << true << false;
        // The HTTP reply refuses, but the frame sent over the open socket makes the play succeed.
        // With the socket closed, as in the next row, there is no second route and the result is
        // false.
        QTest::newRow("refused, socket open") << QByteArray(R"({"code":0})") << true << true << true;
        QTest::newRow("refused, socket closed") << QByteArray(R"({"code":0})") << false << false << false;
    }
    void aListPlayIsOneCommandWithABareStampAndFallsBackOnRefusal() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, realtime);
        QFETCH(bool, result);
        QFETCH(bool, frameSent);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, realtime));
        f.player.setRoute("GET", "/music/command", FakeReply::json(reply));
        PlayCommands play(*f.transport);
        PlayCommands::PlayAllOptions options;
        // The scope has to reach the frame as playback_scope, which is checked at the end for the
        // fallback row.
        options.playbackScope = "DIRECTORY";
        QCOMPARE(f.await(play.sendPlayMusicAllViaWebSocket("Blue & Gold", "album", "/m/x.flac", options)).ok(), result);
        // Frames travel on their own, so things must settle before "no frame was sent" means
        // anything.
        QVERIFY(f.settle());
        const auto commands = f.commands();
        // One request even when it was refused: the fallback uses the socket and does not repeat
        // the HTTP command.
        QCOMPARE(commands.size(), 1);
        const RecordedRequest& c = commands[0];
        QCOMPARE(c.queryValue("action"), QString("play_music_all"));
        const QString requestId = c.queryValue("request_id");
        // The test does not advance the clock, so the stamp taken when the command was sent still
        // equals the clock's reading here.
        QCOMPARE(requestId, QString::number(f.clock.wallMicros()));  // the bare microsecond stamp
        QCOMPARE(c.queryValue("requestId"), requestId);
        QCOMPARE(c.queryValue("clientCommandId"), requestId);
        // An ampersand that was not encoded would end the parameter early and leave "Blue ".
        QCOMPARE(c.queryValue("music_all"), QString("Blue & Gold"));
        QCOMPARE(c.queryValue("music_path"), QString("/m/x.flac"));
        const QStringList frames = f.commandFrames();
        QCOMPARE(frames.size(), frameSent ? 1 : 0);
        if (frameSent) {
            const QJsonObject frame = frameJson(frames[0]);
            QCOMPARE(frame.value("type").toString(), QString("play_music_all"));
            // The frame repeats the id of the HTTP request, so both routes carry one and the same
            // command.
            QCOMPARE(frame.value("request_id").toString(), requestId);
            QCOMPARE(frame.value("playback_scope").toString(), QString("DIRECTORY"));
        }
    }

    void aTrackPlayArrivesIntact_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("trackId");
        QTest::addColumn<QString>("sentPath");
        QTest::addColumn<QString>("sentTrackId");
        // A track id of 3 is appended to the path as "#track3" and also sent on its own.
        QTest::newRow("cue track") << "Side A" << "/m/a.cue" << 3 << "/m/a.cue#track3" << "3";
        // The id is 0 here and is read from the path's suffix; the suffix must not be added a
        // second time.
        QTest::newRow("cue track from the path") << "Side A" << "/m/a.cue#track3" << 0 << "/m/a.cue#track3" << "3";
        // The "#1" in this file name is no track suffix, so the path stays whole and no track id
        // is sent. Left unencoded, "&" would split the query and "#" would cut it off.
        QTest::newRow("ampersand and hash") << "Rock & Roll #1" << "/m/R&B #1.flac" << 0 << "/m/R&B #1.flac" << "";
        // In a query a plus sign can be read as a space and a percent sign as the start of an
        // escape, so both must be encoded to come back unchanged.
        QTest::newRow("plus and percent") << "1+1=2 100%" << "/m/a+b 100%.flac" << 0 << "/m/a+b 100%.flac" << "";
        QTest::newRow("Chinese") << "月亮代表我的心" << "/音乐/邓丽君/月亮.flac" << 0 << "/音乐/邓丽君/月亮.flac" << "";
    }
    void aTrackPlayArrivesIntact() {
        QFETCH(QString, name);
        QFETCH(QString, path);
        QFETCH(int, trackId);
        QFETCH(QString, sentPath);
        QFETCH(QString, sentTrackId);
        CommandSessionFixture f;
        QVERIFY(f.connect());
        // The code is text here and a number in other tests; both forms have to count as accepted.
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":"1"})"));
        PlayCommands play(*f.transport);
        QVERIFY(f.await(play.playMusic(name, path, trackId)));
        QCOMPARE(f.commands().size(), 1);
        const RecordedRequest c = f.commands()[0];
        QCOMPARE(c.queryValue("action"), QString("play"));
        QCOMPARE(c.queryValue("song_name"), name);
        QCOMPARE(c.queryValue("song_path"), sentPath);
        // No source was given in the call, so this is the default one.
        QCOMPARE(c.queryValue("metadata_key_source"), QString("com.vessany.vsnplayer"));
        for (const char* key : {"track_id", "trackId", "cue_track_id"}) QCOMPARE(c.queryValue(key), sentTrackId);
        // A track play's id has a prefix, unlike the bare stamp of a list play.
        QVERIFY(c.queryValue("requestId").startsWith("play_"));
        QCOMPARE(c.queryValue("clientCommandId"), c.queryValue("requestId"));
    }

    // The list play already starts the track, so a direct play of it within 6 s is swallowed yet
    // reported as a success. The limit is inclusive: 6,000 ms is held back and 6,001 ms is sent.
    void aDirectPlayRightAfterAListPlayOfItsTrackIsNotSent_data() {
        QTest::addColumn<qint64>("afterMs");
        QTest::addColumn<bool>("force");
        QTest::addColumn<QString>("directPath");
        QTest::addColumn<bool>("sent");
        QTest::newRow("within 6 s") << qint64(6'000) << false << "/m/x.flac" << false;
        // The track is compared without its "#2" suffix, so this path still matches "/m/x.flac".
        QTest::newRow("same track with its suffix") << qint64(1'000) << false << "/m/x.flac#2" << false;
        QTest::newRow("after 6 s") << qint64(6'001) << false << "/m/x.flac" << true;
        // Forcing skips the check even with no time passed at all.
        QTest::newRow("forced") << qint64(0) << true << "/m/x.flac" << true;
        QTest::newRow("another track") << qint64(0) << false << "/m/y.flac" << true;
    }
    void aDirectPlayRightAfterAListPlayOfItsTrackIsNotSent() {
        QFETCH(qint64, afterMs);
        QFETCH(bool, force);
        QFETCH(QString, directPath);
        QFETCH(bool, sent);
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        PlayCommands play(*f.transport);
        QVERIFY(f.await(play.sendPlayMusicAllViaWebSocket("Blue", "album", "/m/x.flac")));
        f.clock.advance(afterMs);
        PlayCommands::PlayOptions options;
        options.forceDirectPlay = force;
        QVERIFY(f.await(play.playMusic("X", directPath, 0, options)));
        const auto commands = f.commands();
        // The first command is the list play itself, so a count of 1 means that the direct play
        // was held back.
        QCOMPARE(commands.size(), sent ? 2 : 1);
        if (sent) QCOMPARE(commands[1].queryValue("action"), QString("play"));
    }

    void refusedPlaysSendNothing_data() {
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("path");
        QTest::addColumn<bool>("validate");
        QTest::newRow("session-resuming app without a path") << QStringList{} << "com.vessany.kugouhifi" << "" << false;
        // The device offers v2 snapshots but none has been read, so there is no session to
        // validate the play against and it is refused.
        QTest::newRow("validated play, v2 without snapshot") << QStringList{"httpNowPlayingV2"} << "com.vessany.kugouhifi"
                                                             << "/k/1" << true;
    }
    void refusedPlaysSendNothing() {
        QFETCH(QStringList, features);
        QFETCH(QString, source);
        QFETCH(QString, path);
        QFETCH(bool, validate);
        CommandSessionFixture f;
        QVERIFY(f.connect(features, true));
        // The player would accept any command, and the socket is open as well, so a refusal can
        // come only from PlayCommands itself.
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":1})"));
        // Written with outer blanks and capitals while the row uses plain lower case, so the
        // lookup has to trim and ignore case.
        f.transport->setSessionResumingPackages({" Com.Vessany.KugouHifi "});
        PlayCommands play(*f.transport);
        PlayCommands::PlayOptions options;
        options.metadataKeySource = source;
        options.validateCurrentSession = validate;
        QVERIFY(!f.await(play.playMusic("K", path, 0, options)));
        QVERIFY(f.settle());
        QCOMPARE(f.commands().size(), 0);
        QCOMPARE(f.commandFrames().size(), 0);
    }

    void aContextPlayPostsItsJsonBody() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("POST", "/music/context/play", FakeReply::json(R"({"code":200})"));
        PlayCommands play(*f.transport);
        PlayCommands::ContextPlayOptions options;
        options.contextId = "42";
        // Here the suffix is split off: the body carries the bare path and track_id 2, whereas a
        // track play keeps "#track2" in its path.
        options.targetPath = "/m/a.cue#track2";
        // The "77" is passed in as the request id and must be used as given, not replaced by a
        // stamp.
        QVERIFY(f.await(play.playMusicContextViaHttp("", "RecentPlayedV2", "77", options)));
        const auto posts = f.player.requests("/music/context/play");
        QCOMPARE(posts.size(), 1);
        const QJsonObject body = QJsonDocument::fromJson(posts[0].body).object();
        QCOMPARE(body.value("type").toString(), QString("play_music_context"));
        QCOMPARE(body.value("context_id").toString(), QString("42"));
        QCOMPARE(body.value("target_path").toString(), QString("/m/a.cue"));
        // Reading it with toInt also checks the type, because a track id sent as JSON text would
        // give 0.
        QCOMPARE(body.value("track_id").toInt(), 2);
        QCOMPARE(body.value("request_id").toString(), QString("77"));
    }
};

QTEST_GUILESS_MAIN(TestPlayCommands)
#include "tst_play_commands.moc"
