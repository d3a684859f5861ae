#include "fake_player.h"
#include "fake_sound_processing_device.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include "quick_items.h"
#include "room_correction/fake_room_profiles_device.h"
#include "screen_capture.h"
#include "screen_probe.h"
#include "room_screen_stage.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <utility>

// The room correction screen of the real app over a fake player, reached
// from the sound overview: what it shows with and without room data, and
// its switch, tiles and sheets reaching the player.
using namespace ScreenProbe;

using Stage = RoomScreenStage;

class TestScreenRoomCorrection : public QObject {
    Q_OBJECT
private slots:
    // No profiles and no filter: the quiet entry, and the explanation without a report.
    void quietEntry_data() { QmlScreenStage::addWindowSizes(); }
    void quietEntry() {
        QFETCH(QSize, size);
        Stage s;
        QVERIFY(s.open(size));
        QQuickItem* page = s.page();
        QTRY_COMPARE(textOf(page, "room-calibration-title"), QString("Keep the room quiet"));
        QVERIFY(findVisible(page, "room-calibration-quiet-sources"));
        QVERIFY(findVisible(page, "room-calibration-quiet-still"));
        QVERIFY(findVisible(page, "room-calibration-coverage-illustration"));
        QVERIFY(!findVisible(page, "room-current-profile"));
        QVERIFY(!findVisible(page, "room-report-expansion"));
        QCOMPARE(textOf(page, "room-calibration-primary-action"), QString("Start calibration"));
        QVERIFY(!s.shot("quiet").isEmpty());

        QVERIFY(s.press("room-calibration-info"));
        QTRY_COMPARE(textOf(s.content(), "room-acoustics-info-summary"),
                     QString("No room profile is currently stored on the device. The following explains how measurement and playback processing work."));
        for (int i = 0; i < 6; ++i) QVERIFY(findVisible(s.content(), QStringLiteral("room-acoustics-info-section-%1").arg(i)));
        QVERIFY(!s.shot("info_dialog").isEmpty());
        // Only the close button closes it.
        QTest::mouseClick(s.window, Qt::LeftButton, {}, QPoint(3, s.window->height() - 3));
        QVERIFY(findVisible(s.content(), "room-acoustics-info-summary"));
        QVERIFY(s.press("room-acoustics-info-close"));
        QTRY_VERIFY(!findVisible(s.content(), "room-acoustics-info-summary"));

        // However the measurement page is left, the screen reads the player again.
        const int reads = s.player.requestCount(FakeSoundProcessingDevice::path("/profiles"));
        QVERIFY(s.press("room-calibration-primary-action"));
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "measurement-coverage-screen"), 10'000);
        QVERIFY(s.press("measurement-coverage-back"));
        QTRY_COMPARE_WITH_TIMEOUT(s.player.requestCount(FakeSoundProcessingDevice::path("/profiles")), reads + 1, 10'000);
        QTRY_VERIFY(s.page());
    }

