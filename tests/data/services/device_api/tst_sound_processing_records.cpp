/*
 * Table-driven checks of how four kinds of device reply are read from JSON into records:
 * processing status, correction report, measurement start and measurement failure. In the paired
 * slots, Qt Test runs the `_data` slot first and then the test once per row, so each row is a
 * reply and the values expected from its fromJson. Absent optionals are turned into sentinels (-1,
 * "none", "-" or empty text), which lets one plain column hold both "absent" and a value. The rows
 * share no state and can be added or reordered freely.
 */
#include "data/models/sound/sound_reply_limits.h"
#include "data/services/device_api/sound_processing_records.h"
#include "json_fixture.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
// Builds a status reply with `count` distinct profiles. A count of 2 gives
// {"profiles":[{"profileId":"p0"},{"profileId":"p1"}]}; the comma is put before every entry but
// the first, so the list stays valid JSON.
QByteArray manyProfiles(int count) {
    QByteArray list;
    for (int i = 0; i < count; ++i) list += (i ? "," : "") + QByteArray(R"({"profileId":"p)") + QByteArray::number(i) + "\"}";
    return "{\"profiles\":[" + list + "]}";
}

// Keeps "absent" apart from "false". A plain bool column could not show that a flag was left
// unset.
QString flagText(std::optional<bool> v) { return v ? (*v ? QStringLiteral("true") : QStringLiteral("false")) : QStringLiteral("none"); }
}  // namespace

class TstSoundProcessingRecords : public QObject {
    Q_OBJECT
private slots:
    // -1 stands for "not in the record".
    void status_data() {
        // Column names and types must match the QFETCH lines in status(). The reply is wrapped in
        // QByteArray in each row because Qt Test stores a bare string literal as a QString, which
        // suits only the text columns.
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("profiles");
        QTest::addColumn<QString>("candidateAvailable");
        QTest::addColumn<QString>("candidate");
        QTest::addColumn<int>("maxProfiles");
        QTest::addColumn<bool>("measurementInactive");
        QTest::newRow("empty reply") << QByteArray("{}") << -1 << "none" << "" << -1 << false;
        // The bare 3 is dropped without spoiling the list, so three entries give a count of 2.
        QTest::newRow("profiles listed, other entries skipped")
            << QByteArray(R"({"profiles":[{"profileId":"a"},3,{"profileId":"b"}]})") << 2 << "none" << "" << -1 << false;
        // Built from the constant rather than a fixed number, so the row still exceeds the ceiling
        // by three if the limit changes.
        QTest::newRow("profiles over the ceiling: the first ones kept")
            << manyProfiles(SoundReplyLimits::kMaxProfiles + 3) << SoundReplyLimits::kMaxProfiles << "none" << "" << -1 << false;
        // Expects -1, not 0: a value of the wrong type leaves the list unset instead of producing
        // an empty one.
        QTest::newRow("profiles not a list") << QByteArray(R"({"profiles":{"profileId":"a"}})") << -1 << "none" << "" << -1 << false;
        QTest::newRow("candidate staged")
            << QByteArray(R"({"candidateAvailable":true,"candidate":{"profileId":"c"}})") << -1 << "true" << "c" << -1 << false;
        // This flag must be a real JSON boolean. Text "true" leaves it unset, and the candidate
        // beside it is then not taken either.
        QTest::newRow("candidate flag as text says nothing")
            << QByteArray(R"({"candidateAvailable":"true","candidate":{"profileId":"c"}})") << -1 << "none" << "" << -1 << false;
        // The description counts only when the flag is true, so "c" must not show up here.
        QTest::newRow("candidate described but not staged")
            << QByteArray(R"({"candidateAvailable":false,"candidate":{"profileId":"c"}})") << -1 << "false" << "" << -1 << false;
        QTest::newRow("staged without a description") << QByteArray(R"({"candidateAvailable":true})") << -1 << "true" << "" << -1 << false;
        // The lower bound applies to the value as sent: 0.5 gives no limit at all, not a limit of
        // 0.
        QTest::newRow("limit below one ignored") << QByteArray(R"({"maxProfiles":0.5})") << -1 << "none" << "" << -1 << false;
        QTest::newRow("limit as text ignored") << QByteArray(R"({"maxProfiles":"7"})") << -1 << "none" << "" << -1 << false;
        // 1e12 does not fit in an int, so it has to be capped before it is narrowed; the cap is
        // 1'000'000.
        QTest::newRow("huge limit capped") << QByteArray(R"({"maxProfiles":1e12})") << -1 << "none" << "" << 1'000'000 << false;
        QTest::newRow("limit truncated") << QByteArray(R"({"maxProfiles":3.9})") << -1 << "none" << "" << 3 << false;
        QTest::newRow("measurement off") << QByteArray(R"({"roomMeasurementActive":false})") << -1 << "none" << "" << -1 << true;
        // Unlike candidateAvailable, this field is read leniently: spaces and letter case are
        // ignored in text, and the number 0 also counts as off.
        QTest::newRow("measurement off as text") << QByteArray(R"({"roomMeasurementActive":" False "})") << -1 << "none" << "" << -1 << true;
        QTest::newRow("measurement off as number") << QByteArray(R"({"roomMeasurementActive":0})") << -1 << "none" << "" << -1 << true;
        // Null is no statement that measurement is off, so the flag stays false, just as when the
        // field is missing.
        QTest::newRow("measurement null") << QByteArray(R"({"roomMeasurementActive":null})") << -1 << "none" << "" << -1 << false;
        QTest::newRow("measurement on as text") << QByteArray(R"({"roomMeasurementActive":"1"})") << -1 << "none" << "" << -1 << false;
    }
    void status() {
        QFETCH(QByteArray, reply);
        QFETCH(int, profiles);
        QFETCH(QString, candidateAvailable);
        QFETCH(QString, candidate);
        QFETCH(int, maxProfiles);
        QFETCH(bool, measurementInactive);
        const SoundProcessingStatus s = SoundProcessingStatus::fromJson(jsonObject(reply));
        // The cast makes both sides int, since QCOMPARE wants matching types.
        QCOMPARE(s.profiles ? int(s.profiles->size()) : -1, profiles);
        QCOMPARE(flagText(s.candidateAvailable), candidateAvailable);
        // A missing candidate becomes a null QString, which compares equal to the "" in the rows.
        QCOMPARE(s.candidate ? s.candidate->profileId : QString(), candidate);
        QCOMPARE(s.maxProfiles.value_or(-1), maxProfiles);
        QCOMPARE(s.measurementInactive, measurementInactive);
    }

