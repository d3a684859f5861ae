#include "app_streaming_services.h"
#include "domain/playback/ai_encyclopedia_entry_policy.h"
#include "domain/playback/managed_music_source_policy.h"
#include "domain/playback/mixed_playback_skip_control_policy.h"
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
    QString package() const override { return QStringLiteral("com.example.fakemusic"); }
    bool isOwnValue(const Text& value) const override { return value && value->toLower() == package(); }
    bool ownsTrack(const ThirdPartyMusicInfo& track) const override {
        return isOwnValue(track.source) || isManagedSongPath(track.songPath.value_or(QString()).toLower());
    }
    bool isManagedSourceName(const QString& value) const override {
        return value == package() || value == u"fake_music";
    }
    bool isManagedSongPath(const QString& path) const override { return path.startsWith(u"fakemusic:song:"); }
    Text songIdInValue(const QString& value) const override {
        const QString v = value.trimmed();
        return v.startsWith(u"fakemusic:song:") ? Text(v.mid(15)) : std::nullopt;
    }
    bool isSkipSourceAlias(const QString& value) const override { return value == u"com.example.fakeapp"; }
    bool isPlaylistSourceAlias(const QString& value) const override {
        return value == u"fake" || isSkipSourceAlias(value);
    }
    bool namesTrackFirstInEncyclopedia() const override { return true; }
};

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
    // The hook overloads answer as the kept ones do for the app's four services.
    void appServicesAnswerAsBefore_data() {
        QTest::addColumn<QString>("value");
        for (const char* v : {"com.vessany.kugouhifi", " COM.VESSANY.VSNCLOUDMUSIC ", "apple_music", "qq_music",
                              "external_com.vessany.qqmusic", "external_com.vessany.kugouhifi:kg123",
                              "applemusic:song:1440", "qqmusic://song/003abc", "kugouhifi://play?id=9",
                              "external_com.vessany.vsncloudmusic:77", "com.netease.cloudmusic.iot", "netease",
                              "applemusic", "kugou", "com.kugou.playerhd", "com.apple.android.music.classical",
                              "local", "/music/a.flac", "Kugou Music", "cloud_music", "FLAC", "external_com.other.app:1", "com.other.app", ""})
            QTest::newRow(v) << QString::fromUtf8(v);
    }
    void appServicesAnswerAsBefore() {
        QFETCH(QString, value);
        const auto& hooks = appPlaybackHookSet();
        using M = ManagedMusicSourcePolicy;
        using Skip = MixedPlaybackSkipControlPolicy;
        const auto old = M::resolveValue(value);
        QCOMPARE(M::packageOfValue(hooks, value), old ? managedMusicSourceAppId(*old) : QString());
        QCOMPARE(Skip::normalizePlaylistSource(hooks, value), Skip::normalizePlaylistSource(value));
        QCOMPARE(Skip::resolvePlaylistItemSource(hooks, value, {}), Skip::resolvePlaylistItemSource(value, {}));
        QCOMPARE(Skip::isManagedSkipSource(hooks, value), Skip::isManagedSkipSource(value));
        QVERIFY(Skip::resolveCommandRoute(hooks, value, true) == Skip::resolveCommandRoute(value, true));
        for (const char* package : {"com.vessany.kugouhifi", "com.vessany.vsncloudmusic", "com.vessany.vsnapplemusic",
                                    "com.vessany.qqmusic"})
            QCOMPARE(StreamingSongIds::bySource(hooks, package, value), StreamingSongIds::bySource(package, value));

        ThirdPartyMusicInfo track;
        track.songPath = value;
        track.title = QStringLiteral("App Title");
        QCOMPARE(StreamingSongIds::currentSource(hooks, track), StreamingSongIds::currentSource(track));
        QCOMPARE(AiEncyclopediaEntryPolicy::isManagedExternal(hooks, track),
                 AiEncyclopediaEntryPolicy::isManagedExternal(track));
        QCOMPARE(M::rebindManagedPathToActiveSource(hooks, "com.other.app", "m 1", value),
                 M::rebindManagedPathToActiveSource("com.other.app", "m 1", value));
        track.qualityLabel = value;
        QVERIFY(ThirdPartyAudioQuality::resolve(hooks, track, 96'000) == ThirdPartyAudioQuality::resolve(track, 96'000));
        track.source = QStringLiteral("com.vessany.vsnapplemusic");
        QVERIFY(ThirdPartyAudioQuality::resolve(hooks, track, 96'000) == ThirdPartyAudioQuality::resolve(track, 96'000));
    }

    // A service registered only in the test decides through its hooks alone;
    // without it the same values name no managed app.
    void fakeServiceHooksDecide() {
        FakePlaybackHooks fake;
        StreamingPlaybackHookSet hooks;
        hooks.add(&fake);
        const StreamingPlaybackHookSet none;
        using M = ManagedMusicSourcePolicy;
        using Skip = MixedPlaybackSkipControlPolicy;
        const QString pkg = fake.package();

        struct Case {
            const char* name;
            QString registered;
            QString unregistered;
        };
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
            QVERIFY2(c.unregistered != pkg, c.name);
        }

        // Another app's package among the track's values rules the service out.
        QCOMPARE(M::packageOf(hooks, {}, {.actualSource = "com.other.app", .songPath = "fakemusic:song:42"}), QString());
        QCOMPARE(StreamingSongIds::bySource(hooks, pkg, " fakemusic:song:42 "), Text("42"));
        QCOMPARE(StreamingSongIds::bySource(none, pkg, "fakemusic:song:42"), std::nullopt);
        QCOMPARE(StreamingSongIds::currentSource(hooks, fakeTrack()), Text(pkg));

        QVERIFY(Skip::isManagedSkipSource(hooks, "com.example.fakeapp"));
        QVERIFY(!Skip::isManagedSkipSource(hooks, "fake"));
        QVERIFY(!Skip::isManagedSkipSource(none, "com.example.fakeapp"));
        QVERIFY(Skip::hasMixedPlaylistSources(hooks, {Text("fake"), Text("local")}));
        QVERIFY(!Skip::hasMixedPlaylistSources(hooks, {Text("fake"), Text("fake_music")}));
        QCOMPARE(Skip::resolveCommandRoute(hooks, "fake_music", true).targetPackage, QStringLiteral("com.vessany.vsnplayer"));
        QCOMPARE(Skip::resolveCommandRoute(none, "fake_music", true).targetPackage, QStringLiteral("fake_music"));
        QVERIFY(Skip::isSkipControlEnabled(hooks, false, true, true, false, true, false, "fake_music"));
        QVERIFY(!Skip::isSkipControlEnabled(none, false, true, true, false, true, false, "fake_music"));

        QCOMPARE(M::rebindManagedPathToActiveSource(hooks, "com.other.app", "m 1", "fakemusic:song:42"),
                 Text("external_com.other.app:m%201"));
        QCOMPARE(M::rebindManagedPathToActiveSource(none, "com.other.app", "m 1", "fakemusic:song:42"),
                 Text("fakemusic:song:42"));

        MusicModel local;
        local.title = QStringLiteral("Library Title");
        QCOMPARE(AiEncyclopediaEntryPolicy::songTitle(hooks, local, fakeTrack()), Text("App Title"));
        QCOMPARE(AiEncyclopediaEntryPolicy::songTitle(none, local, fakeTrack()), Text("Library Title"));
        QCOMPARE(AiEncyclopediaEntryPolicy::trackIdentity(hooks, local, fakeTrack()), QStringLiteral("fakemusic:song:42"));
    }
};

QTEST_GUILESS_MAIN(TestStreamingPolicyHooks)
#include "tst_streaming_policy_hooks.moc"
