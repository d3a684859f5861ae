/*
 * Calls the screen controller, the profile list model, the report panel controller and the chart
 * directly with small hand-made states and reports, and compares the text, rows and coordinates
 * they return. Qt Test runs a slot once for each row added by the slot of the same name ending in
 * _data, so a new case is mostly a new row. Localised texts come from the shared English
 * catalogue, so expected strings must match down to dashes and separators.
 */
#include "data/models/sound/room_correction_report.h"
#include "features/room_correction/presentation/room_correction_screen_controller.h"
#include "features/room_correction/presentation/room_profile_list_model.h"
#include "features/room_correction/presentation/room_report_chart.h"
#include "features/room_correction/presentation/room_report_panel_controller.h"
#include "generated/l10n/message_catalogue.h"
#include "room_correction/fake_room_profiles_device.h"
#include <QAbstractItemModelTester>
#include <QDateTime>
#include <QTest>

// What the room correction screen, its report panel and charts derive from
// the player's state and reports.
class TestRoomCorrectionScreenRules : public QObject {
    Q_OBJECT
    const MessageCatalogue en = MessageCatalogue::lookup(QStringLiteral("en"));

private slots:
    // A missing filter or an old profile id gives the legacy text; otherwise a held report
    // supplies the limits, and without one a fixed range is shown.
    void rangeText_data() {
        QTest::addColumn<QString>("profileId");
        QTest::addColumn<int>("taps");
        QTest::addColumn<int>("reportEndHz");  // 0: no report held
        QTest::addColumn<QString>("range");
        QTest::newRow("legacy LF2") << "LF2-1" << 4096 << 0 << "Legacy profile — measure again";
        QTest::newRow("LF4 without report") << "LF4-1" << 4096 << 0 << "40–300 Hz";
        QTest::newRow("LF3 with report") << "LF3-1" << 4096 << 250 << "40–250 Hz";
        // Zero taps outweigh both the LF4 id and the report, which would otherwise give 40–250 Hz.
        QTest::newRow("no filter loaded") << "LF4-1" << 0 << 250 << "Legacy profile — measure again";
    }
    void rangeText() {
        QFETCH(QString, profileId);
        QFETCH(int, taps);
        QFETCH(int, reportEndHz);
        QFETCH(QString, range);
        SoundProcessingState state;
        state.roomCorrectionProfileId = profileId;
        state.roomCorrectionTapCount = taps;
        std::optional<QJsonObject> report;
        // Zero leaves the optional empty, so the function sees no report at all, not one that ends
        // at 0 Hz.
        if (reportEndHz) report = QJsonObject{{"correctionStartHz", 40}, {"correctionEndHz", reportEndHz}};
        QCOMPARE(RoomCorrectionScreenController::rangeText(state, report, en), range);
    }

