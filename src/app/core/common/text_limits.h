#pragma once
#include "app_export.h"
#include <QString>

struct APP_EXPORT TextLimits {
    // At most `maxUnits` UTF-16 units, cut between whole characters: a
    // surrogate pair is never split.
    static QString cutWhole(const QString& text, qsizetype maxUnits);
    // Whether any character is a control or format character (line breaks,
    // tabs, bidi marks): such a name looks different on every screen.
    static bool hasControlCharacters(const QString& text);
};
