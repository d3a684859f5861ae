/*
 * Follows favourite commands from the call to the signals and replies that end them. A song or
 * album favourite is tried over HTTP and, when refused, sent as a WebSocket frame; its awaited
 * result means sent, and the real ending comes later through collectSuccess or collectFailure.
 * Until then the request stays pending in the router, where a reply is paired with it by id or,
 * for old replies without one, as the sole candidate. The external favourite uses a POST instead
 * and reads the new state from the answer.
 */
#include "command_session_fixture.h"
#include "data/database/database_helper.h"
#include "data/services/commands/favorite_commands.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

class TestFavoriteCommands : public QObject {
    Q_OBJECT
private slots:
    // A song favourite refused over HTTP goes over the WebSocket; its reply
    // arrives later as a frame (or never).
    void aWebSocketSongFavouriteEndsByItsReply_data() {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<int>("successes");
        QTest::addColumn<int>("failures");
        QTest::newRow("legacy success pairs with the only pending") << "success" << 1 << 0;
        QTest::newRow("reply by id") << "success by id" << 1 << 0;
        QTest::newRow("legacy fail restores the old state") << "fail" << 0 << 1;
        QTest::newRow("reply after 31 s is ignored") << "late" << 0 << 0;
        QTest::newRow("lost session reports failure") << "drop" << 0 << 1;
    }
    void aWebSocketSongFavouriteEndsByItsReply() {
        QFETCH(QString, ending);
        QFETCH(int, successes);
        QFETCH(int, failures);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        // Code 0 is a refusal, which pushes the command on to the open WebSocket.
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":0})"));
        // A serial whose music table was never created: the mirror finds nothing.
        f.prefs.saveDeviceSn("SN-A");
        // Declared before the database, so that the directory is removed after the database object
        // is gone.
        QTemporaryDir dir;
        DatabaseHelper database(dir.path());
        FavoriteCommands favorites(*f.transport, f.prefs, &database);
        QSignalSpy success(&favorites, &FavoriteCommands::collectSuccess);
        QSignalSpy failure(&favorites, &FavoriteCommands::collectFailure);
        QSignalSpy changed(&favorites, &FavoriteCommands::collectChanged);

        // The path is split for the device: "/m/a.cue#track3" becomes the path "/m/a.cue" and
        // trackId 3. The negative offset of -5 is sent as 0.
        QVERIFY(f.await(favorites.collectSongViaWebSocket(1, "Blue & Gold", "/m/a.cue#track3", -5, std::nullopt)));
        QCOMPARE(f.commands().size(), 1);
        QCOMPARE(f.commands()[0].queryValue("song_path"), QString("/m/a.cue"));
        // The frame must have reached the player before a reply is pushed, and its id is needed
        // for the reply by id.
        QTRY_COMPARE(f.commandFrames().size(), 1);
        const QJsonObject frame = jsonObject(f.commandFrames()[0]);
        QCOMPARE(frame.value("type").toString(), QString("collectSong"));
        const QString id = frame.value("requestId").toString();
        QVERIFY(id.startsWith("collect_"));
        QCOMPARE(frame.value("clientCommandId").toString(), id);
        QCOMPARE(frame.value("song_path").toString(), QString("/m/a.cue"));
        QCOMPARE(frame.value("trackId").toInt(), 3);
        QCOMPARE(frame.value("start_offset").toInt(), 0);

        // The old reply form is plain text without an id. It can be paired here because just one
        // collectSong is pending.
        if (ending == "success") f.player.pushFrame("collectSong success");
        if (ending == "success by id") f.player.pushFrame(QString("{\"type\":\"collectSong\",\"status\":\"success\",\"requestId\":\"%1\"}").arg(id));
        if (ending == "fail") f.player.pushFrame("collectSong fail");
        if (ending == "late") {
            // By 31 s the request has expired without a signal, so the late success finds nothing
            // to pair with and both counts stay 0.
            f.clock.advance(31'000);
            f.player.pushFrame("collectSong success");
        }
        if (ending == "drop") f.player.abortWebSocketClients();
        QVERIFY(f.settle());
        QCOMPARE(success.size(), successes);
        QCOMPARE(failure.size(), failures);
        QCOMPARE(changed.size(), successes);  // only a confirmed change makes the pages read again
        // The flag is the state after the command: true once the favourite is confirmed, and
        // false, the state before it, after a failure.
        if (successes) QCOMPARE(success[0], (QVariantList{"Blue & Gold", true}));
        if (failures) QCOMPARE(failure[0], (QVariantList{"Blue & Gold", false}));
        // Whatever ended it, nothing is left to pair with a later reply.
        QCOMPARE(f.router.pendingRequests().pendingCount("collectSong"), 0);
    }

    void anAlbumFavouriteSendsItsArtistOnlyWhereTheRoadWantsIt() {
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        f.player.setRoute("GET", "/music/command", FakeReply::json(R"({"code":0})"));
        FavoriteCommands favorites(*f.transport, f.prefs, nullptr);
        // No artist is given. The HTTP query then leaves the parameter out, while the frame
        // carries it as an empty string. The name holds "+", a space and "#", which would be
        // changed or cut off without proper escaping in the query.
        QVERIFY(f.await(favorites.collectAlbumViaWebSocket("A+B #1", std::nullopt, 1)));
        QCOMPARE(f.commands().size(), 1);
        QCOMPARE(f.commands()[0].queryValue("action"), QString("addalbum"));
        QCOMPARE(f.commands()[0].queryValue("song_album_name"), QString("A+B #1"));
        QVERIFY(!f.commands()[0].query.hasQueryItem("song_artist"));
        QTRY_COMPARE(f.commandFrames().size(), 1);
        const QJsonObject frame = jsonObject(f.commandFrames()[0]);
        QCOMPARE(frame.value("type").toString(), QString("addalbum"));
        QCOMPARE(frame.value("song_artist"), QJsonValue(""));
        QCOMPARE(frame.value("song_album").toInt(), 1);
    }

    // This command has a rule of its own: code 200, a success for transport commands, fails here.
    // After a success the state is taken from isFavorite, then from collect, and if both are
    // missing from the value that was requested.
    void theExternalFavouriteHasItsOwnSuccessRule_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("collect");
        QTest::addColumn<QVariant>("state");  // null: failed
        QTest::newRow("code 200 is no success here") << QByteArray(R"({"code":200})") << 1 << QVariant();
        QTest::newRow("code 1, collect 0") << QByteArray(R"({"code":1,"collect":0})") << 1 << QVariant(false);
        QTest::newRow("code 1, no state: the requested one") << QByteArray(R"({"code":1})") << 1 << QVariant(true);
        QTest::newRow("isFavorite wins over collect") << QByteArray(R"({"success":true,"isFavorite":false,"collect":1})") << 1 << QVariant(false);
        // Any non-zero collect counts as favourite: 2 gives true although 0 was requested.
        QTest::newRow("data true") << QByteArray(R"({"data":true,"collect":2})") << 0 << QVariant(true);
        QTest::newRow("not a map") << QByteArray(R"([1])") << 1 << QVariant();
    }
    void theExternalFavouriteHasItsOwnSuccessRule() {
        QFETCH(QByteArray, reply);
        QFETCH(int, collect);
        QFETCH(QVariant, state);
        CommandSessionFixture f;
        QVERIFY(f.connect());
        f.player.setRoute("POST", "/music/external_favorite", FakeReply::json(reply));
        FavoriteCommands favorites(*f.transport, f.prefs, nullptr);
        const auto result = f.await(favorites.externalFavoriteViaHttp({}, "Ann", {}, collect, "42",
                                                                      "Song", "qq://42", " qqmusic "));
        // A missing result means failure, and false means success with the favourite removed, so
        // the two have to be checked apart.
        QCOMPARE(result.has_value(), !state.isNull());
        if (result) QCOMPARE(*result, state.toBool());
        const auto posts = f.player.requests("/music/external_favorite");
        QCOMPARE(posts.size(), 1);
        const QByteArray body = posts[0].body;
        // Checked on the raw bytes, since QJsonObject sorts its keys and would hide that requestId
        // is written first.
        QVERIFY2(body.startsWith("{\"requestId\":\"ext_fav_"), body.constData());
        const QJsonObject sent = QJsonDocument::fromJson(body).object();
        QCOMPARE(sent.value("album"), QJsonValue(""));
        QCOMPARE(sent.value("platformURL"), QJsonValue("qq://42"));
        // The source was passed with blanks around it and is sent trimmed; the missing album goes
        // out as an empty string.
        QCOMPARE(sent.value("sourcePlatform"), QJsonValue("qqmusic"));
        QCOMPARE(sent.value("song_collect").toInt(), collect);
    }
};

QTEST_GUILESS_MAIN(TestFavoriteCommands)
#include "tst_favorite_commands.moc"
