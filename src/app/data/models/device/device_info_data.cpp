/*
 * Assembles the full settings record by running each section's own parser through one shared
 * template. Every section reports into the same strict reader, so one bad section makes the final
 * result an error, while an absent one is replaced by its defaults.
 */
#include "data/models/device/device_info_data.h"
#include "core/json/json_reader.h"

namespace {
// T must offer a static empty() and a tryFromJson() that takes an object and an error pointer.
template <typename T>
T section(JsonReader::Strict& s, const QString& key) {
    const auto o = s.optionalObject(key);
    // A value of the wrong kind also ends here; its failure is already held in s, so the defaults
    // returned do not hide it.
    if (!o) return T::empty();
    QString error;
    auto v = T::tryFromJson(*o, &error);
    if (!v) {
        // Passes the section's message up to the outer reader. The defaults returned next only
        // satisfy the return type, because the result call then gives no record.
        s.fail(error);
        return T::empty();
    }
    return *v;
}
}  // namespace

std::optional<DeviceInfoData> DeviceInfoData::tryFromJson(const QJsonObject& json, QString* error) {
    JsonReader::Strict s(json);
    DeviceInfoData d;
    d.inout = section<DeviceInOutSettings>(s, QStringLiteral("inout"));
    d.network = section<DeviceNetWorkSettings>(s, QStringLiteral("network"));
    d.audio = section<DeviceAudioSettings>(s, QStringLiteral("audio"));
    d.common = section<DeviceCommonSettings>(s, QStringLiteral("common"));
    d.display = section<DeviceDisplaySettings>(s, QStringLiteral("display"));
    d.about = section<DeviceAboutSettings>(s, QStringLiteral("about"));
    d.dsd = section<DeviceDsdSettings>(s, QStringLiteral("dsd"));
    return s.result(std::move(d), error);
}

DeviceInfoData DeviceInfoData::empty() {
    // The values are matched to members by position, so this order must follow the declaration
    // order in the struct.
    return {DeviceInOutSettings::empty(),  DeviceNetWorkSettings::empty(), DeviceAudioSettings::empty(),
            DeviceCommonSettings::empty(), DeviceDisplaySettings::empty(), DeviceAboutSettings::empty(),
            DeviceDsdSettings::empty()};
}

QJsonObject DeviceInfoData::toJson() const {
    return {{"inout", inout.toJson()},     {"network", network.toJson()}, {"audio", audio.toJson()},
            {"common", common.toJson()},   {"display", display.toJson()}, {"about", about.toJson()},
            {"dsd", dsd.toJson()}};
}
