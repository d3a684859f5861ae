/*
 * Checks how replies to device setting requests are turned into results, mainly through tables of
 * JSON text and expected outcome. Each row's text goes through the json helper into one parser,
 * and the test body compares the result with the other columns. The parsers differ in strictness:
 * route replies take flags as numbers or text and fill gaps from the attached status, whereas the
 * upsampling settings want mode names spelled exactly.
 */
#include "data/models/device/audio_input_route_set_result.h"
#include "data/models/device/audio_output_route_set_result.h"
#include "data/models/device/device_audio_format_category.h"
#include "data/models/device/pcm_upsampling_settings.h"
#include "data/models/device/standby_timer_status.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that does not parse gives an empty object and no error, so a typo in a row would be tested
// as {}.
QJsonObject json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
}

class TestDeviceSettingReplies : public QObject {
    Q_OBJECT
private slots:
    // Qt Test pairs this with inputRoute by the _data suffix and runs the test once per row. The
    // column names and types must match the QFETCH lines there.
    void inputRoute_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("present");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("confirmed");
        QTest::addColumn<QString>("target");  // "-": none
        QTest::addColumn<bool>("hasStatus");
        QTest::newRow("realistic reply")
            << R"({"code":200,"accepted":true,"confirmed":true,"target":"usb_dac","deviceModel":"VS-1","decoderConnected":1,)"
               R"("input":{"current":"usb_dac","confirmed":true,"lastKnown":"optical","ports":[{"id":"usb_dac","uiType":"usb"},)"
               R"({"id":"optical","uiType":"spdif"}]},"output":{"current":"rca","confirmed":true,"ports":[]},)"
               R"("outputGain":{"minDb":-60,"maxDb":0,"currentDb":-12}})"
            << true << true << true << "usb_dac" << true;
        // Confirmed implies accepted: the reply has no accepted key, yet both flags are expected.
        QTest::newRow("only confirmed") << R"({"confirmed":true})" << true << true << true << "-" << false;
        // Without acceptance, confirmation or a status there is no result, even though a target is
        // named.
        QTest::newRow("refused, no status") << R"({"accepted":false,"target":"usb"})" << false << false << false << "-" << false;
        // A status that confirms its input outweighs accepted:false, and its current route serves
        // as the target.
        QTest::newRow("refused, status confirms")
            << R"({"accepted":false,"input":{"current":"coax","confirmed":"TRUE"},"output":{"current":"rca"}})"
            << true << true << true << "coax" << true;
        // The target is trimmed here: " optical " gives optical.
        QTest::newRow("accepted, not yet confirmed") << R"({"accepted":"1","target":" optical "})" << true << true << false
                                                     << "optical" << false;
        // The target is looked for in order: the text "null" counts as none, the empty current is
        // passed over, and lastKnown supplies bt.
        QTest::newRow("target null falls back to last known")
            << R"({"accepted":1,"target":"null","input":{"current":"","lastKnown":"bt"},"output":{}})"
            << true << true << false << "bt" << true;
        // A status alone is enough for a result, but it makes the reply neither accepted nor
        // confirmed.
        QTest::newRow("status with unconfirmed input") << R"({"input":{"current":"usb"},"output":{}})" << true << false
                                                       << false << "usb" << true;
        // Neither part counts: the leading blank spoils the flag " true", and an array for output
        // means there is no status. Nothing is left to build a result from.
        QTest::newRow("output not an object") << R"({"accepted":" true","input":{},"output":[]})" << false << false
                                              << false << "-" << false;
    }
    void inputRoute() {
        QFETCH(QString, reply);
        QFETCH(bool, present);
        QFETCH(bool, accepted);
        QFETCH(bool, confirmed);
        QFETCH(QString, target);
        QFETCH(bool, hasStatus);
        const auto r = AudioInputRouteSetResult::tryParse(json(reply));
        QCOMPARE(r.has_value(), present);
        // Rows without a result stop here, so their remaining columns are fillers.
        if (!r) return;
        QCOMPARE(r->accepted, accepted);
        QCOMPARE(r->confirmed, confirmed);
        QCOMPARE(r->target.value_or("-"), target);
        QCOMPARE(r->statusData.has_value(), hasStatus);
        // The status data is the entire reply object, including keys such as accepted and target.
        if (hasStatus) QCOMPARE(*r->statusData, json(reply));
    }

    void outputRoute_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("hasData");
        // The fallback needs both a failed code and this error text. An empty data object still
        // counts as data.
        QTest::newRow("mismatch") << R"({"code":0,"error":"OUTPUT_MODE_CONFIRM_MISMATCH","data":{}})" << false << true << true;
        // Success wins over the error text: code 200 asks for no fallback.
        QTest::newRow("success with error") << R"({"code":200,"error":"OUTPUT_MODE_CONFIRM_MISMATCH"})" << true << false << false;
        QTest::newRow("error text null") << R"({"code":0,"error":"null","data":{}})" << false << false << false;
        // The code may come as text, and "1" is a success just as 200 is.
        QTest::newRow("success") << R"({"code":"1","data":{"mode":"x"}})" << true << false << true;
    }
    void outputRoute() {
        QFETCH(QString, reply);
        QFETCH(bool, success);
        QFETCH(bool, fallback);
        QFETCH(bool, hasData);
        const auto r = AudioOutputRouteSetResult::tryParseResponse(json(reply));
        QCOMPARE(r.success, success);
        QCOMPARE(r.requiresLegacyHttpFallback(), fallback);
        QCOMPARE(r.data.has_value(), hasData);
    }

    void pcmSettings_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("accepted");
        // The factor may be text, so "4" passes, but 3 is refused although it is a number.
        QTest::newRow("factor as text") << R"({"mode":"pcm","factor":"4","algorithm":"kaiser"})" << true;
        QTest::newRow("factor 3") << R"({"mode":"pcm","factor":3,"algorithm":"kaiser"})" << false;
        // Mode names are case sensitive, unlike the "TRUE" flags of the route replies.
        QTest::newRow("mode in capitals") << R"({"mode":"PCM","factor":2,"algorithm":"kaiser"})" << false;
        QTest::newRow("trailing space") << R"({"mode":"dsd128","factor":8,"algorithm":"kaiser "})" << false;
    }
    void pcmSettings() {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QCOMPARE(PcmUpsamplingSettings::tryParse(json(value)).has_value(), accepted);
        // A value that is not an object must give no settings. This does not depend on the row and
        // is repeated for each.
        QVERIFY(!PcmUpsamplingSettings::tryParse(QJsonValue(3)).has_value());
    }

    void standbyTimer() {
        // Here "TRUE" does not mean active, although the input route accepts it for confirmed. The
        // delay is cut from 1800000.9 to 1800000.
        QCOMPARE(StandbyTimerStatus::fromJson(json(R"({"active":"TRUE","selectedDelayMillis":1800000.9})")),
                 (StandbyTimerStatus{false, 1800000}));
        QCOMPARE(StandbyTimerStatus::fromJson(json(R"({"active":"1","selectedDelayMillis":"60"})")), (StandbyTimerStatus{true, 60}));
        // A delay that is not a number becomes 0 and leaves the active flag intact; the reply is
        // not refused.
        QCOMPARE(StandbyTimerStatus::fromJson(json(R"({"active":1,"selectedDelayMillis":"x"})")), (StandbyTimerStatus{true, 0}));
    }

    void formatCategories_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("kept");
        // A category is kept only with a count above zero. Text is converted first, so "0" is
        // dropped and "12" is kept, and a missing count is dropped too.
        QTest::newRow("count 0") << R"({"name":"FLAC","format":"flac","songCount":0})" << false;
        QTest::newRow("count text 0") << R"({"name":"FLAC","format":"flac","songCount":"0"})" << false;
        QTest::newRow("count missing") << R"({"name":"FLAC","format":"flac"})" << false;
        QTest::newRow("count text 12") << R"({"name":" FLAC ","format":"flac","songCount":"12"})" << true;
        // A format made of blanks counts as empty and drops the category despite its count of 3.
        QTest::newRow("blank format") << R"({"name":"FLAC","format":"  ","songCount":3})" << false;
    }
    void formatCategories() {
        QFETCH(QString, value);
        QFETCH(bool, kept);
        const auto c = DeviceAudioFormatCategory::fromJson(json(value));
        QCOMPARE(c.has_value(), kept);
        // Only the kept row gets here, and its name " FLAC " must have lost its blanks.
        if (kept) QCOMPARE(c->name, QString("FLAC"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceSettingReplies)
#include "tst_device_setting_replies.moc"
