/*
 * Maps five optional texts between the reply's object and a record, with a strict reader deciding
 * at the end whether the record or an error is returned. The texts are kept as given and not
 * matched against a list of known modes.
 */
#include "data/models/device/device_dsd_settings.h"
#include "core/json/json_reader.h"
#include <QJsonArray>

std::optional<DeviceDsdSettings> DeviceDsdSettings::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json, QStringLiteral("dsd"));
    DeviceDsdSettings r;
    r.totalDsdMode = s.optionalText(QStringLiteral("total_dsd_mode"));
    r.audioCommonUsbDsdOutput = s.optionalText(QStringLiteral("audio_common_usb_dsd_output"));
    r.audioOpticalFiberDsdOutput = s.optionalText(QStringLiteral("audio_optical_fiber_dsd_output"));
    r.audioHdmiDsdOutput = s.optionalText(QStringLiteral("audio_hdmi_dsd_output"));
    r.fixSamplingOutput = s.optionalText(QStringLiteral("fix_sampling_output"));
    return s.result(std::move(r), error);
}

// A mode without a value is written as null instead of being left out, so the object has the same
// five keys for every record.
QJsonObject DeviceDsdSettings::toJson() const {
    return {
        {"total_dsd_mode", totalDsdMode ? QJsonValue(*totalDsdMode) : QJsonValue()},
        {"audio_common_usb_dsd_output", audioCommonUsbDsdOutput ? QJsonValue(*audioCommonUsbDsdOutput) : QJsonValue()},
        {"audio_optical_fiber_dsd_output", audioOpticalFiberDsdOutput ? QJsonValue(*audioOpticalFiberDsdOutput) : QJsonValue()},
        {"audio_hdmi_dsd_output", audioHdmiDsdOutput ? QJsonValue(*audioHdmiDsdOutput) : QJsonValue()},
        {"fix_sampling_output", fixSamplingOutput ? QJsonValue(*fixSamplingOutput) : QJsonValue()},
    };
}

// Nothing is filled in: every mode stays unset, and toJson() of this record gives five nulls.
DeviceDsdSettings DeviceDsdSettings::empty() {
    DeviceDsdSettings r;
    return r;
}