    // The state is read by the state's own rules: a status reply fills it.
    void statusCarriesTheState() {
        // toneEqEnabled is sent as the text "1" and must still read as true. The last check ties
        // the two views together: an active measurement must not also be reported as inactive.
        const SoundProcessingStatus s = SoundProcessingStatus::fromJson(
            jsonObject(R"({"roomCorrectionProfileId":"p2","toneEqEnabled":"1","roomMeasurementActive":true})"));
        QCOMPARE(s.state.roomCorrectionProfileId, QString("p2"));
        QVERIFY(s.state.toneEqEnabled);
        QVERIFY(s.state.roomMeasurementActive);
        QVERIFY(!s.measurementInactive);
    }

    void report_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("profileId");  // "-" when no report
        QTest::newRow("available") << QByteArray(R"({"available":true,"report":{"profileId":"p1"}})") << "p1";
        QTest::newRow("not available") << QByteArray(R"({"available":false,"report":{"profileId":"p1"}})") << "-";
        // Both conditions are needed: `available` must be the boolean true, and `report` must be
        // an object. This row breaks the first, the next one the second.
        QTest::newRow("available as text") << QByteArray(R"({"available":"true","report":{"profileId":"p1"}})") << "-";
        QTest::newRow("report not an object") << QByteArray(R"({"available":true,"report":[1]})") << "-";
    }
    void report() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, profileId);
        const RoomCorrectionReportReply r = RoomCorrectionReportReply::fromJson(jsonObject(reply));
        QCOMPARE(r.report ? r.report->value(u"profileId").toString() : QStringLiteral("-"), profileId);
    }

    // -1 stands for "none given".
    void measurementStart_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<int>("startDelayMs");
        QTest::addColumn<int>("tailSilenceMs");
        // Truncation goes toward zero, so 250.9 becomes 250 and -3.7 becomes -3, where rounding
        // down would give -4. Negative values are passed through, not rejected.
        QTest::newRow("both, truncated") << QByteArray(R"({"startDelayMs":250.9,"tailSilenceMs":-3.7})") << 250 << -3;
        // The two fields are read independently: the unusable text delay does not cost the reply
        // its valid tail of 800.
        QTest::newRow("text is not a number") << QByteArray(R"({"startDelayMs":"250","tailSilenceMs":800})") << -1 << 800;
        QTest::newRow("missing") << QByteArray("{}") << -1 << -1;
    }
    void measurementStart() {
        QFETCH(QByteArray, reply);
        QFETCH(int, startDelayMs);
        QFETCH(int, tailSilenceMs);
        const RoomMeasurementStart s = RoomMeasurementStart::fromJson(jsonObject(reply));
        QCOMPARE(s.startDelayMs.value_or(-1), startDelayMs);
        QCOMPARE(s.tailSilenceMs.value_or(-1), tailSilenceMs);
    }

    void measurementFailure_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<QString>("failureCode");
        QTest::newRow("text") << QByteArray(R"({"failureCode":"MIC_CLIPPED"})") << "MIC_CLIPPED";
        QTest::newRow("number") << QByteArray(R"({"failureCode":7})") << "7";
        // Scalars of other types are turned into their text form, so a code is kept even when it
        // is not sent as a string. Null and missing both end as empty text.
        QTest::newRow("boolean") << QByteArray(R"({"failureCode":true})") << "true";
        QTest::newRow("null") << QByteArray(R"({"failureCode":null})") << "";
        QTest::newRow("missing") << QByteArray("{}") << "";
    }
    void measurementFailure() {
        QFETCH(QByteArray, reply);
        QFETCH(QString, failureCode);
        QCOMPARE(RoomMeasurementStatus::fromJson(jsonObject(reply)).failureCode, failureCode);
    }
};

// The class with Q_OBJECT is defined in this .cpp, so the moc output has to be included after it
// for the slots to be found and linked.
QTEST_MAIN(TstSoundProcessingRecords)
#include "tst_sound_processing_records.moc"
