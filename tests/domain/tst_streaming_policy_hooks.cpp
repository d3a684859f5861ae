/*
 * Checks that the playback, favourite, queue and encyclopedia policies take their knowledge of a
 * streaming service from the hook set passed to them. Hooks answer narrow questions, such as
 * whether a path or alias belongs to the service, and the policies turn those answers into
 * packages, routes, titles and keys. One test runs the app's own hook set against a table of fixed
 * answers. The other asks the same questions of a set holding one fake service and of an empty
 * set, so a differing answer can only come from the hooks. The set is an argument of each policy
 * call, so neither test affects the other.
 */
#include "app_streaming_services.h"
#include "domain/favorites/favorite_action_policy.h"
#include "domain/playback/ai_encyclopedia_entry_policy.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/playback/mixed_playback_skip_control_policy.h"
#include "domain/playback/play_queue_window.h"
#include "domain/playback/streaming_song_ids.h"
#include "domain/streaming/third_party_audio_quality.h"
#include <QTest>

using Text = std::optional<QString>;

namespace {
// A service the app does not know: its app goes by "fake_music", names its
// songs "fakemusic:song:<id>", and the player may report its songs under
// another app's package.
class FakePlaybackHooks final : public StreamingPlaybackHooks {
public:
    // Must stay lower case, because isOwnValue() lower-cases only the value it is given.
    QString package() const override { return QStringLiteral("com.example.fakemusic"); }
    // A missing value is never the service's own. Case is ignored but blanks are not, so a padded
    // package name does not match.
    bool isOwnValue(const Text& value) const override { return value && value->toLower() == package(); }
    // Source or path is enough by itself. The path is lower-cased first because
    // isManagedSongPath() compares case-sensitively, and a missing path becomes an empty string,
    // which has no match.
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override {
        return isOwnValue(track.source) || isManagedSongPath(track.songPath.value_or(QString()).toLower());
    }
    // Compares exactly, so the " Fake_Music " used further down can match only after the policy
    // has trimmed and lower-cased it.
    bool isManagedSourceName(const QString& value) const override {
        return value == package() || value == u"fake_music";
    }
    bool isManagedSongPath(const QString& path) const override { return path.startsWith(u"fakemusic:song:"); }
    // Trims for itself, unlike the other hooks here. The prefix is 15 characters long, so "
    // fakemusic:song:42 " gives "42". The value is not lower-cased, which keeps the id's own
    // letter case.
    Text songIdInValue(const QString& value) const override {
        const QString v = value.trimmed();
        return v.startsWith(u"fakemusic:song:") ? Text(v.mid(15)) : std::nullopt;
    }
    // The package of a different app that may report this service's songs; it shares nothing with
    // package() that a policy could match on.
    bool isSkipSourceAlias(const QString& value) const override { return value == u"com.example.fakeapp"; }
    // Deliberately wider than the skip aliases: "fake" names the service in a queue but does not
    // make it a skip source, and the test checks both sides of that.
    bool isPlaylistSourceAlias(const QString& value) const override {
        return value == u"fake" || isSkipSourceAlias(value);
    }
    // Makes songTitle() prefer the track's "App Title" over the library's title.
    bool namesTrackFirstInEncyclopedia() const override { return true; }
    // Its app plays every queue entry that carries one of its song ids.
    bool playsQueueEntry(const QueueEntry& entry) const override { return entry.namesService || entry.hasOwnSongId; }
};

// Has no source on purpose: the service can be recognised only by the song path.
ThirdPartyMusicInfo fakeTrack() {
    ThirdPartyMusicInfo t;
    t.title = QStringLiteral("App Title");
    t.songPath = QStringLiteral("fakemusic:song:42");
    return t;
}
}  // namespace

