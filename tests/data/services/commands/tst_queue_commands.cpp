/*
 * Checks queue edits by their result and by what reaches the player. Replacing the list, removing
 * an entry and clearing depend on declared features: without them the call reports failure and
 * sends nothing. Appending a track goes over HTTP first and, when refused there, over the
 * WebSocket, where it only counts once the player confirms it. A reply decides the append only if
 * it fits the request, and otherwise the wait runs out on the test's clock.
 */
#include "command_session_fixture.h"
#include "data/services/commands/queue_commands.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Spaces, an ampersand and Chinese characters are there to break a query that is not encoded
// properly. They also make the list grow fast: one of these characters is three UTF-8 bytes, or
// nine characters when percent-encoded.
QList<MusicModel> localTracks(int count) {
    QList<MusicModel> tracks;
    for (int i = 0; i < count; ++i) {
        MusicModel m;
        m.name = QStringLiteral("歌曲 %1 & more").arg(i);
        m.path = QStringLiteral("/music/专辑/歌曲 %1 & more.flac").arg(i);
        tracks << m;
    }
    return tracks;
}
}  // namespace

class TestQueueCommands : public QObject {
    Q_OBJECT
private slots:
    void replacingTheQueueNeverPassesALongListAsDone_data() {
        QTest::addColumn<QStringList>("features");
        QTest::addColumn<int>("count");
        QTest::addColumn<int>("status");  // QueueApi::LocalPlaylistReplaceStatus
        QTest::addColumn<int>("requests");
        const QStringList replace{"localPlaylistReplaceV1"};
        QTest::newRow("short list") << replace << 10 << int(QueueApi::LocalPlaylistReplaceStatus::success) << 1;
        // The long list is refused whole, before any request. Sending a shortened one would leave
        // the player with a queue that the caller believes to be complete.
        QTest::newRow("list beyond 8 KB") << replace << 120 << int(QueueApi::LocalPlaylistReplaceStatus::failed) << 0;
        QTest::newRow("not declared") << QStringList{} << 10 << int(QueueApi::LocalPlaylistReplaceStatus::unsupported) << 0;
    }
    void replacingTheQueueNeverPassesALongListAsDone() {
        QFETCH(QStringList, features);
        QFETCH(int, count);
        QFETCH(int, status);
        QFETCH(int, requests);
        CommandSessionFixture f;
        QVERIFY(f.connect(features));
        f.player.setRoute("POST", "/music/list/replace/local", FakeReply::json(R"({"code":1,"data":true})"));
        QueueCommands queue(*f.transport);
        // The status is compared as int because the data column holds it that way.
        QCOMPARE(int(f.await(queue.replaceLocalCurrentPlaylist(3, localTracks(count)))), status);
        const auto sent = f.player.requests("/music/list/replace/local");
        QCOMPARE(sent.size(), requests);
        if (requests) {
            // Decoding the query again shows that the list arrived complete, in order and with its
            // special characters intact. Entry 3 is also the one chosen as current.
            const QJsonArray list = QJsonDocument::fromJson(sent[0].queryValue("tracks").toUtf8()).array();
            QCOMPARE(list.size(), count);
            QCOMPARE(list[3].toObject().value("musicPath").toString(), QString("/music/专辑/歌曲 3 & more.flac"));
            QCOMPARE(sent[0].queryValue("currentIndex"), QString("3"));
        }
    }

