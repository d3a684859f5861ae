/*
 * Translates karaoke modes to and from their wire texts and names modes and availabilities as
 * text.
 */
#include "data/models/playback/karaoke_mode.h"
#include "core/json/json_reader.h"

namespace KaraokeModeWire {
QString wireValue(KaraokeMode mode) {
    // In the order of KaraokeMode, whose value is the index.
    static const char* wire[] = {"original", "guide_vocal", "instrumental"};
    return QLatin1String(wire[int(mode)]);
}

std::optional<KaraokeMode> tryParse(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    const QString text = JsonReader::text(value).trimmed().toLower();
    // Compares with wireValue, so reading and writing share one table: " Guide_Vocal " gives
    // guideVocal.
    for (KaraokeMode m : {KaraokeMode::original, KaraokeMode::guideVocal, KaraokeMode::instrumental})
        if (text == wireValue(m)) return m;
    return std::nullopt;
}
}  // namespace KaraokeModeWire

QString textOf(KaraokeMode mode) {
    static const char* names[] = {"original", "guideVocal", "instrumental"};
    return QStringLiteral("KaraokeMode.") + QLatin1String(names[int(mode)]);
}

QString textOf(KaraokeAvailability availability) {
    static const char* names[] = {"available", "unknown", "unsupported"};
    return QStringLiteral("KaraokeAvailability.") + QLatin1String(names[int(availability)]);
}
