// What the player sees on the wire for the requests whose keys, types, ports
// and ids have been wrong before.
#include "api_test_fixture.h"
#include "app_playback_hooks.h"
#include <QJsonDocument>
#include <QRegularExpression>
#include <QJsonObject>
#include <QSet>
#include <QTest>
#include <vector>

namespace {
const QString kWireCommandRoute = QStringLiteral("/music/command");

// Selects the API call for a row. The checks after the switch are shared, so a new value needs a
// case in requestOnTheWire() as well as a row.
enum class WireCase { managedPlayMode, otherSourcePlayMode, recentPlayDelete, nowPlayingOnDevicePort, secondarySlotSet };
}  // namespace
// Rows store the enum in a QVariant, which needs this declaration. The macro specialises a Qt
// template and must therefore stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(WireCase)

class TestApiServiceWire : public QObject {
    Q_OBJECT
private slots:
    // One request per row: where it arrives and which keys it carries.
    void requestOnTheWire_data() {
        QTest::addColumn<WireCase>("wireCase");
        QTest::addColumn<quint16>("port");
        QTest::addColumn<QString>("path");
        QTest::addColumn<QStringList>("present");  // "key=value" in the query
        QTest::addColumn<QStringList>("absent");   // query keys that must not be sent
        QTest::addColumn<QByteArray>("bodyPart");
        // The managed row uses the whole list as keys that must be missing. The other-source row
        // expects the first three with a value and only controlContextId missing.
        const QStringList sourceKeys{QStringLiteral("sourcePlatform"), QStringLiteral("metadata_key_source"),
                                     QStringLiteral("packageName"), QStringLiteral("targetPackage"),
                                     QStringLiteral("controlContextId")};
        QTest::newRow("play mode, managed source, no control context")
            << WireCase::managedPlayMode << FakePlayer::kHttpPort << kWireCommandRoute
            << QStringList{QStringLiteral("action=play_mode"), QStringLiteral("song_collect=2")} << sourceKeys
            << QByteArray();
        QTest::newRow("play mode, other source")
            << WireCase::otherSourcePlayMode << FakePlayer::kHttpPort << kWireCommandRoute
            << QStringList{QStringLiteral("sourcePlatform=spotify"), QStringLiteral("metadata_key_source=spotify"),
                           QStringLiteral("packageName=spotify")}
            << QStringList{QStringLiteral("controlContextId")} << QByteArray();
        // The quotes, colon and comma belong to the expected text: "recordId":"41" would not
        // match, and neither would a body in which recordId is the last key.
        QTest::newRow("recent-play delete: record id as a number")
            << WireCase::recentPlayDelete << FakePlayer::kHttpPort << QStringLiteral("/scan/v2/command") << QStringList()
            << QStringList() << QByteArray(R"("recordId":41,)");
        // The port differs from the one the other rows use, so a request sent to a fixed default
        // port would never reach this player.
        QTest::newRow("now-playing v2 on the bound device's port")
            << WireCase::nowPlayingOnDevicePort << quint16(5081) << QStringLiteral("/music/now_playing/v2")
            << QStringList() << QStringList() << QByteArray();
        QTest::newRow("both slots set: the current device takes the command")
            << WireCase::secondarySlotSet << FakePlayer::kHttpPort << kWireCommandRoute
            << QStringList{QStringLiteral("action=next")} << QStringList() << QByteArray();
    }
    void requestOnTheWire() {
        QFETCH(WireCase, wireCase);
        QFETCH(quint16, port);
        QFETCH(QString, path);
        QFETCH(QStringList, present);
        QFETCH(QStringList, absent);
        QFETCH(QByteArray, bodyPart);
        ApiTestFixture f;
        // Set before start(), because each row decides where the player has to be reached.
        f.player.setHttpPort(port);
        QVERIFY(f.start());
        // Paths without a route of their own get this reply too. A request to a wrong path is
        // therefore still answered, and shows up only when the requests for the expected path are
        // counted.
        f.player.setDefaultReply(FakeReply::json(R"({"code":1})"));
        // Declared outside the switch so that it outlives the case that uses it. Only the
        // secondarySlotSet row starts it.
        FakePlayer secondary;
        switch (wireCase) {
        case WireCase::managedPlayMode: {
            const AppPlaybackHooks appHooks;  // the player's own streaming apps take the bare mode
            f.playback->setPlaybackHooks(appHooks.set);
            // The blanks around the name are deliberate: the source must be recognised as managed
            // despite them. Mode 2 has to arrive as song_collect=2, with none of the source keys
            // beside it.
            QVERIFY(ApiTestFixture::await(f.playback->setPlayMode({}, 2, QStringLiteral(" com.vessany.qqmusic "), {})).ok());
            break;
        }
        case WireCase::otherSourcePlayMode:
            QVERIFY(ApiTestFixture::await(f.playback->setPlayMode({}, 1, QStringLiteral("spotify"), {})).ok());
            break;
        case WireCase::recentPlayDelete:
            // The result is ignored, since this row is judged only by the body that was sent.
            ApiTestFixture::await(f.collections->removeRecentlyPlayedRecord(QStringLiteral("/m/a.flac"), 41, 0, 0));
            break;
        case WireCase::nowPlayingOnDevicePort: {
            // The artwork path in the reply has no host, so the client has to complete it. This
            // route takes the place of the default reply for the path.
            f.player.setRoute("GET", path, FakeReply::json(R"({"code":200,"serviceInstanceId":"s1","snapshotRevision":1,
                "track":{"title":"t","artworkProxyPath":"/music/cover?id=7"}})"));
            const auto snapshot = ApiTestFixture::await(f.nowPlaying->getNowPlayingV2(f.player.host()));
            QVERIFY(snapshot.ok());
            // "/music/cover?id=7" must come back with the player's host and port 5081 in front,
            // and with its query intact.
            QCOMPARE(snapshot->artworkUrl, QStringLiteral("http://%1:5081/music/cover?id=7").arg(f.player.host()));
            break;
        }
        case WireCase::secondarySlotSet:
            QVERIFY(secondary.start());
            f.api->setBonsoirDevice({QStringLiteral("B"), secondary.host(), 0, {}});
            QVERIFY(ApiTestFixture::await(f.playback->nextTrack()).success);
            // The second player is running and could have answered, so an empty request list shows
            // that the command was not sent there.
            QCOMPARE(secondary.requests().size(), 0);
            QCOMPARE(f.api->resolveTargetDeviceIp().value(), f.player.host());
            break;
        }
        const QList<RecordedRequest> sent = f.player.requests(path);
        // Exactly one request may reach the path, so a repeated command fails here. The check also
        // guards the first() calls below, which need a list that is not empty.
        QCOMPARE(sent.size(), 1);
        for (const QString& pair : present) {
            // Splits at the first equals sign: "song_collect=2" becomes the key "song_collect" and
            // the value "2".
            const int eq = pair.indexOf(u'=');
            QCOMPARE(sent.first().queryValue(pair.left(eq)), pair.mid(eq + 1));
        }
        // Tests for the key itself, because a key sent with an empty value would also be wrong.
        for (const QString& key : absent) QVERIFY2(!sent.first().query.hasQueryItem(key), qPrintable(key));
        if (!bodyPart.isEmpty()) QVERIFY2(sent.first().body.contains(bodyPart), sent.first().body.constData());
    }

