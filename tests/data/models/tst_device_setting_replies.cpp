/*
 * Checks how four kinds of device reply are parsed, and above all how much looseness each one
 * allows. Each test feeds small JSON texts through json() and compares the parsed value, or its
 * absence. The rules differ between the types: the upsampling settings want exact words, while the
 * timer and the route result accept numbers and text alike.
 */
#include "audio_output_route_set_result.h"
#include "device_audio_format_category.h"
#include "pcm_upsampling_settings.h"
#include "standby_timer_status.h"
#include <QJsonDocument>
#include <QTest>

namespace {
// Text that fails to parse yields an empty object and no error, so a typing mistake in a literal
// would look like a reply without fields.
QJsonObject json(const QString& text) { return QJsonDocument::fromJson(text.toUtf8()).object(); }
}

class TestDeviceSettingReplies : public QObject {
    Q_OBJECT
private slots:
    void outputRoute_data() {
        QTest::addColumn<QString>("reply");
        QTest::addColumn<bool>("success");
        QTest::addColumn<bool>("fallback");
        QTest::addColumn<bool>("hasData");
        QTest::newRow("mismatch") << R"({"code":0,"error":"OUTPUT_MODE_CONFIRM_MISMATCH","data":{}})" << false << true << true;
        // Success outranks the error text, so no fallback is asked for. With no data key in the
        // reply, data stays absent instead of becoming an empty object.
        QTest::newRow("success with error") << R"({"code":200,"error":"OUTPUT_MODE_CONFIRM_MISMATCH"})" << true << false << false;
        // The word "null" sent as text is not the mismatch error, so the failure does not lead to
        // the fallback.
        QTest::newRow("error text null") << R"({"code":0,"error":"null","data":{}})" << false << false << false;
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
        QTest::newRow("factor as text") << R"({"mode":"pcm","factor":"4","algorithm":"kaiser"})" << true;
        // A factor of 4 is accepted even as text, but 3 is refused as a number.
        QTest::newRow("factor 3") << R"({"mode":"pcm","factor":3,"algorithm":"kaiser"})" << false;
        QTest::newRow("mode in capitals") << R"({"mode":"PCM","factor":2,"algorithm":"kaiser"})" << false;
        // Words are compared as they stand, without trimming or folding case.
        QTest::newRow("trailing space") << R"({"mode":"dsd128","factor":8,"algorithm":"kaiser "})" << false;
    }
    void pcmSettings() {
        QFETCH(QString, value);
        QFETCH(bool, accepted);
        QCOMPARE(PcmUpsamplingSettings::tryParse(json(value)).has_value(), accepted);
        // A value that is not an object is refused, not read as empty settings.
        QVERIFY(!PcmUpsamplingSettings::tryParse(QJsonValue(3)).has_value());
    }

    void standbyTimer() {
        // The text "TRUE" does not count as active, whereas "1" does below. The delay loses its
        // fraction, 1800000.9 giving 1800000.
        QCOMPARE(StandbyTimerStatus::fromJson(json(R"({"active":"TRUE","selectedDelayMillis":1800000.9})")),
                 (StandbyTimerStatus{false, 1800000}));
        QCOMPARE(StandbyTimerStatus::fromJson(json(R"({"active":"1","selectedDelayMillis":"60"})")), (StandbyTimerStatus{true, 60}));
        // A delay that is not a number becomes 0 and leaves the active flag intact.
        QCOMPARE(StandbyTimerStatus::fromJson(json(R"({"active":1,"selectedDelayMillis":"x"})")), (StandbyTimerStatus{true, 0}));
    }

    void formatCategories_data() {
        QTest::addColumn<QString>("value");
        QTest::addColumn<bool>("kept");
        // A category without songs is dropped, whether its count is 0, "0" or missing.
        QTest::newRow("count 0") << R"({"name":"FLAC","format":"flac","songCount":0})" << false;
        QTest::newRow("count text 0") << R"({"name":"FLAC","format":"flac","songCount":"0"})" << false;
        QTest::newRow("count missing") << R"({"name":"FLAC","format":"flac"})" << false;
        QTest::newRow("count text 12") << R"({"name":" FLAC ","format":"flac","songCount":"12"})" << true;
        QTest::newRow("blank format") << R"({"name":"FLAC","format":"  ","songCount":3})" << false;
    }
    void formatCategories() {
        QFETCH(QString, value);
        QFETCH(bool, kept);
        const auto c = DeviceAudioFormatCategory::fromJson(json(value));
        QCOMPARE(c.has_value(), kept);
        // The name arrives as " FLAC " and must come out trimmed. c may be read only when the row
        // expects a value, since it is empty otherwise.
        if (kept) QCOMPARE(c->name, QString("FLAC"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceSettingReplies)
#include "tst_device_setting_replies.moc"
