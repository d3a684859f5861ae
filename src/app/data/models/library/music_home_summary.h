#pragma once
#include "app_export.h"
#include "data/models/library/home_favorite_album_item.h"
#include "data/models/library/music_model.h"
#include "data/models/library/recent_played_record.h"
#include "data/models/library/recently_collected_artist_item.h"
#include <QList>

// The home screen's four short lists, from "/music/home_summary" or assembled
// from the three older requests.
struct APP_EXPORT MusicHomeSummary {
    QList<RecentPlayedRecord> recentPlayed;
    QList<MusicModel> recentCollected;
    QList<RecentlyCollectedArtistItem> favoriteArtists;
    QList<HomeFavoriteAlbumItem> favoriteAlbums;
    std::optional<qint64> providerElapsedMs;
    bool legacyFallback = false;

    // None with the format error ("首页音乐摘要…") when the reply cannot serve.
    static std::optional<MusicHomeSummary> tryFromResponseJson(const QJsonObject& json, QString* error = nullptr);
    // Each list cut to its first `limit` entries; no albums.
    static MusicHomeSummary legacy(const QList<RecentlyCollectedArtistItem>& favoriteArtists, int limit,
                                   const QList<MusicModel>& recentCollected,
                                   const QList<RecentPlayedRecord>& recentPlayed);

    bool operator==(const MusicHomeSummary&) const = default;
};
