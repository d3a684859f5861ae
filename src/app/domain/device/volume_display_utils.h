#pragma once
#include "app_export.h"
#include <QString>

// The device volume runs 0…64; it is shown either as that number (numeric)
// or in decibels, −64 (silent) … 0 (full).
class APP_EXPORT VolumeDisplayUtils {
public:
    static constexpr double kMaxRawVolume = 64;

    static double displayValueFromRawVolume(bool numeric, double rawVolume);
    static double displayValueFromDbValue(bool numeric, double dbValue);
    static double rawVolumeFromDisplayValue(bool numeric, double displayValue);
    // Truncated toward zero; decibels get " db". Takes a finite number.
    static QString formatDisplayValue(bool numeric, double displayValue);
};
