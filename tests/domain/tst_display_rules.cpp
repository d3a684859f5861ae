/*
 * Checks a set of small display rules: quality icons, route and device pictures, device keys,
 * volume scales, storage names and genre replies. The tests feed plain values to a rule and
 * compare the text, number, asset path or state it returns; they share no changing state, so their
 * order does not matter. The icon tests for library and streaming tracks meet in
 * playbackQualityIcon, which takes either kind. The route and device picture tests also look up
 * the asset files on disk.
 */
#include "domain/device/audio_device_profile.h"
#include "domain/device/audio_route_icon_resolver.h"
#include "domain/library/genre_category_response_state.h"
#include "domain/playback/playback_quality_icon.h"
#include "domain/library/storage_display_name_utils.h"
#include "domain/streaming/third_party_audio_quality.h"
#include "domain/device/this_device_icon_resolver.h"
#include "domain/device/volume_display_utils.h"
#include "data/models/device/audio_port_capability.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "app_playback_hooks.h"
#include "test_metatypes.h"
#include <QFile>
#include <QJsonDocument>
#include <QTest>

using Text = std::optional<QString>;
using Rate = std::optional<double>;
Q_DECLARE_METATYPE(Rate)
Q_DECLARE_METATYPE(ThirdPartyQualityIcon)
Q_DECLARE_METATYPE(GenreCategoryResponseState)

namespace {
const QString kStandard = QStringLiteral("assets/images/icon_standard.png");
const QString kLossless = QStringLiteral("assets/images/icon_lossless.png");
const QString kMaster = QStringLiteral("assets/images/icon_master.png");
}  // namespace

