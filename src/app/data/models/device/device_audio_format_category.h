#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>
#include <optional>

// One audio-format category of the library (kept only when it has songs).
struct APP_EXPORT DeviceAudioFormatCategory {
    QString name;
    QString format;

    static std::optional<DeviceAudioFormatCategory> fromJson(const QJsonValue& value);
    bool operator==(const DeviceAudioFormatCategory&) const = default;
};
