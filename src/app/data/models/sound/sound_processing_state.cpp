/*
 * Reads the player's sound-processing status from JSON and derives updated copies of it. Fields go
 * through the shared lenient readers, so bad input becomes a default rather than an error. Tone
 * bands and counts are clamped as well, which keeps the band list at a fixed length and the counts
 * within int.
 */
#include "data/models/sound/sound_processing_state.h"
#include "data/models/sound/sound_processing_values.h"
#include <QJsonArray>
#include <algorithm>

namespace V = SoundProcessingValues;

// Clamping happens on the 64-bit value before it is narrowed. For example [15, -20, "x"] becomes
// 12, -12, 0 and then seven zeros: an unreadable level keeps its place, so the later bands do not
// shift. Input that is not an array gives ten zeros.
QList<int> SoundProcessingState::readToneBands(const QJsonValue& v) {
    QList<int> bands;
    bands.reserve(kToneBandCount);
    if (v.isArray()) {
        const QJsonArray list = v.toArray();
        for (qsizetype i = 0; i < list.size() && bands.size() < kToneBandCount; ++i)
            bands << int(std::clamp<qint64>(V::integer(list.at(i)), -kToneLevelLimit, kToneLevelLimit));
    }
    while (bands.size() < kToneBandCount) bands << 0;
    return bands;
}

SoundProcessingState SoundProcessingState::fromJson(const QJsonObject& o) {
    // Saturates instead of letting the cast wrap: 3000000000 is stored as 2147483647.
    auto count = [&o](const char* key) {
        return int(std::clamp<qint64>(V::integer(o.value(QLatin1String(key))), INT_MIN, INT_MAX));
    };
    SoundProcessingState s;
    s.supported = V::flag(o.value(QLatin1String("supported")));
    s.toneEqEnabled = V::flag(o.value(QLatin1String("toneEqEnabled")));
    s.toneEqActive = V::flag(o.value(QLatin1String("toneEqActive")));
    s.toneEqBands = readToneBands(o.value(QLatin1String("toneEqBands")));
    s.roomCorrectionEnabled = V::flag(o.value(QLatin1String("roomCorrectionEnabled")));
    s.roomCorrectionActive = V::flag(o.value(QLatin1String("roomCorrectionActive")));
    s.roomCorrectionProfileId = V::text(o.value(QLatin1String("roomCorrectionProfileId")));
    s.roomCorrectionSampleRate = count("roomCorrectionSampleRate");
    s.roomCorrectionTapCount = count("roomCorrectionTapCount");
    s.roomCorrectionPreampMillibels = count("roomCorrectionPreampMillibels");
    s.roomCorrectionLatencyFrames = count("roomCorrectionLatencyFrames");
    s.roomMeasurementActive = V::flag(o.value(QLatin1String("roomMeasurementActive")));
    s.bypassReason = count("bypassReason");
    s.peqSupported = V::flag(o.value(QLatin1String("peqSupported")));
    s.eqActiveMode = V::text(o.value(QLatin1String("eqActiveMode")));
    s.eqPresetName = V::text(o.value(QLatin1String("eqPresetName")));
    return s;
}

// Replaces only what EqChange carries and leaves this object untouched. Tone levels, the room
// profile and its figures, and the bypass reason carry over from the current state.
SoundProcessingState SoundProcessingState::copyWith(const EqChange& change) const {
    SoundProcessingState s = *this;
    s.toneEqEnabled = change.toneEqEnabled;
    s.toneEqActive = change.toneEqActive;
    s.roomCorrectionEnabled = change.roomCorrectionEnabled;
    s.roomCorrectionActive = change.roomCorrectionActive;
    s.peqSupported = change.peqSupported;
    s.eqActiveMode = change.eqActiveMode;
    s.eqPresetName = change.eqPresetName;
    return s;
}
