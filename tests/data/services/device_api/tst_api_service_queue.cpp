/*
 * Checks now-playing reads, queue reads and queue edits against a scripted fake player. Reads are
 * judged by the record returned, edits by the exact body or query the player logged and by how its
 * answer becomes a bool, a status or an Outcome. Time-outs and retry pauses follow the fixture's
 * clock, which the tests move by hand, so they cost no real waiting. A test must first see that
 * the request or timer is pending and only then advance the clock, or the step would pass before
 * there is anything to expire.
 */
#include "api_test_fixture.h"
#include "fake_device_routes.h"
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <memory>
#include <optional>

namespace {
// A trackId of zero or less leaves the model's own default in place, so that for such a track the
// number can only come from a "#track" suffix in the path.
MusicModel track(const QString& path, const QString& name, qint64 trackId = 0) {
    MusicModel m;
    m.path = path;
    m.name = name;
    if (trackId > 0) m.trackId = trackId;
    return m;
}
// The list travels as JSON text in the "tracks" query parameter. If that is missing or malformed,
// the array is empty and the caller's size check fails.
QJsonArray sentTracks(const RecordedRequest& r) {
    return QJsonDocument::fromJson(r.queryValue(QStringLiteral("tracks")).toUtf8()).array();
}
}  // namespace

