/*
 * Drives the NetEase device control against a fake player and checks the plays that reach it. A
 * stage test starts the stage, launches a play as a coroutine task, lets the batch gaps pass and
 * reads the recorded requests. The tests move the stage's clock by hand, so a list of several
 * batches stands still until its gap is passed. The data-driven id test and the reply rules need
 * no stage.
 */
#include "netease_open_api_stage.h"
#include "fake_player_netease.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_music_api.h"
#include "presentation/widgets/streaming/streaming_play_feedback.h"
#include <QtTest>

namespace {
// Ids run from 1000, so an id tells its place in the list: index 27 is 1027.
QList<NetEaseQueueCard> songs(int count) {
    QList<NetEaseQueueCard> cards;
    for (int i = 0; i < count; ++i) {
        NetEaseQueueCard c;
        c.id = QString::number(1000 + i);
        c.title = u"Song %1"_qs.arg(i);
        c.subtitle = u"Artist"_qs;
        cards << c;
    }
    return cards;
}

QStringList trackIds(const QJsonObject& play) {
    QStringList ids;
    for (const QJsonValue& t : play.value(u"tracks").toArray()) ids << t.toObject().value(u"id").toString();
    return ids;
}

struct ControlStage : NetEaseControlStage {
    // Waits until the control sleeps its gap, then lets it pass.
    bool passGap() {
        // A sleep begun at the present time is due exactly one gap from now, which shows that the
        // control has reached its wait. Advancing before that would move the clock first and shift
        // the due time.
        FakeClock& clock = fixture.clock;
        if (!QTest::qWaitFor([&] { return clock.nextDueMs() == clock.nowMs() + NetEaseDeviceControl::kBatchGapMs; }))
            return false;
        const int before = plays();
        // One millisecond short of the gap no further play may be out; the last millisecond
        // releases it. Callers still wait for the play itself with QTRY.
        clock.advance(NetEaseDeviceControl::kBatchGapMs - 1);
        if (plays() != before) return false;
        clock.advance(1);
        return true;
    }
};
}  // namespace

// Handing NetEase lists to the player: batches, supersession, the start song.
class TestNetEaseDeviceControl : public QObject {
    Q_OBJECT
private slots:
    void longListGoesInBatchesApart() {
        ControlStage s;
        QVERIFY(s.start());
        auto task = s.control->playListFromCards(songs(60), 0, false);
        QTRY_COMPARE(s.plays(), 1);
        QVERIFY(s.passGap());
        QTRY_COMPARE(s.plays(), 2);
        QVERIFY(s.passGap());
        QTRY_VERIFY(task.isReady());
        QVERIFY(QCoro::waitFor(task).ok());
        const QList<QJsonObject> plays = s.netease.plays();
        QCOMPARE(plays.size(), 3);
        // 60 songs split into 25, 20 and the remaining 15, so two gaps lie between three plays.
        // The first batch ends at 1024 and the second opens with 1025.
        QCOMPARE(trackIds(plays.at(0)).size(), 25);
        QCOMPARE(trackIds(plays.at(1)).size(), 20);
        QCOMPARE(trackIds(plays.at(2)).size(), 15);
        QCOMPARE(trackIds(plays.at(1)).first(), u"1025"_qs);
        QCOMPARE(plays.at(1).value(u"currentIndex").toInt(), 0);
    }

    void newerListPlaySupersedesTheOlder() {
        ControlStage s;
        QVERIFY(s.start());
        auto older = s.control->playListFromCards(songs(60), 0, false);
        QTRY_COMPARE(s.plays(), 1);
        // The older play has to be asleep in its gap before the newer one starts, because it is on
        // waking that it must notice it was replaced.
        QTRY_COMPARE(s.fixture.clock.nextDueMs(), s.fixture.clock.nowMs() + NetEaseDeviceControl::kBatchGapMs);
        auto newer = s.control->playListFromCards(songs(3), 1, false);
        QTRY_VERIFY(newer.isReady());
        QVERIFY(QCoro::waitFor(newer).ok());
        // The newer play's 3 songs fit one batch and need no clock. Only now does the older one
        // wake, and it ends with an error instead of sending its second batch, so the total stays
        // at 2.
        s.fixture.clock.advance(NetEaseDeviceControl::kBatchGapMs);
        QTRY_VERIFY(older.isReady());
        const Outcome<> superseded = QCoro::waitFor(older);
        QVERIFY(!superseded.ok());
        QCOMPARE(superseded.message(), u"superseded by a newer playback request"_qs);
        QCOMPARE(s.plays(), 2);
        QCOMPARE(s.netease.plays().last().value(u"currentIndex").toInt(), 1);
        // The older play's end leaves the newer tapped song pending.
        QCOMPARE(s.pendingSongId(), u"1001"_qs);
    }

