/*
 * Checks the way from a QR image to the pairing dialog at three levels: the text parser, the image
 * decoder and the page controller that uses both. Test images come from ZXing's own writer by way
 * of a video frame, so no camera or picture file is needed. A code the parser accepts makes the
 * page busy and opens the device info, which later codes must not replace. A code it refuses gives
 * a haptic tap and leaves the page ready for the next one.
 */
#include "platform/qr_camera_scanner.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/qr_pairing_code.h"
#include "presentation/screens/devices/qr_scanner_controller.h"
#include <QSignalSpy>
#include <QTest>
#include <QVideoFrame>
#include <QVideoFrameFormat>
#include <ZXing/BitMatrix.h>
#include <ZXing/MultiFormatWriter.h>
#include <cstring>

namespace {
// A camera frame showing `text` as a QR code with a white border around it.
QVideoFrame qrFrame(const QString& text) {
    // The code is asked for at 200 by 200. The offsets below centre it in the 320 by 240 picture:
    // (320 - 200) / 2 = 60 and (240 - 200) / 2 = 20.
    const ZXing::BitMatrix bits = ZXing::MultiFormatWriter(ZXing::BarcodeFormat::QRCode).encode(text.toStdString(), 200, 200);
    QImage image(320, 240, QImage::Format_ARGB32);
    image.fill(Qt::white);
    for (int y = 0; y < bits.height(); ++y)
        for (int x = 0; x < bits.width(); ++x)
            if (bits.get(x, y)) image.setPixel(60 + x, 20 + y, qRgb(0, 0, 0));
    // Format_ARGB32 pixels lie in memory as blue, green, red, alpha on a little-endian machine,
    // which is the byte order of this frame format, so rows can be copied unconverted.
    QVideoFrame frame(QVideoFrameFormat(image.size(), QVideoFrameFormat::Format_BGRA8888));
    // The frame's bytes are reachable only between map() and unmap(). Rows are copied one at a
    // time because the frame may pad its lines beyond the 320 * 4 = 1280 bytes of picture data.
    frame.map(QVideoFrame::WriteOnly);
    for (int y = 0; y < image.height(); ++y)
        std::memcpy(frame.bits(0) + y * frame.bytesPerLine(0), image.constScanLine(y), size_t(image.width()) * 4);
    frame.unmap();
    return frame;
}
}  // namespace

