#pragma once
#include "app_export.h"
#include "data/models/playback/current_playlist_item.h"
#include "data/models/streaming/third_party_music_info.h"
#include <QList>
#include <QString>
#include <optional>

// The device reports some tracks of its own player as an app track whose song
// path is a local file (CUE sheets and disc images hold several tracks in one
// file). The loaded play queue names that exact track better.
class APP_EXPORT PlaylistBackedTrackPolicy {
public:
    using Info = std::optional<ThirdPartyMusicInfo>;

    static Info effectiveTrack(const Info& info, const QList<CurrentPlaylistItem>& queue);
    static bool isLocalPlaylistBacked(const ThirdPartyMusicInfo& info);
    static std::optional<CurrentPlaylistItem> matchingEntry(const ThirdPartyMusicInfo& info,
                                                            const QList<CurrentPlaylistItem>& queue);
    static bool samePath(const QString& a, const QString& b);
    static bool sameTitle(const QString& a, const QString& b);
    static std::optional<int> trackSuffix(const QString& path);
    static QString stripTrackSuffix(const QString& path);
    static QString decodePathComponent(const QString& text);
};
