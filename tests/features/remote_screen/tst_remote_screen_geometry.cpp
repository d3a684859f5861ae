#include "features/remote_screen/domain/remote_screen_geometry.h"
#include "features/remote_screen/domain/remote_screen_profiles.h"
#include <QTest>
#include <optional>

// Where a point on the shown picture lands on the player, the panel's sizes,
// and the stream profiles fitted to the player's screen.
class TestRemoteScreenGeometry : public QObject {
    Q_OBJECT
private slots:
    void toDevice_data() {
        QTest::addColumn<QPointF>("local");
        QTest::addColumn<QSizeF>("view");
        QTest::addColumn<QSize>("frame");
        QTest::addColumn<QSizeF>("touch");
        QTest::addColumn<bool>("lands");
        QTest::addColumn<QPointF>("device");
        const QSizeF wide(1000, 500);
        const QSize hd(1280, 720);
        const QSizeF fullHd(1920, 1080);
        // The picture is 888.9 wide with bars of 55.6 at each side.
        QTest::newRow("centre") << QPointF(500, 250) << wide << hd << fullHd << true << QPointF(960, 540);
        QTest::newRow("left bar") << QPointF(30, 250) << wide << hd << fullHd << false << QPointF();
        QTest::newRow("right edge is the picture's")
            << QPointF(500 + 1000 * 0.0 + 444.4444444444444, 500) << wide << hd << fullHd << true << QPointF(1920, 1080);
        QTest::newRow("touch size differs from the frame")
            << QPointF(500, 250) << wide << hd << QSizeF(1280, 720) << true << QPointF(640, 360);
        // A tall view: bars above and below.
        QTest::newRow("letterbox inside") << QPointF(200, 200) << QSizeF(400, 400) << hd << fullHd << true
                                          << QPointF(960, 540);
        QTest::newRow("letterbox top bar") << QPointF(200, 10) << QSizeF(400, 400) << hd << fullHd << false << QPointF();
        QTest::newRow("no frame yet") << QPointF(500, 250) << wide << QSize(0, 0) << fullHd << false << QPointF();
        QTest::newRow("no view") << QPointF(0, 0) << QSizeF(0, 500) << hd << fullHd << false << QPointF();
    }
    void toDevice() {
        QFETCH(QPointF, local);
        QFETCH(QSizeF, view);
        QFETCH(QSize, frame);
        QFETCH(QSizeF, touch);
        QFETCH(bool, lands);
        QFETCH(QPointF, device);
        const auto mapped = RemoteScreenGeometry::toDevice(local, view, frame, touch);
        QCOMPARE(mapped.has_value(), lands);
        if (!lands) return;
        QVERIFY2(qAbs(mapped->x() - device.x()) < 0.01 && qAbs(mapped->y() - device.y()) < 0.01,
                 qPrintable(QStringLiteral("%1,%2").arg(mapped->x()).arg(mapped->y())));
    }

    void panel_data() {
        QTest::addColumn<double>("width");
        QTest::addColumn<double>("panel");
        QTest::addColumn<double>("button");
        QTest::newRow("narrow") << 420.0 << 40.0 << 30.0;
        QTest::newRow("just under 600") << 599.0 << 40.0 << 30.0;
        QTest::newRow("wide") << 1180.0 << 60.0 << 46.8;
    }
    void panel() {
        QFETCH(double, width);
        QFETCH(double, panel);
        QFETCH(double, button);
        QCOMPARE(RemoteScreenGeometry::panelWidth(width), panel);
        QCOMPARE(RemoteScreenGeometry::buttonSize(RemoteScreenGeometry::panelWidth(width) - 8), button);
    }

    void fitted_data() {
        QTest::addColumn<QString>("profile");
        QTest::addColumn<QSizeF>("capture");
        QTest::addColumn<QSize>("size");
        const QSizeF unknown(0, 0), landscape(1920, 1080), tablet(1280, 800), portrait(1080, 1920);
        QTest::newRow("fast, unknown") << "fast" << unknown << QSize(864, 432);
        QTest::newRow("standard, unknown") << "standard" << unknown << QSize(1280, 640);
        QTest::newRow("high, unknown") << "high" << unknown << QSize(1792, 896);
        QTest::newRow("fast, 1920x1080") << "fast" << landscape << QSize(864, 480);
        QTest::newRow("standard, 1920x1080") << "standard" << landscape << QSize(1280, 720);
        QTest::newRow("high, 1920x1080") << "high" << landscape << QSize(1792, 1008);
        QTest::newRow("fast, 1280x800") << "fast" << tablet << QSize(864, 540);
        QTest::newRow("high, 1280x800") << "high" << tablet << QSize(1792, 1120);
        QTest::newRow("fast, portrait") << "fast" << portrait << QSize(486, 864);
        QTest::newRow("standard, portrait") << "standard" << portrait << QSize(720, 1280);
        QTest::newRow("high, portrait") << "high" << portrait << QSize(1008, 1792);
    }
    void fitted() {
        QFETCH(QString, profile);
        QFETCH(QSizeF, capture);
        QFETCH(QSize, size);
        QCOMPARE(RemoteScreenProfile::byId(profile).fittedTo(capture), size);
    }

    void startConfig() {
        const QSizeF landscape(1920, 1080);
        const QJsonObject high = RemoteScreenProfile::byId("high").startConfig(landscape, false);
        QCOMPARE(high.value("capture_fps").toInt(), 20);
        QCOMPARE(RemoteScreenProfile::byId("high").startConfig(landscape, true).value("capture_fps").toInt(), 30);
        const QJsonObject fast = RemoteScreenProfile::byId("fast").startConfig(landscape, true);
        QCOMPARE(fast.value("bitrate_bps").toInteger(), 2'000'000);
        QCOMPARE(fast.value("qp").toInt(), 32);
        QCOMPARE(fast.value("width").toInt(), 864);
        QCOMPARE(RemoteScreenProfile::byId("no such row").id, QStringLiteral("standard"));
    }
};

QTEST_GUILESS_MAIN(TestRemoteScreenGeometry)
#include "tst_remote_screen_geometry.moc"
