#pragma once
#include "app_export.h"
#include "domain/playback/local_track_playback_path.h"
#include <QRegularExpression>
#include <QString>
#include <optional>

// The one set of local-path rules: "/m/a.cue#track3", "/m/a.iso%23TRACK7" and
// "/m/a.flac||5" name single tracks; synthetic ids ("external_…") and web
// addresses are never cut. A null string counts as absent (empty).
class APP_EXPORT LocalTrackPathUtils {
public:
    // "#3", "#track3", "#track=3" or "%23…" at the very end (any case).
    static const QRegularExpression& trackSuffixPattern();
    // Same, also accepting "track%3D3".
    static const QRegularExpression& comparableTrackSuffixPattern();

    static bool isSyntheticPlaybackPath(const QString& path);
    // Synthetic, or http(s)://, content://, airplay_, airplay:// (expects a trimmed text).
    static bool isExternalPath(const QString& path);
    static LocalTrackPlaybackPath parseComparablePlaybackPath(const QString& path,
                                                              std::optional<qint64> trackId = std::nullopt);
    static std::optional<qint64> extractTrackId(const QString& path);
    static std::optional<qint64> resolveTrackId(const QString& path, std::optional<qint64> trackId);
    static QString stripTrackSuffix(const QString& path);
    // What firmware without play-all support expects: "/m/a.iso#track2".
    static QString buildLegacyCompatiblePlaybackPath(const QString& path, std::optional<qint64> trackId);
    // The play-the-whole-list form: "/m/a.cue||3".
    static QString buildPlayMusicAllPath(const QString& path, std::optional<qint64> trackId);
};
