#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>
#include <optional>

// The device's PCM upsampling setting; only known values are accepted.
struct APP_EXPORT PcmUpsamplingSettings {
    QString mode;       // "bypass", "pcm", "dsd128"
    qint64 factor = 1;  // 1, 2, 4, 8
    QString algorithm;  // "kaiser", "blackman_nuttall"

    static std::optional<PcmUpsamplingSettings> tryParse(const QJsonValue& value);
    bool operator==(const PcmUpsamplingSettings&) const = default;
};
