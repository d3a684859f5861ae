#include "data/services/device_api/device_settings_records.h"
#include <QJsonDocument>
#include <QtTest>

namespace {
QJsonObject json(const QByteArray& text) { return QJsonDocument::fromJson(text).object(); }

QString switchText(const AudioSwitchState& s) {
    return QStringLiteral("supported=%1 enabled=%2").arg(s.supported).arg(s.enabled ? QString::number(*s.enabled) : QStringLiteral("none"));
}
}  // namespace

class TstDeviceSettingsRecords : public QObject {
    Q_OBJECT
private slots:
    void audioSwitch_data() {
        QTest::addColumn<bool>("relay");
        QTest::addColumn<QByteArray>("audio");
        QTest::addColumn<QString>("state");
        QTest::newRow("relay, both reported") << true << QByteArray(R"({"relay_mute_supported":true,"relay_mute_enabled":false})")
                                              << "supported=1 enabled=0";
        QTest::newRow("text booleans leave it unknown")
            << true << QByteArray(R"({"relay_mute_supported":"true","relay_mute_enabled":"true"})") << "supported=0 enabled=none";
        QTest::newRow("MQA reads its own keys only")
            << false << QByteArray(R"({"relay_mute_supported":true,"mqa_unfold_supported":true,"mqa_unfold_enabled":true})")
            << "supported=1 enabled=1";
        QTest::newRow("enabled without support") << false << QByteArray(R"({"mqa_unfold_enabled":false})") << "supported=0 enabled=0";
    }
    void audioSwitch() {
        QFETCH(bool, relay);
        QFETCH(QByteArray, audio);
        QFETCH(QString, state);
        const auto kind = relay ? AudioSwitchState::Kind::relayMute : AudioSwitchState::Kind::mqaUnfold;
        QCOMPARE(switchText(AudioSwitchState::fromAudio(json(audio), kind)), state);
    }

    void musicMute_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("status");
        QTest::newRow("code 1 with status") << QByteArray(R"({"code":1,"data":{"musicMuted":true}})") << true << true;
        QTest::newRow("code 1 as text is not taken") << QByteArray(R"({"code":"1","data":{}})") << false << true;
        QTest::newRow("data not an object") << QByteArray(R"({"code":1,"data":true})") << true << false;
        QTest::newRow("no code") << QByteArray(R"({})") << false << false;
    }
    void musicMute() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(bool, status);
        const MusicMuteReply r = MusicMuteReply::fromReply(json(reply));
        QCOMPARE(r.accepted, accepted);
        QCOMPARE(r.status.has_value(), status);
    }

    void splitScreenInput_data() {
        QTest::addColumn<QByteArray>("reply");
        QTest::addColumn<bool>("accepted");
        QTest::addColumn<bool>("intercept");
        QTest::addColumn<QString>("message");
        QTest::newRow("taken") << QByteArray(R"({"status":1,"interceptInput":true})") << true << true << "未知错误";
        QTest::newRow("refused with a reason") << QByteArray(R"({"status":0,"message":"busy"})") << false << false << "busy";
        QTest::newRow("status as text") << QByteArray(R"({"status":"1"})") << false << false << "未知错误";
    }
    void splitScreenInput() {
        QFETCH(QByteArray, reply);
        QFETCH(bool, accepted);
        QFETCH(bool, intercept);
        QFETCH(QString, message);
        const SplitScreenInputReply r = SplitScreenInputReply::fromReply(json(reply));
        QCOMPARE(r.accepted, accepted);
        QCOMPARE(r.interceptInput, intercept);
        QCOMPARE(r.message, message);
    }

    // One read gives the time zone and the MQA switch even when the rest
    // of the snapshot does not parse.
    void settingsReadKeepsZoneAndMqa() {
        const DeviceSettingsRead read = DeviceSettingsRead::fromReply(json(
            R"({"code":1,"data":{"common":{"time_zone":8,"time_zone_id":" Asia/Shanghai "},"audio":{"mqa_unfold_supported":true,"mqa_unfold_enabled":false}}})"));
        QCOMPARE(read.timeZone, std::optional<QString>(QStringLiteral("8")));
        QCOMPARE(read.timeZoneId, std::optional<QString>(QStringLiteral("Asia/Shanghai")));
        QCOMPARE(switchText(read.mqaUnfold), QStringLiteral("supported=1 enabled=0"));
        QCOMPARE(read.info.has_value(), read.parseError.isEmpty());
    }
};

QTEST_MAIN(TstDeviceSettingsRecords)
#include "tst_device_settings_records.moc"
