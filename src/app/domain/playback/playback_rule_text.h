/*
 * Turns optional texts and track fields into plain values the playback rules can compare, join and
 * log, as inline functions so that several sources can include them.
 */
#pragma once
#include "data/models/streaming/third_party_music_info.h"
#include "domain/playback/playback_text_rules.h"
#include <QString>
#include <algorithm>
#include <optional>

// Small text helpers the playback rules share.
namespace PlaybackRuleText {
inline const char* const kMusicOpPrefix = "音乐操作: ";

inline QString musicOrEmpty(const std::optional<QString>& t) { return t.value_or(QString()); }

// Absent stays absent, but text made of spaces comes back as a present, empty string, so callers
// must test the content as well as the presence.
inline std::optional<QString> musicTrimmed(const std::optional<QString>& t) {
    return t ? std::optional<QString>(t->trimmed()) : std::nullopt;
}

// With crossed bounds the upper one wins, for example 5 between 0 and -1 gives -1, where
// std::clamp would be undefined.
inline double musicClamp(double v, double lo, double hi) { return std::min(std::max(v, lo), hi); }

// The app's package of an app track: actual source, else metadata key source, else source.
inline std::optional<QString> musicInfoSource(const ThirdPartyMusicInfo& info) {
    using R = PlaybackTextRules;
    if (auto s = R::trimmedOrNone(info.actualSource())) return s;
    if (auto s = R::trimmedOrNone(info.metadataKeySource)) return s;
    return R::trimmedOrNone(info.source);
}

// A blank artist falls back to the album artist, which can itself be absent.
inline std::optional<QString> musicInfoArtist(const ThirdPartyMusicInfo& info) {
    return PlaybackTextRules::isBlank(info.artist) ? info.albumArtist : info.artist;
}

inline QString musicArtistOrUnknown(const std::optional<QString>& artist) {
    const QString a = musicOrEmpty(artist).trimmed();
    return a.isEmpty() ? QString::fromUtf8(PlaybackTextRules::kUnknownArtist) : a;
}
}  // namespace PlaybackRuleText
