#pragma once
#include "app_export.h"
#include "data/models/playback/karaoke_mode.h"
#include <QJsonObject>
#include <QList>
#include <optional>

// The device's karaoke answer for the song it plays; the lyrics page copies
// it while the user switches mode or drags the guide-vocal volume.
struct APP_EXPORT KaraokeState {
    qint64 code = 500;
    QString message;
    QString sourcePackage;
    QString songId;
    KaraokeAvailability availability = KaraokeAvailability::unknown;
    QList<KaraokeMode> supportedModes{KaraokeMode::original};  // ordered, no repeats, always has original
    KaraokeMode requestedMode = KaraokeMode::original;
    KaraokeMode effectiveMode = KaraokeMode::original;
    bool switching = false;
    bool guideVocalVolumeAdjustable = false;
    double guideVocalVolume = 0.2;
    double guideVocalVolumeMin = 0.1;
    double guideVocalVolumeMax = 0.8;
    bool localVolumeAdjusting = false;

    static KaraokeState fromJson(const QJsonObject& json);
    bool matches(const QString& sourcePackage, const QString& songId) const;
    KaraokeState copyWith(std::optional<double> guideVocalVolume, std::optional<bool> localVolumeAdjusting = {},
                          std::optional<bool> switching = {}) const;
    bool operator==(const KaraokeState&) const = default;
};
