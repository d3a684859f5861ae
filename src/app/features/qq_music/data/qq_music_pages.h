#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_item.h"
#include <optional>

// The "data" maps of the player's QQ Music replies, one record per page kind.

// One page of a paged list: search hits of one kind, the user's own lists, liked songs.
struct APP_EXPORT QqMusicSearchPageData {
    int page = 0;
    int pageSize = 20;
    qint64 totalCount = 0;
    bool hasMore = false;
    std::optional<int> nextPage;
    QString cursor;
    QList<QqMusicItem> items;

    static QqMusicSearchPageData fromJson(const QJsonObject& data);
};

// The five kinds of one keyword search.
struct APP_EXPORT QqMusicSearchData {
    QqMusicSearchPageData songs, albums, artists, playlists, audiobooks;
    bool hasContent() const;
};

// One page of the singers the user follows; a singer without a name is dropped.
struct APP_EXPORT QqMusicFollowedArtistData {
    int page = 0;
    int pageSize = 20;
    qint64 totalCount = 0;
    bool hasMore = false;
    std::optional<int> nextPage;
    QList<QqMusicArtist> items;

    static QqMusicFollowedArtistData fromJson(const QJsonObject& data);
};

struct APP_EXPORT QqMusicSimilarRecommendations {
    QString title;
    std::optional<QqMusicItem> seedSong;
    QList<QqMusicItem> items;
};

// The recommend tab's content.
struct APP_EXPORT QqMusicHomeData {
    bool complete = false;
    QString userName;
    QString userAvatarUrl;
    QList<QqMusicItem> treasures, songs, recommendations, newReleases, hotMvs, aiPlaylists, newSongs, latestSongs;
    QqMusicSimilarRecommendations similarRecommendations;
    std::optional<QqMusicItem> forYouSong;
    std::optional<QqMusicItem> dailySong;

    // A reply without the key "latestSongs" has its latest singles under "newSongs".
    static QqMusicHomeData fromJson(const QJsonObject& data);
    bool hasContent() const;
};
