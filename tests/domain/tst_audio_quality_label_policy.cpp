/*
 * Checks the texts that describe audio quality: the rate, channel and bit badges, the format word,
 * and the labels for resampling and hardware output. Tables compare the finished text for given
 * tracks, devices, playback states or plain values. Format words also depend on the services in a
 * hook set, so some tests use the app's own set, while others compare a set holding one fake
 * service with an empty set. Optional results go through value_or, so an empty string in a row
 * means no word.
 */
#include "app_streaming_services.h"
#include "domain/playback/audio_quality_label_policy.h"
#include <QTest>

using L = AudioQualityLabelPolicy;

namespace {
// Rates are in Hz. Leaving bits at 0 keeps bitDepth unset, which is how the DSD and AirPlay rows
// describe a track without a known depth.
MusicModel libraryTrack(qint64 sampleRate, const QString& format, qint64 channels, qint64 bits = 0) {
    MusicModel m;
    m.name = QStringLiteral("Track");
    m.path = QStringLiteral("/music/track.") + format;
    m.sampleRate = sampleRate;
    m.format = format;
    m.channels = channels;
    if (bits > 0) m.bitDepth = bits;
    return m;
}

// In the rows below, mode "2" is DoP and mode "1" is D2P.
L::DeviceAudio coaxial(const QString& mode, std::optional<bool> volumeControl) {
    L::DeviceAudio d;
    d.currentAudioOutput = QStringLiteral("COAXIAL_FIBER");
    d.dsdOutputMode = mode;
    d.digitalSignalOutputVolumeControl = volumeControl;
    return d;
}

// A service the app does not know, whose app goes by "fake:" values and whose songs are worded by their rate.
class RateWordedFakeHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.example.fakemusic"); }
    // Matches by prefix, so both "fake:7" on a track and "fake:app" as the leading package belong
    // to this service.
    bool isSourceAppValue(const QString& value) const override { return value.startsWith(u"fake:"); }
    bool wordsFormatBySampleRate() const override { return true; }
};

// A service the app does not know whose app writes its own levels ("fake_hq") and name ("fakemusic") as the format.
class FormatWordFakeHooks final : public StreamingPlaybackHooks {
public:
    QString package() const override { return QStringLiteral("com.example.fakewords"); }
    // The match is exact, so the test's "Fake-HQ" is recognised only if the policy has lower-cased
    // it and turned the hyphen into an underscore.
    bool isOwnQualityLevel(const QString& word) const override { return word == u"fake_hq"; }
    bool isServiceWord(const QString& word) const override { return word == u"fakemusic"; }
};
}  // namespace

// The table columns below need these types known to Qt's meta-type system, and the macro has to
// stand at global scope, outside the unnamed namespace.
Q_DECLARE_METATYPE(L::DeviceAudio)
Q_DECLARE_METATYPE(L::Playback)
Q_DECLARE_METATYPE(MusicModel)

