#pragma once
#include "app_export.h"
#include <QJsonValue>
#include <QString>
#include <optional>

enum class KaraokeMode { original, guideVocal, instrumental };
enum class KaraokeAvailability { available, unknown, unsupported };

// Wire texts "original", "guide_vocal", "instrumental" (sent as they are).
namespace KaraokeModeWire {
APP_EXPORT QString wireValue(KaraokeMode mode);
// Trimmed and lower-cased; none for anything else.
APP_EXPORT std::optional<KaraokeMode> tryParse(const QJsonValue& value);
}  // namespace KaraokeModeWire

APP_EXPORT QString textOf(KaraokeMode mode);
APP_EXPORT QString textOf(KaraokeAvailability availability);
