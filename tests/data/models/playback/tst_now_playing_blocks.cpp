/*
 * Checks the parsers for three parts of a now-playing reply: capabilities, audio processing and
 * MQA status. Capabilities are read leniently, with bad entries dropped or read as false, while
 * both tryParse functions return an empty optional as soon as a record breaks a rule. J turns the
 * JSON written in its parentheses into text, which jsonObject and jsonValue then parse. Most
 * refused rows break one rule and keep the rest valid, so a failing row points at the rule
 * concerned.
 */
#include "data/models/device/audio_processing_state.h"
#include "json_fixture.h"
#include "data/models/playback/mqa_playback_status.h"
#include "data/models/playback/now_playing_capabilities.h"
#include <QTest>

class TestNowPlayingBlocks : public QObject {
    Q_OBJECT
private slots:
    void readsCapabilities() {
        const auto c = NowPlayingCapabilities::fromJson(jsonObject(J(
            {"canPlay":true,"canPause":1,"canSeek":" TRUE ","canNext":"yes","canPrevious":"0",
             "supportedPlayModes":[3,"1",1,5,-1,"x",2.7]})));
        // The number 1 and " TRUE " with its spaces count as true. "yes", "0" and the missing
        // canFavorite count as false.
        QVERIFY(c.canPlay && c.canPause && c.canSeek);
        QVERIFY(!c.canNext && !c.canPrevious && !c.canFavorite);
        // Order of arrival is kept: 3 stays, "1" is read as 1 and the next 1 is a repeat, 5 and -1
        // are out of range, "x" is no number, and 2.7 is cut to 2.
        QCOMPARE(c.supportedPlayModes, (QList<int>{3, 1, 2}));
        // toJson must write every compared field in a form that fromJson reads back unchanged.
        QCOMPARE(NowPlayingCapabilities::fromJson(c.toJson()), c);
        QCOMPARE(NowPlayingCapabilities::fromJson(jsonObject(J({"supportedPlayModes":{"a":1}}))).supportedPlayModes,
                 QList<int>());
    }

