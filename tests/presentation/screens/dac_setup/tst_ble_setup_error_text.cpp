/*
 * Checks how the raw message of a set-up error becomes the text shown to the user. Table rows give
 * a kind, a message and the expected text, and one test body builds the error and localizes it.
 * Time-outs have a test of their own because a factory builds their error.
 */
#include "app_localizations.h"
#include "presentation/screens/dac_setup/ble_setup_error_text.h"
#include <QTest>

class TestBleSetupErrorText : public QObject {
    Q_OBJECT
private slots:
    void showsTheCatalogueTextForKnownFailures_data() {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("shown");
        const S s;
        // Kinds travel through the table as int and are cast back when the error is built, so the
        // enum needs no metatype.
        const int fsapi = int(BleSetupError::Kind::Fsapi);
        const int platform = int(BleSetupError::Kind::Platform);
        QTest::newRow("confirm anywhere in the message") << fsapi << "设备未确认配网，请按设备确认键后重试" << s.deviceSetupConfirmRequiredRetry();
        // Contains two known fragments, the second being the whole message of the next row, so
        // only one may decide the text.
        QTest::newRow("first fragment wins") << fsapi << "WiFi接口启用失败 / 设备未连接" << s.wifiInterfaceEnableFailed();
        QTest::newRow("not connected") << fsapi << "设备未连接" << s.deviceNotConnected();
        QTest::newRow("passphrase refused") << fsapi << "WiFi密码写入失败：密码只能包含可打印的ASCII字符" << s.wifiPasswordWriteFailed();
        QTest::newRow("prefix dropped") << platform << "Exception: " + s.wifiConnectionFailed() << s.wifiConnectionFailed();
        QTest::newRow("unknown Chinese unchanged") << fsapi << "发送请求失败" << "发送请求失败";
        // All three spaces after the colon go along with the type name.
        QTest::newRow("typed prefix dropped") << platform << "FormatException:   bad frame" << "bad frame";
    }
    void showsTheCatalogueTextForKnownFailures() {
        QFETCH(int, kind);
        QFETCH(QString, message);
        QFETCH(QString, shown);
        BleSetupError error{BleSetupError::Kind(kind), message, 0};
        QCOMPARE(BleSetupErrorText::localize(error, S()), shown);
    }

    void readsTimeOutsWithoutTheirType() {
        const auto timeout = BleSetupError::timeout("请求超时 frameId=7", 10'000);
        // The 10,000 ms passed in are shown as 10s, with no type name in front.
        QCOMPARE(BleSetupErrorText::localize(timeout, S()), QString("请求超时 frameId=7 (timeout: 10s)"));
    }
};

QTEST_GUILESS_MAIN(TestBleSetupErrorText)
#include "tst_ble_setup_error_text.moc"