    void startPastTheFirstBatchLeadsTheList() {
        ControlStage s;
        QVERIFY(s.start());
        // Index 27 lies beyond the 25 songs of a first batch. The list therefore begins at 1027,
        // sent as index 0, and the songs before the start come last: the final id is 1026.
        auto task = s.control->playListFromCards(songs(30), 27, false);
        QTRY_COMPARE(s.plays(), 1);
        const QJsonObject first = s.netease.plays().first();
        QCOMPARE(trackIds(first).first(), u"1027"_qs);
        QCOMPARE(first.value(u"currentIndex").toInt(), 0);
        QCOMPARE(first.value(u"card").toObject().value(u"id").toString(), u"1027"_qs);
        QVERIFY(s.passGap());
        QTRY_VERIFY(task.isReady());
        QCOMPARE(trackIds(s.netease.plays().last()).last(), u"1026"_qs);
    }

    void playerReplies_data() {
        QTest::addColumn<bool>("drop");
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("ok");
        // The code may come as text as well as a number, and a status of 1 counts as success
        // without any code.
        QTest::newRow("taken") << false << QByteArray(R"({"code":"200"})") << true;
        QTest::newRow("status 1") << false << QByteArray(R"({"status":1})") << true;
        QTest::newRow("refused") << false << QByteArray(R"({"code":500,"message":"no"})") << false;
        QTest::newRow("closed early: accepted") << true << QByteArray() << true;
    }
    void playerReplies() {
        QFETCH(bool, drop);
        QFETCH(QByteArray, reply);
        QFETCH(bool, ok);
        ControlStage s;
        QVERIFY(s.start());
        s.netease.singleReply = drop ? FakeReply::drop() : FakeReply::json(reply);
        // A QCoro task runs up to its first suspension inside the call, so the pending id can be
        // read right after it. Index 1 makes that 1001.
        auto task = s.control->playListFromCards(songs(2), 1, false);
        // Pending from before the player answers.
        QCOMPARE(s.pendingSongId(), u"1001"_qs);
        QTRY_VERIFY(task.isReady());
        QCOMPARE(QCoro::waitFor(task).ok(), ok);
        // A taken or accepted play stays pending until the player reports it; a refused one ends.
        QCOMPARE(s.pendingSongId(), ok ? u"1001"_qs : QString());
    }

