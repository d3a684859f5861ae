/*
 * Feeds JSON with loose types into the room correction report and the profile summary and checks
 * the values that come out. Flags, counts and levels may arrive as numbers, text or not at all,
 * and fall back to false or 0. Curves are read as one group: their lengths decide whether they are
 * valid, and one curve that is too long empties the group without touching the other fields.
 */
#include "data/models/sound/room_correction_profile_summary.h"
#include "data/models/sound/room_correction_report.h"
#include "data/models/sound/sound_reply_limits.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>

// The report and profile records read what the player sends, leniently.
class TestRoomCorrectionReport : public QObject {
    Q_OBJECT

    static QJsonObject parse(const char* json) { return QJsonDocument::fromJson(json).object(); }

private slots:
    void lenientFields_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<int>("taps");
        QTest::addColumn<double>("leftSnr");
        // A number with a fraction is cut to 4096, and a level sent as text is still read.
        QTest::newRow("text 1, whole number") << QByteArray(R"({"inputCalibrated":"1","tapCount":4096.7,"leftSnrDb":"41.5"})") << true << 4096 << 41.5;
        QTest::newRow("TRUE with blanks, whole text") << QByteArray(R"({"inputCalibrated":" TRUE ","tapCount":"4096","leftSnrDb":41.5})") << true << 4096 << 41.5;
        // Text must be a whole number to count: "4096.0" gives 0, although the number 4096.7 above
        // is accepted.
        QTest::newRow("boolean") << QByteArray(R"({"inputCalibrated":true,"tapCount":"4096.0","leftSnrDb":"loud"})") << true << 0 << 0.0;
        QTest::newRow("yes") << QByteArray(R"({"inputCalibrated":"yes"})") << false << 0 << 0.0;
        // Being nonzero is not enough: 2 reads as false.
        QTest::newRow("number 2") << QByteArray(R"({"inputCalibrated":2})") << false << 0 << 0.0;
        QTest::newRow("absent") << QByteArray("{}") << false << 0 << 0.0;
    }
    void lenientFields() {
        QFETCH(QByteArray, json);
        QFETCH(bool, calibrated);
        QFETCH(int, taps);
        QFETCH(double, leftSnr);
        const RoomCorrectionReport r = RoomCorrectionReport::fromJson(QJsonDocument::fromJson(json).object());
        QCOMPARE(r.inputCalibrated, calibrated);
        QCOMPARE(r.tapCount, taps);
        QCOMPARE(r.leftSnrDb, leftSnr);
    }

    void curveValidity_data() {
        QTest::addColumn<int>("frequencies");
        QTest::addColumn<int>("rightCorrection");
        QTest::addColumn<bool>("valid");
        QTest::newRow("72 each") << 72 << 72 << true;
        QTest::newRow("one short") << 72 << 71 << false;
        // The lengths agree, yet one point is too few to be valid.
        QTest::newRow("single frequency") << 1 << 1 << false;
        // A curve over the ceiling is not read: the report keeps no curves.
        const int cap = SoundReplyLimits::kMaxCurvePoints;
        QTest::newRow("every curve at the ceiling") << cap << cap << true;
        QTest::newRow("one curve over the ceiling") << cap << cap + 1 << false;
    }
    void curveValidity() {
        QFETCH(int, frequencies);
        QFETCH(int, rightCorrection);
        QFETCH(bool, valid);
        // Every curve but rightCorrectionDb gets full, so its length is the one thing that can
        // differ from the others.
        QJsonArray full, shorter;
        for (int i = 0; i < frequencies; ++i) full << 20.0 + i;
        for (int i = 0; i < rightCorrection; ++i) shorter << -1.0;
        QJsonObject curves{{"frequencyHz", full}, {"rightCorrectionDb", shorter}};
        for (const char* key : {"leftBeforeDb", "leftMinimumDb", "leftMaximumDb", "leftPredictedDb", "leftCorrectionDb",
                                "rightBeforeDb", "rightMinimumDb", "rightMaximumDb", "rightPredictedDb"})
            curves[key] = full;
        const RoomCorrectionReport r = RoomCorrectionReport::fromJson({{"curves", curves}, {"profileId", "den"}, {"tapCount", 4096}});
        QCOMPARE(r.curves.isValid(), valid);
        const bool overCeiling = rightCorrection > SoundReplyLimits::kMaxCurvePoints;
        // A short curve is still stored at its own length and only fails isValid, while a curve
        // over the ceiling leaves the frequencies empty too.
        QCOMPARE(r.curves.frequencyHz.size(), overCeiling ? 0 : frequencies);
        QCOMPARE(r.curves.rightCorrectionDb.size(), overCeiling ? 0 : rightCorrection);
        // The report's other fields stay.
        QCOMPARE(r.profileId, QStringLiteral("den"));
        QCOMPARE(r.tapCount, 4096);
    }

    void profileSummary() {
        const auto p = RoomCorrectionProfileSummary::fromJson(
            parse(R"({"profileId":"LF4-a","name":"  Den  ","createdAtEpochMs":0,"calibratedMicrophone":"true","active":1,"measurementPointCount":"3"})"));
        // Blanks around the name are trimmed.
        QCOMPARE(p.name, QString("Den"));
        // A time of 0 must test false, like one that is not set.
        QVERIFY(!p.createdAtEpochMs);
        QVERIFY(p.calibratedMicrophone);
        QVERIFY(p.active);
        QCOMPARE(p.measurementPointCount, 3);
        QVERIFY(!RoomCorrectionProfileSummary::fromJson(parse(R"({"profileId":"x"})")).active);
    }
};

QTEST_GUILESS_MAIN(TestRoomCorrectionReport)
#include "tst_room_correction_report.moc"
