/*
 * Checks the pure calculations of the remote screen against fixed numbers: mapping a touch to the
 * player, panel and button sizes, fitting stream profiles, and the texts and messages built from
 * them. Most tests are pairs in which a `_data` slot supplies rows and the slot of the same name
 * runs once per row. No session, window or video is needed, since each call gets its whole input
 * as arguments.
 */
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
        // When false, no point at all is expected and the `device` column is ignored.
        QTest::addColumn<bool>("lands");
        QTest::addColumn<QPointF>("device");
        const QSizeF wide(1000, 500);
        const QSize hd(1280, 720);
        const QSizeF fullHd(1920, 1080);
        // The picture is 888.9 wide with bars of 55.6 at each side.
        QTest::newRow("centre") << QPointF(500, 250) << wide << hd << fullHd << true << QPointF(960, 540);
        // x = 30 lies within the 55.6 wide bar, so the touch is dropped rather than moved to the
        // picture's edge.
        QTest::newRow("left bar") << QPointF(30, 250) << wide << hd << fullHd << false << QPointF();
        // 500 + 444.4 is the picture's right edge and 500 the bottom of the view. The edge still
        // counts as inside and maps to the full touch size, 1920 and 1080.
        QTest::newRow("right edge is the picture's")
            << QPointF(500 + 1000 * 0.0 + 444.4444444444444, 500) << wide << hd << fullHd << true << QPointF(1920, 1080);
        // The frame only decides where the picture lies in the view; the result is scaled to the
        // touch size, so the same centre gives 640,360 here.
        QTest::newRow("touch size differs from the frame")
            << QPointF(500, 250) << wide << hd << QSizeF(1280, 720) << true << QPointF(640, 360);
        // A tall view: bars above and below.
        QTest::newRow("letterbox inside") << QPointF(200, 200) << QSizeF(400, 400) << hd << fullHd << true
                                          << QPointF(960, 540);
        // At 400 wide the picture is 225 high, which leaves bars of 87.5; y = 10 is in the upper
        // one.
        QTest::newRow("letterbox top bar") << QPointF(200, 10) << QSizeF(400, 400) << hd << fullHd << false << QPointF();
        // A frame or view without an area has no scale to compute, so the answer is no point
        // instead of a division by zero.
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
        // Comparing has_value() first means the point is read below only when there is one.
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
        // The button is computed from the panel less 8: 52 gives 46.8, nine tenths of it, while
        // the narrow panel's 32 gives 30 and not 28.8.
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
        // With an unknown player size the fitted picture is twice as wide as high: 864x432,
        // 1280x640 and 1792x896.
        QTest::newRow("fast, unknown") << "fast" << unknown << QSize(864, 432);
        QTest::newRow("standard, unknown") << "standard" << unknown << QSize(1280, 640);
        QTest::newRow("high, unknown") << "high" << unknown << QSize(1792, 896);
        // 864 at 16:9 would be 486 high, yet 480 is expected here, while the portrait row below
        // does get 486. A change to the rounding shows up in this pair.
        QTest::newRow("fast, 1920x1080") << "fast" << landscape << QSize(864, 480);
        QTest::newRow("standard, 1920x1080") << "standard" << landscape << QSize(1280, 720);
        QTest::newRow("high, 1920x1080") << "high" << landscape << QSize(1792, 1008);
        // The width stays and the height follows the player's shape: 864 * 800 / 1280 = 540.
        QTest::newRow("fast, 1280x800") << "fast" << tablet << QSize(864, 540);
        QTest::newRow("high, 1280x800") << "high" << tablet << QSize(1792, 1120);
        // For an upright player the profile's long side becomes the height, and the width follows:
        // 864 * 1080 / 1920 = 486.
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
        // Only the second argument differs from the call above, and it raises the rate of "high"
        // from 20 to 30.
        QCOMPARE(RemoteScreenProfile::byId("high").startConfig(landscape, true).value("capture_fps").toInt(), 30);
        const QJsonObject fast = RemoteScreenProfile::byId("fast").startConfig(landscape, true);
        QCOMPARE(fast.value("bitrate_bps").toInteger(), 2'000'000);
        QCOMPARE(fast.value("qp").toInt(), 32);
        QCOMPARE(fast.value("width").toInt(), 864);
        // An unknown id falls back to the standard profile instead of failing.
        QCOMPARE(RemoteScreenProfile::byId("no such row").id, QStringLiteral("standard"));
    }

    // The dump compares what was asked with what arrives: the ratios to three
    // places, the estimate from size and rate, the rate's shortfall.
    void videoParameterDump() {
        RemoteVideoParameters none;
        none.frameRate = 30;
        // A frame rate alone is not enough: the dump shrinks to the single line saying that there
        // is no video stream.
        QCOMPARE(none.lines(), QStringList{"❌ 无视频流，无法获取参数"});

        // Filled by position, so reordering the fields of the struct would silently change what
        // these numbers mean.
        RemoteVideoParameters p{QSize(1280, 720), QSizeF(1000, 562.5), 30, "standard", "1280x720", 4.5, 30, 27.46};
        const QStringList lines = p.lines();
        QCOMPARE(lines.size(), 6);
        QVERIFY(lines.at(0).endsWith("1280x720, 宽高比 1.778"));
        // The view's height of 562.5 is shown rounded up.
        QVERIFY(lines.at(1).contains("1000x563"));
        QVERIFY(lines.at(2).contains("30fps, standard 1280x720, 4.5 Mbps, QP 30"));
        // The estimate works out at a tenth of a bit per pixel: 1280 * 720 * 27.46 * 0.1 is about
        // 2.53 million bits a second.
        QVERIFY(lines.at(3).contains("27.5fps, 估算码率 2.53 Mbps"));
        // The difference is 27.46 - 30 = -2.54, shown as -2.5.
        QVERIFY(lines.at(4).endsWith("设定 30 / 实际 27.5 (差 -2.5)"));

        // Before layout and before the first statistics, those lines are left out.
        p.view = {};
        p.actualFrameRate.reset();
        QCOMPARE(p.lines().size(), 4);
    }

    void resolutionText_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QSize>("size");
        QTest::newRow("plain") << "1280x720" << QSize(1280, 720);
        // Text that isn't exactly two numbers around a small x gives 1792x896, not an empty size.
        QTest::newRow("three parts") << "1280x720x1" << QSize(1792, 896);
        QTest::newRow("empty part") << "1280x" << QSize(1792, 896);
        QTest::newRow("capital X") << "1280X720" << QSize(1792, 896);
    }
    void resolutionText() {
        QFETCH(QString, text);
        QFETCH(QSize, size);
        QCOMPARE(RemoteScreenProfile::parseResolution(text), size);
    }

    void resolutionLevel_data() {
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QSizeF>("touch");
        QTest::addColumn<int>("level");
        const QSizeF none(0, 0), landscape(1920, 1080);
        // Level 3 is the lowest and 1 the highest. These three rows have no touch size, so no
        // ratio to the player can be taken.
        QTest::newRow("fast, nominal") << QSize(864, 480) << "fast" << none << 3;
        QTest::newRow("standard, nominal") << QSize(1280, 720) << "standard" << none << 2;
        QTest::newRow("high, nominal") << QSize(1792, 896) << "high" << none << 1;
        // 1792 / 1920 is below 0.95.
        QTest::newRow("high on a 1920 player") << QSize(1792, 1008) << "high" << landscape << 2;
        QTest::newRow("full size") << QSize(1920, 1080) << "x" << landscape << 1;
        // 640 / 1920 is about 0.33, which falls to the lowest level.
        QTest::newRow("a third") << QSize(640, 360) << "x" << landscape << 3;
        // Same size and player as the row above; only the label differs, and it decides before the
        // ratio is looked at.
        QTest::newRow("older word label wins") << QSize(640, 360) << "高" << landscape << 1;
    }
    void resolutionLevel() {
        QFETCH(QSize, size);
        QFETCH(QString, label);
        QFETCH(QSizeF, touch);
        QFETCH(int, level);
        QCOMPARE(RemoteScreenProfile::resolutionLevel(size, label, touch), level);
    }

    void settingsMessagesKeepThePlayersOrder() {
        const auto messages = RemoteScreenProfile::settingsMessages(QSize(1280, 720), 2, 20, 4.5, 60);
        // Checked before the indexing below, which needs all four entries.
        QCOMPARE(messages.size(), 4);
        // Whole byte strings are compared, so the order of the keys counts too. A QJsonObject
        // would write them sorted, with "operate" ahead of "type".
        QCOMPARE(messages[0].toJson(), QByteArray(R"({"type":"phoneControllerDeviceScreen","operate":"UpdateDeviceResolution",)"
                                                  R"("screen_casting":2,"width":1280,"height":720})"));
        // The value goes out twice, once as screen_casting and once under its own name.
        QCOMPARE(messages[1].toJson(), QByteArray(R"({"type":"phoneControllerDeviceScreen","operate":"UpdateDeviceFrameRate",)"
                                                  R"("screen_casting":20,"capture_fps":20})"));
        // 4.5 Mbit/s is sent in bits per second as a plain integer, without an exponent or
        // fraction.
        QCOMPARE(messages[2].toJson(), QByteArray(R"({"type":"phoneControllerDeviceScreen","operate":"UpdateDeviceVideoBitrate",)"
                                                  R"("screen_casting":4500000,"bitrate_bps":4500000})"));
        // QP is clamped to 0..51.
        QCOMPARE(messages[3].toJson(), QByteArray(R"({"type":"phoneControllerDeviceScreen","operate":"UpdateDeviceVideoQp","qp":51})"));
    }
};

QTEST_GUILESS_MAIN(TestRemoteScreenGeometry)
#include "tst_remote_screen_geometry.moc"
