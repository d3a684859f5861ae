/*
 * Converts standby presets between list index, milliseconds, name and label key. The enumerator's
 * number ties these together: it is the list index and the position in both string tables, so a
 * new preset needs the same place in each of them and a higher kCount.
 */
#include "domain/settings/standby_timer_preset.h"

using Value = StandbyTimerPreset::Value;

Value StandbyTimerPreset::at(int index) {
    return index >= 0 && index < kCount ? static_cast<Value>(index) : Value::none;
}

std::optional<qint64> StandbyTimerPreset::durationMs(Value preset) {
    switch (preset) {
    case Value::minutes15: return 15 * 60'000;
    case Value::minutes30: return 30 * 60'000;
    case Value::hour1: return 60 * 60'000;
    case Value::minutes90: return 90 * 60'000;
    case Value::hours2: return 120 * 60'000;
    case Value::none: return std::nullopt;
    }
    return std::nullopt;
}

Value StandbyTimerPreset::fromDelayMilliseconds(qint64 delayMs) {
    // Only exact durations match: 5'400'000 gives minutes90, 1'000'000 falls through to none, and
    // 0 reaches none through value_or(0).
    for (int i = 0; i < kCount; ++i)
        if (durationMs(at(i)).value_or(0) == delayMs) return at(i);
    return Value::none;
}

QString StandbyTimerPreset::name(Value preset) {
    static const char* const names[] = {"minutes15", "minutes30", "hour1", "minutes90", "hours2", "none"};
    return QString::fromLatin1(names[static_cast<int>(preset)]);
}

QString StandbyTimerPreset::labelKey(Value preset) {
    static const char* const keys[] = {"time15Minutes", "time30Minutes", "time1Hour",
                                       "time1Hour30Minutes", "time2Hours", "scheduledStandbyNone"};
    return QString::fromLatin1(keys[static_cast<int>(preset)]);
}
