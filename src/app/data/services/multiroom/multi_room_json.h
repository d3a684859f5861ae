#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>

// The readings the multi-room service's replies need: texts are kept as
// sent, and volumes have their own "no value" of -1.
namespace MultiRoomJson {
// Missing or null: empty; anything else its text form, untrimmed.
APP_EXPORT QString text(const QJsonValue& v);
// A message from the host as the UI may show it: plain text on one line
// (control characters become blanks, runs of white space one blank), at most
// kMaxDeviceMessageChars characters, longer ones cut with "…".
inline constexpr qsizetype kMaxDeviceMessageChars = 200;
APP_EXPORT QString deviceMessage(const QJsonValue& v);
// A number truncated toward zero; other values read as decimal text; else 0.
APP_EXPORT qint64 integer(const QJsonValue& v);
// A boolean as is; a number true unless 0; text trimmed and lower-cased is
// true only for "true" or "1".
APP_EXPORT bool flag(const QJsonValue& v);
// Null: -1; a number truncated; text trimmed and parsed; clamped to -1..100;
// an unreadable value gives -1.
APP_EXPORT int volumePercent(const QJsonValue& v);
}  // namespace MultiRoomJson
