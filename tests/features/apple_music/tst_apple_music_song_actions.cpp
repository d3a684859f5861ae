#include "apple_music_stage.h"
#include "fake_player_apple_music.h"
#include "features/apple_music/application/apple_music_device_song_actions.h"
#include "features/apple_music/data/apple_music_library.h"
#include <QtTest>

namespace {
// The song entries over the service's clients, after the player's login.
struct ActionsStage : AppleMusicStage {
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
        platform.setDefaultReply(FakeReply::withStatus(202, "{}"));
        return true;
    }
    QString run(const QString& key) {
        AppleMusicQueueTrack track{.id = QStringLiteral("s1"), .title = QStringLiteral("Blue"),
                                   .artistName = QStringLiteral("Ann")};
        return QCoro::waitFor(AppleSongSheetEntries::run(&page, *actions, key, track, {}));
    }
};
}  // namespace

// A song's sheet entries reach the player's queue and the user's library.
class TestAppleMusicSongActions : public QObject {
    Q_OBJECT
private slots:
    void addToQueueReachesThePlayer() {
        ActionsStage s;
        QVERIFY(s.start());
        QCOMPARE(s.run("add_to_queue"), QString("ok"));  // the player's own words
        QCOMPARE(s.f.player.requestCount(FakeAppleMusic::kLogin), 1);  // the tokens first
        const auto sent = s.f.player.requests(FakeAppleMusic::kListAdd);
        QCOMPARE(sent.size(), 1);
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
        QCOMPARE(sent[0].queryValue("ids[songs]"), QString("s1"));
        QCOMPARE(sent[0].header("music-user-token"), QByteArray("user-token"));
        QCOMPARE(sent[0].body, QByteArray("{}"));
    }

    void playlistAdditionsSendEachIdOnce() {
        ActionsStage s;
        QVERIFY(s.start());
        QVERIFY(QCoro::waitFor(s.clients->deviceControl.login()));
        const QString path = "/v1/me/library/playlists/p.1/tracks";
        s.platform.queueReply("POST", path, FakeReply::withStatus(400, "{}"));  // refused as catalogue songs
        QVERIFY(QCoro::waitFor(s.library->addSongsToLibraryPlaylist(" p.1 ", {" a", "a", "", "b"})));
        const auto sent = s.platform.requests(path);
        QCOMPARE(sent.size(), 2);
        QCOMPARE(sent[0].body, QByteArray(R"({"data":[{"id":"a","type":"songs"},{"id":"b","type":"songs"}]})"));
        QCOMPARE(sent[1].body, QByteArray(R"({"data":[{"id":"a","type":"library-songs"},{"id":"b","type":"library-songs"}]})"));
        QVERIFY(!QCoro::waitFor(s.library->addSongsToLibraryPlaylist("p.1", {" ", ""})));
        QCOMPARE(s.platform.requests(path).size(), 2);
    }
};

QTEST_GUILESS_MAIN(TestAppleMusicSongActions)
#include "tst_apple_music_song_actions.moc"
