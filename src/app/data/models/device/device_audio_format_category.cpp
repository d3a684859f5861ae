/*
 * Turns one JSON value into a format category, or none if it is unusable.
 */
#include "data/models/device/device_audio_format_category.h"
#include "core/json/json_reader.h"
#include <QJsonObject>

std::optional<DeviceAudioFormatCategory> DeviceAudioFormatCategory::fromJson(const QJsonValue& value) {
    if (!value.isObject()) return std::nullopt;
    const QJsonObject o = value.toObject();
    const QString name = JsonReader::text(o.value(QStringLiteral("name"))).trimmed();
    const QString format = JsonReader::text(o.value(QStringLiteral("format"))).trimmed();
    const qint64 songCount = JsonReader::integer(o.value(QStringLiteral("songCount"))).value_or(0);
    // The count only serves as a filter and is not kept. A missing count becomes 0 and drops the
    // category, as does a name or format made only of spaces.
    if (name.isEmpty() || format.isEmpty() || songCount < 1) return std::nullopt;
    return DeviceAudioFormatCategory{name, format};
}
