/*
 * Checks how device settings replies are turned into DeviceSettingsInfo and back. Whole replies go
 * through read(), which hands the parsed object to tryFromJson and returns an optional, so a test
 * can look at either the record or the error text. An absent section is filled with that section's
 * empty() value, while a section that is present but malformed makes the whole read fail. The last
 * test calls the value converters directly, because their results separate false from no value at
 * all.
 */
#include "data/models/device/device_settings_info.h"
#include "json_fixture.h"
#include <QTest>

namespace {
std::optional<DeviceSettingsInfo> read(const QByteArray& json, QString* error = nullptr) {
    return DeviceSettingsInfo::tryFromJson(jsonObject(json), error);
}
// A bare key and object without outer braces, so it has to be spliced into a larger object before
// it can be parsed.
const char* kAbout = J("about":{"device_name":"Living room","ram":"4G","use_storage":"12G"});
}  // namespace

class TestDeviceSettingsInfo : public QObject {
    Q_OBJECT
private slots:
    void readsFullReply() {
        const auto r = read(J({"code":1,"type":"get_info","data":{
            "inout":{"input":"USB","output":"Optical","input_list":["USB","BT"],"decoder_connect":true,
                     "canAdjustVolume":"0","volumeControlMode":" 4 ","isAudioDirect":0.5},
            "network":{"ipAddress":"192.168.1.20","ethMacAddress":"aa","isWifiConnected":true,"wlanMacAddress":"bb"},
            "audio":{"jump":false,"remember":true,"balance":-3.7,"volume_display_mode":2,
                     "digital_signal_output_volume_control":" TRUE "},
            "common":{"language":"zh","language_list":["zh","en"],"data_now":"2026-01-01","time_now":"12:00",
                      "time_zone":"GMT+8","time_zone_list":["GMT+8"],"otgmode":"host","otgmode_list":["host"]},
            "display":{"brightness":37.9},
            "about":{"device_name":"Living room","ram":"4G","use_storage":"12G"},
            "dsd":{"total_dsd_mode":"native"}}}));
        // Stops the test here when the read failed; the lines below dereference the optional.
        QVERIFY(r);
        QCOMPARE(r->data.inout.inputList, (QStringList{"USB", "BT"}));
        QCOMPARE(r->data.inout.canAdjustVolume, false);
        QCOMPARE(r->data.inout.volumeControlMode, 4);
        // The reply holds 0.5, and a nonzero number counts as true even though it would truncate
        // to 0.
        QCOMPARE(r->data.inout.isAudioDirect, true);
        // Fractions are cut toward zero: -3.7 gives -3, where rounding down would give -4.
        QCOMPARE(r->data.audio.balance, -3);
        // The reply carries this number under volume_display_mode, so the field is filled from
        // that second key when volume_show_mode is absent.
        QCOMPARE(r->data.audio.volumeShowMode, 2);
        QCOMPARE(r->data.audio.digitalSignalOutputVolumeControl, true);
        // The flag is held as a bool but written as a number, so true goes out as 1.
        QCOMPARE(r->data.audio.toJson().value("digital_signal_output_volume_control").toInteger(), 1);
        QVERIFY(r->data.common.timeZoneIdList.isEmpty());
        QCOMPARE(r->data.display.brightness, 37);
        QVERIFY(!r->data.display.standByTime);
        QVERIFY(!r->data.about.cpu);
        QCOMPARE(r->data.dsd.totalDsdMode, QStringLiteral("native"));
        // Writing the record and reading it again must give an equal one, so toJson has to emit
        // keys and value forms that tryFromJson accepts.
        QCOMPARE(read(QJsonDocument(r->toJson()).toJson()), r);
    }

