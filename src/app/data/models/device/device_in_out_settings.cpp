/*
 * Parses and writes the section using two levels of strictness. The keys for the current input and
 * output, their lists and the decoder flag go through the strict reader, which can fail the whole
 * section. The remaining eight keys go through the tolerant converters at the end of the file and
 * can at worst end up unset.
 */
#include "data/models/device/device_in_out_settings.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

// Only input and output are required; both lists may be absent and then stay unset, which differs
// from an empty list.
std::optional<DeviceInOutSettings> DeviceInOutSettings::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("inout"));
    DeviceInOutSettings r;
    r.input = s.requiredText(QStringLiteral("input"));
    r.output = s.requiredText(QStringLiteral("output"));
    r.inputList = s.optionalTextList(QStringLiteral("input_list"));
    r.outputList = s.optionalTextList(QStringLiteral("output_list"));
    r.decoderConnect = s.optionalFlag(QStringLiteral("decoder_connect"));
    // From here on the values are taken from json directly, not through s, so an unusable value
    // leaves its field unset and records no error. Moving one of these keys to the strict reader
    // would let a single odd value reject the whole settings reply.
    r.canSettingsUsbDacOutput = DeviceInOutSettings::boolFromDynamic(json.value(QLatin1String("can_settings_usb_dac_output")));
    r.isAudioDirect = DeviceInOutSettings::boolFromDynamic(json.value(QLatin1String("isAudioDirect")));
    r.canAdjustVolume = DeviceInOutSettings::boolFromDynamic(json.value(QLatin1String("canAdjustVolume")));
    r.volumeControlMode = DeviceInOutSettings::intFromDynamic(json.value(QLatin1String("volumeControlMode")));
    r.volumeLockReason = DeviceInOutSettings::intFromDynamic(json.value(QLatin1String("volumeLockReason")));
    r.digitalFixedVolumeEnabled = DeviceInOutSettings::boolFromDynamic(json.value(QLatin1String("digitalFixedVolumeEnabled")));
    r.fixedVolume = DeviceInOutSettings::boolFromDynamic(json.value(QLatin1String("fixedVolume")));
    r.analogOutput = DeviceInOutSettings::boolFromDynamic(json.value(QLatin1String("analogOutput")));
    return s.result(std::move(r), error);
}

// The key spelling is mixed, snake case beside camel case, and has to match what tryFromJson()
// looks up, or a written record would lose fields when read back.
QJsonObject DeviceInOutSettings::toJson() const {
    return {
        {"input", input},
        {"output", output},
        {"input_list", inputList ? QJsonValue(QJsonArray::fromStringList(*inputList)) : QJsonValue()},
        {"output_list", outputList ? QJsonValue(QJsonArray::fromStringList(*outputList)) : QJsonValue()},
        {"decoder_connect", decoderConnect ? QJsonValue(*decoderConnect) : QJsonValue()},
        {"can_settings_usb_dac_output", canSettingsUsbDacOutput ? QJsonValue(*canSettingsUsbDacOutput) : QJsonValue()},
        {"isAudioDirect", isAudioDirect ? QJsonValue(*isAudioDirect) : QJsonValue()},
        {"canAdjustVolume", canAdjustVolume ? QJsonValue(*canAdjustVolume) : QJsonValue()},
        {"volumeControlMode", volumeControlMode ? QJsonValue(*volumeControlMode) : QJsonValue()},
        {"volumeLockReason", volumeLockReason ? QJsonValue(*volumeLockReason) : QJsonValue()},
        {"digitalFixedVolumeEnabled", digitalFixedVolumeEnabled ? QJsonValue(*digitalFixedVolumeEnabled) : QJsonValue()},
        {"fixedVolume", fixedVolume ? QJsonValue(*fixedVolume) : QJsonValue()},
        {"analogOutput", analogOutput ? QJsonValue(*analogOutput) : QJsonValue()},
    };
}

// The text means "unknown device type" and also forms the single entry of each list, so the
// current choice is found in its list. Flags and modes stay unset, which keeps "not reported"
// apart from false or 0.
DeviceInOutSettings DeviceInOutSettings::empty() {
    DeviceInOutSettings r;
    r.input = QStringLiteral("未知设备类型");
    r.output = QStringLiteral("未知设备类型");
    r.inputList = QStringList{QStringLiteral("未知设备类型")};
    r.outputList = QStringList{QStringLiteral("未知设备类型")};
    return r;
}

// The first word list stands for true and the second for false: " TRUE " gives true and "0" gives
// false.
std::optional<bool> DeviceInOutSettings::boolFromDynamic(const QJsonValue& v) {
    return JsonReader::wordFlag(v, {QStringLiteral("true"), QStringLiteral("1")},
                                {QStringLiteral("false"), QStringLiteral("0")}, true);
}

// 3.7 becomes 3 and the text "42" becomes 42. Callers must handle none, since 0 is a valid result.
std::optional<qint64> DeviceInOutSettings::intFromDynamic(const QJsonValue& v) {
    return JsonReader::wholeNumber(v);
}