class TestAudioQualityLabelPolicy : public QObject {
    Q_OBJECT
private slots:
    // The badge row text and the format word of a library track.
    void labelsLibraryTrack_data() {
        QTest::addColumn<MusicModel>("track");
        QTest::addColumn<L::DeviceAudio>("device");
        QTest::addColumn<L::Playback>("playback");
        QTest::addColumn<QString>("badges");
        QTest::addColumn<QString>("word");

        const MusicModel dsf = libraryTrack(2822400, QStringLiteral("dsf"), 2);
        const L::Playback plain;
        // DoP packs 16 DSD bits into each PCM sample, so 2822400 / 16 gives 176400 Hz. No bit
        // depth is shown, and the word fits the carried rate: 母带 here, 超母带 in the 192 kHz rows.
        QTest::newRow("DoP DSD64 over coaxial") << dsf << coaxial("2", true) << plain << "176.4kHz 2CH" << "母带";
        QTest::newRow("D2P DSD64 over coaxial") << dsf << coaxial("1", true) << plain << "192.0kHz 2CH 16bit" << "超母带";
        // The mode is still "2", but with volume control false the result equals that of the D2P
        // row.
        QTest::newRow("volume control off locks D2P")
            << dsf << coaxial("2", false) << plain << "192.0kHz 2CH 16bit" << "超母带";
        L::DeviceAudio hdmi = coaxial("2", true);
        hdmi.currentAudioOutput = QStringLiteral("HDMI_AUDIO");
        // DSD128 in DoP would need 5644800 / 16 = 352800 Hz. The expected text is the 192 kHz one
        // of D2P, although mode "2" is set.
        QTest::newRow("DSD128 on HDMI in DoP")
            << libraryTrack(5644800, QStringLiteral("dsf"), 2) << hdmi << plain << "192.0kHz 2CH 16bit" << "超母带";
        QTest::newRow("DSD on the analogue output keeps its own rate")
            << dsf << L::DeviceAudio{} << plain << "DSD64 2ch" << "dsf";
        // Small "ch" goes with text about the track itself, capital "CH" with text about what is
        // sent out; the rows of this table keep to that.
        QTest::newRow("library order rate, ch, bit")
            << libraryTrack(44100, QStringLiteral("flac"), 2, 16) << L::DeviceAudio{} << plain << "44.1kHz 2ch 16bit" << "FLAC";

        L::Playback upsampling;
        // 44100 times 4 is 176400. The badge shows this processed rate, while the word still names
        // the track's own format.
        upsampling.audioProcessing = AudioProcessingState{QStringLiteral("pcm_upsampling"), 44100, 176400, 4};
        QTest::newRow("PCM upsampling x4")
            << libraryTrack(44100, QStringLiteral("flac"), 2, 16) << L::DeviceAudio{} << upsampling << "176.4kHz 2CH 16bit" << "FLAC";
        L::Playback toDsd;
        // No output rate is given, yet DSD128 is expected, and the track's 24 bits give way to
        // 1bit.
        toDsd.audioProcessing = AudioProcessingState{QStringLiteral("pcm_to_dsd"), 44100, std::nullopt, std::nullopt};
        QTest::newRow("PCM to DSD")
            << libraryTrack(44100, QStringLiteral("flac"), 2, 24) << L::DeviceAudio{} << toDsd << "DSD128 2CH 1bit" << "FLAC";

        L::Playback mqa;
        // The rate comes from playback (352800) and the depth from the track (24). The word ends
        // in a full stop here; the detected-only row below has none, and it keeps the track's 48
        // kHz because it sets no output rate.
        mqa.mqaStatus = MqaPlaybackStatus{0, 2};
        mqa.outputSampleRate = 352800;
        QTest::newRow("MQA light 2")
            << libraryTrack(44100, QStringLiteral("flac"), 2, 24) << L::DeviceAudio{} << mqa << "352.8kHz 2CH 24bit" << "MQA.";
        L::Playback detected;
        detected.mqaStatus = MqaPlaybackStatus{3, 0};
        QTest::newRow("MQA detected only")
            << libraryTrack(48000, QStringLiteral("flac"), 2, 24) << L::DeviceAudio{} << detected << "48.0kHz 2ch 24bit" << "MQA";
        L::Playback airplay;
        // The track has no rate, channels or depth, so rate and channels must come from playback.
        // Neither side supplies the 16 bits; the policy adds them itself.
        airplay.isAirPlaySource = true;
        airplay.isLocalSource = false;
        airplay.outputSampleRate = 44100;
        airplay.outputChannels = 2;
        QTest::newRow("AirPlay shows PCM and 16 bit")
            << libraryTrack(0, QStringLiteral("aac"), 0) << L::DeviceAudio{} << airplay << "44.1kHz 2CH 16bit" << "PCM";
        MusicModel kugou = libraryTrack(96000, QStringLiteral("lossless"), 2, 24);
        kugou.sourcePlatform = QStringLiteral("com.vessany.kugouhifi");
        QTest::newRow("Kugou app track gets no rate word")
            << kugou << L::DeviceAudio{} << plain << "96.0kHz 2ch 24bit" << "无损";
        // Same track as in the row before except for sourcePlatform, so the service alone turns 无损
        // into the 96 kHz word 母带.
        MusicModel cloud = libraryTrack(96000, QStringLiteral("lossless"), 2, 24);
        cloud.sourcePlatform = QStringLiteral("com.vessany.vsncloudmusic");
        QTest::newRow("cloud music track gets the rate word")
            << cloud << L::DeviceAudio{} << plain << "96.0kHz 2ch 24bit" << "母带";
    }
    void labelsLibraryTrack() {
        QFETCH(MusicModel, track);
        QFETCH(L::DeviceAudio, device);
        QFETCH(L::Playback, playback);
        QFETCH(QString, badges);
        QFETCH(QString, word);
        QCOMPARE(L::outputAwareAudioInfoText(track, device, playback), badges);
        QCOMPARE(L::currentMusicFormatLabel(appPlaybackHookSet(), track, device, playback).value_or(QString()), word);
    }

