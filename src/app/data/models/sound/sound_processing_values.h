#pragma once
#include "app_export.h"
#include <QJsonValue>

// The one lenient reading of sound-processing replies (status, room profiles,
// candidates): the player sends flags and counts as JSON or as text.
namespace SoundProcessingValues {
// A JSON boolean as it is; otherwise true only for the text (or number)
// "true" or "1", trimmed and in any case. Absent is false.
APP_EXPORT bool flag(const QJsonValue& v);
// A JSON number truncated towards zero, else the integer text, else 0.
APP_EXPORT qint64 integer(const QJsonValue& v);
// The value's text; "" when absent or null.
APP_EXPORT QString text(const QJsonValue& v);
}  // namespace SoundProcessingValues
