/*
 * Drives ForegroundDevicePoll with a fake clock, a fake session that lists each read, and a sink
 * that turns each recorded call into text. A test sets the session's answers, starts the poll and
 * compares the reads, the sink calls and the captured log lines, so both content and order are
 * checked. Time moves only through the fake clock, which makes the two-second ticks exact. The
 * progress map's parsing and the device key are also tested directly, without a poll.
 */
#include "app_streaming_services.h"
#include "fake_clock.h"
#include "fake_foreground_poll_session.h"
#include "data/services/session/foreground_device_poll.h"
#include "data/services/session/foreground_poll_sink.h"
#include "data/models/playback/music_progress.h"
#include <QCoreApplication>
#include <QJsonDocument>
#include <QTest>

namespace {
// Global because a Qt message handler is a plain function pointer and cannot capture a test's own
// state. init() empties it, so no line carries over from one data row to the next.
QStringList g_pollLog;

// Keeps the bare text without type or context, which lets tests compare whole log lines exactly.
void capturePollLog(QtMsgType, const QMessageLogContext&, const QString& message) { g_pollLog << message; }

// The dash keeps a missing value apart from an empty one: prepare(-) means no package at all,
// prepare() would mean an empty string.
QString opt(const std::optional<QString>& text) { return text ? *text : QStringLiteral("-"); }

// Records what the poll hands the playback state, one line per call.
class RecordingSink final : public ForegroundPollSink {
public:
    QStringList calls;
    // Stays false in these tests, so "thirdParty" in an expected list is followed by the poll's
    // own "current" and "progress" calls.
    bool thirdPartyHandled = false;
    QStringList thirdPartyPackages;
    std::optional<QString> activePackage;