    void audioProcessing_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<bool>("accepted");
        // The output rate must be the source rate times the factor: 44100 * 4 = 176400.
        QTest::newRow("upsampling x4") << J({"type":"pcm_upsampling","sourceSampleRateHz":44100,
                                             "outputSampleRateHz":176400,"factor":4}) << true;
        QTest::newRow("numbers as text") << J({"type":"pcm_upsampling","sourceSampleRateHz":"48000",
                                               "outputSampleRateHz":"96000","factor":"2"}) << true;
        // 96000 * 8 = 768000 is exact, so the product rule isn't what refuses this row.
        QTest::newRow("above 384k") << J({"type":"pcm_upsampling","sourceSampleRateHz":96000,
                                          "outputSampleRateHz":768000,"factor":8}) << false;
        // Here too the product is right, 44100 * 3 = 132300; the factor itself is refused.
        QTest::newRow("factor 3") << J({"type":"pcm_upsampling","sourceSampleRateHz":44100,
                                        "outputSampleRateHz":132300,"factor":3}) << false;
        // Off by 400 from the true product 176400; there is no tolerance.
        QTest::newRow("not the product") << J({"type":"pcm_upsampling","sourceSampleRateHz":44100,
                                               "outputSampleRateHz":176000,"factor":4}) << false;
        // 44100.5 * 2 is exactly 88201, so the refusal rests on the fraction. Rates aren't cut to
        // whole numbers the way play modes are.
        QTest::newRow("fractional rate") << J({"type":"pcm_upsampling","sourceSampleRateHz":44100.5,
                                               "outputSampleRateHz":88201,"factor":2}) << false;
        QTest::newRow("dsd native") << J({"type":"pcm_to_dsd","sourceSampleRateHz":44100,
                                          "dsdBitRateHz":"5644800","dsdTransport":"native"}) << true;
        // The transport is matched with its case, so only this spelling differs from a row that
        // passes.
        QTest::newRow("dsd transport caps") << J({"type":"pcm_to_dsd","sourceSampleRateHz":44100,
                                                  "dsdBitRateHz":5644800,"dsdTransport":"NATIVE"}) << false;
        QTest::newRow("dsd odd rate") << J({"type":"pcm_to_dsd","sourceSampleRateHz":44100,
                                            "dsdBitRateHz":2822400,"dsdTransport":"dop"}) << false;
        QTest::newRow("no source rate") << J({"type":"pcm_to_dsd","dsdBitRateHz":5644800,"dsdTransport":"dop"}) << false;
        QTest::newRow("other type") << J({"type":"eq","sourceSampleRateHz":44100}) << false;
        QTest::newRow("not an object") << J([1]) << false;
    }
    void audioProcessing() {
        QFETCH(QString, json);
        QFETCH(bool, accepted);
        QCOMPARE(AudioProcessingState::tryParse(jsonValue(json.toUtf8())).has_value(), accepted);
    }

    void keepsOnlyUpsamplingFields() {
        // 6144000 is no whole multiple of 44100 and is still accepted: the DSD rate isn't tied to
        // the source rate as an upsampled rate is.
        const auto dsd = AudioProcessingState::tryParse(jsonValue(J(
            {"type":"pcm_to_dsd","sourceSampleRateHz":44100,"dsdBitRateHz":6144000,"dsdTransport":"dop"})));
        QCOMPARE(dsd->sourceSampleRateHz, 44100);
        // Both fields are optional and stay empty for DSD, so code that reads them has to test
        // them first.
        QVERIFY(!dsd->factor && !dsd->outputSampleRateHz);
        const auto up = AudioProcessingState::tryParse(jsonValue(J(
            {"type":"pcm_upsampling","sourceSampleRateHz":44100,"outputSampleRateHz":88200,"factor":2})));
        QCOMPARE(up->factor, 2);
        QCOMPARE(up->outputSampleRateHz, 88200);
    }

    void mqa_data() {
        QTest::addColumn<QString>("json");
        QTest::addColumn<QString>("mediaId");
        QTest::addColumn<int>("light");  // -1: no record
        const char* good = J({"version":1,"mediaId":"m1","sessionId":3,"generation":0,"detectionState":2,
                              "lightState":1,"originalSampleRateHz":352800});
        QTest::newRow("valid") << good << "m1" << 1;
        // The record is accepted only for the media id passed in, which keeps one track's MQA
        // light from showing on another.
        QTest::newRow("other track") << good << "m2" << -1;
        QTest::newRow("no current media") << good << "" << -1;
        // Numbers sent as text are refused here, unlike in the audio processing records.
        QTest::newRow("version as text") << J({"version":"1","mediaId":"m1","sessionId":3,"generation":0,
                                               "detectionState":2,"lightState":1,"originalSampleRateHz":0}) << "m1" << -1;
        QTest::newRow("detection 4") << J({"version":1,"mediaId":"m1","sessionId":3,"generation":0,
                                           "detectionState":4,"lightState":1,"originalSampleRateHz":0}) << "m1" << -1;
        // A session id of 0 is refused, while generation 0 is fine, as the valid row shows.
        QTest::newRow("session 0") << J({"version":1,"mediaId":"m1","sessionId":0,"generation":0,
                                         "detectionState":1,"lightState":1,"originalSampleRateHz":0}) << "m1" << -1;
        QTest::newRow("generation text") << J({"version":1,"mediaId":"m1","sessionId":1,"generation":"0",
                                               "detectionState":1,"lightState":1,"originalSampleRateHz":0}) << "m1" << -1;
    }
    void mqa() {
        QFETCH(QString, json);
        QFETCH(QString, mediaId);
        QFETCH(int, light);
        const auto s = MqaPlaybackStatus::tryParse(jsonValue(json.toUtf8()), mediaId);
        QCOMPARE(s ? s->lightState : -1, light);
    }
};

QTEST_GUILESS_MAIN(TestNowPlayingBlocks)
#include "tst_now_playing_blocks.moc"
