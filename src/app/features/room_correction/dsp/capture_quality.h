#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include <QString>
#include <QVariantMap>
#include <functional>
#include <vector>

// Checks one recorded sweep before any deconvolution: long enough, a room
// noise window after the sweep, loud enough, not clipped, far enough above
// the noise. Positions are frames at 48 kHz.
namespace CaptureQuality {

struct NoiseFloorEstimate {
    int blockFrames = 2400;
    QList<double> blockRms;
    double medianRms = 0;
    double minimumRms = 0;
    double maximumRms = 0;
};

using Report = std::function<void(const QVariantMap& diagnostics)>;

APP_EXPORT Expected<NoiseFloorEstimate, QString> estimateNoiseFloor(const std::vector<double>& samples, long long start, long long end);

// The capture's SNR in dB (limited to 0..120), or the message naming the
// channel and position. A passing capture has its samples before the
// measurement window set to 0. `report` gets the diagnostics either way.
APP_EXPORT Expected<double, QString> checkQuality(std::vector<double>& samples, int sweepDurationMs, int index,
                                                  const QString& channel, const Report& report, int startDelayMs,
                                                  int tailSilenceMs);

}  // namespace CaptureQuality
