/*
 * Runs client calls for lyrics, the AI encyclopedia and karaoke against a fake player and checks
 * both what was sent and what came back. A networked test builds its own fixture, sets a route's
 * reply before the call, starts the task and awaits it, while a callback collects stream events
 * into locals for checking afterwards. The stream tests cover delivery, fallback replies,
 * ceilings, slicing and time-outs; time-dependent ones advance the fixture's clock by hand. A few
 * tests call static helpers or the line reader directly and need no player. The flood benchmark is
 * built only with VSN_BENCHMARKS.
 */
#include "api_test_fixture.h"
#include "api_test_probes.h"
#ifdef VSN_BENCHMARKS
#include "bench_probes.h"
#endif
#include "data/services/device_api/api_request_run.h"
#include "data/services/device_api/encyclopedia_api.h"
#include "data/services/device_api/ndjson_line_reader.h"
#include <QJsonDocument>
#include <QtTest>


// Qt Test runs the private slots as tests. A slot ending in _data is not a test itself: it fills
// the table for the slot of the same name, which then runs once per row and reads its columns by
// name with QFETCH, so names and types must match in both.
class TstApiServiceFeatures : public QObject {
    Q_OBJECT
private slots:
    // A positive track id trims the path and appends the marker, so " /m/a.cue " with 3 becomes
    // "/m/a.cue#track=3". A marker already present is kept as written, whether upper case, without
    // the equals sign or percent-encoded. Track 0 returns the path untouched, outer spaces
    // included.
    void lyricTrackSuffix_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("trackId");
        QTest::addColumn<QString>("expected");
        QTest::newRow("appended") << " /m/a.cue " << 3 << "/m/a.cue#track=3";
        QTest::newRow("marker kept") << "/m/a.cue#TRACK3" << 3 << "/m/a.cue#TRACK3";
        QTest::newRow("encoded marker kept") << "/m/a.cue%23track%3D3" << 3 << "/m/a.cue%23track%3D3";
        QTest::newRow("no track") << " /m/a.flac " << 0 << " /m/a.flac ";
    }
    void lyricTrackSuffix() {
        QFETCH(QString, path);
        QFETCH(int, trackId);
        QFETCH(QString, expected);
        QCOMPARE(LyricsApi::withLyricTrackSuffix(path, trackId), expected);
        // Applying the suffix to its own result must change nothing; otherwise a path that passes
        // through twice would end with two markers.
        QCOMPARE(LyricsApi::withLyricTrackSuffix(LyricsApi::withLyricTrackSuffix(path, trackId), trackId), expected);
    }

    // The query is cut from a URL inside a longer error text while the path stays, so the message
    // still tells which route failed. The last check passes a bare query with no URL around it,
    // which must lose the password too.
    void passwordsLeaveErrorTexts() {
        const QString text = ApiService::withoutUrlQueries(
            QStringLiteral("Error transferring http://127.0.0.2:5000/server/login/folder?ip=1&folder_pwd=s3cret - x"));
        QVERIFY(!text.contains(QStringLiteral("s3cret")));
        QVERIFY(text.contains(QStringLiteral("/server/login/folder")));
        QVERIFY(!ApiService::withoutUrlQueries(QStringLiteral("folder_pwd=s3cret&x=1")).contains(QStringLiteral("s3cret")));
    }

    void ndjsonLineCap() {
        // The cap of 8 counts a line, not a whole feed. The first feed is longer than 8 bytes, but
        // its complete line has 7 and the unfinished rest has 4, so no error is raised.
        NdjsonLineReader reader(8);
        QCOMPARE(reader.feed("{\"a\":1}\n{\"b\""), QList<QByteArray>{"{\"a\":1}"});
        QVERIFY(!reader.hasError());
        // These 9 bytes join the 4 still held, making 13 without a newline. That passes the cap,
        // so the reader yields no line and reports the error instead of buffering further.
        QVERIFY(reader.feed("123456789").isEmpty());
        QVERIFY(reader.hasError());
    }

    // Events arrive one by one while the fake is still sending.
    void encyclopediaStreamDeliversLinesAsTheyArrive() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply reply;
        reply.contentType = "application/x-ndjson";
        // The pauses of 300 keep the pieces apart, so a client that waited for the whole body
        // would show up in the counts. The second piece opens with a blank and a whitespace-only
        // line, which must be skipped, and the third carries an event after "done", which must not
        // be delivered.
        reply.chunks = {{0, "{\"event\":\"delta\",\"content\":\"a\"}\n"},
                        {300, "\n  \n{\"event\":\"delta\",\"content\":\"b\"}\n"},
                        {300, "{\"event\":\"done\",\"source\":\" web \"}\n{\"event\":\"late\"}\n"}};
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        QList<QJsonObject> events;
        QList<int> requestsSeen;
        // How many of the three pieces the player had written when each event reached the page.
        QList<int> piecesSent;
        const ApiError error = ApiTestFixture::await(f.encyclopedia->streamEncyclopediaByAi(
            QStringLiteral(" Artist "), QStringLiteral("Song"), true, CancelToken(), [&](const QJsonObject& e) {
                // The callback must return bool, so QVERIFY and QCOMPARE, which return without a
                // value on failure, can't be used inside it. It records what it sees, and the
                // checks follow after the await.
                events.append(e);
                piecesSent.append(f.player.chunksSent());
                return true;
            })).error;
        QVERIFY2(!error.isError(), qPrintable(error.toString()));
        // Two deltas and the "done" make three. This check also guards the indexing below, since a
        // failed QCOMPARE leaves the test.
        QCOMPARE(events.size(), 3);
        QVERIFY2(piecesSent[0] < 3, qPrintable(QString::number(piecesSent[0])));  // the first came before the last piece
        // The event's source is trimmed from " web " and exposed as fetchSource; an event that
        // names no source gets "none".
        QCOMPARE(events[2].value("fetchSource").toString(), QStringLiteral("web"));
        QCOMPARE(events[0].value("fetchSource").toString(), QStringLiteral("none"));
        const RecordedRequest sent = f.player.requests(QStringLiteral("/music/searchEncyclopediaByAi/stream")).value(0);
        QCOMPARE(sent.queryValue("artist"), QStringLiteral("Artist"));
        QCOMPARE(sent.queryValue("force_web_search"), QStringLiteral("true"));
        QCOMPARE(sent.header("accept"), QByteArray("application/x-ndjson"));
    }

    // The first line is valid and reaches the callback. The second is not JSON, which ends the
    // stream with the format error, and the event already delivered is not taken back.
    void encyclopediaStreamWithoutTerminalFails() {
        ApiTestFixture f;
        QVERIFY(f.start());
        FakeReply reply;
        reply.contentType = "application/x-ndjson";
        reply.chunks = {{0, "{\"event\":\"delta\"}\n"}, {10, "not json\n"}};
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        int delivered = 0;
        const ApiError error = ApiTestFixture::await(f.encyclopedia->streamEncyclopediaByAi(
            {}, QStringLiteral("Song"), false, CancelToken(), [&](const QJsonObject&) { return ++delivered, true; })).error;
        QCOMPARE(delivered, 1);
        QCOMPARE(error.message, QStringLiteral("AI百科流式响应格式错误"));
    }

    // How the stream ends for replies other than newline-delimited events.
    void encyclopediaStreamOutcomes_data() {
        QTest::addColumn<FakeReply>("reply");
        QTest::addColumn<QByteArray>("plainSearch");  // the one-shot route's reply, empty for none
        QTest::addColumn<QStringList>("contents");    // the events' "content"
        QTest::addColumn<QString>("error");           // empty for a normal end
        QTest::addColumn<int>("routeMissingNotices");
        FakeReply ndjsonStop;
        ndjsonStop.contentType = "application/x-ndjson";
        ndjsonStop.body = "{\"content\":\"a\",\"stop\":true}\n{\"content\":\"b\",\"done\":true}\n";
        // A single JSON object in place of a stream is handed over as one event, and the call ends
        // normally.
        QTest::newRow("plain object") << FakeReply::json(R"({"code":200,"content":"p"})") << QByteArray() << QStringList{"p"}
                                      << QString() << 0;
        // An HTTP 404 ends the call with an error and raises one compatibility notice. The next
        // two rows carry code 404 inside a JSON body instead, which leads to the one-shot search
        // and raises no notice.
        QTest::newRow("route missing") << FakeReply::withStatus(404, "{}") << QByteArray() << QStringList{} << "HTTP错误: 404" << 1;
        QTest::newRow("unknown route answer: one-shot search")
            << FakeReply::json(R"({"code":404,"message":"Unknown request path"})") << QByteArray(R"({"code":200,"content":"s"})")
            << QStringList{"s"} << QString() << 0;
        // The message is matched regardless of case and with text after it. A failing one-shot
        // search still ends the call without an error: the failure travels in the single event,
        // which has no content and therefore reads as "".
        QTest::newRow("unknown route answer: one-shot search fails")
            << FakeReply::json(R"({"code":404,"message":"unknown request path: /x"})") << QByteArray("HTTP 500")
            << QStringList{""} << QString() << 0;
        // An empty body and valid JSON that is not an object are told apart by their messages;
        // neither delivers an event.
        QTest::newRow("empty body") << FakeReply::json({}) << QByteArray() << QStringList{} << "AI百科流式响应为空" << 0;
        QTest::newRow("plain list") << FakeReply::json("[1]") << QByteArray() << QStringList{} << "AI百科响应格式错误" << 0;
        // The callback returns false on the event marked "stop", so "b" is not delivered even
        // though it came in the same body. Stopping this way counts as a normal end.
        QTest::newRow("listener stops") << ndjsonStop << QByteArray() << QStringList{"a"} << QString() << 0;
    }
    void encyclopediaStreamOutcomes() {
        QFETCH(FakeReply, reply);
        QFETCH(QByteArray, plainSearch);
        QFETCH(QStringList, contents);
        QFETCH(QString, error);
        QFETCH(int, routeMissingNotices);
        ApiTestFixture f;
        QVERIFY(f.start());
        // The spy has to exist before the call starts, because it counts only signals emitted
        // after its creation.
        QSignalSpy notices(f.api.get(), &ApiService::apiCompatibilityEvent);
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        // A plainSearch value starting with "HTTP" is a marker for a 500 reply, not a body. The
        // JSON bodies in the table start with a brace, so the two can't be confused.
        if (!plainSearch.isEmpty())
            f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/json"),
                              plainSearch.startsWith("HTTP") ? FakeReply::withStatus(500) : FakeReply::json(plainSearch));
        QStringList seen;
        QList<QJsonObject> events;
        const ApiDone result = ApiTestFixture::await(f.encyclopedia->streamEncyclopediaByAi(
            QStringLiteral("A"), QStringLiteral("S"), false, CancelToken(), [&](const QJsonObject& e) {
                seen.append(e.value("content").toString());
                events.append(e);
                return !e.value("stop").toBool();
            }));
        QCOMPARE(result.error.message, error);
        QCOMPARE(result.ok(), error.isEmpty());
        QCOMPARE(seen, contents);
        QCOMPARE(notices.size(), routeMissingNotices);
        if (!plainSearch.isEmpty()) {
            QCOMPARE(f.player.requestCount(QStringLiteral("/music/searchEncyclopediaByAi/json")), 1);
            // value(0) gives an empty object when no event came, so a missing event fails the
            // check instead of reading past the end of the list.
            QVERIFY(events.value(0).value("done").toBool());
            if (plainSearch.startsWith("HTTP"))
                QCOMPARE(events.value(0).value("message").toString(), QStringLiteral("ai_encyclopedia_search_failed"));
        }
    }

    // A stream that never ends is stopped at the first ceiling it passes:
    // the events before it were delivered, the stop is reported as a stream
    // that did not end, and one line in the log says why.
    void encyclopediaStreamStopsAtItsCeilings_data() {
        QTest::addColumn<QString>("ceiling");
        QTest::addColumn<int>("delivered");
        QTest::addColumn<QString>("logged");
        // Five events are sent at once in the first two rows. With a limit of 3 events the fourth
        // trips the ceiling, so three are delivered; with 100 bytes two events fit and the third
        // would pass the limit.
        QTest::newRow("events") << "events" << 3 << "more than 3 events";
        QTest::newRow("bytes") << "bytes" << 2 << "more than 100 bytes";
        QTest::newRow("duration") << "duration" << 1 << "longer than 30000 ms";
    }
    void encyclopediaStreamStopsAtItsCeilings() {
        QFETCH(QString, ceiling);
        QFETCH(int, delivered);
        QFETCH(QString, logged);
        ApiTestFixture f;
        QVERIFY(f.start());
        EncyclopediaApi::StreamLimits limits;
        // Only the ceiling under test is lowered. The others keep their defaults, so the log line
        // must name the one from this row.
        if (ceiling == "events") limits.events = 3;
        if (ceiling == "bytes") limits.totalBytes = 100;
        if (ceiling == "duration") limits.durationMs = 30'000;
        EncyclopediaApi encyclopedia(*f.api, limits);
        const QByteArray event = "{\"event\":\"delta\",\"content\":\"abcdefghijklmnop\"}\n";  // 48 bytes
        FakeReply reply;
        reply.contentType = "application/x-ndjson";
        if (ceiling == "duration") reply.chunks = {{0, event}};
        else reply.chunks = {{0, event + event + event + event + event}};
        reply.chunks.append({60'000, event});  // the peer never ends the stream
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        LogCapture log;
        int seen = 0;
        auto task = encyclopedia.streamEncyclopediaByAi({}, QStringLiteral("S"), false, CancelToken(),
                                                        [&](const QJsonObject&) { return ++seen, true; });
        if (ceiling == "duration") {
            // The event has to arrive before the clock moves; otherwise the duration ceiling could
            // end the stream with nothing delivered. QTRY_COMPARE keeps the event loop running
            // while it waits.
            QTRY_COMPARE(seen, 1);
            f.clock.advance(30'000);
        }
        const ApiDone result = ApiTestFixture::await(std::move(task));
        QCOMPARE(result.error.message, QStringLiteral("AI百科流式响应未正常结束"));
        QCOMPARE(seen, delivered);
        QCOMPARE(log.lines().filter(QStringLiteral("[EncyclopediaApi] stream stopped")).size(), 1);
        QVERIFY2(log.contains(logged), qPrintable(log.lines().join('\n')));
    }

    // A backlog of events is handed over a slice per turn of the event loop,
    // so the GUI thread is never held for the whole backlog; none is lost.
    void encyclopediaStreamDrainsInSlices() {
        ApiTestFixture f;
        QVERIFY(f.start());
        const QByteArray event = "{\"event\":\"delta\",\"content\":\"" + QByteArray(40, 'x') + "\"}\n";  // 64 bytes
        const int count = 16 * 1024;  // 1 MiB at once
        FakeReply reply;
        reply.contentType = "application/x-ndjson";
        reply.body = event.repeated(count) + "{\"event\":\"done\"}\n";
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        // A zero-interval timer fires as the event loop turns, so this counter labels the current
        // turn and perTurn counts the events handed over under each label. Delivering the backlog
        // in one go would put all 16385 events under one key.
        int turns = 0;
        QTimer ticker;
        QObject::connect(&ticker, &QTimer::timeout, &ticker, [&] { ++turns; });
        ticker.start(0);
        QMap<int, int> perTurn;
        int seen = 0;
        const ApiDone result = ApiTestFixture::await(f.encyclopedia->streamEncyclopediaByAi(
            {}, QStringLiteral("S"), false, CancelToken(), [&](const QJsonObject&) { return ++perTurn[turns], ++seen, true; }));
        QVERIFY2(result.ok(), qPrintable(result.error.toString()));
        QCOMPARE(seen, count + 1);
        int most = 0;
        for (int n : std::as_const(perTurn)) most = std::max(most, n);
        // The slice is measured in bytes, so dividing by the event size gives the events that fit.
        // The division rounds down, and the extra one leaves room for an event that straddles the
        // edge.
        QVERIFY2(most <= ApiRequestRun::kStreamSliceBytes / event.size() + 1, qPrintable(QString::number(most)));
    }

    // The stream's time-outs run on the injected clock: no real wait ends it.
    void encyclopediaStreamTimesOutOnTheInjectedClock() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), FakeReply::hang());
        auto task = f.encyclopedia->streamEncyclopediaByAi({}, QStringLiteral("S"), false, CancelToken(), {});
        // The request must be out before the clock is advanced, so that the jump of 60 seconds
        // falls within the wait for a reply. The isReady check then shows that the task is still
        // pending at that point.
        QVERIFY(f.player.waitForRequest(QStringLiteral("/music/searchEncyclopediaByAi/stream")));
        QVERIFY(!task.isReady());  // the clock has not moved
        f.clock.advance(60'000);
        QTRY_VERIFY(task.isReady());
        QVERIFY(ApiTestFixture::await(std::move(task)).error.isTimeout());
    }

    void karaokeVolumeIsANumber() {
        ApiTestFixture f;
        QVERIFY(f.start());
        f.player.setRoute("POST", QStringLiteral("/music/setKaraokeGuideVocalVolume/json"),
                          FakeReply::json(R"({"code":200,"mode":"guide_vocal"})"));
        const auto reply = ApiTestFixture::await(
            f.karaoke->setKaraokeGuideVocalVolume(0.5, QStringLiteral("42"), QStringLiteral("com.vessany.qqmusic")));
        QVERIFY(reply.ok());
        QCOMPARE(reply->code, 200);  // the reply comes back as the song's karaoke state
        // The raw bytes are compared, so the key order counts as well as the types: the volume
        // must be the bare number 0.5, while the song id stays a quoted string.
        const QByteArray body = f.player.requests(QStringLiteral("/music/setKaraokeGuideVocalVolume/json")).value(0).body;
        // "ip" is the device's own address on these routes.
        QCOMPARE(body, QByteArray(R"({"ip":")") + f.player.host().toUtf8() +
                           QByteArray(R"(","source_package":"com.vessany.qqmusic","song_id":"42","guide_vocal_volume":0.5})"));
    }

#ifdef VSN_BENCHMARKS
    // A stream of small valid events with no end (32 MiB of 64-byte deltas
    // sent at once), with the exploration's ceilings and without them: the
    // client's peak memory above the same run's start and the longest gap
    // between two turns of the GUI thread. The fake player holds the body in
    // this process before either run starts, so it is in the baseline.
    void benchmarkEncyclopediaFlood_data() {
        QTest::addColumn<bool>("capped");
        QTest::newRow("uncapped") << false;
        QTest::newRow("capped") << true;
    }
    void benchmarkEncyclopediaFlood() {
        QFETCH(bool, capped);
        ApiTestFixture f;
        QVERIFY(f.start());
        EncyclopediaApi::StreamLimits limits;
        if (!capped) {
            limits.totalBytes = std::numeric_limits<qint64>::max();
            limits.events = std::numeric_limits<int>::max();
            limits.durationMs = 24LL * 3'600'000;  // a day: the clock adds to it
        }
        EncyclopediaApi encyclopedia(*f.api, limits);
        const QByteArray event = "{\"event\":\"delta\",\"content\":\"" + QByteArray(40, 'x') + "\"}\n";
        FakeReply reply;
        reply.contentType = "application/x-ndjson";
        reply.body = event.repeated(32 * 1024 * 1024 / event.size());
        f.player.setRoute("POST", QStringLiteral("/music/searchEncyclopediaByAi/stream"), reply);
        // The baseline is read and the peak reset only after the body is built and the route set.
        // Moving these lines up would charge the fake player's copy of the flood to the client.
        const qint64 startKib = BenchProbes::residentKib();
        BenchProbes::resetPeakKib();
        BenchProbes::StallProbe stall;
        QElapsedTimer wall;
        wall.start();
        QString article;  // what the page keeps of the deltas
        int seen = 0;
        // The outcome is printed, not asserted: the flood has no "done" event, and the capped run
        // is expected to be cut short.
        const ApiDone result = ApiTestFixture::await(encyclopedia.streamEncyclopediaByAi(
            {}, QStringLiteral("S"), false, CancelToken(), [&](const QJsonObject& e) {
                article += e.value(QLatin1String("content")).toString();
                return ++seen, true;
            }));
        // Each arg() fills the lowest-numbered marker left, so the calls must stay in the order of
        // the markers in the text.
        BenchProbes::report(QStringLiteral("encyclopedia flood %1: events %2, peak +%3 MiB, longest stall %4 ms, "
                                           "wall %5 ms, %6")
                                .arg(capped ? "capped" : "uncapped")
                                .arg(seen)
                                .arg(double(BenchProbes::peakKib() - startKib) / 1024.0, 0, 'f', 1)
                                .arg(stall.longestMs())
                                .arg(wall.elapsed())
                                .arg(result.ok() ? QStringLiteral("ended") : result.error.message));
    }
#endif
};

// This main creates a QCoreApplication, so the tests run without a display. The moc include after
// it is needed because the Q_OBJECT class is defined in a .cpp file.
QTEST_GUILESS_MAIN(TstApiServiceFeatures)
#include "tst_api_service_features.moc"