    void configureHttpNowPlayingV2(bool enabled) override { calls << QStringLiteral("configureV2(%1)").arg(enabled); }
    // Notes only whether a playlist item came along, not which one. The route tests read that as
    // item=1 when the extra currentPlaying read took place and item=0 when it did not.
    bool applyNowPlayingV2Contract(const NowPlayingSnapshot& snapshot,
                                   const std::optional<CurrentPlaylistItem>& item) override {
        calls << QStringLiteral("applyV2(%1,item=%2)").arg(snapshot.title).arg(item.has_value());
        return true;
    }
    void updateOutputAudioInfo(qint64 bitDepth, qint64 channels, const QString& format, qint64 sampleRate) override {
        calls << QStringLiteral("output(%1,%2,%3,%4)").arg(bitDepth).arg(channels).arg(format).arg(sampleRate);
    }
    void syncInactivePlaybackFromHttp(const QString& reason) override { calls << QStringLiteral("inactive(%1)").arg(reason); }
    // Of the five arguments only the package reaches the log, so a change in the others goes
    // unnoticed by the expected lists.
    void prepareForAuthoritativeHttpPlaybackSource(const std::optional<QString>&, const std::optional<MusicModel>&,
                                                   const std::optional<QString>&, const std::optional<QString>& package,
                                                   const std::optional<QString>&) override {
        calls << QStringLiteral("prepare(%1)").arg(opt(package));
    }
    bool syncThirdPartyPlaybackSnapshotFromHttp(const std::optional<QString>&, const std::optional<QString>&,
                                                const std::optional<MusicModel>&, qint64, const std::optional<QString>&,
                                                const std::optional<QString>&, const std::optional<QString>&,
                                                const std::optional<QString>&, qint64) override {
        calls << QStringLiteral("thirdParty");
        return thirdPartyHandled;
    }
    void syncCurrentPlayingMusicFromHttp(const MusicModel& model, qint64 start) override {
        calls << QStringLiteral("current(%1,%2)").arg(model.displayTitle()).arg(start);
    }
    // An exact, case-sensitive list lookup, so a test must add the package precisely as the poll
    // will pass it.
    bool isThirdPartyPlaybackPackage(const QString& package) const override {
        return thirdPartyPackages.contains(package);
    }
    std::optional<QString> activePlaybackPackageName() const override { return activePackage; }
    void updateRealTimeProgress(qint64 position, qint64 duration, std::optional<bool> playing,
                                const std::optional<QString>& artist, const std::optional<QString>& mediaId,
                                const std::optional<QString>& package, const std::optional<QString>& title,
                                bool v2) override {
        // Each arg() fills the lowest marker left: the first three take %1 to %3, the four-string
        // call takes %4 to %7 and v2 takes %8. The text fields therefore read artist, mediaId,
        // package, title, as in progress(1200,3000,1,A,-,-,-,v2=0).
        calls << QStringLiteral("progress(%1,%2,%3,%4,%5,%6,%7,v2=%8)")
                     .arg(position)
                     .arg(duration)
                     .arg(playing ? QString::number(*playing) : QStringLiteral("-"))
                     .arg(opt(artist), opt(mediaId), opt(package), opt(title))
                     .arg(v2);
    }
};

QJsonObject jsonObject(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

// Turns the parsed values into JSON so that a row can state its expectation as JSON too. An empty
// optional becomes null, which keeps "not reported" distinct from false and from an empty text.
QJsonObject describe(const MusicProgress& v) {
    auto text = [](const std::optional<QString>& t) { return t ? QJsonValue(*t) : QJsonValue(); };
    auto flag = [](const std::optional<bool>& f) { return f ? QJsonValue(*f) : QJsonValue(); };
    return {{"active", flag(v.hasActivePlayback)},
            {"position", v.position},
            {"duration", v.duration},
            {"playing", flag(v.isPlaying)},
            {"package", text(v.sourcePackage)},
            {"mediaId", text(v.mediaId)},
            {"title", text(v.title)},
            {"artist", text(v.artist)},
            {"album", text(v.album)},
            {"sampleRate", v.outputSampleRate},
            {"format", v.outputFormat},
            {"v2", v.isNowPlayingV2}};
}

CurrentPlaylistItem playingItem(const QString& title, const QString& sourcePlatform = {}) {
    CurrentPlaylistItem item;
    item.title = title;
    item.musicPath = QStringLiteral("/music/") + title + QStringLiteral(".flac");
    item.sourcePlatform = sourcePlatform;
    return item;
}

// One argument fills both offsets: a number sets start and end alike, nullopt leaves both out. The
// route rows use this to decide whether the snapshot suffices by itself.
NowPlayingSnapshot activeSnapshot(const QString& package, std::optional<qint64> startOffset = std::nullopt) {
    NowPlayingSnapshot s;
    s.hasActivePlayback = true;
    s.packageName = package;
    s.title = QStringLiteral("Snap");
    s.mediaId = QStringLiteral("m-1");
    s.positionMs = 5'000;
    s.durationMs = 200'000;
    s.isPlaying = true;
    s.startOffset = startOffset;
    s.endOffset = startOffset;
    // A value found nowhere else in the rig, so current(Snap,77) shows that the request time came
    // from this snapshot.
    s.clientRequestStartedAtElapsedMs = 77;
    return s;
}

// Members are built in the order written and destroyed in reverse. The clock must come first
// because session and poll are constructed from it, and the poll must stay last so that it goes
// before the sink it points to.
struct PollRig {
    FakeClock clock;
    FakeForegroundPollSession session{clock};
    RecordingSink sink;
    ForegroundDevicePoll poll{session, clock};
    PollRig() {
        poll.setSink(&sink);
        poll.setPlaybackHooks(appPlaybackHookSet());
        session.currentItem = playingItem(QStringLiteral("Song"));
        // The default answer is a playing track at 1000 of 90000 ms with no package; tests replace
        // the map or add to it before they start the poll.
        session.progress = jsonObject(R"({"hasActivePlayback":true,"current":1000,"duration":90000,"isPlaying":true})");
    }
};
}  // namespace

class TestForegroundDevicePoll : public QObject {
    Q_OBJECT
private slots:
    // Runs before each data row, not just once per test function. While the handler is installed,
    // messages go to the list instead of the console, which is why failing checks print the joined
    // log.
    void init() {
        g_pollLog.clear();
        qInstallMessageHandler(capturePollLog);
    }
    // Passing nullptr brings back Qt's default handler; this also runs after a failed row.
    void cleanup() { qInstallMessageHandler(nullptr); }

    void deviceKeyPrefersSerial_data() {
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("expected");
        // The serial is trimmed before use, so " SN-9 " gives sn:SN-9. One of blanks only counts
        // as missing, and the key falls back to address and port.
        QTest::newRow("serial trimmed") << " SN-9 " << "sn:SN-9";
        QTest::newRow("blank serial") << "  " << "address:10.0.0.5:5001";
        QTest::newRow("no serial") << QString() << "address:10.0.0.5:5001";
    }
    void deviceKeyPrefersSerial() {
        QFETCH(QString, serial);
        QFETCH(QString, expected);
        // A null QString becomes nullopt while the blank one stays a present value, so the last
        // two rows reach deviceKeyFor() by different inputs and must end in the same key.
        ServiceInfo device({}, "P", "_vsn._tcp", "p.local", "10.0.0.5", 5001, std::nullopt,
                           serial.isNull() ? std::nullopt : std::optional<QString>(serial));
        QCOMPARE(ForegroundDevicePoll::deviceKeyFor(device), std::optional<QString>(expected));
        // Without a device there is no key, rather than an empty one.
        QCOMPARE(ForegroundDevicePoll::deviceKeyFor(std::nullopt), std::nullopt);
    }

