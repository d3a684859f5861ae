#pragma once
#include "app_export.h"
#include <QString>
#include <QtGlobal>
#include <optional>

// The standby-timer choices the power sheet offers, in their order.
struct APP_EXPORT StandbyTimerPreset {
    enum class Value { minutes15, minutes30, hour1, minutes90, hours2, none };

    static constexpr int kCount = 6;
    static Value at(int index);
    // None for "timer off".
    static std::optional<qint64> durationMs(Value preset);
    // The first preset whose duration is `delayMs` ("off" counts as 0); else off.
    static Value fromDelayMilliseconds(qint64 delayMs);
    static QString name(Value preset);
    static QString labelKey(Value preset);
};
