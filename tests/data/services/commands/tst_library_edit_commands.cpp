/*
 * Tests commands that change the library or a custom playlist. Removals are checked against the
 * connected device before sending: its serial must fit the expected one and its declared features
 * must cover the request, otherwise a reason is returned and no request leaves. Playlist commands
 * are tried over HTTP and, if refused, over the WebSocket, and the tests compare the fields on
 * both roads.
 */
#include "command_session_fixture.h"
#include "data/services/commands/library_edit_commands.h"
#include <QJsonDocument>
#include <QTest>

class TestLibraryEditCommands : public QObject {
    Q_OBJECT
private slots:
    void aLibraryRemovalGoesOnlyToTheExpectedDeclaringDevice_data() {
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<QString>("expectedSn");  // "-": none given
        QTest::addColumn<bool>("deleteFile");
        QTest::addColumn<QString>("refusal");  // empty: the request is sent
        const QStringList remove{"httpLocalLibraryRemoveV1"};
        // Serials are compared without regard to case; with none expected, as in the next row, the
        // comparison is skipped.
        QTest::newRow("same serial, other spelling") << remove << "sn-a" << false << "";
        QTest::newRow("no serial expected") << remove << "-" << false << "";
        QTest::newRow("another device") << remove << "SN-B" << false << "device_switched";
        QTest::newRow("removal undeclared") << QStringList{} << "SN-A" << false << "unsupported";
        // Deleting the file needs a feature of its own. Removal alone being declared is not
        // enough, and the request is refused whole instead of being reduced to a plain removal.
        QTest::newRow("file delete undeclared") << remove << "SN-A" << true << "unsupported_file_delete";
        QTest::newRow("file delete declared") << (remove + QStringList{"httpLocalLibraryDeleteFileV1"}) << "SN-A" << true << "";
    }
    void aLibraryRemovalGoesOnlyToTheExpectedDeclaringDevice() {
        QFETCH(QStringList, features);
        QFETCH(QString, expectedSn);
        QFETCH(bool, deleteFile);
        QFETCH(QString, refusal);
        CommandSessionFixture f;
        QVERIFY(f.connect(features));
        f.player.setRoute("POST", "/music/library/remove", FakeReply::json(R"({"code":1,"success":true})"));
        LibraryEditCommands edits(*f.transport);
        MusicModel song;
        song.name = "A";
        song.path = "/m/a.cue#track2";
        // A table column holds a plain QString, so "-" stands for the missing optional. An empty
        // text would be a given serial and not the same case.
        const auto expected = expectedSn == "-" ? std::nullopt : std::optional<QString>(expectedSn);
        const auto result = f.await(edits.removeLocalLibrarySong(song, expected, "cmd-1", false, deleteFile));
        const auto sent = f.player.requests("/music/library/remove");
        // A refusal has to happen before the request, so the player must have seen nothing.
        QCOMPARE(sent.size(), refusal.isEmpty() ? 1 : 0);
        if (!refusal.isEmpty()) {
            QVERIFY(!result.success);
            QCOMPARE(result.reason, refusal);
        }
    }

    // With no device connected the reason is the same as for a changed one, even though no serial
    // was expected.
    void playNextWithoutAnyDeviceIsRefusedAsSwitched() {
        CommandSessionFixture f;
        LibraryEditCommands edits(*f.transport);
        const auto result = f.await(edits.playLocalLibrarySongNext(MusicModel{}, std::nullopt));
        QCOMPARE(result.reason, QString("device_switched"));
    }

    void playlistCommandsCarryTheirFieldsOnBothRoads_data() {
        QTest::addColumn<bool>("viaHttp");
        QTest::newRow("HTTP") << true;
        QTest::newRow("WebSocket") << false;
    }
    void playlistCommandsCarryTheirFieldsOnBothRoads() {
        QFETCH(bool, viaHttp);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        // The reply selects the road: code 1 ends the command at HTTP, code 0 sends it on to the
        // socket. Both calls reach HTTP first, so two requests are recorded in either case.
        f.player.setRoute("GET", "/music/command", FakeReply::json(viaHttp ? R"({"code":1})" : R"({"code":0})"));
        LibraryEditCommands edits(*f.transport);
        // Playlist 0 is a real value here and must be sent, not dropped as if it were missing. The
        // track suffix becomes trackId 3.
        QVERIFY(f.await(edits.removeMusicFromCustomPlaylist("/m/专辑 & 1.cue#track3", 0)));
        // A delete that is also given an old name: HTTP passes the name on as playlist_past, while
        // the frame leaves it empty.
        QVERIFY(f.await(edits.updateCustomPlaylist("delete", "7", "Road #1", "Old + 100%")));
        QVERIFY(f.settle());
        const auto commands = f.commands();
        QCOMPARE(commands.size(), 2);
        const QStringList frames = f.commandFrames();
        QCOMPARE(frames.size(), viaHttp ? 0 : 2);
        if (viaHttp) {
            // Comparing the decoded values shows that "&", "#", "+" and "%" come through the query
            // string unharmed.
            QCOMPARE(commands[0].queryValue("path"), QString("/m/专辑 & 1.cue"));
            QCOMPARE(commands[0].queryValue("trackId"), QString("3"));
            QCOMPARE(commands[0].queryValue("playlistId"), QString("0"));
            QCOMPARE(commands[1].queryValue("playlist_name"), QString("Road #1"));
            QCOMPARE(commands[1].queryValue("playlist_past"), QString("Old + 100%"));
        } else {
            const QJsonObject remove = QJsonDocument::fromJson(frames[0].toUtf8()).object();
            QCOMPARE(remove.value("song_path").toString(), QString("/m/专辑 & 1.cue"));
            QCOMPARE(remove.value("trackId").toInt(), 3);
            QCOMPARE(remove.value("playlistId").toInt(), 0);
            const QJsonObject update = QJsonDocument::fromJson(frames[1].toUtf8()).object();
            QCOMPARE(update.value("playlist_past").toString(), QString());  // only a rename names the old one
        }
    }
};

QTEST_GUILESS_MAIN(TestLibraryEditCommands)
#include "tst_library_edit_commands.moc"