    void progressAliases_data() {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("blank-padded digits") << QByteArray(R"({"current":" 1200 "})") << QByteArray(R"({"position":1200})");
        QTest::newRow("text 1 is playing") << QByteArray(R"({"playing":"1"})") << QByteArray(R"({"playing":true})");
        QTest::newRow("NULL title skipped") << QByteArray(R"({"title":"NULL"})") << QByteArray(R"({"title":null})");
        // A text "null" in any case and with blanks around it counts as absent, so the search
        // moves on to the next alias instead of showing the word as a title.
        QTest::newRow("null text falls to next alias")
            << QByteArray(R"({"metadata_key_title":" null ","title":" Song "})") << QByteArray(R"({"title":"Song"})");
        // "12a" is rejected as a whole, not read as 12, so currentMs supplies 7. The real number
        // -3.9 is cut toward zero to -3 and its sign is kept, not clamped to 0.
        QTest::newRow("unparsable falls to next alias")
            << QByteArray(R"({"current":"12a","currentMs":7,"durationMs":-3.9})") << QByteArray(R"({"position":7,"duration":-3})");
        QTest::newRow("real truncated") << QByteArray(R"({"duration":1999.9})") << QByteArray(R"({"duration":1999})");
        // "yes" is not a known flag text and is passed over; "FALSE" is matched without regard to
        // case, so is_playing decides.
        QTest::newRow("unknown flag text skipped")
            << QByteArray(R"({"isPlaying":"yes","is_playing":"FALSE"})") << QByteArray(R"({"playing":false})");
        // Numeric flags follow the zero test: 2 is true and 0 is false.
        QTest::newRow("number flag") << QByteArray(R"({"hasActivePlayback":2,"isPlaying":0})")
                                     << QByteArray(R"({"active":true,"playing":false})");
        QTest::newRow("absent values")
            << QByteArray(R"({})")
            << QByteArray(R"({"active":null,"position":0,"duration":0,"playing":null,"package":null,"format":"","v2":false})");
        // With several aliases present the parser's own order decides: 88200 wins over 44100, and
        // package_name over metadata_key_source. The order written in the row has no say, as
        // QJsonObject does not preserve it.
        QTest::newRow("display rate first, snake aliases")
            << QByteArray(R"({"output_sample_rate":44100,"output_display_sample_rate":"88200","package_name":"com.a","metadata_key_source":"com.b"})")
            << QByteArray(R"({"sampleRate":88200,"package":"com.a"})");
        QTest::newRow("number as text value") << QByteArray(R"({"mediaId":42,"album":true})")
                                              << QByteArray(R"({"mediaId":"42","album":"true"})");
    }
    void progressAliases() {
        QFETCH(QByteArray, map);
        QFETCH(QByteArray, expected);
        const QJsonObject actual = describe(MusicProgress::fromJson(jsonObject(map)));
        const QJsonObject want = jsonObject(expected);
        // Checks just the keys the row names, so a new field in describe() does not disturb the
        // existing rows.
        for (auto it = want.begin(); it != want.end(); ++it) QCOMPARE(actual.value(it.key()), it.value());
    }

