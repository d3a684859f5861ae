#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/playback/now_playing_snapshot.h"
#include "domain/playback/playback_rules.h"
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
        QTest::newRow("NetEase song, any case") << " EXTERNAL_com.vessany.vsncloudmusic:7 " << "com.vessany.vsncloudmusic";
        QTest::newRow("Apple Music song") << "external_com.vessany.vsnapplemusic:9" << "com.vessany.vsnapplemusic";
        QTest::newRow("Apple Music catalogue id") << "applemusic:song:9" << "com.vessany.vsnapplemusic";
        QTest::newRow("Apple Music link") << "applemusic://song/9" << "com.vessany.vsnapplemusic";
        QTest::newRow("Kugou link is not a report's") << "kugouhifi://song?songId=1" << "";
        QTest::newRow("QQ Music song") << "external_com.vessany.qqmusic:1" << "";
        QTest::newRow("local file") << "/music/a.flac" << "";
    }
    void anHttpTrackPathNamesItsService() {
        QFETCH(QString, path);
        QFETCH(QString, package);
        PlaybackState state;
        QList<PlaybackEffect> effects;
        PlaybackRules rules(state, 1'000, effects, appPlaybackHookSet());
        MusicModel track;
        track.name = QStringLiteral("Song");
        track.path = path;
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
        snapshot.sourceAudioBitDepth = 24;
        rules.applyNowPlayingV2Contract(snapshot, std::nullopt);
        QCOMPARE(state.contract.nowPlayingSourceBitDepth.value_or(0), qint64(shown));
    }
};

QTEST_GUILESS_MAIN(TestAppServicePlaybackAnswers)
#include "tst_app_service_playback_answers.moc"
