/*
 * Builds a track from a table row, has it turned into a line of audio badges and compares the text
 * exactly, so wording, order and spacing are all pinned. One slot covers both kinds of track: the
 * flag in the row decides which structure is filled and which formatter runs. Both formatters take
 * a MusicProvider, which is given its playback hooks before the call.
 */
#include "app_streaming_services.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "fake_clock.h"
#include "providers/playback_audio_info_text.h"
#include "providers/music_provider.h"
#include <QTest>

class TestPlaybackAudioInfoText : public QObject {
    Q_OBJECT
private slots:
    // App tracks read rate, bit, ch; library tracks rate, ch, bit.
    void ordersBadgesByTrackKind_data() {
        QTest::addColumn<bool>("appTrack");
        // The unit depends on the row: kHz for app tracks, Hz for library tracks, so 44.1 and
        // 44100.0 both come out as 44.1kHz.
        QTest::addColumn<double>("rate");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("text");
        QTest::newRow("app track") << true << 44.1 << "flac" << "44.1kHz 16bit 2ch";
        QTest::newRow("library track in Hz") << false << 44100.0 << "flac" << "44.1kHz 2ch 16bit";
        QTest::newRow("library DSD64") << false << 2822400.0 << "dsf" << "DSD64 2ch 16bit";
        // 352800 × 8 = 2822400, the DSD64 rate, so with the dsf format this rate reads as DSD64;
        // the same number with flac stays 352.8kHz.
        QTest::newRow("library odd rate with dsd hint") << false << 352800.0 << "dsf" << "DSD64 2ch 16bit";
        QTest::newRow("library odd rate without hint") << false << 352800.0 << "flac" << "352.8kHz 2ch 16bit";
    }
    void ordersBadgesByTrackKind() {
        QFETCH(bool, appTrack);
        QFETCH(double, rate);
        QFETCH(QString, format);
        QFETCH(QString, text);
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        QString built;
        if (appTrack) {
            ThirdPartyMusicInfo info;
            info.sampleRateKhz = rate;
            info.bitDepth = 16;
            info.channels = 2;
            info.format = format;
            built = PlaybackAudioInfoText::forAppTrack(info, provider);
        } else {
            MusicModel track;
            // The cast cuts off a fraction, so library rows need whole Hz.
            track.sampleRate = qint64(rate);
            track.bitDepth = 16;
            track.channels = 2;
            track.format = format;
            built = PlaybackAudioInfoText::forLibraryTrack(track, provider);
        }
        QCOMPARE(built, text);
    }

    void emptyWhenNothingIsKnown() {
        FakeClock clock;
        MusicProvider provider(clock);
        provider.setPlaybackHooks(appPlaybackHookSet());
        QCOMPARE(PlaybackAudioInfoText::forLibraryTrack(MusicModel{}, provider), QString());
    }
};

QTEST_GUILESS_MAIN(TestPlaybackAudioInfoText)
#include "tst_playback_audio_info_text.moc"