    // Requests of every family, one after another, go over one kept-alive
    // connection: none asks the player to close it.
    void everyFamilyKeepsOneConnection() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // One reply serves all the calls below. Their results are dropped, as only the recorded
        // requests matter here.
        f.player.setDefaultReply(FakeReply::json(R"({"code":1,"data":[]})"));
        ApiTestFixture::await(f.playback->nextTrack());
        ApiTestFixture::await(f.library->getMusicList({}, {}, 0, 200));
        ApiTestFixture::await(f.library->getAlbumList({}, 0, 50, true));
        ApiTestFixture::await(f.library->getMusicLibraryOverview());
        ApiTestFixture::await(f.queue->getCurrentPlaylist(f.player.host(), 0, 100));
        ApiTestFixture::await(f.folders->getFolderList());
        ApiTestFixture::await(f.scan->getScanFolderListV2());
        // Repeats the music list with another page after the other families have had their turn,
        // so the connection must also survive a return to the first one.
        ApiTestFixture::await(f.library->getMusicList({}, {}, 1, 200));
        const QList<RecordedRequest> seen = f.player.requests();
        QSet<QString> paths;
        for (const RecordedRequest& r : seen) {
            paths.insert(r.path);
            // A request without the header passes; only an explicit "close", in upper or lower
            // case, fails.
            QVERIFY2(r.header("connection").toLower() != "close", qPrintable(r.path));
            QVERIFY2(r.connectionId == seen.first().connectionId, qPrintable(r.path));
        }
        // Guards against a hollow pass: with no recorded requests the loop above would check
        // nothing. The repeated music list adds no new path, so the seven different calls have to
        // supply the seven paths.
        QVERIFY2(paths.size() >= 7, qPrintable(QStringList(paths.cbegin(), paths.cend()).join(u' ')));
    }

    // Commands made faster than the clock ticks still get ids of their own.
    void thousandCommandsHaveDistinctIds() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", kWireCommandRoute, FakeReply::json(R"({"code":1})"));
        std::vector<QCoro::Task<MusicCommandResult>> commands;
        // A QCoro task starts running when it is called, so all the commands are under way before
        // the first one is awaited. Awaiting inside this loop would space them out and weaken the
        // test.
        for (int i = 0; i < 1000; ++i) commands.push_back(f.playback->nextTrack());
        // Every task is awaited before the requests are read, so that none is still outstanding
        // when the ids are counted.
        for (auto& command : commands) ApiTestFixture::await(std::move(command));
        QSet<QString> ids;
        // The command name, an underscore and exactly sixteen digits. The anchors reject anything
        // before or after them.
        const QRegularExpression form(QStringLiteral("^next_\\d{16}$"));
        for (const RecordedRequest& request : f.player.requests(kWireCommandRoute)) {
            const QString id = request.queryValue("requestId");
            QVERIFY2(form.match(id).hasMatch(), qPrintable(id));
            ids.insert(id);
        }
        // The set merges equal ids, so one duplicate among a thousand commands would leave 999. A
        // command that never arrived lowers the number in the same way.
        QCOMPARE(ids.size(), 1000);
    }

    // On the real clock the stamp is the wall time in microseconds, still strictly increasing.
    void realClockStampsAreWallMicroseconds() {
        // Declared before the service that holds a pointer to it, and so destroyed after it.
        QNetworkAccessManager network;
        ApiService api(&network, Clock::system());
        // Between two readings of the system's own clock, however long the machine took between them
        // (the thousand ids above may have pushed the strictly increasing stamp a millisecond ahead).
        const qint64 before = QDateTime::currentMSecsSinceEpoch();
        const qint64 first = api.nowMicros();
        const qint64 second = api.nowMicros();
        const qint64 after = QDateTime::currentMSecsSinceEpoch();
        // Must hold even when both calls fall within the same microsecond.
        QVERIFY(second > first);
        // Dividing by 1000 turns microseconds into milliseconds. With before and after both 5000,
        // a stamp of 5001200 gives 5001 and still passes, while 5002000 fails.
        QVERIFY2(before <= first / 1000 && first / 1000 <= after + 1,
                 qPrintable(QStringLiteral("%1 not within %2..%3").arg(first / 1000).arg(before).arg(after)));
    }
};

QTEST_GUILESS_MAIN(TestApiServiceWire)
#include "tst_api_service_wire.moc"
