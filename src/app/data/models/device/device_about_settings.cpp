/*
 * Moves the about section between JSON and its struct and supplies a placeholder version. Parsing
 * goes through one Strict reader, so a single result call at the end decides whether the section
 * is usable. Three texts are required, the name, ram and use_storage, and the remaining keys are
 * optional.
 */
#include "data/models/device/device_about_settings.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<DeviceAboutSettings> DeviceAboutSettings::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("about"));
    DeviceAboutSettings r;
    r.deviceModel = s.optionalText(QStringLiteral("device_model"));
    // Required, so its field is a plain QString; changing a key between required and optional
    // means changing the field's type and its line in toJson as well.
    r.deviceName = s.requiredText(QStringLiteral("device_name"));
    r.androidVersion = s.optionalText(QStringLiteral("android_version"));
    r.firmwareVersion = s.optionalText(QStringLiteral("firmware_version"));
    r.softwareVersion = s.optionalText(QStringLiteral("software_version"));
    r.latestVersion = s.optionalText(QStringLiteral("latest_version"));
    r.updateTime = s.optionalText(QStringLiteral("update_time"));
    r.deviceBroad = s.optionalText(QStringLiteral("device_broad"));
    r.cpu = s.optionalText(QStringLiteral("cpu"));
    r.ram = s.requiredText(QStringLiteral("ram"));
    r.storage = s.optionalText(QStringLiteral("storage"));
    r.totalStorage = s.optionalText(QStringLiteral("total_storage"));
    r.useStorage = s.requiredText(QStringLiteral("use_storage"));
    r.decoderChip = s.optionalText(QStringLiteral("decoder_chip"));
    r.arm = s.optionalText(QStringLiteral("arm"));
    r.soundChip = s.optionalText(QStringLiteral("sound_chip"));
    // Stays optional so that an unreported decoder differs from one reported as not connected.
    r.decoderConnect = s.optionalFlag(QStringLiteral("decoder_connect"));
    return s.result(std::move(r), error);
}

// Absent values are written as null rather than left out, so the object has the same 17 keys for
// every section. Each optional has to be tested before it is dereferenced.
QJsonObject DeviceAboutSettings::toJson() const {
    return {
        {"device_model", deviceModel ? QJsonValue(*deviceModel) : QJsonValue()},
        {"device_name", deviceName},
        {"android_version", androidVersion ? QJsonValue(*androidVersion) : QJsonValue()},
        {"firmware_version", firmwareVersion ? QJsonValue(*firmwareVersion) : QJsonValue()},
        {"software_version", softwareVersion ? QJsonValue(*softwareVersion) : QJsonValue()},
        {"latest_version", latestVersion ? QJsonValue(*latestVersion) : QJsonValue()},
        {"update_time", updateTime ? QJsonValue(*updateTime) : QJsonValue()},
        {"device_broad", deviceBroad ? QJsonValue(*deviceBroad) : QJsonValue()},
        {"cpu", cpu ? QJsonValue(*cpu) : QJsonValue()},
        {"ram", ram},
        {"storage", storage ? QJsonValue(*storage) : QJsonValue()},
        {"total_storage", totalStorage ? QJsonValue(*totalStorage) : QJsonValue()},
        {"use_storage", useStorage},
        {"decoder_chip", decoderChip ? QJsonValue(*decoderChip) : QJsonValue()},
        {"arm", arm ? QJsonValue(*arm) : QJsonValue()},
        {"sound_chip", soundChip ? QJsonValue(*soundChip) : QJsonValue()},
        {"decoder_connect", decoderConnect ? QJsonValue(*decoderConnect) : QJsonValue()},
    };
}

// The result is not blank: most texts get a visible placeholder meaning unknown. The software
// version, latest version and total storage stay unset, so toJson writes null for these three.
DeviceAboutSettings DeviceAboutSettings::empty() {
    DeviceAboutSettings r;
    // The model gets a concrete name instead of the placeholder, so a filled deviceModel does not
    // prove that the device reported one.
    r.deviceModel = QStringLiteral("VSN-X1");
    r.deviceName = QStringLiteral("未知");
    r.androidVersion = QStringLiteral("未知");
    r.firmwareVersion = QStringLiteral("未知");
    r.updateTime = QStringLiteral("未知");
    r.deviceBroad = QStringLiteral("未知");
    r.cpu = QStringLiteral("未知");
    r.ram = QStringLiteral("未知");
    r.storage = QStringLiteral("未知");
    r.useStorage = QStringLiteral("未知");
    r.decoderChip = QStringLiteral("未知");
    r.arm = QStringLiteral("未知");
    r.soundChip = QStringLiteral("未知");
    // Set to false rather than left absent, so the placeholder section reads as having no decoder
    // connected.
    r.decoderConnect = false;
    return r;
}