    void cardFacts_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<int>("rate");
        QTest::addColumn<QStringList>("facts");
        QTest::newRow("3 points, 48 kHz") << 3 << 48000 << QStringList{"3 points", "48 kHz", "R"};
        // 44100 / 1000 is 44.1, shown as 44 on the card, while the info summary below keeps one
        // decimal. A count of one has its own wording.
        QTest::newRow("single point, 44.1 drops the rest") << 1 << 44100 << QStringList{"Single point", "44 kHz", "R"};
        // Zero means unknown for both numbers: their entries are left out, and only the range text
        // passed in stays.
        QTest::newRow("nothing known") << 0 << 0 << QStringList{"R"};
    }
    void cardFacts() {
        QFETCH(int, points);
        QFETCH(int, rate);
        QFETCH(QStringList, facts);
        QCOMPARE(RoomCorrectionScreenController::facts(points, rate, "R", en), facts);
    }

    void tileDetail_data() {
        QTest::addColumn<int>("points");
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<bool>("dated");
        QTest::addColumn<QString>("detail");
        // Here a zero count is printed, unlike on the card. An unset creation time leaves out the
        // date together with its separator.
        QTest::newRow("zero points still shown") << 0 << false << false << "0 points · Quick measurement · conservative low-frequency correction";
        QTest::newRow("one, calibrated, dated") << 1 << true << true << "Single point · Professional calibrated measurement · 2025.03.07";
    }
    void tileDetail() {
        QFETCH(int, points);
        QFETCH(bool, calibrated);
        QFETCH(bool, dated);
        QFETCH(QString, detail);
        RoomCorrectionProfileSummary p;
        p.measurementPointCount = points;
        p.calibratedMicrophone = calibrated;
        // Local noon is twelve hours from midnight on either side, so the day stays the same when
        // the milliseconds are turned back into local time.
        if (dated) p.createdAtEpochMs = QDateTime(QDate(2025, 3, 7), QTime(12, 0)).toMSecsSinceEpoch();
        QCOMPARE(RoomProfileListModel::detail(p, en), detail);
    }

    void listModel() {
        RoomProfileListModel model;
        // The tester checks the model's signals and indexes as it changes and reports trouble as a
        // test failure. Created before the first setProfiles, it sees both the fill and the
        // shrinking to one row.
        QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
        RoomCorrectionProfileSummary a = RoomCorrectionProfileSummary::fromJson(FakeRoomProfilesDevice::profile("LF4-p1", "Den", true));
        RoomCorrectionProfileSummary b = RoomCorrectionProfileSummary::fromJson(FakeRoomProfilesDevice::profile("LF4-p2", "Hall", false));
        model.setProfiles({a, b}, en);
        QCOMPARE(model.rowCount(), 2);
        QCOMPARE(model.data(model.index(1), RoomProfileListModel::NameRole).toString(), QString("Hall"));
        QVERIFY(model.data(model.index(0), RoomProfileListModel::ActiveRole).toBool());
        model.setProfiles({b}, en);
        QCOMPARE(model.data(model.index(0), RoomProfileListModel::ProfileIdRole).toString(), QString("LF4-p2"));
    }

    void infoSummary() {
        QCOMPARE(RoomCorrectionScreenController::infoSummary(std::nullopt, en),
                 QString("No room profile is currently stored on the device. The following explains how measurement and playback processing work."));
        const QJsonObject report{{"measurementPointCount", 3}, {"inputCalibrated", true}, {"sampleRate", 48000},
                                 {"tapCount", 4096}, {"correctionStartHz", 40}, {"correctionEndHz", 300}};
        QCOMPARE(RoomCorrectionScreenController::infoSummary(report, en),
                 QString("3 positions\nCalibrated measurement microphone\n48.0 kHz · 4096 taps · 40–300 Hz"));
        QJsonObject cd = report;
        cd["sampleRate"] = 44100;
        cd["inputCalibrated"] = false;
        QCOMPARE(RoomCorrectionScreenController::infoSummary(cd, en),
                 QString("3 positions\nSystem recording input · uncalibrated\n44.1 kHz · 4096 taps · 40–300 Hz"));
    }

    // Average mixes two rules. Before is the mean of both channels, while the minimum takes the
    // lower and the maximum the higher of the two, so the band still encloses both channels.
    void averageChannel() {
        RoomCorrectionCurves c;
        c.frequencyHz = {40, 80};
        c.leftBeforeDb = {-4, 1};
        c.rightBeforeDb = {-2};  // the shorter list bounds the average
        c.leftMinimumDb = {-5, 0};
        c.rightMinimumDb = {-7, 2};
        c.leftMaximumDb = {1, 3};
        c.rightMaximumDb = {4, 2};
        const RoomReportCurveData avg = RoomReportPanelController::curveData(c, RoomReportPanelController::Average);
        // (-4 + -2) / 2 = -3. The left value 1 at 80 Hz has no right partner and is dropped.
        QCOMPARE(avg.beforeDb, QList<double>{-3});
        // min(-5, -7) = -7 and min(0, 2) = 0. The extra parentheses keep the macro from splitting
        // its arguments at the comma inside the braces.
        QCOMPARE(avg.minimumDb, (QList<double>{-7, 0}));
        QCOMPARE(avg.maximumDb, (QList<double>{4, 3}));
        QCOMPARE(RoomReportPanelController::curveData(c, RoomReportPanelController::Right).minimumDb, (QList<double>{-7, 2}));
    }

    void figures() {
        RoomCorrectionReport r = RoomCorrectionReport::fromJson(FakeRoomProfilesDevice::report("LF4-p1"));
        QCOMPARE(RoomReportPanelController::safetyText(r), QString("4096 taps · -12.5 dB"));
        QCOMPARE(RoomReportPanelController::qualityText(r), QString("L 38.4 · R 36.0 dB"));
        // Millibels are hundredths of a decibel: -350 / 100 = -3.5. The taps come from another
        // field and stay.
        r.preampMillibels = -350;
        QCOMPARE(RoomReportPanelController::safetyText(r), QString("4096 taps · -3.5 dB"));
    }

    void inputText_data() {
        QTest::addColumn<bool>("calibrated");
        QTest::addColumn<QString>("serial");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("orientation");
        QTest::addColumn<QString>("text");
        // An empty name falls back to UMIK-1, and 90_degree is shown as 90°.
        QTest::newRow("serial, unnamed, 90°") << true << "712" << "" << "90_degree" << "UMIK-1 · serial 712 · 90° calibrated";
        QTest::newRow("named, 0°") << true << "9" << "MiniDSP" << "0_degree" << "MiniDSP · serial 9 · 0° calibrated";
        QTest::newRow("no serial") << true << "" << "" << "" << "UMIK-1 · calibrated measurement input";
        // Calibration is decided first: without it the serial is ignored.
        QTest::newRow("system input") << false << "712" << "" << "" << "System recording input · Uncalibrated relative measurement";
    }
    void inputText() {
        QFETCH(bool, calibrated);
        QFETCH(QString, serial);
        QFETCH(QString, name);
        QFETCH(QString, orientation);
        QFETCH(QString, text);
        RoomCorrectionReport r;
        r.inputCalibrated = calibrated;
        r.calibrationSerial = serial;
        r.inputName = name;
        r.calibrationOrientation = orientation;
        QCOMPARE(RoomReportPanelController::inputText(r, en), text);
    }

    // Values beyond an axis are drawn at its edge.
    void chartAxes() {
        const QRectF response = RoomReportChart::plotArea(QSizeF(339, 218), false);
        // The margins are 31 on the left, 8 at the top and right (339 - 331) and 25 at the bottom
        // (218 - 193).
        QCOMPARE(response, QRectF(QPointF(31, 8), QPointF(331, 193)));
        QCOMPARE(RoomReportChart::responseY(15, response), response.top());
        QCOMPARE(RoomReportChart::responseY(-12, response), response.bottom());
        QCOMPARE(RoomReportChart::frequencyX(10, response), response.left());
        QCOMPARE(RoomReportChart::frequencyX(2000, response), response.right());
        // 1000 and 2000 Hz land on the same edge, so the axis ends no later than 1000 Hz.
        QCOMPARE(RoomReportChart::frequencyX(1000, response), response.right());
        const QRectF gain = RoomReportChart::plotArea(QSizeF(339, 132), true);
        QCOMPARE(gain.top(), 7.0);
        QCOMPARE(gain.bottom(), 108.0);
        QCOMPARE(RoomReportChart::gainY(1, gain), gain.top());
        QCOMPARE(RoomReportChart::gainY(-9, gain), gain.bottom());
        // On a linear axis from 1 to -9 the middle would be -4. With -3 there, at (7 + 108) / 2 =
        // 57.5, at least one of the two values above is held at an edge.
        QCOMPARE(RoomReportChart::gainY(-3, gain), (gain.top() + gain.bottom()) / 2);
    }
};

QTEST_GUILESS_MAIN(TestRoomCorrectionScreenRules)
#include "tst_room_correction_screen_rules.moc"
