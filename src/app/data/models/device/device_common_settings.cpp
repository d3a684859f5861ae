/*
 * Turns the reply's section into a record and back, and supplies the record used when the section
 * is absent. Parsing wraps the object in a strict reader, takes one key per field, and lets the
 * closing result call decide between the record and the error. Writing uses the same keys, so a
 * parsed record can be written and read again.
 */
#include "data/models/device/device_common_settings.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

// Reads fill a local record and no read is tested on its own; the verdict comes only at the end,
// so the caller never gets a half-filled record.
std::optional<DeviceCommonSettings> DeviceCommonSettings::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("common"));
    DeviceCommonSettings r;
    r.language = s.requiredText(QStringLiteral("language"));
    r.languageList = s.requiredTextList(QStringLiteral("language_list"));
    r.autoTime = s.optionalNumber(QStringLiteral("auto_time"));
    r.dataNow = s.requiredText(QStringLiteral("data_now"));
    r.timeNow = s.requiredText(QStringLiteral("time_now"));
    r.timeZone = s.requiredText(QStringLiteral("time_zone"));
    r.timeZoneId = s.optionalText(QStringLiteral("time_zone_id"));
    r.timeZoneList = s.requiredTextList(QStringLiteral("time_zone_list"));
    // No list and an empty list become the same thing here, so toJson() writes [] for both,
    // whereas an unset time_zone_id is written as null.
    r.timeZoneIdList = s.optionalTextList(QStringLiteral("time_zone_id_list")).value_or(QStringList());
    r.volume = s.optionalNumber(QStringLiteral("volume"));
    r.otgmode = s.requiredText(QStringLiteral("otgmode"));
    r.otgmodeList = s.requiredTextList(QStringLiteral("otgmode_list"));
    return s.result(std::move(r), error);
}

QJsonObject DeviceCommonSettings::toJson() const {
    return {
        {"language", language},
        {"language_list", QJsonArray::fromStringList(languageList)},
        {"auto_time", autoTime ? QJsonValue(*autoTime) : QJsonValue()},
        {"data_now", dataNow},
        {"time_now", timeNow},
        {"time_zone", timeZone},
        {"time_zone_id", timeZoneId ? QJsonValue(*timeZoneId) : QJsonValue()},
        {"time_zone_list", QJsonArray::fromStringList(timeZoneList)},
        {"time_zone_id_list", QJsonArray::fromStringList(timeZoneIdList)},
        {"volume", volume ? QJsonValue(*volume) : QJsonValue()},
        {"otgmode", otgmode},
        {"otgmode_list", QJsonArray::fromStringList(otgmodeList)},
    };
}

// The texts mean "unknown", and each list holds that same text, so the current value is found in
// its list. autoTime -1 and volume 0 are set values, so a has_value() test sees them as present;
// timeZoneId alone stays unset.
DeviceCommonSettings DeviceCommonSettings::empty() {
    DeviceCommonSettings r;
    r.language = QStringLiteral("未知");
    r.languageList = QStringList{QStringLiteral("未知")};
    r.autoTime = -1;
    r.dataNow = QStringLiteral("未知");
    r.timeNow = QStringLiteral("未知");
    r.timeZone = QStringLiteral("未知");
    r.timeZoneList = QStringList{QStringLiteral("未知")};
    r.timeZoneIdList = QStringList{};
    r.volume = 0;
    r.otgmode = QStringLiteral("未知");
    r.otgmodeList = QStringList{QStringLiteral("未知")};
    return r;
}
