/*
 * Parses and writes four required values, so a section that is present must be complete; the
 * defaults serve only a reply without the section.
 */
#include "data/models/device/device_net_work_settings.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<DeviceNetWorkSettings> DeviceNetWorkSettings::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("network"));
    DeviceNetWorkSettings r;
    r.ipAddress = s.requiredText(QStringLiteral("ipAddress"));
    r.ethMacAddress = s.requiredText(QStringLiteral("ethMacAddress"));
    r.isWifiConnected = s.requiredFlag(QStringLiteral("isWifiConnected"));
    r.wlanMacAddress = s.requiredText(QStringLiteral("wlanMacAddress"));
    return s.result(std::move(r), error);
}

QJsonObject DeviceNetWorkSettings::toJson() const {
    return {
        {"ipAddress", ipAddress},
        {"ethMacAddress", ethMacAddress},
        {"isWifiConnected", isWifiConnected},
        {"wlanMacAddress", wlanMacAddress},
    };
}

// The text means "not connected" and takes the place of an address, so code that uses these fields
// as addresses must expect it. isWifiConnected keeps its initial false.
DeviceNetWorkSettings DeviceNetWorkSettings::empty() {
    DeviceNetWorkSettings r;
    r.ipAddress = QStringLiteral("未连接");
    r.ethMacAddress = QStringLiteral("未连接");
    r.wlanMacAddress = QStringLiteral("未连接");
    return r;
}