    // Whose song it is and how its word is chosen is the services' say: one the app does not know is asked too.
    void theFormatWordAsksTheServices() {
        // The hook set is given this object's address, so the object is declared first and
        // destroyed after the set.
        const RateWordedFakeHooks fake;
        StreamingPlaybackHookSet hooks;
        hooks.add(&fake);
        MusicModel track = libraryTrack(96000, QStringLiteral("flac"), 2, 24);
        track.sourcePlatform = QStringLiteral("fake:7");
        QCOMPARE(L::currentMusicFormatLabel(hooks, track, {}, {}).value_or(QString()), QStringLiteral("母带"));
        // With no service to claim "fake:7", the word falls back to the file format.
        QCOMPARE(L::currentMusicFormatLabel(StreamingPlaybackHookSet(), track, {}, {}).value_or(QString()),
                 QStringLiteral("FLAC"));
        // A library track played while the service's app leads is its song too.
        MusicModel played = libraryTrack(96000, QStringLiteral("flac"), 2, 24);
        // This track has no sourcePlatform, so the leading package has to tie it to the service;
        // without that package the last comparison gives FLAC.
        played.path = QStringLiteral("https://cdn.example.test/7");
        L::Playback leading;
        leading.activePlaybackPackageName = QStringLiteral("fake:app");
        QCOMPARE(L::currentMusicFormatLabel(hooks, played, {}, leading).value_or(QString()), QStringLiteral("母带"));
        QCOMPARE(L::currentMusicFormatLabel(hooks, played, {}, {}).value_or(QString()), QStringLiteral("FLAC"));
    }

    void hardwareOutputText_data() {
        QTest::addColumn<int>("rate");
        QTest::addColumn<int>("channels");
        QTest::addColumn<int>("bits");
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("expected");
        // 2822400 is 64 times 44100, hence DSD64. The format name takes the place of the bit
        // depth, so the 1 is not shown.
        QTest::newRow("DSD output") << 2822400 << 2 << 1 << "DSD" << "DSD64 2CH DSD";
        QTest::newRow("PCM output") << 96000 << 2 << 24 << "PCM" << "96kHz 2CH 24bit";
        // A zero rate empties the whole text, even with channels and depth known.
        QTest::newRow("not reported") << 0 << 2 << 24 << "PCM" << "";
    }
    void hardwareOutputText() {
        QFETCH(int, rate);
        QFETCH(int, channels);
        QFETCH(int, bits);
        QFETCH(QString, format);
        QFETCH(QString, expected);
        L::Playback p;
        p.outputSampleRate = rate;
        p.outputChannels = channels;
        p.outputBitDepth = bits;
        p.outputFormat = format;
        // The track is empty, so the text has to come from the playback state.
        QCOMPARE(L::hardwareOutputAudioInfoText(p, MusicModel{}), expected);
    }

    void appTrackBadgesUseTheirOwnOrder() {
        ThirdPartyMusicInfo info;
        // App tracks give their rate in kHz, not Hz, and their badges put the depth before the
        // channels, the reverse of library tracks.
        info.sampleRateKhz = 44.1;
        info.bitDepth = 16;
        info.channels = 2;
        const QString text = L::outputAwareAudioInfoText(info, {}, L::Playback{});
        QCOMPARE(text, QStringLiteral("44.1kHz 16bit 2ch"));
        // Runs of spaces and tabs count as one separator, and blank ends yield no empty badge.
        QCOMPARE(L::parameterBadges(QStringLiteral("  44.1kHz   16bit \t 2ch ")),
                 QStringList({"44.1kHz", "16bit", "2ch"}));
    }

    void upsamplingBadge_data() {
        QTest::addColumn<QString>("type");
        QTest::addColumn<int>("factor");
        QTest::addColumn<QString>("label");
        QTest::newRow("x4") << "pcm_upsampling" << 4 << "SRC 4×";
        QTest::newRow("x2") << "pcm_upsampling" << 2 << "SRC 2×";
        QTest::newRow("to DSD") << "pcm_to_dsd" << 0 << "SDM";
    }
    void upsamplingBadge() {
        QFETCH(QString, type);
        QFETCH(int, factor);
        QFETCH(QString, label);
        // The rates stay at 44100 and 176400 in every row, so the x2 row shows that the label
        // follows the factor and not the ratio of the rates, which is 4. A factor of 0 in the
        // table stands for none.
        AudioProcessingState s{type, 44100, 176400, factor > 0 ? std::optional<qint64>(factor) : std::nullopt};
        QCOMPARE(L::upsamplingBadgeLabel(s), label);
    }