    void queueEntrySongIds_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("songId");
        QTest::newRow("bare id") << "9300" << "" << "9300";
        QTest::newRow("song id key") << "netease://play?sourceId=p1&songId=77" << "" << "77";
        // Decoded, this reads x?song_id=88: the URL serves when the path is blank, and song_id is
        // understood as well as songId.
        QTest::newRow("encoded, in the URL") << "" << "x%3Fsong_id%3D88" << "88";
        // A list's id must not pass for a song's, so the result is empty.
        QTest::newRow("source id only") << "netease://play?playlistId=p1" << "" << "";
        QTest::newRow("the player's song path") << "netease://song/4242" << "" << "4242";
        QTest::newRow("prefixed id") << "netease:5151" << "" << "5151";
    }
    void queueEntrySongIds() {
        QFETCH(QString, path);
        QFETCH(QString, url);
        QFETCH(QString, songId);
        CurrentPlaylistItem entry;
        entry.musicPath = path;
        entry.platformURL = url;
        QCOMPARE(NetEaseQueuePlayer::songIdOf(entry), songId);
    }

    // A queue entry plays on its own: the list play under way goes on.
    void queueEntryPlaysAloneBesideAList() {
        ControlStage s;
        QVERIFY(s.start());
        NetEaseQueuePlayer queue(*s.control);
        auto list = s.control->playListFromCards(songs(30), 0, false);
        QTRY_COMPARE(s.plays(), 1);
        CurrentPlaylistItem entry;
        entry.musicPath = u"9300"_qs;
        entry.title = u"Queued"_qs;
        // The single goes out while the list sleeps between its batches, so the recorded order is
        // list batch, single, list batch.
        auto single = queue.play(entry, {}, {entry}, 0);
        QTRY_VERIFY(single.isReady());
        QVERIFY(QCoro::waitFor(single).ok());
        QCOMPARE(trackIds(s.netease.plays().at(1)), QStringList{u"9300"_qs});
        QVERIFY(s.passGap());
        QTRY_VERIFY(list.isReady());
        QVERIFY(QCoro::waitFor(list).ok());
        QCOMPARE(s.plays(), 3);
    }

    // A queue entry queued from a list goes with that list (the player keeps it as its queue);
    // one without both the list's kind and id plays alone.
    void queueEntryCarriesItsList_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("category");
        QTest::addColumn<QString>("sourceId");
        QTest::addColumn<QString>("sentCategory");  // empty: a single play
        QTest::addColumn<QString>("sentTrack");
        QTest::newRow("both keys in the path") << "netease://play?sourceId=p1&songId=77&sourceCategory=playlist" << ""
                                               << "" << "playlist" << "p1";
        // The kind is sent under the player's own word for it: rank goes out as toplist.
        QTest::newRow("the entry's fields, a rank") << "netease://song/78" << "rank" << "tl9" << "toplist" << "tl9";
        // The part before # is the list's id and the track key holds the song, so 55 is sent and
        // not 79.
        QTest::newRow("a list before its track") << "55#track=79&sourceType=album" << "" << "" << "album" << "55";
        QTest::newRow("no category") << "netease://play?sourceId=p1&songId=77" << "" << "" << "" << "77";
        QTest::newRow("a song category") << "netease://song/78" << "song" << "p2" << "" << "78";
    }
    void queueEntryCarriesItsList() {
        QFETCH(QString, path);
        QFETCH(QString, category);
        QFETCH(QString, sourceId);
        QFETCH(QString, sentCategory);
        QFETCH(QString, sentTrack);
        ControlStage s;
        QVERIFY(s.start());
        NetEaseQueuePlayer queue(*s.control);
        CurrentPlaylistItem entry;
        entry.musicPath = path;
        entry.sourceCategory = category;
        entry.sourceId = sourceId;
        entry.title = u"Queued"_qs;
        auto play = queue.play(entry, {}, {entry}, 0);
        QTRY_VERIFY(play.isReady());
        QVERIFY(QCoro::waitFor(play).ok());
        QCOMPARE(s.netease.plays().size(), 1);
        const QJsonObject sent = s.netease.plays().first();
        // For a list the one track entry carries the list's id, not the song's: p1 rather than 77
        // in the first row. A single play sends the song's id and no category.
        QCOMPARE(trackIds(sent), QStringList{sentTrack});
        QCOMPARE(sent.value(u"card").toObject().value(u"category").toString(), sentCategory);
    }

    void replyRules() {
        // Accepted needs both code 100 and the flag. Code 200 with the flag set is a success, not
        // an accepted reply.
        QVERIFY(NetEaseDeviceControl::isAccepted({{u"code"_qs, 100}, {u"accepted"_qs, true}}));
        QVERIFY(!NetEaseDeviceControl::isAccepted({{u"code"_qs, 100}}));
        QVERIFY(!NetEaseDeviceControl::isAccepted({{u"code"_qs, 200}, {u"accepted"_qs, true}}));
        QVERIFY(NetEaseDeviceControl::isSuccess({{u"code"_qs, 200}, {u"accepted"_qs, true}}));
    }
};

// Gives the tests an event loop without a GUI. The .moc include below is needed because the
// Q_OBJECT class is defined in a source file.
QTEST_GUILESS_MAIN(TestNetEaseDeviceControl)
#include "tst_netease_device_control.moc"
