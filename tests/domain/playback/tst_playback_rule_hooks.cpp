/*
 * Compares the shared playback rules with and without a registered service, using three fake
 * services that all claim the same package. The first test asks read-only questions of a fixed
 * state, the second sends device player frames through the handler, and the third calls the rules
 * that change state. Each of these runs a table whose rows hold the answer expected with the
 * service and the one expected from the defaults, so a hook that is never asked shows up as the
 * default answer. The last test covers the check for a queue entry's offsets.
 */
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/app_track_preference.h"
#include "domain/playback/device_player_frame_handler.h"
#include "domain/playback/music_frame_classifier.h"
#include "domain/playback/playback_reads.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/playback_text_rules.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include <QJsonObject>
#include <QTest>
#include <functional>

// Where the playback rules ask a streaming service, a service the app does not
// know decides: each row asks one rule with the fake service registered and
// without it (the shared default answers as for any other app).
namespace {
const QString kFake = QStringLiteral("com.example.fakemusic");
// The clock value handed to the reads and rules, fixed so that time-dependent answers do not vary
// between runs.
constexpr qint64 kT0 = 1'000'000;

class FakeHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return kFake; }
    Text songId(const ThirdPartyMusicInfo& track) const override {
        // Takes what follows the last colon, so "fake:song:7" gives "7". A track of another
        // service gets no id, which leaves the question to the shared rules.
        return ownsTrack(track) ? Text(track.songPath.value_or(QString()).section(u':', -1)) : std::nullopt;
    }
    // Dereferences the song id, so it may only be called for a track this service owns.
    Text trackIdentifierKey(const ThirdPartyMusicInfo& track) const override { return "fake:" + *songId(track); }
    Text controlSongPath(const ThirdPartyMusicInfo& track) const override { return "fake-path:" + *songId(track); }
    bool requiresControlSongPath() const override { return true; }
    bool pathNamesWholeSong(const QString& path) const override { return path.startsWith(u"fake:"); }
    // Ignores the playing track and always returns a value, never an empty optional, so its answer
    // settles the match: the listed song's id "7" counts, whatever its title.
    std::optional<bool> matchesListTrack(const ThirdPartyMusicInfo&, const MusicModel& track) const override {
        return track.sourceId == u"7";
    }
    bool reportsProgressBySongId() const override { return true; }
    bool handsOverPlayback() const override { return true; }
    std::optional<double> previewLengthSeconds(const ThirdPartyMusicInfo&) const override { return 30.0; }
    // Shifts a position in the full song to one in the preview: 70 becomes 10 for a preview that
    // begins at 60.
    double mapPreviewPosition(const ThirdPartyMusicInfo&, double position, double) const override {
        return position - 60;
    }
    bool isPreviewAtLimit(const ThirdPartyMusicInfo&, double limit, double position) const override {
        return position >= limit;
    }
    bool previewWindowFromOffsets() const override { return true; }
};

// A service with a say over each frame: a frame marked "held" is its pending
// one, a title "Old" a stale echo, its frames' titles are its own reading, it
// remembers the song as a favourite and opens a window for a new song.
class FakeFrameHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return kFake; }
    // Works on a copy and rewrites only the title "Raw"; other frames come back unchanged, so the
    // remaining rows are not affected by this hook.
    ThirdPartyMusicInfo reconcileFrame(PlaybackRules&, const ThirdPartyMusicInfo& frame) const override {
        ThirdPartyMusicInfo out = frame;
        if (out.title == u"Raw") out.title = QStringLiteral("Read");
        return out;
    }
    std::optional<bool> rememberedFavorite(PlaybackRules&, const ThirdPartyMusicInfo& incoming,
                                           const std::optional<ThirdPartyMusicInfo>&) const override {
        // An owned track is a favourite even when the frame says otherwise; for other tracks the
        // empty optional expresses no opinion.
        return ownsTrack(incoming) ? std::optional<bool>(true) : std::nullopt;
    }
    bool isStaleRollback(PlaybackRules&, const ThirdPartyMusicInfo& frame, const QString&, bool) const override {
        return frame.title == u"Old";
    }
    bool takePendingFrame(PlaybackRules& rules, const QJsonObject& raw, const ThirdPartyMusicInfo&,
                          const QString&) const override {
        // Looks in the raw JSON, since the marker is not a field of the parsed track info.
        // Returning false lets the frame go on as usual.
        if (!raw.contains(u"held")) return false;
        // Returning true makes the frame count as taken, so its title must not reach the state.
        // The flag set here is the trace the test reads to see that the hook ran.
        rules.state().handOver.pending = true;
        return true;
    }
    void armTrackChangeWindow(PlaybackRules& rules, const QString& identifier) const override {
        // Stores the identifier it is given, so the row can tell that the window was opened just
        // by finding a value there.
        rules.state().handOver.transitionIdentifier = identifier;
    }
};

