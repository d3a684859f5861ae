#pragma once
#include "app_export.h"
#include <QString>

// What a new player name must be before it is sent: trimmed, not empty, no
// Han characters (the player's own screen has no font for them), no control
// characters, not the current name, and cut to the length the DAC alias has.
struct APP_EXPORT DeviceNameRules {
    static constexpr qsizetype kMaxLength = 32;

    enum class Refusal { none, empty, chinese, controlCharacters, sameAsCurrent };
    struct Verdict {
        Refusal refusal = Refusal::none;
        QString name;  // what is sent when nothing refuses it
    };

    static Verdict check(const QString& input, const QString& current);
    // The catalogue key of a refusal's message; empty for none.
    static QString messageKey(Refusal refusal);
};