    void anAppendFallsBackToAConfirmedWebSocketRequest_data() {
        QTest::addColumn<QString>("answer");  // what the player answers the frame with
        QTest::addColumn<bool>("result");
        QTest::newRow("success with id") << R"({"type":"songAdd","status":"success","requestId":"%1"})" << true;
        // The older reply carries no request id, so it has to be accepted on its text alone.
        QTest::newRow("older text reply") << "songAdd success" << true;
        QTest::newRow("refused") << R"({"type":"songAdd","status":"fail","request_id":"%1"})" << false;
        // A success for a different id must not confirm this append.
        QTest::newRow("another request's reply") << R"({"type":"songAdd","status":"success","requestId":"queue_x"})" << false;
        QTest::newRow("silence") << "" << false;
        QTest::newRow("link drops") << "drop" << false;
    }
    void anAppendFallsBackToAConfirmedWebSocketRequest() {
        QFETCH(QString, answer);
        QFETCH(bool, result);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        // Code 0 is a refusal over HTTP, which is what pushes the append on to the WebSocket.
        f.player.setRoute("GET", "/music/list/add/local", FakeReply::json(R"({"code":0})"));
        f.player.setFrameHandler([answer](const QString& frame) {
            const QJsonObject o = QJsonDocument::fromJson(frame.toUtf8()).object();
            // Other frames get no answer. For the silent and dropped rows the append gets none
            // either; the drop itself happens further down, once the frame has been seen.
            if (o.value("type") != QJsonValue("add_music_list") || answer.isEmpty() || answer == "drop") return QStringList{};
            // The placeholder takes the id from the frame just received, since the test cannot
            // know it beforehand.
            return QStringList{answer.contains("%1") ? answer.arg(o.value("requestId").toString()) : answer};
        });
        QueueCommands queue(*f.transport);
        std::optional<bool> outcome;
        [](QueueCommands& q, std::optional<bool>& out) -> QCoro::Task<> {
            // The title holds characters that mean something else in a query. The path has a track
            // suffix, which is split off: "/m/a.cue#track2" is sent as path "/m/a.cue" and track
            // 2.
            out = (co_await q.addSingleMusicToPlaylistViaWebSocket("A+B 100%", "/m/a.cue#track2", 0)).ok();
        }(queue, outcome);
        // The frame must be out before the link is dropped or time moves, or the test would not be
        // exercising the wait for the reply.
        QVERIFY(f.player.waitForFrame([](const QString& s) { return s.contains("add_music_list"); }));
        QVERIFY(f.settle());
        if (answer == "drop") {
            f.player.abortWebSocketClients();
            QTRY_VERIFY(outcome.has_value());  // no 15 s wait for a reply that cannot come
        }
        // Silence and a reply to another request can only end here, when the wait runs out, and
        // both then count as failure.
        f.clock.advance(QueueCommands::kAddReplyWaitMs);
        QTRY_VERIFY(outcome.has_value());
        QCOMPARE(*outcome, result);

        // value(0) gives an empty request when none was made, so the checks below fail instead of
        // reading past the end of the list.
        const RecordedRequest http = f.player.requests("/music/list/add/local").value(0);
        QCOMPARE(http.queryValue("song_name"), QString("A+B 100%"));
        QCOMPARE(http.queryValue("song_path"), QString("/m/a.cue"));
        QCOMPARE(http.queryValue("trackId"), QString("2"));
        const QJsonObject frame = QJsonDocument::fromJson(f.commandFrames().value(0).toUtf8()).object();
        QCOMPARE(frame.value("requestId").toString(), http.queryValue("requestId"));  // one id on both roads
        QCOMPARE(frame.value("song_add").toInt(), 1);
        // A number in the frame, while the same track id is text in the HTTP query.
        QCOMPARE(frame.value("trackId").toInt(), 2);
    }

    void aQueueEditWithoutItsDeclarationSendsNothing() {
        CommandSessionFixture f;
        QVERIFY(f.connect());
        QueueCommands queue(*f.transport);
        CurrentPlaylistItem item;
        item.id = 4;
        item.musicPath = "/m/a.flac";
        // The item has both an id and a path, so what stops this removal is the missing
        // declaration. The calls after it, with id 0, must stay just as quiet.
        QVERIFY(!f.await(queue.removeCurrentPlaylistItem(item)));
        item.id = 0;
        QVERIFY(!f.await(queue.removeCurrentPlaylistItem(item)));
        QVERIFY(!f.await(queue.clearCurrentPlaylist(item, 1)));
        QCOMPARE(f.player.requests("/music/current_playlist/remove").size(), 0);
        QCOMPARE(f.player.requests("/music/current_playlist/clear").size(), 0);
    }
};

QTEST_GUILESS_MAIN(TestQueueCommands)
#include "tst_queue_commands.moc"
