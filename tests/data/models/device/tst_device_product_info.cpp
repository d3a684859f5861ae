/*
 * Pins the exact text of the product info request and the rules by which a reply is accepted or
 * dropped. The reply test runs once per table row, on variants of one valid frame and two frames
 * written out in full, and looks at the parsed fields only when a result came back.
 */
#include "data/models/device/device_product_info.h"
#include <QTest>

class TestDeviceProductInfo : public QObject {
    Q_OBJECT
private slots:
    void requestKeepsItsKeyOrder() {
        // Compared as text because QJsonObject sorts its keys: a frame serialised through it would
        // start with request_id and fail here.
        QCOMPARE(DeviceProductInfo::requestFrame(QStringLiteral("3-1700000000000000")),
                 QStringLiteral(R"({"type":"get_device_product_info","schema_version":1,"request_id":"3-1700000000000000"})"));
    }

    void readsOnlyAcceptedReplies_data() {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<int>("version");
        // %1 stands outside quotes so that a row can put in a number or a quoted text. The blanks
        // and capitals must be normalised: " Android " comes back as android.
        const QString ok = QStringLiteral(
            R"({"type":"device_product_info","schema_version":1,"screen_mirroring":{"sender_platform":" Android ","receiver_latency_profile":"LOW","protocol_version":%1}})");
        QTest::newRow("accepted") << ok.arg(2) << true << 2;
        QTest::newRow("version as text") << ok.arg(QStringLiteral("\"2\"")) << true << 2;
        QTest::newRow("version 0") << ok.arg(0) << false << 0;
        QTest::newRow("version not a number") << ok.arg(QStringLiteral("\"v2\"")) << false << 0;
        QTest::newRow("schema 2") << QString(ok.arg(2)).replace(QStringLiteral("\"schema_version\":1"), QStringLiteral("\"schema_version\":2"))
                                  << false << 0;
        QTest::newRow("empty sender platform")
            << QString(ok.arg(2)).replace(QStringLiteral("\" Android \""), QStringLiteral("\"  \"")) << false << 0;
        QTest::newRow("other type") << QString(ok.arg(2)).replace(QStringLiteral("device_product_info"), QStringLiteral("play_progress")) << false
                                    << 0;
        QTest::newRow("no mirroring object")
            << QStringLiteral(R"({"type":"device_product_info","schema_version":1,"screen_mirroring":"x"})") << false
            << 0;
        QTest::newRow("not JSON") << QStringLiteral("device_product_info") << false << 0;
    }
    void readsOnlyAcceptedReplies() {
        QFETCH(QString, frame);
        QFETCH(bool, accepted);
        QFETCH(int, version);
        const auto info = DeviceProductInfo::fromFrame(frame);
        QCOMPARE(info.has_value(), accepted);
        // Rejected rows end here, so their version 0 is only a filler.
        if (!info) return;
        QCOMPARE(info->senderPlatform, QStringLiteral("android"));
        QCOMPARE(info->receiverLatencyProfile, QStringLiteral("low"));
        QCOMPARE(info->protocolVersion, version);
        // raw holds the whole reply, not just the screen_mirroring object, since type sits at the
        // top level.
        QCOMPARE(info->raw.value(QStringLiteral("type")).toString(), QStringLiteral("device_product_info"));
    }
};

QTEST_GUILESS_MAIN(TestDeviceProductInfo)
#include "tst_device_product_info.moc"