// Each slot has its own fixture, and with it its own player, clock and request log, so the request
// counts below start at zero.
class TestApiServiceQueue : public QObject {
    Q_OBJECT
private slots:
    void nowPlayingV2() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // A blank address is refused before anything is sent, which the empty request log
        // confirms.
        QVERIFY(!ApiTestFixture::await(f.nowPlaying->getNowPlayingV2(QStringLiteral("   "))).ok());
        QCOMPARE(f.player.requests().size(), 0);
        f.player.setRoute("GET", "/music/now_playing/v2",
                          FakeReply::json(R"({"code":"200","serviceInstanceId":"s1","snapshotRevision":4,"title":"晴天"})"));
        const auto snapshot = ApiTestFixture::await(f.nowPlaying->getNowPlayingV2(f.player.host()));
        QVERIFY(snapshot.ok());
        // This reply has code 0 and neither an instance id nor a revision, and it must not pass as
        // a snapshot despite its title.
        f.player.setRoute("GET", "/music/now_playing/v2", FakeReply::json(R"({"code":0,"title":"x"})"));
        QVERIFY(!ApiTestFixture::await(f.nowPlaying->getNowPlayingV2(f.player.host())).ok());
    }

    // An unanswered v2 read ends within the v1 read's 15 s budget; a read
    // while one is out is skipped rather than stacked.
    void anUnansweredV2ReadEndsWithinFifteenSeconds() {
        ApiTestFixture f;
        QVERIFY(f.start());
        const QString path = QStringLiteral("/music/now_playing/v2");
        f.player.setRoute("GET", path, FakeReply::hang());
        const auto start = [&f] {
            auto out = std::make_shared<std::optional<bool>>();
            // The read is started without being awaited, so the test can go on while it hangs. The
            // lambda captures nothing and takes the task and the result slot as parameters:
            // parameters are kept in the coroutine frame, while captures would die with the
            // temporary lambda at the end of this statement. The shared pointer keeps the slot
            // alive until the answer is written.
            [](QCoro::Task<ApiResult<NowPlayingSnapshot>> t, std::shared_ptr<std::optional<bool>> o) -> QCoro::Task<> {
                *o = (co_await t).ok();
            }(f.nowPlaying->getNowPlayingV2(f.player.host()), out);
            return out;
        };
        const auto first = start();
        // The first read must have reached the player before the second starts, or the two would
        // not overlap.
        QVERIFY(f.player.waitForRequest(path));
        const auto second = start();
        // The clock has not moved yet, so this end can only be the skip and not a time-out.
        QTRY_VERIFY_WITH_TIMEOUT(second->has_value(), 2000);
        QVERIFY(!second->value());
        f.clock.advance(11'000);
        QVERIFY(!first->has_value());  // a time-out would have ended it within the step
        // 11'000 and 4'001 make 15'001 ms, one past the budget.
        f.clock.advance(4'001);
        QTRY_VERIFY_WITH_TIMEOUT(first->has_value(), 2000);
        QVERIFY(!first->value());
        QCOMPARE(f.player.requestCount(path), 1);
        f.player.setRoute("GET", path, FakeReply::json(R"({"code":1,"serviceInstanceId":"s1","snapshotRevision":1})"));
        // A new read gets through, so the timed-out one no longer counts as being out.
        QVERIFY(ApiTestFixture::await(f.nowPlaying->getNowPlayingV2(f.player.host())).ok());
    }

    void queuePageQuery() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // Three entries with a total of 40 show that the total is taken from the reply and not
        // counted from the rows.
        f.player.setRoute("GET", "/music/current_playlist", FakeReply::json(FakeDeviceRoutes::currentPlaylist(3, 40)));
        const CurrentPlaylistResponse page = *ApiTestFixture::await(f.queue->getCurrentPlaylist({}, 2, 0));
        QCOMPARE(page.data.size(), 3);
        QCOMPARE(page.total, 40);
        const RecordedRequest sent = f.player.requests("/music/current_playlist").first();
        // A page size of 0 is left out of the query altogether. Comparing the raw target also
        // fixes the order of the parameters.
        QCOMPARE(sent.rawTarget, QByteArray("/music/current_playlist?type_play=default&page=2"));
        f.player.setRoute("GET", "/music/current_playlist", FakeReply::withStatus(500));
        QVERIFY(!ApiTestFixture::await(f.queue->getCurrentPlaylist({}, 0, 20)).ok());
    }

    // A reply longer than the page asked for holds the whole queue: the page
    // is cut out of it, on the worker for a long one, and no more than a page
    // reaches the caller, however long the reply.
    void aReplyLongerThanItsPageGivesThatPage_data() {
        QTest::addColumn<int>("entries");
        QTest::addColumn<int>("page");
        QTest::addColumn<int>("pageSize");
        QTest::addColumn<int>("firstNumber");  // -1: no entries
        QTest::addColumn<int>("count");
        // The reply is no longer than the page size, so it is taken as the page itself, even for
        // page 1; cutting it again would leave nothing.
        QTest::newRow("a page as asked") << 500 << 1 << 500 << 1 << 500;
        QTest::newRow("the whole queue for page 0") << 1'200 << 0 << 500 << 1 << 500;
        // Pages count from 0, so page 2 skips 2 * 500 = 1'000 entries, starts at number 1'001 and
        // gets the 200 that are left.
        QTest::newRow("the whole queue for page 2") << 1'200 << 2 << 500 << 1'001 << 200;
        // Page 3 would start after 1'500 entries, beyond the 1'200 there are: an empty page, but
        // still a successful read.
        QTest::newRow("the whole queue past its end") << 1'200 << 3 << 500 << -1 << 0;
        QTest::newRow("a long reply, off the GUI thread") << 20'000 << 1 << 500 << 501 << 500;
        QTest::newRow("no page size: as it came") << 1'200 << 0 << 0 << 1 << 1'200;
    }
    void aReplyLongerThanItsPageGivesThatPage() {
        QFETCH(int, entries);
        QFETCH(int, page);
        QFETCH(int, pageSize);
        QFETCH(int, firstNumber);
        QFETCH(int, count);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/current_playlist", FakeReply::json(FakeDeviceRoutes::currentPlaylist(entries, entries)));
        const auto read = ApiTestFixture::await(f.queue->getCurrentPlaylist({}, page, pageSize));
        QVERIFY(read.ok());
        QCOMPARE(read->data.size(), count);
        // The total stays the length of the whole queue, however little of it the page holds.
        QCOMPARE(read->total, entries);
        // The guard keeps first() away from an empty list, where it must not be called.
        if (count > 0) QCOMPARE(read->data.first().displayTitle(), QStringLiteral("晴天 #%1").arg(firstNumber));
    }

    // A queue of many megabytes becomes records off the GUI thread: between
    // the reply's arrival and the records the event loop keeps turning.
    void aLongQueueBecomesRecordsWhileTheEventLoopTurns() {
        ApiTestFixture f;
        QVERIFY(f.start());
        const int count = 20'000;
        const QByteArray body = FakeDeviceRoutes::currentPlaylist(count, count);
        // Guards the premise of the test: 20'000 entries must exceed 5 MiB, about 262 bytes each.
        // If the fake's entries shrink, this fails before the timing checks lose their meaning.
        QVERIFY2(body.size() > 5 * 1024 * 1024, qPrintable(QString::number(body.size())));
        f.player.setRoute("GET", "/music/current_playlist", FakeReply::json(body));

        int turns = 0;
        // With an interval of 0 the timer fires once per pass of the event loop, which makes the
        // counter a measure of how often the loop turned.
        QTimer everyTurn;
        QObject::connect(&everyTurn, &QTimer::timeout, [&turns] { ++turns; });
        everyTurn.start(0);
        std::optional<int> turnsAtReply;
        QObject::connect(f.api.get(), &ApiService::deviceHttpSuccess, [&] { turnsAtReply = turns; });
        int turnsAtRecords = -1;
        // The wrapper notes the counter in the very step in which the records arrive. Reading it
        // after await() returned could include turns that passed later. The pointers refer to
        // locals that outlive the awaited call.
        const auto page = ApiTestFixture::await(
            [](QueueApi* queue, const int* now, int* out) -> QCoro::Task<ApiResult<CurrentPlaylistResponse>> {
                auto read = co_await queue->getCurrentPlaylist({}, 0, 0);
                *out = *now;
                co_return read;
            }(f.queue, &turns, &turnsAtRecords));

        QVERIFY(page.ok());
        QVERIFY(turnsAtReply.has_value());
        // Building the records directly in the reply's handling would leave both numbers equal, so
        // a strictly larger one is required.
        QVERIFY2(turnsAtRecords > *turnsAtReply,
                 qPrintable(QStringLiteral("%1 -> %2").arg(*turnsAtReply).arg(turnsAtRecords)));
        QCOMPARE(page->data.size(), count);
        QCOMPARE(page->total, count);
        // The records must equal those of a plain parse of the same body, so the detour through
        // the worker changes nothing.
        QCOMPARE(*page, CurrentPlaylistResponse::fromJson(QJsonDocument::fromJson(body).object()));
        QCOMPARE(page->data.at(count - 1).displayTitle(), QStringLiteral("晴天 #%1").arg(count));
    }

    void removalRetriesOnceAfterTimeoutReason() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/music/current_playlist/remove",
                          FakeReply::json(R"({"code":1,"data":{"removed":false,"reason":"confirmation_timeout"}})"));
        CurrentPlaylistItem item;
        item.id = 7;
        item.musicPath = QStringLiteral("/m/a.flac");
        // The task is kept and not awaited yet, because it cannot finish until the clock is moved.
        auto pending = f.queue->removeCurrentPlaylistItem(item);
        QVERIFY(f.player.waitForRequest("/music/current_playlist/remove"));
        // The pause is armed only once the reply has been handled, a little after the request is
        // logged. Advancing before that would miss the timer.
        QTRY_COMPARE(f.clock.nextDueMs(), f.clock.nowMs() + 300);  // the pause before the retry
        f.clock.advance(300);
        QVERIFY(!ApiTestFixture::await(std::move(pending)));
        // The player gives the same reason again, yet the count stops at 2: the first attempt and
        // a single retry.
        QCOMPARE(f.player.requestCount("/music/current_playlist/remove"), 2);
        QCOMPARE(f.player.requests("/music/current_playlist/remove").first().body,
                 QByteArray(R"({"id":7,"musicPath":"/m/a.flac","trackId":0,"startOffset":0,"endOffset":0,"playOrder":0})"));

        // An item with id 0 is refused locally, so the request count stays at 2.
        item.id = 0;
        QVERIFY(!ApiTestFixture::await(f.queue->removeCurrentPlaylistItem(item)));
        QCOMPARE(f.player.requestCount("/music/current_playlist/remove"), 2);
    }

    void clearCarriesExpectedState() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/music/current_playlist/clear", FakeReply::json(R"({"code":"200","data":{"cleared":true}})"));
        // With no expected item the body still carries all its fields, as an empty path and zeros;
        // only the expected total of 12 has a value.
        QVERIFY(ApiTestFixture::await(f.queue->clearCurrentPlaylist(std::nullopt, 12)));
        QCOMPARE(f.player.requests("/music/current_playlist/clear").first().body,
                 QByteArray(R"({"expectedMusicPath":"","expectedTrackId":0,"expectedProviderRowId":0,"expectedPlaylistTotal":12})"));
    }

    void replaceSendsCleanDeduplicatedQueue() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", "/music/list/replace/local", FakeReply::json(R"({"code":1,"data":"true"})"));
        // The first two tracks share a path, so only "A" is kept. The third is trimmed and split
        // into "/m/disc.cue" and track 3.
        const QList<MusicModel> tracks{track("/m/a & b.flac", "A"), track("/m/a & b.flac", "A again"),
                                       track(" /m/disc.cue#track3 ", "C")};
        QCOMPARE(ApiTestFixture::await(f.queue->replaceLocalCurrentPlaylist(10, tracks)),
                 QueueApi::LocalPlaylistReplaceStatus::success);
        const RecordedRequest sent = f.player.requests("/music/list/replace/local").first();
        QCOMPARE(sent.body, QByteArray());
        // Index 10 lies past the end; with two tracks left after deduplication it becomes 1, the
        // last one.
        QCOMPARE(sent.queryValue("currentIndex"), QStringLiteral("1"));
        const QJsonArray sentList = sentTracks(sent);
        QCOMPARE(sentList.size(), 2);
        // The "&" and the spaces must be escaped in the query, or the path would be cut at the
        // "&".
        QCOMPARE(sentList[0].toObject().value("musicPath").toString(), QStringLiteral("/m/a & b.flac"));
        QCOMPARE(sentList[1].toObject().value("musicPath").toString(), QStringLiteral("/m/disc.cue"));
        QCOMPARE(sentList[1].toObject().value("trackId").toInt(), 3);
        QCOMPARE(sentList[1].toObject().value("title").toString(), QStringLiteral("C"));
    }

    // The device says yes in several shapes; anything else is its refusal,
    // in its own words where it gave some.
    void localAppendAnswersAnOutcome_data() {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<bool>("drop");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        const int done = int(OutcomeKind::None), refused = int(OutcomeKind::Refused);
        QTest::newRow("code 1") << QByteArray(R"({"code":1})") << false << done << "";
        // Either sign is enough: "data" of "true" counts as success even beside code 0.
        QTest::newRow("data true") << QByteArray(R"({"code":0,"data":"true"})") << false << done << "";
        QTest::newRow("bare true") << QByteArray("true") << false << done << "";
        QTest::newRow("refused in words") << QByteArray(R"({"code":0,"message":"队列已满"})") << false << refused << "队列已满";
        // When the device gives no words of its own, a fixed sentence takes their place.
        QTest::newRow("refused silently") << QByteArray(R"({"code":0})") << false << refused << "设备未能执行播放，请稍后重试";
        // A dropped link is a Connection outcome and not a refusal, since the device never
        // answered. The empty message means that the text is not checked.
        QTest::newRow("link drops") << QByteArray() << true << int(OutcomeKind::Connection) << "";
    }
    void localAppendAnswersAnOutcome() {
        QFETCH(QByteArray, body);
        QFETCH(bool, drop);
        QFETCH(int, kind);
        QFETCH(QString, message);
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("GET", "/music/list/add/local", drop ? FakeReply::drop() : FakeReply::json(body));
        const Outcome<> added = ApiTestFixture::await(f.queue->addLocalTrackToQueue("queue_1", "Song", "/m/a.cue#track2", 2));
        QCOMPARE(int(added.kind()), kind);
        if (!message.isEmpty()) QCOMPARE(added.message(), message);
        // value(0) gives an empty request when none was logged, so the comparisons below fail
        // cleanly where first() would not be allowed.
        const RecordedRequest sent = f.player.requests("/music/list/add/local").value(0);
        QCOMPARE(sent.queryValue("song_path"), QString("/m/a.cue"));
        QCOMPARE(sent.queryValue("trackId"), QString("2"));
    }

    void replaceOnFirmwareWithoutRoute() {
        ApiTestFixture f;
        QVERIFY(f.start());
        // The 405 is an expected answer for this call, so it must not raise a compatibility
        // notice.
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute("POST", "/music/list/replace/local", FakeReply::withStatus(405));
        QCOMPARE(ApiTestFixture::await(f.queue->replaceLocalCurrentPlaylist(0, {track("/m/a.flac", "A")})),
                 QueueApi::LocalPlaylistReplaceStatus::unsupported);
        QCOMPARE(notices.size(), 0);
        // A missing route can also show up as a normal reply with code 0 and "No handler"; it must
        // count as unsupported and not as failed.
        f.player.setRoute("POST", "/music/list/replace/local", FakeReply::json(R"({"code":0,"message":"No handler"})"));
        QCOMPARE(ApiTestFixture::await(f.queue->replaceLocalCurrentPlaylist(0, {track("/m/a.flac", "A")})),
                 QueueApi::LocalPlaylistReplaceStatus::unsupported);
        // The only track has a blank path, so nothing is left to send. The call fails without a
        // request, and the count below stays at the two made before.
        QCOMPARE(ApiTestFixture::await(f.queue->replaceLocalCurrentPlaylist(0, {track("  ", "blank")})),
                 QueueApi::LocalPlaylistReplaceStatus::failed);
        QCOMPARE(f.player.requestCount("/music/list/replace/local"), 2);
    }
};

// Timers, network replies and results from the worker all need the event loop of this core
// application; no display is required.
QTEST_GUILESS_MAIN(TestApiServiceQueue)
#include "tst_api_service_queue.moc"
