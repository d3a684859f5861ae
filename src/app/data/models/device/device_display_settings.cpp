/*
 * Reads and writes a section in which no key is required. A strict reader fills the optionals one
 * by one, and its result call yields the record or the error. An unset optional means the device
 * gave no value, and it travels on as JSON null when the record is written.
 */
#include "data/models/device/device_display_settings.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

// An object without "brightness" leaves that field unset, while a reply without the whole section
// gets 0 from empty(); the two cases are not equal under operator==. The colour and brightness
// numbers are stored as the reader returns them, with no range applied here.
std::optional<DeviceDisplaySettings> DeviceDisplaySettings::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("display"));
    DeviceDisplaySettings r;
    r.brightness = s.optionalNumber(QStringLiteral("brightness"));
    r.standByTime = s.optionalNumber(QStringLiteral("stand_by_time"));
    r.screenSaverStyle = s.optionalNumber(QStringLiteral("screen_saver_style"));
    r.currentHdmiResolution = s.optionalText(QStringLiteral("current_hdmi_resolution"));
    // Kept optional, unlike the lists of the common section: no list is written back as null and
    // an empty list as [], so the difference survives a round trip.
    r.hdmiResolutionList = s.optionalTextList(QStringLiteral("hdmi_resolution_list"));
    r.ambientLightSupported = s.optionalFlag(QStringLiteral("ambient_light_supported"));
    r.ambientLightStatus = s.optionalFlag(QStringLiteral("ambient_light_status"));
    r.ambientLightMode = s.optionalNumber(QStringLiteral("ambient_light_mode"));
    r.ambientLightRed = s.optionalNumber(QStringLiteral("ambient_light_red"));
    r.ambientLightGreen = s.optionalNumber(QStringLiteral("ambient_light_green"));
    r.ambientLightBlue = s.optionalNumber(QStringLiteral("ambient_light_blue"));
    r.ambientLightBrightness = s.optionalNumber(QStringLiteral("ambient_light_brightness"));
    return s.result(std::move(r), error);
}

// Each optional is tested before it is dereferenced. The explicit QJsonValue on both sides gives
// the conditional one common type, and the default-constructed one is null, so the key is present
// even without a value.
QJsonObject DeviceDisplaySettings::toJson() const {
    return {
        {"brightness", brightness ? QJsonValue(*brightness) : QJsonValue()},
        {"stand_by_time", standByTime ? QJsonValue(*standByTime) : QJsonValue()},
        {"screen_saver_style", screenSaverStyle ? QJsonValue(*screenSaverStyle) : QJsonValue()},
        {"current_hdmi_resolution", currentHdmiResolution ? QJsonValue(*currentHdmiResolution) : QJsonValue()},
        {"hdmi_resolution_list", hdmiResolutionList ? QJsonValue(QJsonArray::fromStringList(*hdmiResolutionList)) : QJsonValue()},
        {"ambient_light_supported", ambientLightSupported ? QJsonValue(*ambientLightSupported) : QJsonValue()},
        {"ambient_light_status", ambientLightStatus ? QJsonValue(*ambientLightStatus) : QJsonValue()},
        {"ambient_light_mode", ambientLightMode ? QJsonValue(*ambientLightMode) : QJsonValue()},
        {"ambient_light_red", ambientLightRed ? QJsonValue(*ambientLightRed) : QJsonValue()},
        {"ambient_light_green", ambientLightGreen ? QJsonValue(*ambientLightGreen) : QJsonValue()},
        {"ambient_light_blue", ambientLightBlue ? QJsonValue(*ambientLightBlue) : QJsonValue()},
        {"ambient_light_brightness", ambientLightBrightness ? QJsonValue(*ambientLightBrightness) : QJsonValue()},
    };
}

// Only brightness and standByTime get values, 0 and -1. The other ten fields stay unset, so
// ambientLightSupported is then neither true nor false, and readers must test it before use.
DeviceDisplaySettings DeviceDisplaySettings::empty() {
    DeviceDisplaySettings r;
    r.brightness = 0;
    r.standByTime = -1;
    return r;
}
