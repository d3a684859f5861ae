/*
 * Reads the karaoke state from a reply, repairing values that are missing or out of range, so that
 * the volume lies within its limits and original is among the supported modes. Later changes are
 * made on copies.
 */
#include "data/models/playback/karaoke_state.h"
#include "core/json/json_reader.h"
#include <algorithm>

namespace {
// These two bound the limits a reply may set, and through them the volume.
constexpr double kVolumeFloor = 0.1;
constexpr double kVolumeCeiling = 0.8;

double real(const QJsonObject& json, const QStringList& keys, double fallback) {
    return JsonReader::number(json, keys).value_or(fallback);
}
}  // namespace

KaraokeState KaraokeState::fromJson(const QJsonObject& json) {
    using JsonReader::first;
    KaraokeState s;
    const auto code = JsonReader::integer(json, {QStringLiteral("code")});
    // A reply without a readable code gets 500 and not 0.
    s.code = code.value_or(500);
    s.message = JsonReader::text(json, {QStringLiteral("message"), QStringLiteral("msg")});
    s.sourcePackage = JsonReader::text(json, {QStringLiteral("sourcePackage"), QStringLiteral("source_package")});
    s.songId = JsonReader::text(json, {QStringLiteral("songId"), QStringLiteral("song_id")});

    // The text decides if it is "available" or "unsupported". For other text, "unknown" included,
    // the available flag is asked, and without it the result is unknown.
    const QString availability = JsonReader::text(json.value(QStringLiteral("availability"))).toLower();
    if (availability == u"available") s.availability = KaraokeAvailability::available;
    else if (availability == u"unsupported") s.availability = KaraokeAvailability::unsupported;
    else s.availability = JsonReader::flagTrueOrOne(json.value(QStringLiteral("available")))
                              ? KaraokeAvailability::available : KaraokeAvailability::unknown;

    // Emptied first so that just the modes from the reply count; unknown and repeated ones are
    // skipped.
    s.supportedModes.clear();
    const QJsonValue modes = first(json, {QStringLiteral("supportedModes"), QStringLiteral("supported_modes")});
    if (modes.isArray())
        for (const QJsonValue& m : modes.toArray())
            if (const auto mode = KaraokeModeWire::tryParse(m); mode && !s.supportedModes.contains(*mode))
                s.supportedModes.append(*mode);
    // Added at the end: a reply with only "instrumental" gives instrumental, original.
    if (!s.supportedModes.contains(KaraokeMode::original)) s.supportedModes.append(KaraokeMode::original);

    s.requestedMode = KaraokeModeWire::tryParse(first(json, {QStringLiteral("requestedMode"), QStringLiteral("requested_mode")}))
                          .value_or(KaraokeMode::original);
    s.effectiveMode = KaraokeModeWire::tryParse(first(json, {QStringLiteral("effectiveMode"), QStringLiteral("effective_mode")}))
                          .value_or(KaraokeMode::original);
    s.switching = JsonReader::flagTrueOrOne(json.value(QStringLiteral("switching")));
    s.guideVocalVolumeAdjustable = JsonReader::flagTrueOrOne(
        first(json, {QStringLiteral("guideVocalVolumeAdjustable"), QStringLiteral("guide_vocal_volume_adjustable")}));

    // Limits of 0.05 and 1.0 become 0.1 and 0.8.
    double low = std::clamp(real(json, {QStringLiteral("guideVocalVolumeMin"), QStringLiteral("guide_vocal_volume_min")}, 0.1),
                            kVolumeFloor, kVolumeCeiling);
    double high = std::clamp(real(json, {QStringLiteral("guideVocalVolumeMax"), QStringLiteral("guide_vocal_volume_max")}, 0.8),
                             kVolumeFloor, kVolumeCeiling);
    // std::clamp is undefined when its lower bound is above the upper, so reversed limits are
    // swapped before the volume is clamped.
    if (low > high) std::swap(low, high);
    s.guideVocalVolumeMin = low;
    s.guideVocalVolumeMax = high;
    // The fallback is clamped too: with limits 0.3 to 0.6, a missing volume becomes 0.3.
    s.guideVocalVolume = std::clamp(real(json, {QStringLiteral("guideVocalVolume"), QStringLiteral("guide_vocal_volume")}, 0.2),
                                    low, high);
    return s;
}

// True only if both texts are equal, letter case included.
bool KaraokeState::matches(const QString& package, const QString& song) const {
    return package == sourcePackage && song == songId;
}

// An argument of none keeps the present value. The volume is stored without clamping, so the
// caller must pass one within the limits.
KaraokeState KaraokeState::copyWith(std::optional<double> volume, std::optional<bool> adjusting,
                                    std::optional<bool> switchingNow) const {
    KaraokeState copy = *this;
    if (volume) copy.guideVocalVolume = *volume;
    if (adjusting) copy.localVolumeAdjusting = *adjusting;
    if (switchingNow) copy.switching = *switchingNow;
    return copy;
}