// A service with frames of its own ("fake_state"), a preview, a hand-over
// and a staged play, its own song paths and a say over the source bit depth.
class FakeServiceHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return kFake; }
    bool ownsFrameName(const QString& name) const override { return name == u"fake_state"; }
    void applyOwnFrame(PlaybackRules& rules, const MusicFrame& frame) const override {
        // Keeps the payload in the error message because that field is easy to read back; the line
        // and object forms of the frame must both arrive here with the same text.
        rules.state().track.errorMessage = frame.payload.toString();
    }
    bool holdsPauseReport(PlaybackRules&) const override { return true; }
    bool marksPreview(const ThirdPartyMusicInfo& frame) const override {
        // A missing end counts as 0 and so as no preview. This reads a fresh frame, while
        // playsPreview() below relies on the flag already set on a track.
        return ownsTrack(frame) && frame.trialEndMs.value_or(0) > 0;
    }
    bool playsPreview(const ThirdPartyMusicInfo& track) const override {
        return ownsTrack(track) && track.isAudition == true;
    }
    bool isSameSong(PlaybackRules&, const ThirdPartyMusicInfo& a, const ThirdPartyMusicInfo& b) const override {
        // Any two owned tracks count as the same song, so a merge can carry values over from the
        // previous frame without comparing titles or ids.
        return ownsTrack(a) && ownsTrack(b);
    }
    bool handsOverPlayback() const override { return true; }
    void previewHandOverTrack(PlaybackRules& rules, const QString&, const QString& title, const QString&,
                              const QString&, const QString&, std::optional<qint64>, std::optional<bool>,
                              const Text&) const override {
        // Starts from an empty info, so after the call nothing but the chosen title is left of the
        // track shown before.
        ThirdPartyMusicInfo shown;
        shown.title = title;
        rules.state().app.thirdPartyMusicInfo = shown;
    }
    bool stagesPlayback() const override { return true; }
    void stagePlayback(PlaybackRules& rules, const MusicModel&, const QString& songId, const Text&) const override {
        // Records the id and starts nothing, which is enough for the row to see that the staging
        // reached the service.
        rules.state().staging.pendingSongId = songId;
    }
    Text packageOfTrackPath(const QString& path) const override {
        return path.startsWith(u"fake-song:") ? Text(package()) : std::nullopt;
    }
    // Compares exactly, whereas the row supplies the package in upper case, so the rule has to
    // normalise the name before it asks.
    bool decidesSourceBitDepth(const QString& package) const override { return package == kFake; }
    std::optional<qint64> trustedSourceBitDepth(const NowPlayingSnapshot&) const override { return 24; }
    bool namesProviderSong(const QString& path) const override { return path.startsWith(u"fake-song:"); }
    Text comparableSongPath(const QString& path) const override {
        // No value means the path is not in this service's form, and the shared comparison then
        // stands.
        if (!path.startsWith(u"fakeapp://song/")) return std::nullopt;
        return QStringLiteral("fake-song:") + path.mid(15).toLower();
    }
};

// One frame to send and one value to read back from the state afterwards. The reader returns text,
// so titles, flags and combinations of both fit in one table.
struct FrameRow {
    const char* rule;
    QJsonObject frame;
    std::function<QString(const PlaybackState&)> shown;
    QString withService;
    QString without;
};

// The fake service's song 7, waiting for its app to confirm the hand-over.
PlaybackState fakeSongPlaying() {
    PlaybackState s;
    ThirdPartyMusicInfo info;
    info.title = QStringLiteral("Song");
    info.artist = QStringLiteral("Singer");
    info.metadataKeySource = kFake;
    // The last part is the song id the first fake service reads; without a service the whole
    // string serves as the control path.
    info.songPath = QStringLiteral("fake:song:7");
    s.app.thirdPartyMusicInfo = info;
    s.track.isPlaying = true;
    s.handOver.pending = true;
    // Dated shortly before the fixed clock, so the hand-over is still recent when the rules look
    // at it.
    s.handOver.pendingAt = kT0 - 1'000;
    return s;
}