    // The legacy route's progress map decides what reaches the playback state.
    void progressMapReachesPlaybackState_data() {
        QTest::addColumn<QByteArray>("map");
        QTest::addColumn<QStringList>("expected");
        QTest::addColumn<QString>("logLine");
        // An explicit false ends the cycle after the output update: no prepare, metadata or
        // progress call follows. The poll adds ":initial" to the start reason for its first cycle,
        // hence t:initial.
        QTest::newRow("inactive still updates output")
            << QByteArray(R"({"hasActivePlayback":false,"current":0,"duration":0,"outputSampleRate":96000,"outputChannels":2,"outputBitDepth":24,"outputFormat":"FLAC"})")
            << QStringList{"configureV2(0)", "output(24,2,FLAC,96000)", "inactive(t:initial)"}
            << "[VevizOzuvivu] HTTP播放进度同步无活跃播放: t:initial";
        // Only an explicit false means inactive; a missing flag goes down the active path. A
        // duration of 0 does not stop it either, so source and playing state still arrive, with
        // progress(0,0,1,...).
        QTest::newRow("no activity flag is active with unknown duration")
            << QByteArray(R"({"current":0,"duration":0,"playing":"1","packageName":"com.x"})")
            << QStringList{"configureV2(0)", "output(0,0,,0)", "prepare(com.x)", "thirdParty", "current(Song,0)",
                           "progress(0,0,1,-,-,com.x,-,v2=0)"}
            << "[VevizOzuvivu] HTTP播放时长未知，仍同步来源和播放状态(t:initial): current=0ms, duration=0ms, isPlaying=true";
        // The parsed values are what gets sent: " 1200 " arrives as 1200, and the title "NULL" as
        // a missing one, shown as a dash.
        QTest::newRow("aliases")
            << QByteArray(R"({"current":" 1200 ","duration":"3000","playing":"1","title":"NULL","metadata_key_artist":"A"})")
            << QStringList{"configureV2(0)", "output(0,0,,0)", "prepare(-)", "thirdParty", "current(Song,0)",
                           "progress(1200,3000,1,A,-,-,-,v2=0)"}
            << "[VevizOzuvivu] HTTP播放进度同步成功(t:initial): current=1200ms, duration=3000ms, isPlaying=true, package=";
    }
    void progressMapReachesPlaybackState() {
        QFETCH(QByteArray, map);
        QFETCH(QStringList, expected);
        QFETCH(QString, logLine);
        PollRig rig;
        rig.session.progress = jsonObject(map);
        // The first cycle begins inside this call, without waiting for a timer tick.
        // processEvents() then runs whatever is still queued before the lists are compared.
        rig.poll.startCurrentPlayingHttpPolling("t");
        QCoreApplication::processEvents();
        // Comparing the whole list fixes the order and also fails on an additional call.
        QCOMPARE(rig.sink.calls, expected);
        QVERIFY2(g_pollLog.contains(logLine), qPrintable(g_pollLog.join('\n')));
    }

    // The track's metadata is written only when its source agrees with what plays.
    void metadataFollowsPlayingSource_data() {
        QTest::addColumn<QString>("trackSource");
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("streamingApp");
        QTest::addColumn<bool>("written");
        // Sources are compared trimmed and without regard to case, so " COM.APP " agrees with
        // com.app.
        QTest::newRow("same source, other case") << "com.app" << " COM.APP " << false << true;
        QTest::newRow("different source") << "com.app" << "com.other" << false << false;
        QTest::newRow("local track, streaming app plays") << "" << "com.stream" << true << false;
        QTest::newRow("local track, device player") << "" << "com.player" << false << true;
        QTest::newRow("no package") << "com.app" << "" << false << true;
    }
    void metadataFollowsPlayingSource() {
        QFETCH(QString, trackSource);
        QFETCH(QString, package);
        QFETCH(bool, streamingApp);
        QFETCH(bool, written);
        PollRig rig;
        rig.session.currentItem = playingItem("Song", trackSource);
        // Works on a copy of the default map and stores it back, so position, duration and the
        // playing flag stay as the rig set them and only the package varies.
        QJsonObject progress = *rig.session.progress;
        progress.insert("packageName", package);
        rig.session.progress = progress;
        // Makes isThirdPartyPlaybackPackage() answer true for this package, which is what tells
        // the streaming row from the device player row.
        if (streamingApp) rig.sink.thirdPartyPackages << package;
        rig.poll.startCurrentPlayingHttpPolling("t");
        QCoreApplication::processEvents();
        QCOMPARE(rig.sink.calls.contains("current(Song,0)"), written);
        // Withholding the metadata does not withhold the progress, which remains the last call in
        // each row.
        QVERIFY(rig.sink.calls.last().startsWith("progress("));
    }

