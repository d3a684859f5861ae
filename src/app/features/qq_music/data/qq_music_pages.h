#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_item.h"
#include <QStringList>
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

// An album, playlist, rank, daily or personal list with one page of its songs.
struct APP_EXPORT QqMusicContentDetailData {
    bool complete = false;
    QString title, description, artworkUrl;
    QStringList tags;
    std::optional<qint64> favoriteCount, listenCount, songCount;
    bool isCollected = false;
    QString folderId, albumId, albumMid;
    int page = 0;
    int pageSize = 0;
    bool hasMore = false;
    std::optional<int> nextPage;
    QString cursor;
    QList<QqMusicItem> items;

    // "resourceId" stands for the folder id only on a "playlist", for the album id only on an "album".
    static QqMusicContentDetailData fromJson(const QJsonObject& data);
};

// A singer's page with one page of songs; `isCollected`: the user follows the singer.
struct APP_EXPORT QqMusicArtistDetailData {
    bool complete = false;
    QString title, description, artworkUrl;
    bool isCollected = false;
    QString singerId, singerMid;
    int page = 0;
    int pageSize = 0;
    bool hasMore = false;
    std::optional<int> nextPage;
    QList<QqMusicItem> items;

    static QqMusicArtistDetailData fromJson(const QJsonObject& data);
};

// One filter chip of the zone, playlist and new-content tabs.
struct APP_EXPORT QqMusicBrowseFilter {
    QString id, title, groupId, groupTitle;
    static QqMusicBrowseFilter fromJson(const QJsonObject& json);
    bool operator==(const QqMusicBrowseFilter&) const = default;
};

struct APP_EXPORT QqMusicBrowseSection {
    QString title;
    QString type;  // lower-cased
    QList<QqMusicItem> items;
};

// The zone tab: loose items and sections of one filter.
struct APP_EXPORT QqMusicZoneData {
    QString title;
    QList<QqMusicBrowseFilter> filters;  // none with an empty id
    QString selectedFilterId;
    QList<QqMusicItem> items;
    QList<QqMusicBrowseSection> sections;  // none without items
    std::optional<int> nextOffset;

    static QqMusicZoneData fromJson(const QJsonObject& data);
    bool hasContent() const;
};

// The playlist tab: one page of one category.
struct APP_EXPORT QqMusicPlaylistData {
    QString title;
    QList<QqMusicBrowseFilter> filters;
    QString selectedFilterId;
    QList<QqMusicItem> items;
    int page = 0;
    bool hasMore = false;
    std::optional<int> nextPage;

    static QqMusicPlaylistData fromJson(const QJsonObject& data);
    bool hasContent() const { return !items.isEmpty(); }
};

// New songs or new albums of one tag or area.
struct APP_EXPORT QqMusicNewContentData {
    QList<QqMusicBrowseFilter> filters;  // none with an empty id
    QString selectedFilterId;
    QList<QqMusicItem> items;

    static QqMusicNewContentData fromJson(const QJsonObject& data);
};

struct APP_EXPORT QqMusicRankGroup {
    QString title;
    QList<QqMusicItem> items;
};

// The rank overview; groups without ranks are left out.
struct APP_EXPORT QqMusicRankData {
    QList<QqMusicRankGroup> groups;

    static QqMusicRankData fromJson(const QJsonObject& data);
    bool hasContent() const { return !groups.isEmpty(); }
};

// The singer tab's selection; an empty text is no restriction.
struct APP_EXPORT QqMusicArtistFilters {
    QString area, sex, genre, index;
    static QqMusicArtistFilters fromJson(const QJsonObject& json);
    bool sameSelection(const QqMusicArtistFilters& o) const {
        return area == o.area && sex == o.sex && genre == o.genre && index == o.index;
    }
    // `index` is always kept.
    QqMusicArtistFilters copyWith(std::optional<QString> area, std::optional<QString> sex = std::nullopt,
                                  std::optional<QString> genre = std::nullopt) const;
};

struct APP_EXPORT QqMusicArtistFilterOption {
    QString value, title;
};

// The singer tab: one stretch of singers of a selection, and the options to choose from.
struct APP_EXPORT QqMusicArtistData {
    QqMusicArtistFilters filters;
    QList<QqMusicArtistFilterOption> areaOptions, sexOptions, genreOptions, indexOptions;
    int offset = 0;
    int limit = 20;
    qint64 totalCount = 0;
    bool hasMore = false;
    std::optional<int> nextOffset;
    QList<QqMusicArtist> items;  // none without an id or a name

    static QqMusicArtistData fromJson(const QJsonObject& data);
    bool hasContent() const { return !items.isEmpty(); }
};

struct APP_EXPORT QqMusicAudiobookCategory {
    QString id, name;
    std::optional<qint64> categoryId, subCategoryId;
};

struct APP_EXPORT QqMusicAudiobookRank {
    QString id, title;
    QList<QqMusicItem> items;
};

// The audiobook tab; categories alone are no content.
struct APP_EXPORT QqMusicAudiobookData {
    QList<QqMusicAudiobookCategory> categories;
    QList<QqMusicItem> recommendations;
    QList<QqMusicAudiobookRank> ranks;

    static QqMusicAudiobookData fromJson(const QJsonObject& data);
    bool hasContent() const;
};

// The signed-in user as the mine tab shows them.
struct APP_EXPORT QqMusicProfileData {
    bool complete = false;
    QString name, avatarUrl;
    QString memberTier;  // lower-cased
    qint64 memberLevel = 0;
    QString memberEndTime;

    static QqMusicProfileData fromJson(const QJsonObject& data);
    bool hasContent() const {
        return complete || !name.isEmpty() || !avatarUrl.isEmpty() || !memberTier.isEmpty() || !memberEndTime.isEmpty()
               || memberLevel > 0;
    }
};