    // Opened from Home's shortcut: the primary action at the page's foot stands clear of
    // whatever floats over it, and a press on its trailing end starts the measurement.
    void thePrimaryActionStaysClearOfTheVolumeButton_data() { QmlScreenStage::addDesktopLanguageSizes(); }
    void thePrimaryActionStaysClearOfTheVolumeButton() {
        QFETCH(QString, language);
        QFETCH(QSize, size);
        QFETCH(QString, suffix);
        Stage s;
        s.language = language;
        QVERIFY(s.openFromHome(size));
        QTRY_VERIFY(findVisible(s.page(), "room-calibration-primary-action"));
        QVERIFY(QuickItems::waitAtRest(s.window));
        QQuickItem* action = findVisible(s.page(), "room-calibration-primary-action");
        const QRectF button = QuickItems::volumeButtonAtRest(s.window);
        QVERIFY(!s.shot("primary_action_" + suffix).isEmpty());
        // The page hides the shell's bottom chrome; a volume button drawn over it must stand clear.
        if (!button.isEmpty())
            QVERIFY2(QuickItems::clearOfAndPressable(s.window, action, button),
                     qPrintable(QuickItems::notClearOf(s.window, action, button)));
        const QRectF box = action->mapRectToScene(action->boundingRect());
        const QPointF trailingEnd(language == u"ar" ? box.left() + 12 : box.right() - 12, box.center().y());
        QVERIFY(s.takesPushes());
        QTest::mouseClick(s.window, Qt::LeftButton, {}, trailingEnd.toPoint());
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "measurement-coverage-screen"), 10'000);
        // The measurement's own first step, over the same shell.
        QQuickItem* next = nullptr;
        QTRY_VERIFY((next = findVisible(s.content(), "coverage-next")));
        // Once the page has slid in: the button stands still from one frame to the next.
        QPointF last(-1, -1);
        QTRY_VERIFY([&] {
            QuickItems::waitForFrame(s.window);
            const QPointF now = next->mapToScene(QPointF(0, 0));
            return std::exchange(last, now) == now;
        }());
        if (QQuickItem* toggle = findVisible(s.content(), "home-volume-toggle"))
            QVERIFY2(QuickItems::clearOfAndPressable(s.window, next, toggle->mapRectToScene(toggle->boundingRect())),
                     qPrintable(QuickItems::notClearOf(s.window, next, toggle->mapRectToScene(toggle->boundingRect()))));
        QVERIFY(!s.shot("coverage_" + suffix).isEmpty());
    }

    // Stored profiles with a report: the card, the tiles, the report, and
    // every action reaching the player.
    void profilesAndActions_data() { QmlScreenStage::addWindowSizes(); }
    void profilesAndActions() {
        QFETCH(QSize, size);
        Stage s;
        s.room.storeProfiles(3);
        s.room.reports.insert("LF4-p1", FakeRoomProfilesDevice::report("LF4-p1"));
        s.room.reports.insert("LF4-p2", FakeRoomProfilesDevice::report("LF4-p2", 2));
        s.sound.status["toneEqEnabled"] = true;
        s.sound.status["toneEqActive"] = true;
        QVERIFY(s.open(size));
        QQuickItem* page = s.page();
        QTRY_COMPARE(textOf(page, "room-current-profile-name"), QString("Room 1"));
        QCOMPARE(textOf(page, "room-calibration-title"), QString("Sound Optimization"));
        QCOMPARE(textOf(page, "room-calibration-profile-count"), QString("3/5"));
        QCOMPARE(textOf(page, "room-calibration-primary-action"), QString("Add calibration"));
        QTRY_COMPARE(textOf(page, "room-profile-fact-2"), QString("40–250 Hz"));
        QCOMPARE(textOf(page, "room-profile-fact-0"), QString("3 points"));
        QCOMPARE(textOf(page, "room-profile-fact-1"), QString("48 kHz"));
        QVERIFY(!findVisible(page, "room-calibration-quiet-sources"));
        QQuickItem* enable = findVisible(page, "room-profile-enable-switch");
        QVERIFY(enable->isEnabled());
        QVERIFY(!enable->property("checked").toBool());
        QVERIFY(!s.shot("profiles").isEmpty());

        // Switching on over the tone EQ says the EQ pauses.
        s.player.clearLog();
        QVERIFY(s.press("room-profile-enable-switch"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastBody("/room/enabled"), (QJsonObject{{"enabled", true}}), 10'000);
        QTRY_VERIFY(s.toasts().contains("Switched to room correction. Custom EQ is paused."));
        QTRY_VERIFY(enable->property("checked").toBool());
        // Switching off says nothing; a refused write leaves the switch where it was.
        s.room.failing.insert("/room/enabled");
        QVERIFY(s.press("room-profile-enable-switch"));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasts().contains("Unable to save sound processing settings"), 10'000);
        QTRY_VERIFY(enable->property("checked").toBool());
        s.room.failing.clear();

        // The report opens under its heading.
        QVERIFY(s.press("room-report-expansion-header"));
        QTRY_VERIFY(findVisible(page, "room-report-panel"));
        QTRY_COMPARE(textOf(page, "room-report-safety"), QString("4096 taps · -12.5 dB"));
        QCOMPARE(textOf(page, "room-report-input"), QString("UMIK-1 · serial 712 · 90° calibrated"));
        QQuickItem* list = findVisible(page, "room-calibration-list");
        list->setProperty("contentY", findVisible(page, "room-report-panel")->mapToItem(list->property("contentItem").value<QQuickItem*>(), QPointF(0, 0)).y() - 20);
        QVERIFY(!s.shot("report").isEmpty());
        // The input glyph is drawn white; on the light theme it must not stay white.
        QCOMPARE(findVisible(page, "room-report-input-glyph")->property("tint").value<QColor>().lightness(), 255);
        const ThemeProvider::AppTheme theme = s.app().themeProvider().theme();
        s.app().themeProvider().setTheme(ThemeProvider::AppTheme::White);
        QTRY_VERIFY(findVisible(page, "room-report-input-glyph")->property("tint").value<QColor>().lightness() < 100);
        QVERIFY(!s.shot("report_light").isEmpty());
        s.app().themeProvider().setTheme(theme);
        QVERIFY(s.press("room-report-channel-2"));
        QTRY_COMPARE(findVisible(page, "room-report-response-chart")->property("curves").toMap().value("beforeDb").toList().at(2).toDouble(), 6.0);
        list->setProperty("contentY", 0);

        // The active tile does nothing; another one is selected on the player.
        s.player.clearLog();
        QVERIFY(s.press("room-profile-LF4-p1"));
        QVERIFY(s.press("room-profile-LF4-p2"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastBody("/profile/select"), (QJsonObject{{"profileId", "LF4-p2"}}), 10'000);
        QCOMPARE(s.player.requestCount(FakeSoundProcessingDevice::path("/profile/select")), 1);
        QTRY_COMPARE(textOf(page, "room-current-profile-name"), QString("Room 2"));
        QTRY_COMPARE(textOf(page, "room-profile-fact-0"), QString("3 points"));

        // Delete through the manage sheet and its confirmation.
        QVERIFY(s.press("manage-LF4-p3"));
        QVERIFY(s.press("room-profile-delete"));
        QVERIFY(s.press("room-profile-delete-confirm"));
        QTRY_COMPARE_WITH_TIMEOUT(s.lastBody("/profile/delete"), (QJsonObject{{"profileId", "LF4-p3"}}), 10'000);
        QTRY_COMPARE(textOf(page, "room-calibration-profile-count"), QString("2/5"));
        QVERIFY(!findVisible(page, "room-profile-LF4-p3"));

        // Rename to the other profile's name: asked first, then replacing it.
        QVERIFY(s.press("manage-LF4-p2"));
        QVERIFY(s.press("room-profile-rename"));
        QQuickItem* field = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((field = findVisible(s.content(), "room-profile-rename-field")), 10'000);
        QTRY_VERIFY(field->hasActiveFocus());
        QCOMPARE(field->property("text").toString(), QString("Room 2"));
        for (char c : QByteArray("  Room 1 ")) QTest::keyClick(s.window, c);
        QVERIFY(!s.shot("rename_sheet").isEmpty());
        QTest::keyClick(s.window, Qt::Key_Return);
        QTRY_VERIFY_WITH_TIMEOUT(findVisible(s.content(), "appConfirmationConfirm"), 10'000);
        QCOMPARE(s.player.requestCount(FakeSoundProcessingDevice::path("/profile/rename")), 0);
        QVERIFY(s.press("appConfirmationConfirm"));
        QTRY_VERIFY_WITH_TIMEOUT(!s.lastBody("/profile/rename-replacing").isEmpty(), 10'000);
        QCOMPARE(s.lastBody("/profile/rename-replacing").value("replaceProfileId").toString(), QString("LF4-p1"));
        QCOMPARE(s.lastBody("/profile/rename-replacing").value("name").toString(), QString("Room 1"));
        QTRY_COMPARE(textOf(page, "room-calibration-profile-count"), QString("1/5"));
        QTRY_COMPARE(textOf(page, "room-current-profile-name"), QString("Room 1"));
    }

    // A failed selection shows the failure and changes nothing.
    void failedSelection() {
        Stage s;
        s.room.storeProfiles(2);
        s.room.failing.insert("/profile/select");
        QVERIFY(s.open(QSize(420, 860)));
        QTRY_COMPARE(textOf(s.page(), "room-current-profile-name"), QString("Room 1"));
        QVERIFY(s.press("room-profile-LF4-p2"));
        QTRY_VERIFY_WITH_TIMEOUT(s.toasts().contains("Unable to save sound processing settings"), 10'000);
        QCOMPARE(textOf(s.page(), "room-current-profile-name"), QString("Room 1"));
    }
};

QTEST_MAIN(TestScreenRoomCorrection)
#include "tst_screen_room_correction.moc"