// A question that leaves the state alone: it gets a const PlaybackReads, so all rows can share one
// state.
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
        // Declared before the set that is given its address, so it is destroyed after it.
        FakeHooks fake;
        StreamingPlaybackHookSet registered;
        registered.add(&fake);
        const StreamingPlaybackHookSet none;
        const PlaybackState state = fakeSongPlaying();
        // Has the playing song's id but another title, so the match can come from the service's id
        // check and not from comparing names.
        MusicModel listed;
        listed.name = QStringLiteral("Other title");
        listed.sourceId = QStringLiteral("7");
        // The offsets 60000 and 90000 are plain queue data by default. They become the begin and
        // end of a preview only when a service says its window is read from offsets.
        MusicModel queued;
        queued.name = QStringLiteral("Song");
        queued.path = kFake;
        queued.startOffset = 60'000;
        queued.endOffset = 90'000;

        // The rows that capture do so by reference, so the listed and queued songs must outlive
        // the table. The identifier row shows the two key forms: the service's own "fake:7" after
        // the package, or the lower-cased title and artist, "song|singer". For the preview rows
        // the default length is 0 and positions pass through unmapped, 70 staying 70.
        const QList<Row> rows{
            {"identifier", [](const PlaybackReads& r) { return r.musicIdentifier(r.state().app.thirdPartyMusicInfo, {}); },
             "third:com.example.fakemusic|fake:7", "third:com.example.fakemusic|song|singer"},
            {"control path", [](const PlaybackReads& r) { return r.controlSongPath().value_or(QString()); },
             "fake-path:7", "fake:song:7"},
            {"control path required", [](const PlaybackReads& r) { return flag(r.requiresConcreteControlSongPath()); },
             "yes", "no"},
            {"list track by song id", [&](const PlaybackReads& r) { return flag(r.isMusicPlaying(listed)); }, "yes", "no"},
            {"progress of another id", [](const PlaybackReads& r) {
                 // The title equals the playing one and only the id differs, 8 against 7. A rule
                 // that compares titles sees the same song; one that trusts ids sees another.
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
                 // Flag and window go into one string, so a preview marked without its offsets, or
                 // the reverse, fails the row too.
                 return QStringLiteral("%1 %2-%3").arg(flag(info.isAudition == true)).arg(info.trialBeginMs.value_or(0))
                     .arg(info.trialEndMs.value_or(0));
             }, "yes 60000-90000", "no 0-0"},
        };
        for (const Row& row : rows) {
            // Both runs read the same const state, so a different answer can only come from the
            // set of hooks passed in.
            const QString withService = row.ask(PlaybackReads(state, kT0, registered));
            const QString without = row.ask(PlaybackReads(state, kT0, none));
            // QVERIFY2 leaves the test method on the first failure, so the message carries the
            // row's name and the value it got.
            QVERIFY2(withService == row.withService, qPrintable(QString("%1: %2").arg(row.rule, withService)));
            QVERIFY2(without == row.without, qPrintable(QString("%1 without the service: %2").arg(row.rule, without)));
        }
    }

    void aServiceDecidesAboutEachDevicePlayerFrame() {
        FakeFrameHooks fake;
        StreamingPlaybackHookSet registered;
        registered.add(&fake);
        const StreamingPlaybackHookSet none;
        // Every frame reports the song as not collected, so a "yes" in the favourite row has to
        // come from the service's memory.
        const auto frame = [](const QString& title) {
            return QJsonObject{{"title", title}, {"artist", "Singer"}, {"metadata_key_source", kFake},
                               {"collect", false}};
        };
        const auto title = [](const PlaybackState& s) {
            return s.app.thirdPartyMusicInfo ? s.app.thirdPartyMusicInfo->title.value_or(QString()) : QString();
        };
        // The extra key is added to the raw JSON, where takePendingFrame() looks for it. Without
        // the service it has no effect and the frame is shown.
        QJsonObject held = frame(QStringLiteral("Song"));
        held.insert(QStringLiteral("held"), true);

        // A title of "Shown" means the frame was refused or held, because that is the title each
        // run starts with; any other title came from the frame itself.
        const QList<FrameRow> rows{
            {"frame read by its service", frame(QStringLiteral("Raw")), title, "Read", "Raw"},
            {"stale echo refused", frame(QStringLiteral("Old")), title, "Shown", "Old"},
            {"pending frame held", held,
             [&](const PlaybackState& s) { return QStringLiteral("%1 %2").arg(title(s), flag(s.handOver.pending)); },
             "Shown yes", "Song no"},
            {"remembered favourite", frame(QStringLiteral("Song")),
             [](const PlaybackState& s) { return flag(s.app.thirdPartyMusicInfo->collect == true); }, "yes", "no"},
            {"track-change window", frame(QStringLiteral("Song")),
             [](const PlaybackState& s) { return flag(s.handOver.transitionIdentifier.has_value()); }, "yes", "no"},
        };
        for (const FrameRow& row : rows) {
            for (const bool withService : {true, false}) {
                // Built anew for each run, since handling a frame changes the state and would
                // otherwise leak into the next row.
                PlaybackState state;
                ThirdPartyMusicInfo shown;
                shown.title = QStringLiteral("Shown");
                shown.artist = QStringLiteral("Singer");
                // The shown track belongs to the same service as the frames, so a row tests a new
                // frame from one service and not a switch between two.
                shown.metadataKeySource = kFake;
                state.app.thirdPartyMusicInfo = shown;
                state.track.isPlaying = true;
                QList<PlaybackEffect> effects;
                PlaybackRules rules(state, kT0, effects, withService ? registered : none);
                DevicePlayerFrameHandler(rules).handle(row.frame, false);
                // Read from the state itself after the handler returns, because the rules work
                // directly on the object they were given.
                const QString got = row.shown(state);
                const QString& want = withService ? row.withService : row.without;
                QVERIFY2(got == want, qPrintable(QString("%1%2: %3").arg(row.rule, withService ? "" : " without the service", got)));
            }
        }
    }

    void aServiceAppliesItsFramesPlaysAndPaths() {
        FakeServiceHooks fake;
        StreamingPlaybackHookSet registered;
        registered.add(&fake);
        const StreamingPlaybackHookSet none;
        using Ask = std::function<QString(PlaybackRules&)>;
        // Passing 0 or a real end decides whether marksPreview() accepts the track, so one helper
        // builds both preview and plain frames.
        const auto fakeTrack = [](std::optional<qint64> trialEnd) {
            ThirdPartyMusicInfo info;
            info.title = QStringLiteral("Song");
            info.metadataKeySource = kFake;
            info.trialEndMs = trialEnd;
            return info;
        };
        // Here one function both triggers the rule and reads the result, since the calls differ
        // from row to row; it therefore takes the mutable rules and not the reads.
        struct ServiceRow {
            const char* rule;
            Ask ask;
            QString withService;
            QString without;
        };
        const QList<ServiceRow> rows{
            {"own frame, line form", [](PlaybackRules& r) {
                 // The line form is the name, a colon and the text. The trailing space must be
                 // gone from the payload, as "boom" is expected.
                 r.handleRealtimeMessage(QStringLiteral("fake_state: boom "));
                 return r.state().track.errorMessage.value_or(QString());
             }, "boom", ""},
            {"own frame, object form", [](PlaybackRules& r) {
                 // The same event as a JSON object, with the name under "type" and the payload
                 // under "value"; the answer has to match the line form.
                 r.handleRealtimeMessage(QStringLiteral(R"({"type":"fake_state","value":"boom"})"));
                 return r.state().track.errorMessage.value_or(QString());
             }, "boom", ""},
            {"pause report held", [](PlaybackRules& r) {
                 // The state starts as playing, so "yes" means the pause report was held back and
                 // "no" that it was applied.
                 r.handleRealtimeMessage(QStringLiteral(R"({"type":"typePausePlayback","isPlaying":false})"));
                 return flag(r.state().track.isPlaying);
             }, "yes", "no"},
            {"frame marks a preview", [&](PlaybackRules& r) {
                 // There is no previous track to inherit from, so the flag can only come from
                 // marksPreview(), which sees an end of 30000.
                 return flag(r.mergeFrame(fakeTrack(30'000), std::nullopt, {}).isAudition == true);
             }, "yes", "no"},
            {"preview window kept within the song", [&](PlaybackRules& r) {
                 // The earlier frame knows the window 30000 to 90000, and the next one for the
                 // same song carries zeros. With the service the known begin survives the merge;
                 // without it the zero replaces it.
                 ThirdPartyMusicInfo previous = fakeTrack(90'000);
                 previous.isAudition = true;
                 previous.trialBeginMs = 30'000;
                 ThirdPartyMusicInfo sparse = fakeTrack(0);
                 sparse.trialBeginMs = 0;
                 // The fallback of -1 keeps a missing begin apart from the genuine 0 expected
                 // without the service.
                 return QString::number(r.mergeFrame(sparse, previous, {}).trialBeginMs.value_or(-1));
             }, "30000", "0"},
            {"hand-over preview", [](PlaybackRules& r) {
                 r.previewHandOverTrack(QStringLiteral("1"), QStringLiteral("Chosen"), QStringLiteral("Singer"), {}, {});
                 const auto& shown = r.state().app.thirdPartyMusicInfo;
                 return shown ? shown->title.value_or(QString()) : QString();
             }, "Chosen", ""},
            {"staged play", [](PlaybackRules& r) {
                 r.stageStreamingPlayback(MusicModel(), QStringLiteral("42"));
                 return r.state().staging.pendingSongId.value_or(QString());
             }, "42", ""},
            {"HTTP track named by its path", [](PlaybackRules& r) {
                 // The path is the sole hint at the package here, so the sync succeeds just when a
                 // service recognises the "fake-song:" prefix.
                 MusicModel track;
                 track.name = QStringLiteral("Song");
                 track.path = QStringLiteral("fake-song:1");
                 return flag(r.syncThirdPartyCurrentPlayingFromHttp(track));
             }, "yes", "no"},
            {"source bit depth", [](PlaybackRules& r) {
                 NowPlayingSnapshot snapshot;
                 // Upper case on purpose: the hook compares with the lower-case name and would
                 // refuse it unnormalised.
                 snapshot.packageName = QStringLiteral("COM.EXAMPLE.FAKEMUSIC");
                 r.applyNowPlayingV2Contract(snapshot, std::nullopt);
                 return QString::number(r.state().contract.nowPlayingSourceBitDepth.value_or(0));
             }, "24", "0"},
            {"own song path is rich", [](PlaybackRules& r) {
                 // The hooks test a lower-case prefix at the very start, so padding and case have
                 // to be removed before they are asked.
                 return flag(AppTrackPreference::hasProviderSongPath(QStringLiteral(" FAKE-SONG:1 "), r.hooks()));
             }, "yes", "no"},
            {"comparable song path", [](PlaybackRules& r) {
                 // The "#track=2" part is dropped either way. The service turns the rest into its
                 // short form, and the default merely lower-cases it.
                 return PlaybackTextRules::comparablePlaybackPath(QStringLiteral("fakeapp://song/AB#track=2"), r.hooks());
             }, "fake-song:ab", "fakeapp://song/ab"},
        };
        for (const ServiceRow& row : rows) {
            for (const bool withService : {true, false}) {
                PlaybackState state;
                // Each run starts out playing, which gives the pause row something to lose.
                state.track.isPlaying = true;
                QList<PlaybackEffect> effects;
                PlaybackRules rules(state, kT0, effects, withService ? registered : none);
                const QString got = row.ask(rules);
                const QString& want = withService ? row.withService : row.without;
                QVERIFY2(got == want, qPrintable(QString("%1%2: %3").arg(row.rule, withService ? "" : " without the service", got)));
            }
        }
    }

    void thePollFetchesTheQueueEntryOnlyForAServiceReadingOffsets() {
        FakeHooks fake;
        StreamingPlaybackHookSet registered;
        registered.add(&fake);
        NowPlayingSnapshot snapshot;
        // Padded and in upper case, so the lookup of the service must not depend on how the device
        // writes the package name.
        snapshot.packageName = QStringLiteral(" COM.EXAMPLE.FAKEMUSIC ");
        QVERIFY(registered.needsQueueEntryOffsets(snapshot));
        QVERIFY(!StreamingPlaybackHookSet().needsQueueEntryOffsets(snapshot));
        // A start of 0 is a real offset, not a missing one: with 0 and 30000 in place there is
        // nothing left to fetch.
        snapshot.startOffset = 0;
        snapshot.endOffset = 30'000;
        QVERIFY(!registered.needsQueueEntryOffsets(snapshot));
    }
};

QTEST_GUILESS_MAIN(TestPlaybackRuleHooks)
#include "tst_playback_rule_hooks.moc"
