/*
 * Derives display values from a stored playback state: texts with fallbacks, progress and volume
 * fractions, decibel labels and a copy without its track. The fallback order in displayTitle and
 * displayArtist also feeds hasMedia and isSamePlaybackItem, so changing it changes when two states
 * count as the same item.
 */
#include "data/services/dac/dac_playback_state.h"
#include "data/services/dac/dac_volume_scale.h"
#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {
std::optional<QString> firstDacText(std::initializer_list<const std::optional<QString>*> texts) {
    // A present but blank text counts as missing, so the search goes on to the next candidate.
    for (const auto* t : texts)
        if (*t && !(*t)->trimmed().isEmpty()) return (*t)->trimmed();
    return std::nullopt;
}
}  // namespace

std::optional<QString> DacPlaybackState::displayTitle() const { return firstDacText({&title, &text, &description}); }

std::optional<QString> DacPlaybackState::displayArtist() const { return firstDacText({&artist, &album, &providerName}); }

bool DacPlaybackState::isSamePlaybackItem(const DacPlaybackState& a, const DacPlaybackState& b) {
    const auto norm = [](const std::optional<QString>& t) { return t ? std::optional(t->toLower()) : std::nullopt; };
    const auto ta = norm(a.displayTitle()), tb = norm(b.displayTitle());
    // Two states without a title are never the same item, even if their artists agree.
    if (!ta || !tb || *ta != *tb) return false;
    const auto aa = norm(a.displayArtist()), ab = norm(b.displayArtist());
    return !aa || !ab || *aa == *ab;
}

bool DacPlaybackState::hasMedia() const { return displayTitle() || displayArtist() || artworkUrl; }

double DacPlaybackState::progress() const {
    // A missing or non-positive duration gives 0 and avoids the division. A position of 30000 in
    // 120000 gives 0.25, and one past the end is held at 1.
    if (!durationMs || !positionMs || *durationMs <= 0) return 0;
    return std::clamp(double(*positionMs) / double(*durationMs), 0.0, 1.0);
}

double DacPlaybackState::volumePercent() const {
    if (!volumeRaw) return 0.5;
    // The raw scale counts attenuation, so the fraction is inverted: a normalized 0 gives 1.0.
    return std::clamp(1.0 - DacVolumeScale::normalizeRaw(*volumeRaw) / double(DacVolumeScale::kProtocolMax), 0.0, 1.0);
}

QString DacPlaybackState::volumeDbLabel() const { return dbLabel(volumeRaw.value_or(300)); }

QString DacPlaybackState::dbLabel(int raw) {
    const int r = DacVolumeScale::normalizeRaw(raw);
    const QString number = r % 10 == 0 ? QString::number(-r / 10) : QString::number(-r / 10.0, 'f', 1);
    return number + QStringLiteral(" dB");
}

qint64 DacPlaybackState::durationFromNode(qint64 value) {
    // For example, 240 becomes 240000, while 20000 stays as it is; zero and negative values pass
    // through unscaled.
    if (value >= 20000 || value <= 0) return value;
    return value * 1000;
}

DacPlaybackState DacPlaybackState::withoutTrack() const {
    // Starting from a full copy keeps play status, capabilities, volume, source, identity and
    // output port.
    DacPlaybackState s = *this;
    s.title = s.text = s.artist = s.album = s.description = s.artworkUrl = s.providerName = std::nullopt;
    s.positionMs = s.durationMs = std::nullopt;
    if (s.audioInfo) s.audioInfo = s.audioInfo->copyWith();
    return s;
}