class TestDisplayRules : public QObject {
    Q_OBJECT
private slots:
    void badgesLocalTracks_data() {
        QTest::addColumn<QString>("format");
        QTest::addColumn<qint64>("sampleRate");
        QTest::addColumn<QString>("icon");
        QTest::newRow("flac 44.1 kHz") << "flac" << qint64(44'100) << kLossless;
        // Without a rate the format alone decides: flac counts as lossless, mp3 as standard.
        QTest::newRow("flac without rate") << "FLAC" << qint64(0) << kLossless;
        QTest::newRow("mp3 without rate") << "mp3" << qint64(0) << kStandard;
        // The word "Hi-Res" inside the format is enough for the master icon, even at 32 kHz.
        QTest::newRow("hi-res word beats rate") << "Hi-Res wav" << qint64(32'000) << kMaster;
        // A small value is taken as kHz, so 192 ranks as 192000 Hz would.
        QTest::newRow("192 as kHz") << "wav" << qint64(192) << kMaster;
        QTest::newRow("96 kHz in Hz") << "wav" << qint64(96'000) << kLossless;
        // A known low rate overrides the format: flac is lossless when the rate is missing but
        // standard at 32 kHz.
        QTest::newRow("32 kHz") << "flac" << qint64(32'000) << kStandard;
    }
    void badgesLocalTracks() {
        QFETCH(QString, format);
        QFETCH(qint64, sampleRate);
        QFETCH(QString, icon);
        // Designated initialisers must follow the order in which the fields are declared, so
        // reordering them in MusicModel breaks this line.
        const MusicModel track{.format = format, .name = "x", .sampleRate = sampleRate};
        const StreamingPlaybackHookSet noServices;
        QCOMPARE(playbackQualityIcon(noServices, false, &track), icon);
        // With the flag set, neither format nor rate matters.
        QCOMPARE(playbackQualityIcon(noServices, true, &track), kStandard);
    }

    void ratesStreamingTracks_data() {
        QTest::addColumn<Text>("qualityLabel");
        QTest::addColumn<Text>("format");
        QTest::addColumn<Rate>("ownKhz");
        QTest::addColumn<QString>("source");
        QTest::addColumn<qint64>("outputHz");
        QTest::addColumn<QString>("label");
        QTest::addColumn<ThirdPartyQualityIcon>("icon");
        using I = ThirdPartyQualityIcon;
        const QString apple = "com.vessany.vsnapplemusic";
        QTest::newRow("Hi-Res keeps its spelling") << Text("Hi-Res") << Text() << Rate() << "x" << qint64(0) << "Hi-Res" << I::master;
        QTest::newRow("source word falls back to format") << Text("apple_music") << Text("flac") << Rate() << "x"
                                                          << qint64(0) << "flac" << I::lossless;
        // The kHz field also accepts a value in Hz: 192000 is ranked as 192 kHz. It raises the
        // icon, while the label stays the format word.
        QTest::newRow("lossless word at 192 kHz") << Text("apple_music") << Text("flac") << Rate(192'000) << "x"
                                                  << qint64(0) << "flac" << I::master;
        // A URL is not shown as a label, and with no format or rate to fall back on the result is
        // "standard".
        QTest::newRow("link is no label") << Text("https://a/b") << Text() << Rate() << "x" << qint64(0) << "standard" << I::standard;
        QTest::newRow("unknown word") << Text(" Dolby ") << Text() << Rate() << "x" << qint64(0) << "Dolby" << I::standard;
        QTest::newRow("mp3") << Text("MP3") << Text() << Rate() << "x" << qint64(0) << "MP3" << I::standard;
        // Label, format and own rate are missing, so the output rate decides for this source:
        // 96000 gives 母带, 44100 gives lossless and 32000 gives pcm.
        QTest::newRow("apple by output 96 kHz") << Text() << Text() << Rate() << apple << qint64(96'000) << "母带" << I::master;
        QTest::newRow("apple by output 44.1 kHz") << Text() << Text() << Rate() << apple << qint64(44'100) << "lossless" << I::lossless;
        QTest::newRow("apple by output 32 kHz") << Text() << Text() << Rate() << apple << qint64(32'000) << "pcm" << I::standard;
        // The track's own 192 kHz outranks the lower output rate of 44100.
        QTest::newRow("apple own 192") << Text() << Text() << Rate(192) << apple << qint64(44'100) << "超母带" << I::master;
    }
    void ratesStreamingTracks() {
        QFETCH(Text, qualityLabel);
        QFETCH(Text, format);
        QFETCH(Rate, ownKhz);
        QFETCH(QString, source);
        QFETCH(qint64, outputHz);
        QFETCH(QString, label);
        QFETCH(ThirdPartyQualityIcon, icon);
        const ThirdPartyMusicInfo track{.source = source, .format = format, .sampleRateKhz = ownKhz, .qualityLabel = qualityLabel};
        const AppPlaybackHooks hooks;
        QCOMPARE(ThirdPartyAudioQuality::resolve(hooks.set, track, outputHz), (ThirdPartyAudioQuality{label, icon}));
        // The last argument overrides label, format and rates alike.
        QCOMPARE(ThirdPartyAudioQuality::resolve(hooks.set, track, outputHz, true),
                 (ThirdPartyAudioQuality{"pcm", ThirdPartyQualityIcon::standard}));
        // The local track is null, so the icon has to come from the streaming track and must agree
        // with what resolve returned.
        QCOMPARE(playbackQualityIcon(hooks.set, false, nullptr, &track, outputHz), thirdPartyQualityIconAsset(icon));
    }

    void picksRouteIcons() {
        // Port names and kinds match trimmed and in any case, so "out1" finds " Out1 " and its
        // kind " RCA ".
        const QList<AudioPortCapability> ports{{" Out1 ", " RCA ", true}, {"out2", "mystery", true}};
        QCOMPARE(AudioRouteIconResolver::outputAsset("out1", ports), Text("assets/images/svg/audio_io_output_rca.svg"));
        // With no port list, the name itself is read as the kind.
        QCOMPARE(AudioRouteIconResolver::outputAsset(" Optical ", {}),
                 Text("assets/images/svg/audio_io_output_coaxial_fiber.svg"));
        QCOMPARE(AudioRouteIconResolver::outputAsset("i2s", {}), Text("assets/images/svg/audio_io_output_hdmi.svg"));
        // The port is listed but its kind is unknown, which gives no picture.
        QCOMPARE(AudioRouteIconResolver::outputAsset("out2", ports), Text());
        QCOMPARE(AudioRouteIconResolver::outputAsset("", ports), Text());
        for (const char* kind : {"speaker", "headphone_amp", "rca", "xlr", "xlr_rca", "usb_dac", "hdmi", "optical"}) {
            // Kinds added to this list must be ones the resolver knows, as the result is
            // dereferenced directly.
            const QString asset = *AudioRouteIconResolver::outputAsset(kind, {});
            QVERIFY2(QFile::exists(QStringLiteral(VSN_TEST_SOURCE_DIR "/../src/app/") + asset), qPrintable(asset));
        }
    }

    void buildsDeviceKeysAndMasksSerials() {
        // A blank serial falls back to the IP address. The parts are trimmed and the model is
        // upper-cased.
        QCOMPARE(AudioDeviceProfile::buildDeviceKey(" 10.0.0.5 ", "vs-1", " "), "ip:10.0.0.5|model:VS-1");
        QCOMPARE(AudioDeviceProfile::buildDeviceKey("10.0.0.5", "vs-1", " ab12cd34 "), "sn:AB12CD34|model:VS-1");
        QCOMPARE(AudioDeviceProfile::buildDeviceKey("10.0.0.5", "", ""), "ip:10.0.0.5");
        // The last four characters of the serial stay readable: AB12CD34 becomes ****CD34. A
        // serial of three characters is masked whole, and an ip: key passes through unchanged.
        QCOMPARE(AudioDeviceProfile::maskedDeviceKey("sn:AB12CD34|model:VS-1"), "sn:****CD34|model:VS-1");
        QCOMPARE(AudioDeviceProfile::maskedDeviceKey("sn:ABC"), "sn:***");
        QCOMPARE(AudioDeviceProfile::maskedDeviceKey("ip:10.0.0.5"), "ip:10.0.0.5");
    }

    void picksDeviceIllustrations() {
        // The first four characters of the trimmed serial choose the picture, so "020" is too
        // short to match.
        QCOMPARE(ThisDeviceIconResolver::resolve("", " 0203XYZ"), Text(ThisDeviceIconResolver::kPlayerBAsset));
        QCOMPARE(ThisDeviceIconResolver::resolve("", "0214"), Text(ThisDeviceIconResolver::kPlayerAsset));
        QCOMPARE(ThisDeviceIconResolver::resolve("", "02170001"), Text(ThisDeviceIconResolver::kAllInOneAsset));
        QCOMPARE(ThisDeviceIconResolver::resolve("", "020"), Text());
        QCOMPARE(ThisDeviceIconResolver::resolve("", "9999"), Text());
        // Without a known serial the model table's picture names the family.
        QCOMPARE(ThisDeviceIconResolver::resolve(" vsn-dmp pro ", ""), Text(ThisDeviceIconResolver::kPlayerAsset));
        QCOMPARE(ThisDeviceIconResolver::resolve("TRM-DMP", "9999"), Text(ThisDeviceIconResolver::kPlayerBAsset));
        QCOMPARE(ThisDeviceIconResolver::resolve("VSN-AIO MINI", "020"), Text(ThisDeviceIconResolver::kAllInOneAsset));
        QCOMPARE(ThisDeviceIconResolver::resolve("VSN-AIO-2", ""), Text(ThisDeviceIconResolver::kAllInOneAsset));
        // A known serial beats the model: the other VSN-AIO names above show the all-in-one, but
        // 0214 makes this one the player.
        QCOMPARE(ThisDeviceIconResolver::resolve("VSN-AIO", "0214"), Text(ThisDeviceIconResolver::kPlayerAsset));
        QCOMPARE(ThisDeviceIconResolver::resolve("DAC-ZOD1", ""), Text());
        QCOMPARE(ThisDeviceIconResolver::resolve("Something else", ""), Text());
        for (const QString& asset : {ThisDeviceIconResolver::kPlayerAsset, ThisDeviceIconResolver::kPlayerBAsset,
                                     ThisDeviceIconResolver::kAllInOneAsset})
            QVERIFY2(QFile::exists(QStringLiteral(VSN_TEST_SOURCE_DIR "/../src/app/") + asset), qPrintable(asset));
    }

    void convertsVolumeScales() {
        using V = VolumeDisplayUtils;
        // Raw volume is capped at 64, so 70 counts as 64. The flag picks the scale: true shows the
        // raw number, false shows raw minus 64, as in 20 - 64 = -44 below.
        QCOMPARE(V::displayValueFromRawVolume(true, 70), 64.0);
        QCOMPARE(V::displayValueFromRawVolume(false, 70), 0.0);
        QCOMPARE(V::displayValueFromRawVolume(false, 20), -44.0);
        // The dB scale stops at -64, so -70 is raised to that, which is 0 on the other scale.
        QCOMPARE(V::displayValueFromDbValue(true, -70), 0.0);
        QCOMPARE(V::displayValueFromDbValue(false, -70), -64.0);
        QCOMPARE(V::rawVolumeFromDisplayValue(false, -44), 20.0);
        QCOMPARE(V::rawVolumeFromDisplayValue(true, 99), 64.0);
        QCOMPARE(V::formatDisplayValue(true, 20.7), "20");
        // Decimals are cut toward zero; rounding down would give -21.
        QCOMPARE(V::formatDisplayValue(false, -20.7), "-20 db");
    }

    void recognisesInternalStorage() {
        // Backslashes, capitals, outer spaces and the trailing separator must not matter: this is
        // still /storage/emulated/0.
        QVERIFY(StorageDisplayNameUtils::isInternalSharedStorage("x", " \\Storage\\Emulated\\0\\ "));
        QVERIFY(StorageDisplayNameUtils::isInternalSharedStorage(" Internal Shared Storage ", ""));
        // A matching name is enough, even when the path points elsewhere.
        QVERIFY(StorageDisplayNameUtils::isInternalSharedStorage("内部共享存储空间", "/mnt/usb"));
        // This path merely begins like the internal one, so a plain prefix test would wrongly
        // accept it.
        QVERIFY(!StorageDisplayNameUtils::isInternalSharedStorage("USB", "/storage/emulated/01"));
    }

    void classifiesGenreReplies_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<GenreCategoryResponseState>("state");
        using S = GenreCategoryResponseState;
        // The code may be text or a number, and success with an empty array is empty, not an
        // error.
        QTest::newRow("text code 200, empty") << QByteArray(R"({"code":"200","data":[]})") << S::empty;
        // One element counts as data even if the object inside it has no fields.
        QTest::newRow("code 1 with data") << QByteArray(R"({"code":1,"data":[{}]})") << S::data;
        // The message is trimmed and compared in any case. Code 0 with "error" and an empty array
        // means there are no genres, while the next row's other message is a real failure.
        QTest::newRow("code 0 Error message") << QByteArray(R"({"code":0,"data":[],"message":" ERROR "})") << S::empty;
        QTest::newRow("code 0 other message") << QByteArray(R"({"code":0,"data":[],"message":"busy"})") << S::error;
        // A success code without a data field is an error, not an empty list.
        QTest::newRow("no data") << QByteArray(R"({"code":200})") << S::error;
        QTest::newRow("no code") << QByteArray(R"({"data":[]})") << S::error;
    }
    void classifiesGenreReplies() {
        QFETCH(QByteArray, json);
        QFETCH(GenreCategoryResponseState, state);
        QCOMPARE(classifyGenreCategoryResponse(QJsonDocument::fromJson(json).object()), state);
    }
};

QTEST_GUILESS_MAIN(TestDisplayRules)
#include "tst_display_rules.moc"
