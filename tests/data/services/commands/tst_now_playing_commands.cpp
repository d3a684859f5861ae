/*
 * Checks how NowPlayingCommands orders HTTP snapshots, spots a track change in realtime progress
 * and schedules follow-up queries. Each test builds a QueueCommands first, because
 * NowPlayingCommands is constructed with it. Frames pushed by the fake player pass through the
 * router to the commands and leave again as realtimeProgressReceived. Refresh timers and log
 * intervals follow the fixture's clock, so a test must wait until a frame has been handled before
 * it advances the time.
 */
#include "command_session_fixture.h"
#include "core/log/diagnostic_log_service.h"
#include "core/log/peer_input_log.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/queue_commands.h"
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

namespace {
// The second placeholder occurs twice, so the context id follows the revision: instance "a" with
// revision 7 gives snapshotRevision 7 and controlContextId "c7".
QByteArray snapshotReply(const QString& instance, int revision) {
    return QStringLiteral(R"({"code":1,"serviceInstanceId":"%1","snapshotRevision":%2,"active":true,"packageName":"com.vessany.vsnplayer","controlContextId":"c%2"})")
        .arg(instance)
        .arg(revision)
        .toUtf8();
}

// Positions and lengths are in milliseconds, and isPlaying is a real JSON flag; the flood test
// further down breaks exactly that field.
QJsonObject progress(qint64 current, qint64 duration) {
    return QJsonObject{{"type", "play_progress"}, {"current", current}, {"duration", duration}, {"isPlaying", true}};
}

// Compares whole frames as text, so a query with another field or other spacing would not be
// counted.
int musicInfoQueries(const FakePlayer& player) {
    return int(player.framesReceived().count(QStringLiteral(R"({"type":"query_current_music_info"})")));
}
}  // namespace

