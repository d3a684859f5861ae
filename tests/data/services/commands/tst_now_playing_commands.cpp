#include "command_session_fixture.h"
#include "data/services/commands/now_playing_commands.h"
#include "data/services/commands/queue_commands.h"
#include <QSignalSpy>
#include <QTest>

namespace {
QByteArray snapshotReply(const QString& instance, int revision) {
    return QStringLiteral(R"({"code":1,"serviceInstanceId":"%1","snapshotRevision":%2,"active":true,"packageName":"com.vessany.vsnplayer","controlContextId":"c%2"})")
        .arg(instance)
        .arg(revision)
        .toUtf8();
}

QJsonObject progress(qint64 current, qint64 duration) {
    return QJsonObject{{"type", "play_progress"}, {"current", current}, {"duration", duration}, {"isPlaying", true}};
}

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
        QTest::newRow("5, 7, 6") << QStringList{"a", "a", "a"} << QList<int>{5, 7, 6} << QList<int>{5, 7, 7};
        QTest::newRow("equal revision accepted") << QStringList{"a", "a"} << QList<int>{5, 5} << QList<int>{5, 5};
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
            f.player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(snapshotReply(instances[i], revisions[i])));
            const auto snapshot = f.await(nowPlaying.getNowPlayingV2());
            QVERIFY(snapshot);
            QCOMPARE(snapshot->snapshotRevision, qint64(given[i]));
            QCOMPARE(f.transport->nowPlayingV2Snapshot()->snapshotRevision, qint64(given[i]));
        }
    }

    void aProgressDetectedTrackChangeQueriesTheDeviceUntilMetadataArrives_data() {
        QTest::addColumn<qint64>("newDuration");
        QTest::addColumn<bool>("metadataAt200");
        QTest::addColumn<QList<int>>("queriesAt");  // counts seen at 300, 900 and 1800 ms
        QTest::newRow("no metadata") << qint64(185'000) << false << QList<int>{1, 2, 3};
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
        QTRY_COMPARE(progressSpy.size(), 1);
        f.player.pushFrame(QJsonDocument(progress(1'200, newDuration)).toJson(QJsonDocument::Compact));
        QTRY_COMPARE(progressSpy.size(), 2);
        f.clock.advance(200);
        if (metadataAt200) {
            f.player.pushFrame(R"({"type":"hirdPartyMusicType","title":"Next"})");
            QTRY_COMPARE(nowPlaying.scheduledRefreshCount(), 0);
        }
        qint64 at = 200;
        const QList<qint64> marks{300, 900, 1800};
        for (int i = 0; i < marks.size(); ++i) {
            f.clock.advance(marks[i] - at - 1);
            f.settle(20);
            QCOMPARE(musicInfoQueries(f.player), i == 0 ? 0 : queriesAt[i - 1]);  // nothing before its time
            f.clock.advance(1);
            at = marks[i];
            QTRY_COMPARE(musicInfoQueries(f.player), queriesAt[i]);
        }
    }

    void aRefreshAfterASkipIsNotCancelledByMetadata() {
        CommandSessionFixture f;
        QVERIFY(f.connect({}, true));
        QueueCommands queue(*f.transport);
        NowPlayingCommands nowPlaying(*f.transport, queue);
        nowPlaying.scheduleCurrentMusicInfoRefresh("next_track_command");
        nowPlaying.cancelAutoTrackChangeRefreshIfMusicInfo("hirdPartyMusicType");
        QCOMPARE(nowPlaying.scheduledRefreshCount(), 3);
    }

    void aProgressWithoutDurationIsPassedOnButNotRemembered() {
        CommandSessionFixture f;
        QueueCommands queue(*f.transport);
        NowPlayingCommands nowPlaying(*f.transport, queue);
        QSignalSpy spy(&nowPlaying, &NowPlayingCommands::realtimeProgressReceived);
        nowPlaying.handlePlayProgress(QJsonObject{{"current", 200'000}, {"duration", 240'000}, {"packageName", " null "}});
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
