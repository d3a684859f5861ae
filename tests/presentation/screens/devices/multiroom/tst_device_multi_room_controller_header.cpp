// Only the controller's own header: a build without unity batching compiles
// it on its own in every file that includes it, without the sheet's header.
#include "presentation/screens/devices/multiroom/device_multi_room_controller.h"
#include <QTest>

class TestDeviceMultiRoomControllerHeader : public QObject {
    Q_OBJECT
private slots:
    void standsAloneAndStartsWithoutASheet() {
        DeviceMultiRoomController tab;
        QVERIFY(!tab.sheet());
        tab.openSheet(ServiceInfo(), false);  // without services nothing opens
        QVERIFY(!tab.sheet());
        QVERIFY(!tab.linked());
    }
};

QTEST_GUILESS_MAIN(TestDeviceMultiRoomControllerHeader)
#include "tst_device_multi_room_controller_header.moc"