class TestNowPlayingCommands : public QObject {
    Q_OBJECT
private slots:
    void snapshotsStayInRevisionOrderPerServiceInstance_data() {
        QTest::addColumn<QStringList>("instances");
        QTest::addColumn<QList<int>>("revisions");
        QTest::addColumn<QList<int>>("given");  // the revision each call gives
        // Revision 6 arrives after 7 and is out of date, so the third call hands back the kept 7
        // instead of what it has just read.
        QTest::newRow("5, 7, 6") << QStringList{"a", "a", "a"} << QList<int>{5, 7, 6} << QList<int>{5, 7, 7};
        QTest::newRow("equal revision accepted") << QStringList{"a", "a"} << QList<int>{5, 5} << QList<int>{5, 5};
        // Revisions are compared only within one service instance: 0 from "b" replaces 40 from
        // "a", as a restarted service would otherwise stay locked out.
        QTest::newRow("new instance starts over") << QStringList{"a", "b"} << QList<int>{40, 0} << QList<int>{40, 0};
    }
    void snapshotsStayInRevisionOrderPerServiceInstance() {
        QFETCH(QStringList, instances);
        QFETCH(QList<int>, revisions);
        QFETCH(QList<int>, given);
        CommandSessionFixture f;
        QVERIFY(f.connect({"httpNowPlayingV2"}));
        QueueCommands queue(*f.transport);
        NowPlayingCommands nowPlaying(*f.transport, queue);
        for (int i = 0; i < revisions.size(); ++i) {
            // The route is replaced before each call, so call i reads exactly the reply of row
            // entry i.
            f.player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(snapshotReply(instances[i], revisions[i])));
            const auto snapshot = f.await(nowPlaying.getNowPlayingV2());
            QVERIFY(snapshot);
            QCOMPARE(snapshot->snapshotRevision, qint64(given[i]));
            // The transport's stored snapshot must agree with the returned one, since other
            // commands on this transport can read it there.
            QCOMPARE(f.transport->nowPlayingV2Snapshot()->snapshotRevision, qint64(given[i]));
        }
    }

    // A change is inferred when the position falls back and the length differs: 200,000 of 240,000
    // ms is followed by 1,200 of 185,000 ms. A length of 240,500 ms is only 500 ms off and still
    // counts as the same track.
    void aProgressDetectedTrackChangeQueriesTheDeviceUntilMetadataArrives_data() {
        QTest::addColumn<qint64>("newDuration");
        QTest::addColumn<bool>("metadataAt200");
        QTest::addColumn<QList<int>>("queriesAt");  // counts seen at 300, 900 and 1800 ms
        QTest::newRow("no metadata") << qint64(185'000) << false << QList<int>{1, 2, 3};
        // Metadata at 200 ms comes before the first query is due at 300 ms, so none of the three
        // is sent.
        QTest::newRow("metadata 200 ms later") << qint64(185'000) << true << QList<int>{0, 0, 0};
        QTest::newRow("same track length, no change") << qint64(240'500) << false << QList<int>{0, 0, 0};
    }
    void aProgressDetectedTrackChangeQueriesTheDeviceUntilMetadataArrives() {
        QFETCH(qint64, newDuration);
        QFETCH(bool, metadataAt200);
        QFETCH(QList<int>, queriesAt);
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        QueueCommands queue(*f.transport);
        NowPlayingCommands nowPlaying(*f.transport, queue);
        QSignalSpy progressSpy(&nowPlaying, &NowPlayingCommands::realtimeProgressReceived);
        f.player.pushFrame(QJsonDocument(progress(200'000, 240'000)).toJson(QJsonDocument::Compact));
        // The first progress must be handled before the second is pushed, because the second is
        // judged against the remembered values of the first.
        QTRY_COMPARE(progressSpy.size(), 1);
        f.player.pushFrame(QJsonDocument(progress(1'200, newDuration)).toJson(QJsonDocument::Compact));
        QTRY_COMPARE(progressSpy.size(), 2);
        f.clock.advance(200);
        if (metadataAt200) {
            f.player.pushFrame(R"({"type":"hirdPartyMusicType","title":"Next"})");
            // A count of zero shows that the metadata frame has arrived and cancelled the
            // refreshes. Moving the clock earlier could let the 300 ms query out.
            QTRY_COMPARE(nowPlaying.scheduledRefreshCount(), 0);
        }
        qint64 at = 200;
        const QList<qint64> marks{300, 900, 1800};
        for (int i = 0; i < marks.size(); ++i) {
            // Stops 1 ms before each mark and then takes the last one. From 200 ms the steps are
            // 99 + 1, 599 + 1 and 899 + 1, which end at 300, 900 and 1800.
            f.clock.advance(marks[i] - at - 1);
            QVERIFY(f.settle());
            QCOMPARE(musicInfoQueries(f.player), i == 0 ? 0 : queriesAt[i - 1]);  // nothing before its time
            f.clock.advance(1);
            at = marks[i];
            // The query crosses a socket after its timer fires, so the count is polled rather than
            // read once.
            QTRY_COMPARE(musicInfoQueries(f.player), queriesAt[i]);
        }
    }

    // Metadata cancels only refreshes that came from a guessed track change. Those scheduled after
    // a skip command keep all three, although the same message type empties the schedule in the
    // test above.
    void aRefreshAfterASkipIsNotCancelledByMetadata() {
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        QueueCommands queue(*f.transport);
        NowPlayingCommands nowPlaying(*f.transport, queue);
        nowPlaying.scheduleCurrentMusicInfoRefresh("next_track_command");
        nowPlaying.cancelAutoTrackChangeRefreshIfMusicInfo("hirdPartyMusicType");
        QCOMPARE(nowPlaying.scheduledRefreshCount(), 3);
    }

    // A player floods frames that are dropped (a play_progress whose isPlaying
    // is no flag): the diagnostic log keeps what was written before the flood,
    // and the flood leaves a line per interval that counts the rest.
    void aFrameFloodCannotRollTheDiagnosticLog() {
        // This state is reached through a static call and does not belong to the fixture, so it is
        // reset to make the exact counts below hold.
        PeerInputLog::reset();
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        QueueCommands queue(*f.transport);
        NowPlayingCommands nowPlaying(*f.transport, queue);
        // Declared before the log so that it is destroyed after it; the folder is still there
        // while the log closes.
        QTemporaryDir dir;
        DiagnosticLogService log(f.clock);
        QVERIFY(log.initialize(dir.path()));
        log.installMessageHandler();
        qInfo().noquote() << "[Probe] logged before the flood";
        int heard = 0;
        // Counts frames at the router, before NowPlayingCommands judges them. The spy below counts
        // what it passes on, so together they show that the frames arrived and were dropped.
        connect(&f.router, &RealtimeMessageRouter::realtimeProgress, this, [&] { ++heard; });
        QSignalSpy passedOn(&nowPlaying, &NowPlayingCommands::realtimeProgressReceived);
        constexpr int kFrames = 100'000;
        constexpr int kBatch = 1'000;
        const QString frame = QStringLiteral(R"({"type":"play_progress","current":1000,"duration":240000,"isPlaying":"yes"})");
        for (int sent = 0; sent < kFrames; sent += kBatch) {
            for (int i = 0; i < kBatch; ++i) f.player.pushFrame(frame);
            // The whole batch must be heard before the clock moves, which pins each frame to a
            // known time and makes the held-back count exact.
            QTRY_COMPARE_WITH_TIMEOUT(heard, sent + kBatch, 20'000);
            f.clock.advance(200);  // 5,000 frames a second, 20 s in all
        }
        QCOMPARE(passedOn.size(), 0);  // every one was dropped
        QVERIFY(log.flush());
        QByteArray text;
        // The rolled file is read first, so the text stays in the order it was written. A file
        // that does not exist is skipped.
        for (const QString& name : {QStringLiteral("app.log.1"), QStringLiteral("app.log")}) {
            QFile file(dir.filePath(QStringLiteral("diagnostic_logs/") + name));
            if (file.open(QIODevice::ReadOnly)) text += file.readAll();
        }
        QVERIFY(text.contains("[Probe] logged before the flood"));
        const QByteArray dropped = QStringLiteral("处理实时播放进度更新失败: isPlaying").toUtf8();
        // One line per 10 s of the app's clock: at the start, and at 10 s with the count of those held back.
        QCOMPARE(text.count(dropped), 2);
        // Batches of 1,000 at 0, 200 and so on up to 9,800 ms make 50,000 frames before the 10 s
        // mark. The first of them was written, so the line at 10 s reports 49,999 held back.
        QVERIFY2(text.contains(dropped + " (" + QByteArray::number(kFrames / 2 - 1) + " more like it held back)"),
                 text.right(2000).constData());
        QVERIFY2(text.count('\n') < 400, QByteArray::number(text.count('\n')).constData());
    }

    // Messages are handed over directly, so no connection is needed.
    void aProgressWithoutDurationIsPassedOnButNotRemembered() {
        CommandSessionFixture f;
        QueueCommands queue(*f.transport);
        NowPlayingCommands nowPlaying(*f.transport, queue);
        QSignalSpy spy(&nowPlaying, &NowPlayingCommands::realtimeProgressReceived);
        nowPlaying.handlePlayProgress(QJsonObject{{"current", 200'000}, {"duration", 240'000}, {"packageName", " null "}});
        // A duration of 0 is still passed on, with its title trimmed. Had it replaced the
        // remembered 200,000 of 240,000 ms, the position of 1,000 ms asked about below would no
        // longer be a step back.
        nowPlaying.handlePlayProgress(QJsonObject{{"current", 1'000}, {"duration", 0}, {"title", " Song "}});
        QCOMPARE(spy.size(), 2);
        const auto second = spy[1][0].value<RealtimeProgress>();
        QCOMPARE(second.title, std::optional<QString>("Song"));
        QVERIFY(!spy[0][0].value<RealtimeProgress>().source);  // "null" is no source
        // The remembered values are still those of the first message.
        QVERIFY(nowPlaying.shouldRefreshMusicInfoFromProgress(1'000, 185'000));
    }
};

QTEST_GUILESS_MAIN(TestNowPlayingCommands)
#include "tst_now_playing_commands.moc"
