/*
 * Converts between raw volume, dB and the displayed value, which is either the raw number or that
 * number minus the maximum. The conversions clamp to the valid range; formatting does not.
 */
#include "domain/device/volume_display_utils.h"
#include <algorithm>
#include <cmath>

double VolumeDisplayUtils::displayValueFromRawVolume(bool numeric, double rawVolume) {
    const double v = std::clamp(rawVolume, 0.0, kMaxRawVolume);
    return numeric ? v : v - kMaxRawVolume;
}

double VolumeDisplayUtils::displayValueFromDbValue(bool numeric, double dbValue) {
    const double d = std::clamp(dbValue, -kMaxRawVolume, 0.0);
    return numeric ? d + kMaxRawVolume : d;
}

double VolumeDisplayUtils::rawVolumeFromDisplayValue(bool numeric, double displayValue) {
    return std::clamp(numeric ? displayValue : displayValue + kMaxRawVolume, 0.0, kMaxRawVolume);
}

QString VolumeDisplayUtils::formatDisplayValue(bool numeric, double displayValue) {
    // Truncation goes towards zero: -10.7 reads "-10 db" and -0.4 reads "0 db".
    const QString k = QString::number(qint64(std::trunc(displayValue)));
    return numeric ? k : k + QStringLiteral(" db");
}
