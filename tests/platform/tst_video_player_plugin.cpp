/*
 * Exercises VideoPlayerPlugin with a real media back end: a WAV file built in memory is written to
 * disk, handed to createPlayer and watched until it has loaded, then a missing file and a missing
 * library are tried. The result is cast to QMediaPlayer to read its state. Loading is
 * asynchronous, so status and errors are polled under a timeout while the event loop runs.
 */
#include "platform/video_player_plugin.h"
#include <QAudioOutput>
#include <QMediaPlayer>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QVideoSink>
#include <QtEndian>

namespace {
// Half a second of silence, 8 kHz mono 16-bit PCM.
QByteArray silentWav(int milliseconds) {
    // For 500 ms this gives 4000 samples and, at two bytes each, 8000 data bytes.
    const quint32 rate = 8000, samples = rate * milliseconds / 1000, dataBytes = samples * 2;
    QByteArray wav;
    auto u32 = [&wav](quint32 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 4); };
    auto u16 = [&wav](quint16 v) { v = qToLittleEndian(v); wav.append(reinterpret_cast<const char*>(&v), 2); };
    // The RIFF size leaves out the first 8 bytes of the file: 4 for WAVE, 24 for the fmt chunk and
    // 8 for the data header make 36, plus the samples, so 8036 for 500 ms. Order and width of the
    // fields are fixed by the format.
    wav += "RIFF"; u32(36 + dataBytes); wav += "WAVEfmt "; u32(16); u16(1); u16(1); u32(rate); u32(rate * 2); u16(2); u16(16);
    wav += "data"; u32(dataBytes);
    wav.append(QByteArray(dataBytes, '\0'));
    return wav;
}
}  // namespace

class TestVideoPlayerPlugin : public QObject {
    Q_OBJECT
private slots:
    // The back end is there and really reads media: a file loads with its length.
    void aPlayableFileLoads() {
        VideoPlayerPlugin plugin;
        QVERIFY(plugin.isAvailable());
        QTemporaryDir dir;
        QFile file(dir.filePath("clip.wav"));
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(silentWav(500));
        file.close();
        QVideoSink sink;
        // Declared after the sink, so it is destroyed first, while the sink the player refers to
        // still exists.
        const auto made = plugin.createPlayer(QUrl::fromLocalFile(file.fileName()), &sink);
        auto* player = qobject_cast<QMediaPlayer*>(made.get());
        QVERIFY(player);
        QCOMPARE(player->videoSink(), &sink);
        QVERIFY(player->audioOutput());
        QTRY_COMPARE_WITH_TIMEOUT(player->mediaStatus(), QMediaPlayer::LoadedMedia, 20000);
        QVERIFY2(qAbs(player->duration() - 500) <= 20, qPrintable(QString::number(player->duration())));
        QCOMPARE(player->playbackState(), QMediaPlayer::StoppedState);
    }

    void aMissingFileReportsAnError() {
        VideoPlayerPlugin plugin;
        QTemporaryDir dir;
        const auto made = plugin.createPlayer(QUrl::fromLocalFile(dir.filePath("missing.mp4")), nullptr);
        auto* player = qobject_cast<QMediaPlayer*>(made.get());
        QVERIFY(player);
        QSignalSpy errors(player, &QMediaPlayer::errorOccurred);
        // The failure may come before the spy is attached, so the player's stored error counts as
        // well as the signal.
        QTRY_VERIFY_WITH_TIMEOUT(player->error() != QMediaPlayer::NoError || !errors.isEmpty(), 20000);
        QCOMPARE(player->mediaStatus(), QMediaPlayer::InvalidMedia);
    }

    // Without its library the plug-in says so and makes no player.
    void aMissingLibraryMakesNoPlayer() {
        QTemporaryDir dir;
        VideoPlayerPlugin plugin(dir.filePath("libVessanyVideoPlayer.so"));
        QVERIFY(!plugin.isAvailable());
        QVERIFY(!plugin.createPlayer(QUrl::fromLocalFile(dir.filePath("clip.wav")), nullptr));
    }
};

QTEST_MAIN(TestVideoPlayerPlugin)
#include "tst_video_player_plugin.moc"
