#include "features/kugou_music/domain/kugou_track_identity.h"
#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "fake_clock.h"
#include "domain/playback/device_player_frame_handler.h"
#include "providers/music_provider.h"
#include <QJsonDocument>
#include <QJsonObject>
#include <QTest>

namespace {
const QString kStreamingType = QStringLiteral("hirdPartyMusicType");
const QString kDevicePlayerType = QStringLiteral("hirdPartyMusicTypeVSN");

QJsonObject songFrame(const QString& type, const QString& album) {
    QJsonObject o{{"type", type}, {"title", "Song"}, {"artist", "Singer"}, {"album", album}, {"duration", 200'000}};
    if (type == kStreamingType) o.insert("metadata_key_source", "com.vessany.qqmusic");
    else {
        o.insert("source", "local");
        o.insert("songPath", "/music/song.flac");
    }
    return o;
}

void send(MusicProvider& provider, const QJsonObject& o) {
    provider.handleRealtimeMessage(QString::fromUtf8(QJsonDocument(o).toJson(QJsonDocument::Compact)));
}

MusicModel libraryTrack(const QString& path, qint64 trackId) {
    MusicModel m;
    m.name = m.path = path;
    m.title = QStringLiteral("Song");
    m.artist = QStringLiteral("Singer");
    m.duration = 200'000;
    if (trackId > 0) m.trackId = trackId;
    return m;
}
}  // namespace

class TestMetadataFrameHandling : public QObject {
    Q_OBJECT
private slots:
    // The same track twice: within 2 s the repeat is dropped, later it is
    // merged, and near the end (single-track loop) it restarts progress.
    void repeatedFramesOfOneTrack_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<qint64>("delayMs");
        QTest::addColumn<qint64>("positionMs");
        QTest::addColumn<QString>("album");
        QTest::addColumn<bool>("restarted");
        for (const QString& type : {kStreamingType, kDevicePlayerType}) {
            const QByteArray t = type.toUtf8();
            QTest::newRow((t + ": within 2 s dropped").constData()) << type << qint64(1'999) << qint64(10'000) << "First" << false;
            QTest::newRow((t + ": after 2 s merged").constData()) << type << qint64(2'000) << qint64(10'000) << "Second" << false;
            QTest::newRow((t + ": at 95 % restarts").constData()) << type << qint64(1'000) << qint64(190'000) << "Second" << true;
        }
    }
    void repeatedFramesOfOneTrack() {
        QFETCH(QString, type);
        QFETCH(qint64, delayMs);
        QFETCH(qint64, positionMs);
        QFETCH(QString, album);
        QFETCH(bool, restarted);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        send(provider, songFrame(type, "First"));
        QVERIFY(provider.isPlaying());
        provider.apply([&](PlaybackRules& r) { r.updateRealTimeProgress(positionMs, 200'000, true, {}, {}, {}, {}); });
        clock.advance(delayMs);
        send(provider, songFrame(type, "Second"));
        QCOMPARE(provider.state().app.thirdPartyMusicInfo->album, std::optional<QString>(album));
        QCOMPARE(provider.currentPositionMs() < 1'000, restarted);
    }

    // The local player's short notice after its full frame of the same track.
    void localPlayerNotice_data() {
        QTest::addColumn<qint64>("delayMs");
        QTest::addColumn<QString>("title");
        QTest::addColumn<QString>("album");
        QTest::newRow("1 s after the full frame: cover only") << qint64(1'000) << "Song" << "First";
        QTest::newRow("2.5 s later: applied") << qint64(2'500) << "Song" << "Second";
        QTest::newRow("another track: applied") << qint64(500) << "Other" << "Second";
    }
    void localPlayerNotice() {
        QFETCH(qint64, delayMs);
        QFETCH(QString, title);
        QFETCH(QString, album);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        send(provider, songFrame(kDevicePlayerType, "First"));
        clock.advance(delayMs);
        send(provider, QJsonObject{{"type", kStreamingType},
                                   {"metadata_key_source", "com.vessany.vsnplayer"},
                                   {"title", title},
                                   {"artist", "Singer"},
                                   {"album", "Second"},
                                   {"coverUrl", "http://127.0.0.1:5000/cover.jpg"}});
        const auto& info = provider.state().app.thirdPartyMusicInfo;
        QCOMPARE(info->title, std::optional<QString>(title));
        QCOMPARE(info->album, std::optional<QString>(album));
        QCOMPARE(info->artworkUrl, std::optional<QString>("http://127.0.0.1:5000/cover.jpg"));
    }

    // The library track a play command showed stays unless the device names another.
    void deviceFrameConfirmsOrReplacesTheLocalTrack_data() {
        QTest::addColumn<QString>("localPath");
        QTest::addColumn<qint64>("localTrackId");
        QTest::addColumn<QString>("framePath");
        QTest::addColumn<qint64>("frameTrackId");
        QTest::addColumn<QString>("frameTitle");
        QTest::addColumn<bool>("kept");
        QTest::newRow("same path") << "/music/song.flac" << qint64(0) << "/music/song.flac" << qint64(0) << "Song" << true;
        QTest::newRow("another path and title")
            << "/music/song.flac" << qint64(0) << "/music/other.flac" << qint64(0) << "Other" << false;
        QTest::newRow("CUE, same track") << "/music/album.cue" << qint64(3) << "/music/album.cue" << qint64(3) << "Song" << true;
        QTest::newRow("CUE, next track") << "/music/album.cue" << qint64(3) << "/music/album.cue" << qint64(4) << "Song" << false;
        QTest::newRow("Kugou path, other track id") << "external_com.vessany.kugouhifi:77" << qint64(3)
                                                    << "external_com.vessany.kugouhifi:77" << qint64(4) << "Song" << true;
    }
    void deviceFrameConfirmsOrReplacesTheLocalTrack() {
        QFETCH(QString, localPath);
        QFETCH(qint64, localTrackId);
        QFETCH(QString, framePath);
        QFETCH(qint64, frameTrackId);
        QFETCH(QString, frameTitle);
        QFETCH(bool, kept);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        provider.apply([&](PlaybackRules& r) { r.setCurrentPlayingMusic(libraryTrack(localPath, localTrackId)); });
        QJsonObject frame = songFrame(kDevicePlayerType, "Album");
        frame.insert("songPath", framePath);
        frame.insert("title", frameTitle);
        if (frameTrackId > 0) frame.insert("trackId", frameTrackId);
        send(provider, frame);
        QCOMPARE(provider.state().track.currentMusic.has_value(), kept);
        QVERIFY(provider.state().app.thirdPartyMusicInfo.has_value());
        if (kept) QCOMPARE(provider.state().identity.currentTrackIdentifier, provider.state().identity.lastThirdPartyIdentifier);
    }

    void sparserRepeatKeepsKnownDetails() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        QJsonObject rich = songFrame(kDevicePlayerType, "Album");
        rich.insert("coverUrl", "http://127.0.0.1:5000/cover.jpg");
        rich.insert("format", "FLAC");
        rich.insert("bitDepth", 24);
        rich.insert("sampleRate", 96000);
        send(provider, rich);
        clock.advance(2'500);
        QJsonObject sparse = songFrame(kDevicePlayerType, "Album");
        sparse.insert("format", "unknown");
        sparse.insert("bitDepth", 0);
        send(provider, sparse);
        const auto& info = provider.state().app.thirdPartyMusicInfo;
        QCOMPARE(info->artworkUrl, std::optional<QString>("http://127.0.0.1:5000/cover.jpg"));
        QCOMPARE(info->format, std::optional<QString>("flac"));
        QCOMPARE(info->bitDepth, std::optional<qint64>(24));
        QCOMPARE(info->sampleRateKhz, std::optional<double>(96));
    }

    // A described source without anything to show ends the current app track.
    void emptyDescriptionRemovesTheAppTrack() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        send(provider, songFrame(kStreamingType, "Album"));
        clock.advance(2'500);
        send(provider, QJsonObject{{"type", kStreamingType}, {"metadata_key_source", "com.vessany.qqmusic"}});
        QVERIFY(!provider.state().app.thirdPartyMusicInfo.has_value());
    }

    // A new Kugou HiFi track while the device is paused neither plays nor
    // opens the track-change window; while it plays, the window opens.
    void newKugouTrackFollowsTheDevicesPlayState_data() {
        QTest::addColumn<bool>("devicePlaying");
        QTest::newRow("paused") << false;
        QTest::newRow("playing") << true;
    }
    void newKugouTrackFollowsTheDevicesPlayState() {
        QFETCH(bool, devicePlaying);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        const auto kugouSong = [](const QString& id) {
            return QJsonObject{{"type", kStreamingType}, {"metadata_key_source", "com.vessany.kugouhifi"},
                               {"songId", id},           {"title", "Song " + id},
                               {"artist", "Singer"},     {"format", "flac"}};
        };
        send(provider, kugouSong("1"));
        clock.advance(1'000);
        send(provider, QJsonObject{{"type", "typePausePlayback"}, {"isPlaying", devicePlaying}});
        clock.advance(1'000);
        send(provider, kugouSong("2"));
        QCOMPARE(KugouTrackIdentity::songId(*provider.state().app.thirdPartyMusicInfo), std::optional<QString>("2"));
        QCOMPARE(provider.isPlaying(), devicePlaying);
        QCOMPARE(provider.state().handOver.transitionUntil.has_value(), devicePlaying);
    }

    void cdFormatGetsCdParameters_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<double>("rate");
        QTest::addColumn<double>("shownRate");
        QTest::addColumn<qint64>("shownDepth");
        QTest::newRow("Audio CD without rate") << "Audio CD" << 0.0 << 44.1 << qint64(16);
        QTest::newRow("cd with all parameters") << "cd" << 48.0 << 48.0 << qint64(24);
        QTest::newRow("flac without rate") << "flac" << 0.0 << 0.0 << qint64(24);
    }
    void cdFormatGetsCdParameters() {
        QFETCH(QString, format);
        QFETCH(double, rate);
        QFETCH(double, shownRate);
        QFETCH(qint64, shownDepth);
        ThirdPartyMusicInfo info;
        info.format = format;
        info.sampleRateKhz = rate;
        info.channels = 2;
        info.bitDepth = 24;
        const auto out = DevicePlayerFrameHandler::withCdDefaults(info);
        QCOMPARE(out.sampleRateKhz.value_or(0), shownRate);
        QCOMPARE(out.bitDepth.value_or(0), shownDepth);
    }
};

QTEST_GUILESS_MAIN(TestMetadataFrameHandling)
#include "tst_metadata_frame_handling.moc"