class TestStreamingPolicyHooks : public QObject {
    Q_OBJECT

private slots:
    // The app's four services answer through their hooks as the app answered
    // before the services decided: each row is what those rules gave.
    void appServicesAnswerAsBefore() {
        // A quality label and the numeric value of the icon expected with it.
        struct Quality {
            const char* label;
            int icon;
        };
        struct Row {
            const char* value;
            const char* managed;       // the managed app's package; empty: none
            const char* playlist;      // the queue's canonical source
            const char* itemSource;    // a queue entry's source, by its path alone
            bool skipSource;           // the player takes its skips in a mixed queue
            // The order must match the packages array below, since both are read with the same
            // index.
            const char* songIds[4];    // by the song rules of Kugou, NetEase, Apple Music, QQ Music
            const char* current;       // the managed app of a track with that song path
            bool encyclopediaFirst;    // the encyclopedia names that track first
            const char* rebound;       // the path while another app plays
            Quality quality;           // of a track with that quality word
            Quality appleQuality;      // the same, Apple Music's
        };
        // The columns are independent of each other. "netease" is no managed app and no skip
        // source, yet its canonical queue source is "com.vessany.vsncloudmusic";
        // "com.netease.cloudmusic.iot" is not managed either but does count as a skip source.
        // Blanks and capitals in the values are part of the input and must stay.
        const Row rows[] = {
            {"com.vessany.kugouhifi", "com.vessany.kugouhifi", "com.vessany.kugouhifi", "com.vessany.kugouhifi", true, {"<none>", "<none>", "com.vessany.kugouhifi", "<none>"}, "<none>", false, "external_com.other.app:m%201", {"com.vessany.kugouhifi", 0}, {"母带", 2}},
            {" COM.VESSANY.VSNCLOUDMUSIC ", "com.vessany.vsncloudmusic", "com.vessany.vsncloudmusic", "com.vessany.vsncloudmusic", true, {"<none>", "<none>", "COM.VESSANY.VSNCLOUDMUSIC", "<none>"}, "<none>", false, "external_com.other.app:m%201", {"COM.VESSANY.VSNCLOUDMUSIC", 0}, {"母带", 2}},
            {"apple_music", "com.vessany.vsnapplemusic", "com.vessany.vsnapplemusic", "com.vessany.vsnapplemusic", true, {"<none>", "apple_music", "apple_music", "<none>"}, "<none>", false, "external_com.other.app:m%201", {"standard", 0}, {"母带", 2}},
            {"qq_music", "com.vessany.qqmusic", "com.vessany.qqmusic", "com.vessany.qqmusic", true, {"<none>", "qq_music", "qq_music", "<none>"}, "<none>", false, "external_com.other.app:m%201", {"qq_music", 0}, {"母带", 2}},
            {"external_com.vessany.qqmusic", "com.vessany.qqmusic", "com.vessany.qqmusic", "com.vessany.qqmusic", true, {"<none>", "<none>", "<none>", "<none>"}, "com.vessany.qqmusic", false, "external_com.other.app:m%201", {"external_com.vessany.qqmusic", 0}, {"母带", 2}},
            {"external_com.vessany.kugouhifi:kg123", "com.vessany.kugouhifi", "com.vessany.kugouhifi", "com.vessany.kugouhifi", true, {"kg123", "<none>", "<none>", "<none>"}, "com.vessany.kugouhifi", true, "external_com.other.app:m%201", {"external_com.vessany.kugouhifi:kg123", 0}, {"母带", 2}},
            {"applemusic:song:1440", "com.vessany.vsnapplemusic", "com.vessany.vsnapplemusic", "com.vessany.vsnapplemusic", true, {"<none>", "<none>", "1440", "<none>"}, "com.vessany.vsnapplemusic", true, "external_com.other.app:m%201", {"母带", 2}, {"母带", 2}},
            {"qqmusic://song/003abc", "com.vessany.qqmusic", "com.vessany.qqmusic", "com.vessany.qqmusic", true, {"<none>", "003abc", "<none>", "<none>"}, "com.vessany.qqmusic", false, "external_com.other.app:m%201", {"standard", 0}, {"母带", 2}},
            {"kugouhifi://play?id=9", "com.vessany.kugouhifi", "com.vessany.kugouhifi", "com.vessany.kugouhifi", true, {"9", "9", "9", "<none>"}, "com.vessany.kugouhifi", true, "external_com.other.app:m%201", {"standard", 0}, {"母带", 2}},
            {"external_com.vessany.vsncloudmusic:77", "com.vessany.vsncloudmusic", "com.vessany.vsncloudmusic", "com.vessany.vsncloudmusic", true, {"<none>", "77", "<none>", "<none>"}, "com.vessany.vsncloudmusic", true, "external_com.other.app:m%201", {"external_com.vessany.vsncloudmusic:77", 0}, {"母带", 2}},
            {"com.netease.cloudmusic.iot", "", "com.vessany.vsncloudmusic", "<none>", true, {"<none>", "<none>", "com.netease.cloudmusic.iot", "<none>"}, "<none>", false, "com.netease.cloudmusic.iot", {"com.netease.cloudmusic.iot", 0}, {"母带", 2}},
            {"netease", "", "com.vessany.vsncloudmusic", "<none>", false, {"<none>", "netease", "netease", "<none>"}, "<none>", false, "netease", {"standard", 0}, {"母带", 2}},
            {"applemusic", "", "com.vessany.vsnapplemusic", "<none>", false, {"<none>", "applemusic", "applemusic", "<none>"}, "<none>", false, "applemusic", {"standard", 0}, {"母带", 2}},
            {"kugou", "", "com.vessany.kugouhifi", "<none>", false, {"<none>", "kugou", "kugou", "<none>"}, "<none>", false, "kugou", {"standard", 0}, {"母带", 2}},
            {"com.kugou.playerhd", "", "com.vessany.kugouhifi", "<none>", true, {"<none>", "<none>", "com.kugou.playerhd", "<none>"}, "<none>", false, "com.kugou.playerhd", {"com.kugou.playerhd", 0}, {"母带", 2}},
            {"com.apple.android.music.classical", "", "com.vessany.vsnapplemusic", "<none>", true, {"<none>", "<none>", "com.apple.android.music.classical", "<none>"}, "<none>", false, "com.apple.android.music.classical", {"com.apple.android.music.classical", 0}, {"母带", 2}},
            {"local", "", "com.vessany.vsnplayer", "<none>", false, {"<none>", "local", "local", "<none>"}, "<none>", false, "local", {"local", 0}, {"母带", 2}},
            {"/music/a.flac", "", "/music/a.flac", "com.vessany.vsnplayer", false, {"<none>", "<none>", "/music/a.flac", "<none>"}, "<none>", false, "/music/a.flac", {"standard", 0}, {"母带", 2}},
            {"Kugou Music", "", "kugou music", "<none>", false, {"<none>", "<none>", "<none>", "<none>"}, "<none>", false, "Kugou Music", {"standard", 0}, {"母带", 2}},
            {"cloud_music", "", "cloud_music", "<none>", false, {"<none>", "cloud_music", "cloud_music", "<none>"}, "<none>", false, "cloud_music", {"standard", 0}, {"母带", 2}},
            {"FLAC", "", "flac", "<none>", false, {"<none>", "FLAC", "FLAC", "<none>"}, "<none>", false, "FLAC", {"FLAC", 1}, {"母带", 2}},
            {"external_com.other.app:1", "", "external_com.other.app:1", "com.other.app", false, {"<none>", "<none>", "<none>", "<none>"}, "<none>", false, "external_com.other.app:1", {"external_com.other.app:1", 0}, {"母带", 2}},
            {"com.other.app", "", "com.other.app", "<none>", false, {"<none>", "<none>", "com.other.app", "<none>"}, "<none>", false, "com.other.app", {"com.other.app", 0}, {"母带", 2}},
            {"", "", "<none>", "<none>", false, {"<none>", "<none>", "<none>", "<none>"}, "<none>", false, "", {"standard", 0}, {"母带", 2}},
        };
        const auto& hooks = appPlaybackHookSet();
        using M = ManagedMusicSourcePolicy;
        using Skip = MixedPlaybackSkipControlPolicy;
        const auto shown = [](const Text& v) { return v ? *v : QStringLiteral("<none>"); };
        const char* packages[] = {"com.vessany.kugouhifi", "com.vessany.vsncloudmusic", "com.vessany.vsnapplemusic",
                                  "com.vessany.qqmusic"};
        for (const Row& r : rows) {
            const QString value = QString::fromUtf8(r.value);
            // Needs a variable of its own: name points into its buffer and is used until the end
            // of the loop body.
            const QByteArray nameText = QByteArray("value: \"") + r.value + '"';
            const char* name = nameText.constData();
            // The message carries the value because a plain comparison would not tell which row
            // failed. The first failure ends the whole test, so later rows are not reached.
            QVERIFY2(M::packageOfValue(hooks, value) == QString::fromUtf8(r.managed), name);
            // A value no service claims is still lower-cased, as in "Kugou Music" to "kugou
            // music", and an empty one gives no source.
            QVERIFY2(shown(Skip::normalizePlaylistSource(hooks, value)) == QString::fromUtf8(r.playlist), name);
            QVERIFY2(shown(Skip::resolvePlaylistItemSource(hooks, value, {})) == QString::fromUtf8(r.itemSource), name);
            QVERIFY2(Skip::isManagedSkipSource(hooks, value) == r.skipSource, name);
            const QString route = Skip::resolveCommandRoute(hooks, value, true).targetPackage;
            // A skip source's command goes to the app's own player; with any other value, the
            // value itself is the target, unchanged.
            QVERIFY2(route == (r.skipSource ? QStringLiteral("com.vessany.vsnplayer") : value), name);
            for (int i = 0; i < 4; ++i)
                QVERIFY2(shown(StreamingSongIds::bySource(hooks, packages[i], value)) == QString::fromUtf8(r.songIds[i]),
                         (nameText + ' ' + packages[i]).constData());

            // Starts with path and title only, so the next three checks depend on the path. The
            // quality word and the source are added later and must not move up.
            ThirdPartyMusicInfo track;
            track.songPath = value;
            track.title = QStringLiteral("App Title");
            QVERIFY2(shown(StreamingSongIds::currentSource(hooks, track)) == QString::fromUtf8(r.current), name);
            QVERIFY2(AiEncyclopediaEntryPolicy::isManagedExternal(hooks, track) == r.encyclopediaFirst, name);
            // A managed path is replaced by one for the app now playing, with its id
            // percent-encoded: "m 1" becomes "m%201". A path that is not managed comes back
            // exactly as given, capitals included.
            QVERIFY2(shown(M::rebindManagedPathToActiveSource(hooks, "com.other.app", "m 1", value)) ==
                         QString::fromUtf8(r.rebound),
                     name);
            track.qualityLabel = value;
            // The order in the braces matters. The first pass runs without a source; the last line
            // of the body then sets Apple Music, and the second pass expects appleQuality. With
            // that source every row gives the same quality, whatever its quality word, while
            // without it only the "applemusic:song:" path does.
            for (const Quality& expected : {r.quality, r.appleQuality}) {
                const ThirdPartyAudioQuality q = ThirdPartyAudioQuality::resolve(hooks, track, 96'000);
                QVERIFY2(q.label == QString::fromUtf8(expected.label), name);
                // Compares the enum by number, so the table depends on the values of its
                // enumerators.
                QVERIFY2(int(q.icon) == expected.icon, name);
                track.source = QStringLiteral("com.vessany.vsnapplemusic");
            }
        }
    }

    // A service registered only in the test decides through its hooks alone;
    // without it the same values name no managed app.
    void fakeServiceHooksDecide() {
        // Declared before the hook set, which is given only its address, so that it is destroyed
        // after the set.
        FakePlaybackHooks fake;
        StreamingPlaybackHookSet hooks;
        hooks.add(&fake);
        // The counterpart for each check: the same call with no service registered.
        const StreamingPlaybackHookSet none;
        using M = ManagedMusicSourcePolicy;
        using Skip = MixedPlaybackSkipControlPolicy;
        const QString pkg = fake.package();

        // Holds the answers to one question from both sets, as plain strings. They are computed
        // while the array is built, before any of them is checked.
        struct Case {
            const char* name;
            QString registered;
            QString unregistered;
        };
        // The inputs cover each way in: a name with odd case and blanks, a song path, an active
        // source, two track values that name the same service, a queue alias, and the path of the
        // other app that reports its songs. Answers that may be missing are turned into empty
        // strings, which can never equal the package.
        const Case cases[] = {
            {"name", M::packageOfValue(hooks, " Fake_Music "), M::packageOfValue(none, " Fake_Music ")},
            {"path", M::packageOfValue(hooks, "fakemusic:song:42"), M::packageOfValue(none, "fakemusic:song:42")},
            {"active source", M::packageOf(hooks, "fake_music"), M::packageOf(none, "fake_music")},
            {"agreeing track values", M::packageOf(hooks, {}, {.actualSource = "fake_music", .source = pkg}),
             M::packageOf(none, {}, {.actualSource = "fake_music", .source = pkg})},
            {"queue alias", Skip::normalizePlaylistSource(hooks, "FAKE").value_or(QString()),
             Skip::normalizePlaylistSource(none, "FAKE").value_or(QString())},
            {"external path", Skip::resolvePlaylistItemSource(hooks, "external_com.example.fakeapp:1", {}).value_or(QString()),
             Skip::resolvePlaylistItemSource(none, "external_com.example.fakeapp:1", {}).value_or(QString())},
        };
        for (const auto& c : cases) {
            QVERIFY2(c.registered == pkg, c.name);
            // Only "not this package" is required, because a policy without hooks may still return
            // something, such as the value it was given.
            QVERIFY2(c.unregistered != pkg, c.name);
        }

        // Another app's package among the track's values rules the service out.
        QCOMPARE(M::packageOf(hooks, {}, {.actualSource = "com.other.app", .songPath = "fakemusic:song:42"}), QString());
        QCOMPARE(StreamingSongIds::bySource(hooks, pkg, " fakemusic:song:42 "), Text("42"));
        QCOMPARE(StreamingSongIds::bySource(none, pkg, "fakemusic:song:42"), std::nullopt);
        // The track carries no source, so the package here comes from its song path.
        QCOMPARE(StreamingSongIds::currentSource(hooks, fakeTrack()), Text(pkg));

        QVERIFY(Skip::isManagedSkipSource(hooks, "com.example.fakeapp"));
        // "fake" is known to the queue only, so it must not be treated as a skip source.
        QVERIFY(!Skip::isManagedSkipSource(hooks, "fake"));
        QVERIFY(!Skip::isManagedSkipSource(none, "com.example.fakeapp"));
        QVERIFY(Skip::hasMixedPlaylistSources(hooks, {Text("fake"), Text("local")}));
        // Two names of one service are folded into a single source, so this queue is not mixed,
        // while "fake" next to "local" is.
        QVERIFY(!Skip::hasMixedPlaylistSources(hooks, {Text("fake"), Text("fake_music")}));
        QCOMPARE(Skip::resolveCommandRoute(hooks, "fake_music", true).targetPackage, QStringLiteral("com.vessany.vsnplayer"));
        // Without the service the name means nothing to the policy and is used as the target
        // itself.
        QCOMPARE(Skip::resolveCommandRoute(none, "fake_music", true).targetPackage, QStringLiteral("fake_music"));
        // The flags are the same in both calls, so the registered service alone makes the
        // difference.
        QVERIFY(Skip::isSkipControlEnabled(hooks, false, true, true, false, true, false, "fake_music"));
        QVERIFY(!Skip::isSkipControlEnabled(none, false, true, true, false, true, false, "fake_music"));

        QCOMPARE(M::rebindManagedPathToActiveSource(hooks, "com.other.app", "m 1", "fakemusic:song:42"),
                 Text("external_com.other.app:m%201"));
        // With no service to claim it, the path is left alone even though another app is playing.
        QCOMPARE(M::rebindManagedPathToActiveSource(none, "com.other.app", "m 1", "fakemusic:song:42"),
                 Text("fakemusic:song:42"));

        // Its title differs from the track's, so the result shows which of the two was chosen.
        MusicModel local;
        local.title = QStringLiteral("Library Title");
        QCOMPARE(AiEncyclopediaEntryPolicy::songTitle(hooks, local, fakeTrack()), Text("App Title"));
        QCOMPARE(AiEncyclopediaEntryPolicy::songTitle(none, local, fakeTrack()), Text("Library Title"));
        // The track's song path serves as the identity, although a library item is passed as well.
        QCOMPARE(AiEncyclopediaEntryPolicy::trackIdentity(hooks, local, fakeTrack()), QStringLiteral("fakemusic:song:42"));

        // The favourite button is offered for the managed app's track only.
        const ThirdPartyMusicInfo track = fakeTrack();
        QVERIFY(FavoriteActionPolicy::isEnabled(hooks, {}, std::nullopt, false, false, false, &track));
        QVERIFY(!FavoriteActionPolicy::isEnabled(none, {}, std::nullopt, false, false, false, &track));

        // A queue entry carrying the service's song id goes to its app, keyed by it; its path is what the plain
        // command would send.
        CurrentPlaylistItem entry;
        // No source is set, so the song id in the path is the only sign of the service.
        entry.platformURL = QStringLiteral("fakemusic:song:7");
        QCOMPARE(PlayQueueWindow::entryPlayer(hooks, entry, std::nullopt), pkg);
        QCOMPARE(PlayQueueWindow::entryPlayer(none, entry, std::nullopt), QString());
        QCOMPARE(PlayQueueWindow::controlSource(hooks, entry), pkg);
        // With the service known, the path shrinks to the bare id "7"; without it, the full path
        // is kept.
        QCOMPARE(PlayQueueWindow::playbackPath(hooks, entry), QStringLiteral("7"));
        QCOMPARE(PlayQueueWindow::playbackPath(none, entry), QStringLiteral("fakemusic:song:7"));
        // Only the start of the key is pinned, which leaves the rest of its format free to change.
        QVERIFY(PlayQueueWindow::stableKey(hooks, entry).startsWith(pkg));
        QVERIFY(!PlayQueueWindow::stableKey(none, entry).startsWith(pkg));
    }
};

QTEST_GUILESS_MAIN(TestStreamingPolicyHooks)
#include "tst_streaming_policy_hooks.moc"
