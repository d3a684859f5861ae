/*
 * Checks the page on which a device model is picked and the rule for tapping a device in a list.
 * Brand and category choices decide which row is marked selected, and going next turns that row
 * into one of two signals, a device search or a Bluetooth set-up, each carrying a model. The tap
 * rule is a plain function of three flags, tested apart from the page.
 */
#include "app_localizations.h"
#include "domain/device/device_item_tap_decision.h"
#include "presentation/screens/devices/device_model_selection_controller.h"
#include <QSignalSpy>
#include <QTest>

class TestDeviceModelSelectionController : public QObject {
    Q_OBJECT

    static QString selectedName(const DeviceModelSelectionController& page) {
        // Reads the selection from the row maps. With no selected row the name is empty, so a
        // comparison fails instead of reading past the list.
        for (const auto& row : page.categories())
            if (row.toMap().value("selected").toBool()) return row.toMap().value("seriesName").toString();
        return {};
    }

private slots:
    void brandSwitchResetsToItsDefault() {
        DeviceModelSelectionController page;
        QCOMPARE(selectedName(page), QString("Network Players"));
        // Moves off the default first, so that the brand switch has a choice to discard.
        page.selectCategory(1);
        QCOMPARE(selectedName(page), QString("DACs"));
        page.selectBrand(DeviceModelSelectionController::Tormel);
        QCOMPARE(selectedName(page), QString("All-in-One Players"));  // not its first category
        page.selectBrand(DeviceModelSelectionController::Vessany);
        QCOMPARE(selectedName(page), QString("Network Players"));
    }

    void nextLeadsByConnectionType_data() {
        QTest::addColumn<int>("brand");
        QTest::addColumn<int>("category");
        QTest::addColumn<QString>("searchModel");
        QTest::addColumn<QString>("bluetoothModel");
        // An empty model means that signal must stay silent: a player goes to the search, a DAC to
        // Bluetooth.
        QTest::newRow("player") << 0 << 0 << DeviceModelSelectionController::kPlayerModel << QString();
        QTest::newRow("DAC") << 0 << 1 << QString() << DeviceModelSelectionController::kDacModel;
        QTest::newRow("other brand's player") << 1 << 0 << DeviceModelSelectionController::kTormelPlayerModel << QString();
    }
    void nextLeadsByConnectionType() {
        QFETCH(int, brand);
        QFETCH(int, category);
        QFETCH(QString, searchModel);
        QFETCH(QString, bluetoothModel);
        DeviceModelSelectionController page;
        QSignalSpy search(&page, &DeviceModelSelectionController::openDeviceSearch);
        QSignalSpy bluetooth(&page, &DeviceModelSelectionController::openBluetoothSetup);
        // The brand goes first because selecting one resets the category.
        page.selectBrand(brand);
        page.selectCategory(category);
        page.goNext();
        QCOMPARE(search.isEmpty() ? QString() : search.first().first().toString(), searchModel);
        QCOMPARE(bluetooth.isEmpty() ? QString() : bluetooth.first().first().toString(), bluetoothModel);
        if (!bluetooth.isEmpty()) QCOMPARE(bluetooth.first().at(1).toString(), QString("DACs"));
    }

    void tapDecision_data() {
        QTest::addColumn<bool>("current");
        QTest::addColumn<bool>("connecting");
        QTest::addColumn<bool>("online");
        QTest::addColumn<int>("decision");
        // All three flags are set, so the row pins the precedence: current wins over connecting,
        // and the next row has connecting win over online.
        QTest::newRow("current while connecting") << true << true << true << int(DeviceItemTapDecision::ignoreCurrent);
        QTest::newRow("connecting") << false << true << true << int(DeviceItemTapDecision::showConnecting);
        QTest::newRow("online") << false << false << true << int(DeviceItemTapDecision::connect);
        QTest::newRow("offline") << false << false << false << int(DeviceItemTapDecision::showOffline);
    }
    void tapDecision() {
        QFETCH(bool, current);
        QFETCH(bool, connecting);
        QFETCH(bool, online);
        QFETCH(int, decision);
        QCOMPARE(int(decideDeviceItemTap(current, connecting, online)), decision);
    }
};

QTEST_MAIN(TestDeviceModelSelectionController)
#include "tst_device_model_selection_controller.moc"
