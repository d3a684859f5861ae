#include "fake_clock.h"
#include "presentation/screens/music/music_screen_controller.h"
#include "providers/music_provider.h"
#include <QTest>

// The audio row of the song information: the quality picture, a streaming
// service's own quality badge with the key of its sheet, and the CD chip.
class TestMusicScreenSongBadges : public QObject {
    Q_OBJECT

private slots:
    void appTrackBadges_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("service");
        QTest::addColumn<QString>("badge");
        QTest::addColumn<QString>("buttonKey");
        QTest::addColumn<bool>("qualityIcon");
        QTest::addColumn<bool>("cdChip");
        QTest::newRow("Rodaz OvAv super master")
            << R"("metadata_key_source":"com.vessany.kugouhifi","qualityLabel":"超母带","format":"flac","sampleRate":192,"bitDepth":24,"channels":2)"
            << "kugou" << "superMaster" << "kugou-music-player-quality-button" << false << false;
        QTest::newRow("NetEase lossless")
            << R"("metadata_key_source":"com.vessany.vsncloudmusic","qualityLabel":"lossless","format":"flac","sampleRate":44.1,"bitDepth":16,"channels":2)"
            << "netease" << "lossless" << "netease-music-player-quality-button" << false << false;
        QTest::newRow("QQ Music SQ")
            << R"("metadata_key_source":"com.vessany.qqmusic","qualityLabel":"SQ","format":"flac","sampleRate":44.1,"bitDepth":16,"channels":2)"
            << "qq" << "sq" << "qq-music-player-quality-button" << false << false;
        QTest::newRow("another app: quality picture, no key")
            << R"("metadata_key_source":"com.example.player","format":"flac","sampleRate":44.1,"bitDepth":16,"channels":2)"
            << "" << "" << "" << true << false;
        QTest::newRow("the device's CD player")
            << R"("metadata_key_source":"com.vessany.vsncd","actualSource":"com.vessany.vsncd","title":"Track 1")"
            << "" << "" << "" << false << true;
    }
    void appTrackBadges() {
        QFETCH(QString, frame);
        QFETCH(QString, service);
        QFETCH(QString, badge);
        QFETCH(QString, buttonKey);
        QFETCH(bool, qualityIcon);
        QFETCH(bool, cdChip);
        FakeClock clock;
        MusicProvider music(clock);
        MusicScreenController screen;
        screen.setMusic(&music);
        music.handleRealtimeMessage(QStringLiteral(R"({"type":"hirdPartyMusicType","title":"Song",)") + frame + u'}');
        QCOMPARE(screen.songInfoVariant(), QString("app"));
        QCOMPARE(screen.serviceBadgeService(), service);
        QCOMPARE(screen.serviceBadgeType(), badge);
        QCOMPARE(screen.qualityButtonKey(), buttonKey);
        QCOMPARE(!screen.serviceBadgeLabel().isEmpty(), !badge.isEmpty());
        QCOMPARE(!screen.qualityIconUrl().isEmpty(), qualityIcon);
        QCOMPARE(screen.cdRippingVisible(), cdChip);
    }

    // A QQ Music quality fetched for another track is ignored.
    void qqFetchedQualityBelongsToItsTrack() {
        FakeClock clock;
        MusicProvider music(clock);
        MusicScreenController screen;
        screen.setMusic(&music);
        music.handleRealtimeMessage(QStringLiteral(
            R"({"type":"hirdPartyMusicType","title":"晴天","metadata_key_source":"com.vessany.qqmusic","songPath":"external_com.vessany.qqmusic:001AAA","qualityLabel":"HQ"})"));
        QCOMPARE(screen.serviceBadgeType(), QString("hq"));
        screen.setQqMusicPlaybackQuality(QStringLiteral("qqmusic:song:mid:999ZZZ"), QStringLiteral("master_tape"));
        QCOMPARE(screen.serviceBadgeType(), QString("hq"));
    }

    // A library track: the quality picture by its rate; the CD chip from the audio input.
    void libraryTrackQualityPictureAndCdInput_data() {
        QTest::addColumn<qint64>("rate");
        QTest::addColumn<QString>("input");
        QTest::addColumn<QString>("icon");
        QTest::addColumn<bool>("cdChip");
        QTest::newRow("96 kHz") << qint64(96000) << "" << "icon_lossless.svg" << false;
        QTest::newRow("192 kHz") << qint64(192000) << "" << "icon_master.svg" << false;
        QTest::newRow("CD input") << qint64(44100) << "cd" << "icon_lossless.svg" << true;
    }
    void libraryTrackQualityPictureAndCdInput() {
        QFETCH(qint64, rate);
        QFETCH(QString, input);
        QFETCH(QString, icon);
        QFETCH(bool, cdChip);
        FakeClock clock;
        MusicProvider music(clock);
        MusicScreenController screen;
        screen.setMusic(&music);
        if (!input.isEmpty()) screen.setCurrentAudioInput(input);
        MusicModel track;
        track.name = track.path = QStringLiteral("/m/a.flac");
        track.format = QStringLiteral("flac");
        track.sampleRate = rate;
        track.channels = 2;
        track.bitDepth = 24;
        music.setCurrentPlayingMusic(track);
        QCOMPARE(screen.songInfoVariant(), QString("library"));
        QVERIFY2(screen.qualityIconUrl().endsWith(icon), qPrintable(screen.qualityIconUrl()));
        QCOMPARE(screen.qualityButtonKey(), QString());
        QCOMPARE(screen.cdRippingVisible(), cdChip);
    }
};

QTEST_GUILESS_MAIN(TestMusicScreenSongBadges)
#include "tst_music_screen_song_badges.moc"
