/*
 * Runs PlaybackRules with the app's own hook set and checks the answers it gets about streaming
 * services. Each test builds a PlaybackState and an effects list, hands both to the rules, feeds
 * in a track, a snapshot or a pushed frame, and then reads the result from the state. The effects
 * are needed to construct the rules but are not examined. For polled songs the order matters:
 * applyNowPlayingV2Contract() comes first and leaves in the rules' state what a later track lookup
 * draws on.
 */
#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/playback_rules.h"
#include "domain/playback/streaming_app_frame_handler.h"
#include "domain/streaming/third_party_audio_quality.h"
#include <QJsonDocument>
#include <QTest>

// What the app's own services answer where the playback rules ask them about
// the player's HTTP reports: whose song a path names, whose bit depth counts.
class TestAppServicePlaybackAnswers : public QObject {
    Q_OBJECT
private slots:
    void anHttpTrackPathNamesItsService_data() {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("package");  // "" for none
        QTest::newRow("Kugou song") << "external_com.vessany.kugouhifi:12" << "com.vessany.kugouhifi";
        // The prefix is recognised in upper case and with spaces around the path, and the package
        // still comes out in its plain lower-case form.
        QTest::newRow("NetEase song, any case") << " EXTERNAL_com.vessany.vsncloudmusic:7 " << "com.vessany.vsncloudmusic";
        QTest::newRow("Apple Music song") << "external_com.vessany.vsnapplemusic:9" << "com.vessany.vsnapplemusic";
        // Apple Music paths are recognised in three forms, the external_ prefix, the catalogue id
        // and the link; all three lead to the same package.
        QTest::newRow("Apple Music catalogue id") << "applemusic:song:9" << "com.vessany.vsnapplemusic";
        QTest::newRow("Apple Music link") << "applemusic://song/9" << "com.vessany.vsnapplemusic";
        QTest::newRow("Kugou link is not a report's") << "kugouhifi://song?songId=1" << "";
        QTest::newRow("QQ Music song") << "external_com.vessany.qqmusic:1" << "";
        QTest::newRow("local file") << "/music/a.flac" << "";
    }
    void anHttpTrackPathNamesItsService() {
        QFETCH(QString, path);
        QFETCH(QString, package);
        // The rules write into this state, so it is declared before them and read after the call.
        PlaybackState state;
        QList<PlaybackEffect> effects;
        PlaybackRules rules(state, 1'000, effects, appPlaybackHookSet());
        MusicModel track;
        track.name = QStringLiteral("Song");
        track.path = path;
        // The return value and the stored package have to agree: true with a package named, false
        // with none. For "/music/a.flac" that is false and an empty string.
        QCOMPARE(rules.syncThirdPartyCurrentPlayingFromHttp(track), !package.isEmpty());
        QCOMPARE(state.app.activePlaybackPackageName.value_or(QString()), package);
    }

    // Apple Music's songs show a source bit depth only from the player's own app at report version 1.
    void appleMusicTrustsOnlyItsAppsReport_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<int>("version");
        QTest::addColumn<int>("shown");  // 0 for none
        QTest::newRow("player's app, version 1") << "com.apple.android.music" << 1 << 24;
        QTest::newRow("player's app, version 2") << "com.apple.android.music" << 2 << 0;
        // Case is ignored, but the whole name has to match: the classical app's package begins
        // with the same text and still gets no bit depth.
        QTest::newRow("upper case package") << "COM.APPLE.ANDROID.MUSIC" << 1 << 24;
        QTest::newRow("the service's own package") << "com.vessany.vsnapplemusic" << 1 << 0;
        QTest::newRow("the classical app") << "com.apple.android.music.classical" << 1 << 0;
    }
    void appleMusicTrustsOnlyItsAppsReport() {
        QFETCH(QString, package);
        QFETCH(int, version);
        QFETCH(int, shown);
        PlaybackState state;
        QList<PlaybackEffect> effects;
        PlaybackRules rules(state, 1'000, effects, appPlaybackHookSet());
        NowPlayingSnapshot snapshot;
        snapshot.packageName = package;
        snapshot.technicalInfoVersion = version;
        // Every row reports 24 bits, so a result of 0 means the rules held the figure back, not
        // that it was missing.
        snapshot.sourceAudioBitDepth = 24;
        rules.applyNowPlayingV2Contract(snapshot, std::nullopt);
        // No stored depth reads as 0 here, matching the table's way of writing none. The cast
        // gives both sides of QCOMPARE the same type.
        QCOMPARE(state.contract.nowPlayingSourceBitDepth.value_or(0), qint64(shown));
    }

    // A streaming song's quality badge is the same whether the player pushed
    // what it plays or the poll read it over HTTP: both keep the app's label.
    void aQualityLabelReadsTheSameBothWays_data() {
        QTest::addColumn<QString>("package");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("format");
        QTest::newRow("NetEase hi-res") << "com.vessany.vsncloudmusic" << "hires" << "flac";
        QTest::newRow("Kugou lossless") << "com.vessany.kugouhifi" << "无损" << "mp3";
        QTest::newRow("QQ Music master") << "com.vessany.qqmusic" << "master" << "flac";
        QTest::newRow("an app's own word") << "com.example.radio" << "studio" << "aac";
    }
    void aQualityLabelReadsTheSameBothWays() {
        QFETCH(QString, package);
        QFETCH(QString, label);
        QFETCH(QString, format);
        // Both routes use the same hooks, so a difference in the result can only come from the
        // route.
        const StreamingPlaybackHookSet& hooks = appPlaybackHookSet();
        QList<PlaybackEffect> effects;

        PlaybackState pushed;
        PlaybackRules pushRules(pushed, 1'000, effects, hooks);
        // The pushed route: one flat frame goes through the handler, which updates "pushed" by way
        // of pushRules.
        StreamingAppFrameHandler(pushRules).handle(QJsonObject{{"metadata_key_source", package},
                                                               {"metadata_key_title", "Song"},
                                                               {"metadata_key_artist", "Singer"},
                                                               {"format", format},
                                                               {"qualityLabel", label}});

        PlaybackState polled;
        PlaybackRules pollRules(polled, 1'000, effects, hooks);
        // The polled route carries the same title, artist, format and label, but nested under
        // source, track and sourceAudio.
        const QJsonObject reply{{"active", true},
                                {"source", QJsonObject{{"kind", "app"}, {"packageName", package}}},
                                {"track", QJsonObject{{"mediaId", "12"}, {"title", "Song"}, {"artist", "Singer"}}},
                                {"sourceAudio", QJsonObject{{"format", format}, {"qualityLabel", label}}}};
        const NowPlayingSnapshot snapshot = NowPlayingSnapshot::fromJson(reply, 900, 1'000, "127.0.0.1", 5000);
        // Has to run before the track is synced below, because the rules keep the snapshot's label
        // and media id from this call.
        QVERIFY(pollRules.applyNowPlayingV2Contract(snapshot, std::nullopt));
        const std::optional<MusicModel> track = snapshot.toMusicModel(hooks, nullptr);
        QVERIFY(track);
        QVERIFY(pollRules.syncThirdPartyCurrentPlayingFromHttp(*track));

        // Both optionals are dereferenced below, so the test stops here if either route stored no
        // song.
        QVERIFY(pushed.app.thirdPartyMusicInfo && polled.app.thirdPartyMusicInfo);
        // Each label is first compared with the one that was sent. Comparing only the two badges
        // would also pass if both routes had lost it.
        QCOMPARE(pushed.app.thirdPartyMusicInfo->qualityLabel, std::optional<QString>(label));
        QCOMPARE(polled.app.thirdPartyMusicInfo->qualityLabel, std::optional<QString>(label));
        // Joins the resolved label and icon into one string, so a single comparison covers both.
        // The same 48'000 goes in for either route.
        const auto badge = [&](const PlaybackState& s) {
            const ThirdPartyAudioQuality q = ThirdPartyAudioQuality::resolve(hooks, *s.app.thirdPartyMusicInfo, 48'000);
            return q.label + u' ' + q.iconAsset();
        };
        QCOMPARE(badge(polled), badge(pushed));
    }

    // The label belongs to the snapshot's own track: one the poll did not describe does not take it.
    void aQualityLabelStaysWithItsTrack() {
        const StreamingPlaybackHookSet& hooks = appPlaybackHookSet();
        QList<PlaybackEffect> effects;
        PlaybackState state;
        PlaybackRules rules(state, 1'000, effects, hooks);
        NowPlayingSnapshot snapshot;
        snapshot.hasActivePlayback = true;
        snapshot.packageName = QStringLiteral("com.vessany.vsncloudmusic");
        snapshot.mediaId = QStringLiteral("12");
        snapshot.sourceAudioQualityLabel = QStringLiteral("hires");
        rules.applyNowPlayingV2Contract(snapshot, std::nullopt);
        MusicModel other;
        other.name = QStringLiteral("Other");
        other.sourcePlatform = snapshot.packageName;
        // The snapshot describes media id 12 and this track is 13. Service and package agree, so
        // only the id can keep the label away.
        other.sourceId = QStringLiteral("13");
        QVERIFY(!rules.thirdPartyInfoFromHttpCurrentPlaying(other, snapshot.packageName).qualityLabel);
        // Only the id changes on the same object, and the label now appears. The track itself
        // never carried one, so it must come from the snapshot applied earlier.
        other.sourceId = snapshot.mediaId;
        QCOMPARE(rules.thirdPartyInfoFromHttpCurrentPlaying(other, snapshot.packageName).qualityLabel,
                 std::optional<QString>(QStringLiteral("hires")));
    }
};

QTEST_GUILESS_MAIN(TestAppServicePlaybackAnswers)
#include "tst_app_service_playback_answers.moc"