    void missingSectionsGetEmpty() {
        const auto none = read(J({"code":1,"type":"t","data":null}));
        QCOMPARE(none->data, DeviceInfoData::empty());
        QCOMPARE(read(J({"code":1,"type":"t"}))->data, DeviceInfoData::empty());
        // kAbout brings its own closing brace; the two added here close data and then the root
        // object.
        const auto about = read(QByteArray("{\"code\":1,\"type\":\"t\",\"data\":{") + kAbout + "}}");
        QVERIFY(about);
        QCOMPARE(about->data.network, DeviceNetWorkSettings::empty());
        QCOMPARE(about->data.about.deviceName, QStringLiteral("Living room"));
        // -1 marks an unset autoTime, which keeps it apart from a real 0.
        QCOMPARE(DeviceCommonSettings::empty().autoTime, -1);
        QCOMPARE(DeviceInOutSettings::empty().input, QStringLiteral("未知设备类型"));
        QCOMPARE(DeviceAboutSettings::empty().decoderConnect, false);
    }

    void failsWhole_data() {
        QTest::addColumn<QByteArray>("json");
        QTest::newRow("no type") << QByteArray(J({"code":1}));
        QTest::newRow("code text") << QByteArray(J({"code":"1","type":"t"}));
        QTest::newRow("code fraction") << QByteArray(J({"code":1.5,"type":"t"}));
        QTest::newRow("about without ram") << QByteArray(J({"code":1,"type":"t","data":{"about":{"device_name":"n",
                                                            "use_storage":"u"}}}));
        // One wrong element is enough: the 1 after "a" fails the whole reply instead of being
        // dropped from the list.
        QTest::newRow("number in time zones") << QByteArray(J({"code":1,"type":"t","data":{"common":{"language":"zh",
            "language_list":[],"data_now":"","time_now":"","time_zone":"","time_zone_list":["a",1],"otgmode":"",
            "otgmode_list":[]}}}));
        QTest::newRow("section not object") << QByteArray(J({"code":1,"type":"t","data":{"dsd":[]}}));
        QTest::newRow("brightness text") << QByteArray(J({"code":1,"type":"t","data":{"display":{"brightness":"3"}}}));
        QTest::newRow("null required") << QByteArray(J({"code":1,"type":"t","data":{"network":{"ipAddress":null,
            "ethMacAddress":"","isWifiConnected":true,"wlanMacAddress":""}}}));
    }
    void failsWhole() {
        QFETCH(QByteArray, json);
        QString error;
        QVERIFY(!read(json, &error));
        // A failed read must also fill the error text, not just return an empty optional.
        QVERIFY(!error.isEmpty());
    }

    void tolerantConversions() {
        QCOMPARE(DeviceInOutSettings::boolFromDynamic(QJsonValue("Yes")), std::nullopt);
        QCOMPARE(DeviceInOutSettings::intFromDynamic(QJsonValue(2.9)), 2);
        QCOMPARE(DeviceInOutSettings::intFromDynamic(QJsonValue("four")), std::nullopt);
        // Numbers other than 1 and unknown words give false here, whereas a null gives no value.
        // boolFromDynamic differs: it gives no value for an unknown word such as "Yes".
        QCOMPARE(DeviceAudioSettings::digitalVolumeControlFromJson(QJsonValue(2)), false);
        QCOMPARE(DeviceAudioSettings::digitalVolumeControlFromJson(QJsonValue("yes")), false);
        QCOMPARE(DeviceAudioSettings::digitalVolumeControlFromJson(QJsonValue(1.5)), false);
        QCOMPARE(DeviceAudioSettings::digitalVolumeControlFromJson(QJsonValue()), std::nullopt);
        QCOMPARE(DeviceAudioSettings::readVolumeShowMode(jsonObject(J({"volume_show_mode":"3"}))), 3);
        // The fallback key is used when volume_show_mode is absent, not when it is unreadable: "x"
        // yields no value although volume_display_mode holds 2.
        QCOMPARE(DeviceAudioSettings::readVolumeShowMode(
                     jsonObject(J({"volume_show_mode":"x","volume_display_mode":2}))), std::nullopt);
    }
};

// The test class with Q_OBJECT is defined in a .cpp file, so the .moc include that follows must
// stay for its meta-object code to be compiled.
QTEST_GUILESS_MAIN(TestDeviceSettingsInfo)
#include "tst_device_settings_info.moc"