class TestQrScannerController : public QObject {
    Q_OBJECT
private slots:
    // For refused texts the last three columns are fillers, since the test returns before
    // comparing them.
    void readsOnlyPairingCodesWithAnAddress_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<QString>("name");  // "<none>" when absent
        QTest::addColumn<QString>("ip");
        QTest::addColumn<QString>("model");
        QTest::newRow("name and ip") << "vsn://device?name=Living%20Room&ip=192.168.1.50" << true << "Living Room" << "192.168.1.50" << "";
        // In the query a plus stands for a blank, so "Den+2" reads as "Den 2", just as %20 does in
        // the row above.
        QTest::newRow("form blanks and a model") << "vsn://device?name=Den+2&ip=10.0.0.9&deviceModel=VSN-AIO" << true << "Den 2" << "10.0.0.9" << "VSN-AIO";
        QTest::newRow("ip only") << "vsn://device?ip=192.168.1.50" << true << "<none>" << "192.168.1.50" << "";
        QTest::newRow("empty name stays empty") << "vsn://device?name=&ip=192.168.1.50" << true << "" << "192.168.1.50" << "";
        QTest::newRow("name only") << "vsn://device?name=Living" << false << "" << "" << "";
        QTest::newRow("capital prefix") << "VSN://device?ip=192.168.1.50" << false << "" << "" << "";
        QTest::newRow("other scheme") << "https://example.com/?ip=192.168.1.50" << false << "" << "" << "";
        QTest::newRow("host name with a path") << "vsn://device?ip=evil.example/x" << false << "" << "" << "";
        QTest::newRow("user info") << "vsn://device?ip=a@192.168.1.50" << false << "" << "" << "";
        // The host must be exactly "device": this row and the next three add a letter, user info,
        // a port and a path, and each is refused although the address is good.
        QTest::newRow("longer host") << "vsn://devices?ip=192.168.1.50" << false << "" << "" << "";
        QTest::newRow("host behind user info") << "vsn://device@evil?ip=192.168.1.50" << false << "" << "" << "";
        QTest::newRow("host with a port") << "vsn://device:80?ip=192.168.1.50" << false << "" << "" << "";
        QTest::newRow("host with a path") << "vsn://device/x?ip=192.168.1.50" << false << "" << "" << "";
        // This and the next three rows are well-formed IPv4 addresses that cannot name a single
        // device on the network, so correct syntax alone is not enough.
        QTest::newRow("this network") << "vsn://device?ip=0.0.0.0" << false << "" << "" << "";
        QTest::newRow("loopback") << "vsn://device?ip=127.0.0.1" << false << "" << "" << "";
        QTest::newRow("broadcast") << "vsn://device?ip=255.255.255.255" << false << "" << "" << "";
        QTest::newRow("multicast") << "vsn://device?ip=224.0.0.251" << false << "" << "" << "";
        QTest::newRow("octet above 255") << "vsn://device?ip=192.168.1.256" << false << "" << "" << "";
        QTest::newRow("address with a port") << "vsn://device?ip=192.168.1.50:80" << false << "" << "" << "";
        // Leading zeros are decimal here and everywhere after: the code carries the canonical form.
        QTest::newRow("leading zero") << "vsn://device?ip=10.91.0.010" << true << "<none>" << "10.91.0.10" << "";
        // Read as octal, 010 would be 8; the expected 10 shows that the parts are taken as
        // decimal.
        QTest::newRow("all parts zero-led") << "vsn://device?ip=010.010.010.010" << true << "<none>" << "10.10.10.10" << "";
        // The escape decodes to a line feed, and the plus in the next row to a blank. Neither is
        // trimmed away; the whole code is refused.
        QTest::newRow("trailing line feed") << "vsn://device?ip=192.168.1.50%0A" << false << "" << "" << "";
        QTest::newRow("trailing blank") << "vsn://device?ip=192.168.1.50+" << false << "" << "" << "";
        // The value would be 50, but a part may have at most three digits, so 010 passes and 0050
        // does not.
        QTest::newRow("four-digit part") << "vsn://device?ip=192.168.1.0050" << false << "" << "" << "";
    }
    void readsOnlyPairingCodesWithAnAddress() {
        QFETCH(QString, text);
        QFETCH(bool, accepted);
        QFETCH(QString, name);
        QFETCH(QString, ip);
        QFETCH(QString, model);
        const auto reading = QrPairingCode::read(text);
        QCOMPARE(reading.kind == QrPairingCode::Kind::device, accepted);
        if (!accepted) return;
        // The optional is mapped to a marker text so that absent and empty names stay
        // distinguishable in the comparison.
        QCOMPARE(reading.code.name.value_or("<none>"), name);
        QCOMPARE(reading.code.ip, ip);
        QCOMPARE(reading.code.deviceModel, model);
    }

    // A code in front of the camera reaches the info dialog through the frame path.
    void cameraFrameOpensTheDeviceInfo() {
        QrScannerController page;
        // The page is told there is no camera, so the test hands its frame straight to the
        // scanner's handler.
        page.setCameraCheck([] { return false; });
        QSignalSpy changed(&page, &QrScannerController::stateChanged);
        page.scanner()->handleFrame(qrFrame("vsn://device?ip=192.168.1.50").toImage());
        // Waits with the event loop running, as the decoded text need not reach the page before
        // handleFrame() returns.
        QTRY_VERIFY(page.infoVisible());
        QCOMPARE(page.infoName(), QString("Unknown Device"));
        QCOMPARE(page.infoIp(), QString("192.168.1.50"));
        QVERIFY(page.infoModel().isEmpty());
        QVERIFY(page.processing());
        page.foundBarcode("vsn://device?name=Other&ip=10.0.0.1");  // ignored while the dialog is open
        QCOMPARE(page.infoIp(), QString("192.168.1.50"));
    }

    // One text has the right prefix but no address, the other is a web link. Both are treated
    // alike: one tap each, no dialog, and the page stays free for another code.
    void foreignCodeTapsAndKeepsScanning() {
        QrScannerController page;
        QSignalSpy taps(&page, &QrScannerController::hapticTap);
        page.foundBarcode("vsn://device?name=Living");
        page.foundBarcode("https://example.com");
        QCOMPARE(taps.size(), 2);
        QVERIFY(!page.processing());
        QVERIFY(!page.infoVisible());
    }

    void noCameraIsTheRestrictedState() {
        QrScannerController page;
        page.setCameraCheck([] { return false; });
        page.checkPermissionAndStartScan();
        QCOMPARE(page.permission(), QrScannerController::Permission::Restricted);
        QVERIFY(!page.scanner()->isRunning());
    }

    void decodesGeneratedCodes() {
        QCOMPARE(QrCameraScanner::decode(qrFrame("vsn://device?ip=1.2.3.4").toImage()), QStringList{"vsn://device?ip=1.2.3.4"});
        // A plain white picture must give an empty list, not a list holding an empty text.
        QImage blank(100, 100, QImage::Format_RGB32);
        blank.fill(Qt::white);
        QVERIFY(QrCameraScanner::decode(blank).isEmpty());
    }
};

QTEST_MAIN(TestQrScannerController)
#include "tst_qr_scanner_controller.moc"
