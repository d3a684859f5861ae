#include "data/models/library/music_model.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/playback_reads.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QTest>
#include <functional>

// Where the playback rules ask a streaming service, a service the app does not
// know decides: each row asks one rule with the fake service registered and
// without it (the shared default answers as for any other app).
namespace {
const QString kFake = QStringLiteral("com.example.fakemusic");
constexpr qint64 kT0 = 1'000'000;

class FakeHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return kFake; }
    Text songId(const ThirdPartyMusicInfo& track) const override {
        return ownsTrack(track) ? Text(track.songPath.value_or(QString()).section(u':', -1)) : std::nullopt;
    }
    Text trackIdentifierKey(const ThirdPartyMusicInfo& track) const override { return "fake:" + *songId(track); }
    Text controlSongPath(const ThirdPartyMusicInfo& track) const override { return "fake-path:" + *songId(track); }
    bool requiresControlSongPath() const override { return true; }
    bool pathNamesWholeSong(const QString& path) const override { return path.startsWith(u"fake:"); }
    std::optional<bool> matchesListTrack(const ThirdPartyMusicInfo&, const MusicModel& track) const override {
        return track.sourceId == u"7";
    }
    bool reportsProgressBySongId() const override { return true; }
    bool handsOverPlayback() const override { return true; }
    std::optional<double> previewLengthSeconds(const ThirdPartyMusicInfo&) const override { return 30.0; }
    double mapPreviewPosition(const ThirdPartyMusicInfo&, double position, double) const override {
        return position - 60;
    }
    bool isPreviewAtLimit(const ThirdPartyMusicInfo&, double limit, double position) const override {
        return position >= limit;
    }
    bool previewWindowFromOffsets() const override { return true; }
};

// The fake service's song 7, waiting for its app to confirm the hand-over.
PlaybackState fakeSongPlaying() {
    PlaybackState s;
    ThirdPartyMusicInfo info;
    info.title = QStringLiteral("Song");
    info.artist = QStringLiteral("Singer");
    info.metadataKeySource = kFake;
    info.songPath = QStringLiteral("fake:song:7");
    s.app.thirdPartyMusicInfo = info;
    s.track.isPlaying = true;
    s.handOver.pending = true;
    s.handOver.pendingAt = kT0 - 1'000;
    return s;
}

struct Row {
    const char* rule;
    std::function<QString(const PlaybackReads&)> ask;
    QString withService;
    QString without;
};

QString flag(bool v) { return v ? QStringLiteral("yes") : QStringLiteral("no"); }
}  // namespace

class TestPlaybackRuleHooks : public QObject {
    Q_OBJECT
private slots:
    void aServiceDecidesWhereTheRulesAsk() {
        FakeHooks fake;
        StreamingPlaybackHookSet registered;
        registered.add(&fake);
        const StreamingPlaybackHookSet none;
        const PlaybackState state = fakeSongPlaying();
        MusicModel listed;
        listed.name = QStringLiteral("Other title");
        listed.sourceId = QStringLiteral("7");
        MusicModel queued;
        queued.name = QStringLiteral("Song");
        queued.path = kFake;
        queued.startOffset = 60'000;
        queued.endOffset = 90'000;

        const QList<Row> rows{
            {"identifier", [](const PlaybackReads& r) { return r.musicIdentifier(r.state().app.thirdPartyMusicInfo, {}); },
             "third:com.example.fakemusic|fake:7", "third:com.example.fakemusic|song|singer"},
            {"control path", [](const PlaybackReads& r) { return r.controlSongPath().value_or(QString()); },
             "fake-path:7", "fake:song:7"},
            {"control path required", [](const PlaybackReads& r) { return flag(r.requiresConcreteControlSongPath()); },
             "yes", "no"},
            {"list track by song id", [&](const PlaybackReads& r) { return flag(r.isMusicPlaying(listed)); }, "yes", "no"},
            {"progress of another id", [](const PlaybackReads& r) {
                 return flag(r.isDifferentSongProgress(kFake, QStringLiteral("8"), QStringLiteral("Song"), {}));
             }, "yes", "no"},
            {"awaiting confirmation", [](const PlaybackReads& r) { return flag(r.isHandOverAwaitingConfirmation()); },
             "yes", "no"},
            {"pause blocked", [](const PlaybackReads& r) { return flag(r.shouldBlockHandOverPauseCommand(kFake)); },
             "yes", "no"},
            {"preview length", [](const PlaybackReads& r) { return QString::number(r.previewLengthSeconds()); }, "30", "0"},
            {"preview position", [](const PlaybackReads& r) { return QString::number(r.mapPreviewPosition(70, 30)); },
             "10", "70"},
            {"preview end", [](const PlaybackReads& r) { return flag(r.isPreviewAtLimit(30)); }, "yes", "no"},
            {"queue offsets mark a preview", [&](const PlaybackReads& r) {
                 const auto info = r.thirdPartyInfoFromHttpCurrentPlaying(queued, kFake);
                 return QStringLiteral("%1 %2-%3").arg(flag(info.isAudition == true)).arg(info.trialBeginMs.value_or(0))
                     .arg(info.trialEndMs.value_or(0));
             }, "yes 60000-90000", "no 0-0"},
        };
        for (const Row& row : rows) {
            const QString withService = row.ask(PlaybackReads(state, kT0, registered));
            const QString without = row.ask(PlaybackReads(state, kT0, none));
            QVERIFY2(withService == row.withService, qPrintable(QString("%1: %2").arg(row.rule, withService)));
            QVERIFY2(without == row.without, qPrintable(QString("%1 without the service: %2").arg(row.rule, without)));
        }
    }

    void thePollFetchesTheQueueEntryOnlyForAServiceReadingOffsets() {
        FakeHooks fake;
        StreamingPlaybackHookSet registered;
        registered.add(&fake);
        NowPlayingSnapshot snapshot;
        snapshot.packageName = QStringLiteral(" COM.EXAMPLE.FAKEMUSIC ");
        QVERIFY(registered.needsQueueEntryOffsets(snapshot));
        QVERIFY(!StreamingPlaybackHookSet().needsQueueEntryOffsets(snapshot));
        snapshot.startOffset = 0;
        snapshot.endOffset = 30'000;
        QVERIFY(!registered.needsQueueEntryOffsets(snapshot));
    }
};

QTEST_GUILESS_MAIN(TestPlaybackRuleHooks)
#include "tst_playback_rule_hooks.moc"