    void routeFamilyFollowsCapability_data() {
        QTest::addColumn<bool>("v2");
        QTest::addColumn<QString>("package");
        QTest::addColumn<bool>("offsets");
        QTest::addColumn<QStringList>("reads");
        QTest::addColumn<QString>("applied");
        // The legacy route needs two reads per cycle, track and progress. The v2 route gets both
        // from one snapshot and asks for currentPlaying only when the snapshot leaves something
        // open.
        QTest::newRow("legacy") << false << "" << false << QStringList{"currentPlaying(1)", "progress"} << "";
        QTest::newRow("v2") << true << "com.vessany.vsnplayer" << false << QStringList{"nowPlayingV2(1)"}
                            << "applyV2(Snap,item=0)";
        // With both offsets set to 10 the snapshot is enough for this package, so no playlist item
        // is read. The next row drops the offsets and the second read appears.
        QTest::newRow("v2 kugou with offsets") << true << "com.vessany.kugouhifi" << true << QStringList{"nowPlayingV2(1)"}
                                               << "applyV2(Snap,item=0)";
        // The upper-case spelling shows that the package rule ignores case.
        QTest::newRow("v2 kugou without offsets")
            << true << "COM.VESSANY.KUGOUHIFI" << false << QStringList{"nowPlayingV2(1)", "currentPlaying(1)"}
            << "applyV2(Snap,item=1)";
        // Offsets alone do not spare the second read for this package, unlike the one above.
        QTest::newRow("v2 qq without source audio")
            << true << "com.vessany.qqmusic" << true << QStringList{"nowPlayingV2(1)", "currentPlaying(1)"}
            << "applyV2(Snap,item=1)";
    }
    void routeFamilyFollowsCapability() {
        QFETCH(bool, v2);
        QFETCH(QString, package);
        QFETCH(bool, offsets);
        QFETCH(QStringList, reads);
        QFETCH(QString, applied);
        PollRig rig;
        if (v2) rig.session.features << "httpNowPlayingV2";
        rig.session.snapshot = activeSnapshot(package, offsets ? std::optional<qint64>(10) : std::nullopt);
        rig.poll.startCurrentPlayingHttpPolling("t");
        QCoreApplication::processEvents();
        QCOMPARE(rig.session.calls, reads);
        QCOMPARE(rig.sink.calls.first(), QStringLiteral("configureV2(%1)").arg(v2));
        if (v2) {
            // The contract comes straight after the route setting, ahead of metadata and progress.
            // Even when the item "Song" was read and handed over, the metadata written is the
            // snapshot's "Snap".
            QCOMPARE(rig.sink.calls.at(1), applied);
            // The snapshot's own progress map (marked version 2) and its request time.
            QVERIFY(rig.sink.calls.contains("current(Snap,77)"));
            // The package is passed on as the device spelled it, so the upper-case row expects
            // upper case here. The artist is a dash because activeSnapshot() sets none.
            QCOMPARE(rig.sink.calls.last(), QStringLiteral("progress(5000,200000,1,-,m-1,%1,Snap,v2=1)").arg(package));
        }
        // Every 2 s one more cycle of the same reads.
        rig.clock.advance(1'999);
        // One millisecond short of the interval no further read may have happened; the next one
        // completes the 2000 ms and triggers the whole cycle again.
        QCOMPARE(rig.session.calls, reads);
        rig.clock.advance(1);
        QCOMPARE(rig.session.calls, reads + reads);

    }

    void answersOfPreviousDeviceAreDropped_data() {
        QTest::addColumn<bool>("v2");
        QTest::addColumn<QString>("dropLine");
        QTest::newRow("legacy") << false << "[VevizOzuvivu] 丢弃旧设备的当前播放响应: t:initial";
        QTest::newRow("v2") << true << "[VevizOzuvivu] 丢弃旧设备的now-playing v2响应: t:initial";
    }
    void answersOfPreviousDeviceAreDropped() {
        QFETCH(bool, v2);
        QFETCH(QString, dropLine);
        PollRig rig;
        if (v2) rig.session.features << "httpNowPlayingV2";
        rig.session.snapshot = activeSnapshot("com.vessany.vsnplayer", 1);
        // The gate holds the session's answer back, which leaves the cycle suspended in its first
        // read while the test changes the device.
        rig.session.gate = AsyncLatch::create();
        rig.poll.startCurrentPlayingHttpPolling("t");
        QCOMPARE(rig.session.calls.size(), 1);
        // While the answer is out the user switches players (same address, other serial).
        rig.session.setSerial("SN-2");
        // Must come after the serial change. The device key prefers the serial over the address,
        // so the waiting cycle finds another key when it resumes.
        rig.session.gate->open();
        QCoreApplication::processEvents();
        // The route setting was sent before the read began, so it is the only call that may
        // remain; nothing from the late answer gets through.
        QCOMPARE(rig.sink.calls, QStringList{QStringLiteral("configureV2(%1)").arg(v2)});
        // The legacy cycle stops at the drop and does not go on to ask for progress.
        QCOMPARE(rig.session.calls.size(), 1);
        QVERIFY2(g_pollLog.contains(dropLine), qPrintable(g_pollLog.join('\n')));
        // The next cycle reads the new player as usual.
        rig.session.gate.reset();
        rig.clock.advance(ForegroundDevicePoll::kIntervalMs);
        QVERIFY(rig.sink.calls.last().startsWith("progress("));
    }

    void pollRunsOnlyInForeground() {
        PollRig rig;
        rig.poll.startCurrentPlayingHttpPolling("app_resumed");
        rig.poll.startCurrentPlayingHttpPolling("provider_state_connected");  // a running poll is kept
        // Two reads are one legacy cycle. Had the second start begun anew, there would be four
        // reads and possibly a second timer.
        QCOMPARE(rig.session.calls.size(), 2);
        QCOMPARE(rig.clock.activeTimerCount(), 1);
        // filter() matches part of a line, so this counts start messages with any reason; just the
        // first caller's reason is logged.
        QCOMPARE(g_pollLog.filter("HTTP前台设备轮询启动").size(), 1);
        QVERIFY(g_pollLog.contains("[VevizOzuvivu] HTTP前台设备轮询启动(app_resumed): interval=2s"));

        // A song-list load pauses the reads, not the poll.
        rig.session.musicListActive = true;
        rig.clock.advance(ForegroundDevicePoll::kIntervalMs);
        // The tick came but was skipped, and the timer lives on, so reads can resume once the list
        // has loaded.
        QCOMPARE(rig.session.calls.size(), 2);
        QVERIFY(rig.poll.isRunning());
        QVERIFY(g_pollLog.contains("[VevizOzuvivu] 单曲列表正在加载，暂停HTTP当前播放轮询: poll_2s"));
        rig.session.musicListActive = false;

        // Hidden: the next tick ends the poll and nothing more is read.
        rig.poll.setAppResumed(false);
        rig.clock.advance(ForegroundDevicePoll::kIntervalMs);
        QVERIFY(!rig.poll.isRunning());
        QCOMPARE(rig.clock.activeTimerCount(), 0);
        QVERIFY(g_pollLog.contains("[VevizOzuvivu] HTTP前台设备轮询停止: poll_condition_changed"));
        // Ten more intervals prove that no timer is left behind to read from the device in the
        // background.
        rig.clock.advance(10 * ForegroundDevicePoll::kIntervalMs);
        QCOMPARE(rig.session.calls.size(), 2);

        // Starting while hidden does nothing; back in front it runs again until stopped.
        rig.poll.startCurrentPlayingHttpPolling("provider_state_connected");
        QVERIFY(!rig.poll.isRunning());
        rig.poll.setAppResumed(true);
        rig.poll.startCurrentPlayingHttpPolling("app_resumed");
        // The restart reads at once: two earlier reads plus one new cycle make four.
        QCOMPARE(rig.session.calls.size(), 4);
        rig.poll.stopCurrentPlayingHttpPolling("app_hidden");
        QVERIFY(g_pollLog.contains("[VevizOzuvivu] HTTP前台设备轮询停止: app_hidden"));
        // An explicit stop takes effect without a further tick, and the count stays at four.
        rig.clock.advance(10 * ForegroundDevicePoll::kIntervalMs);
        QCOMPARE(rig.session.calls.size(), 4);
    }

    void dacSessionLeavesPlaybackAlone() {
        PollRig rig;
        rig.session.dacActive = true;
        int remoteInputRuns = 0;
        // The coroutine never suspends, so each run is fully counted by the time the call returns.
        rig.poll.setRemoteInputHalf([&remoteInputRuns](QString) -> QCoro::Task<> {
            ++remoteInputRuns;
            co_return;
        });
        rig.poll.startCurrentPlayingHttpPolling("t");
        rig.clock.advance(ForegroundDevicePoll::kIntervalMs);
        // One run comes from the start and one from the tick. The poll thus keeps going during a
        // DAC session and only its playback half is left out.
        QCOMPARE(remoteInputRuns, 2);
        QVERIFY(rig.session.calls.isEmpty());
        // Not even the configureV2 call is made, although it opens the other cycles tested here.
        QVERIFY(rig.sink.calls.isEmpty());
    }
};

// processEvents() needs an application object but nothing opens a window, so a QCoreApplication is
// enough.
QTEST_GUILESS_MAIN(TestForegroundDevicePoll)
#include "tst_foreground_device_poll.moc"
