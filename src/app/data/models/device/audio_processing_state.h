#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>
#include <optional>

// What the device does to the PCM signal on its way out (upsampling or DSD
// conversion). Only a complete, consistent block is accepted.
struct APP_EXPORT AudioProcessingState {
    QString type;  // "pcm_upsampling" or "pcm_to_dsd"
    qint64 sourceSampleRateHz = 0;
    std::optional<qint64> outputSampleRateHz;  // upsampling only
    std::optional<qint64> factor;              // upsampling only: 2, 4 or 8

    static std::optional<AudioProcessingState> tryParse(const QJsonValue& value);
    bool operator==(const AudioProcessingState&) const = default;
};