    void rateNames_data() {
        QTest::addColumn<double>("khz");
        QTest::addColumn<QString>("hint");
        QTest::addColumn<QString>("dsd");
        QTest::addColumn<QString>("word");
        // 352.8 kHz is 2822.4 / 8 and is read as DSD64 because of the hint; the flac row has the
        // same rate and gets no DSD name.
        QTest::newRow("DSD rate with a DSD hint") << 352.8 << "dsf" << "DSD64" << "超母带";
        QTest::newRow("same rate, flac") << 352.8 << "flac" << "" << "超母带";
        QTest::newRow("no rate") << 0.0 << "dsd" << "" << "";
        // 512 times 44.1 is 22579.2, and this rate is named without any hint.
        QTest::newRow("DSD512") << 22579.2 << "" << "DSD512" << "超母带";
        // Together with the next row this pins the lower edge: 44.0 earns no word, 44.1 already
        // does.
        QTest::newRow("44.0 kHz") << 44.0 << "" << "" << "";
        QTest::newRow("44.1 kHz") << 44.1 << "" << "" << "无损";
        QTest::newRow("96 kHz") << 96.0 << "" << "" << "母带";
        QTest::newRow("192 kHz") << 192.0 << "" << "" << "超母带";
    }
    void rateNames() {
        QFETCH(double, khz);
        QFETCH(QString, hint);
        QFETCH(QString, dsd);
        QFETCH(QString, word);
        QCOMPARE(L::dsdFormatString(khz, hint).value_or(QString()), dsd);
        QCOMPARE(L::sampleRateQualityWordForKhz(khz).value_or(QString()), word);
    }

    void outputRates_data() {
        QTest::addColumn<qint64>("hz");
        QTest::addColumn<QString>("text");
        QTest::newRow("below 1 kHz") << qint64(999) << "999Hz";
        QTest::newRow("88.2") << qint64(88200) << "88.2kHz";
        // Whole kHz values drop the decimal here, unlike the "96.0kHz" of the track badges.
        QTest::newRow("whole") << qint64(192000) << "192kHz";
        QTest::newRow("44.1") << qint64(44100) << "44.1kHz";
    }
    void outputRates() {
        QFETCH(qint64, hz);
        QFETCH(QString, text);
        QCOMPARE(L::formatOutputSampleRate(hz), text);
    }

    void formatWords_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QString>("shown");
        QTest::newRow("hi-res") << "hi-res" << "Hi-Res";
        QTest::newRow("atmos any case") << "Dolby-Atmos" << "杜比全景声";
        QTest::newRow("unknown word as given") << "ape" << "ape";
        QTest::newRow("path-like") << "a/b" << "";
        // A known service name yields no word, and neither does text with a slash, while an
        // unknown word such as "ape" is shown unchanged.
        QTest::newRow("service name") << "netease" << "";
        QTest::newRow("master") << "jymaster" << "超母带";
    }
    void formatWords() {
        QFETCH(QString, format);
        QFETCH(QString, shown);
        QCOMPARE(L::thirdPartyFormatDisplayName(appPlaybackHookSet(), format).value_or(QString()), shown);
    }

    // A service's own format words are its say: its quality level is worded by the sample rate and
    // its name shows no word; without the service both are words like any other.
    void aServicesFormatWordsAreItsOwn() {
        const FormatWordFakeHooks fake;
        StreamingPlaybackHookSet hooks;
        hooks.add(&fake);
        // The track names no source, so the service's claim on the format word is all that brings
        // in the wording by rate.
        const MusicModel track = libraryTrack(96000, QStringLiteral("Fake-HQ"), 2, 24);
        QCOMPARE(L::currentMusicFormatLabel(hooks, track, {}, {}).value_or(QString()), QStringLiteral("母带"));
        QCOMPARE(L::currentMusicFormatLabel(StreamingPlaybackHookSet(), track, {}, {}).value_or(QString()),
                 QStringLiteral("Fake-HQ"));
        // Spaces and capitals must be gone before the service is asked, since isServiceWord
        // accepts just "fakemusic".
        QCOMPARE(L::thirdPartyFormatDisplayName(hooks, QStringLiteral(" FakeMusic ")), std::nullopt);
        QCOMPARE(L::thirdPartyFormatDisplayName(StreamingPlaybackHookSet(), QStringLiteral("FakeMusic")).value_or(QString()),
                 QStringLiteral("FakeMusic"));
    }
};

QTEST_GUILESS_MAIN(TestAudioQualityLabelPolicy)
#include "tst_audio_quality_label_policy.moc"
