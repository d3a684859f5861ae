#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_browse.h"

// One regional weekly Top 100 playlist of the built-in catalogue.
struct APP_EXPORT AppleMusicTop100PlaylistSpec {
    QString regionName;
    QString storefront;
    QString playlistId;
};

// The fifteen regional weekly Top 100 playlists, in the order shown.
class APP_EXPORT AppleMusicTop100PlaylistCatalog {
public:
    static const QList<AppleMusicTop100PlaylistSpec>& all();
    static QList<AppleMusicTop100PlaylistSpec> page(int limit);
    static QStringList storefrontCandidates(const QString& storefront);
    static QList<AppleMusicItem> mapFetchedItems(const QList<AppleMusicItem>& fetched,
                                                 const QList<AppleMusicTop100PlaylistSpec>& specs);
    // A fetched playlist is the wanted one by its id (any case) or by its link ending.
    static bool matchesPlaylist(const AppleMusicItem& playlist, const QString& playlistId);
    // The storefront of the chart with this id, else empty.
    static QString metadataStorefrontFor(const QString& playlistId);
    static QList<AppleMusicTrackItem> mergeRegionalTrackData(const QHash<QString, AppleMusicTrackItem>& metadataById,
                                                             const QList<AppleMusicTrackItem>& tracks,
                                                             bool markMissingUnplayable,
                                                             const QHash<QString, AppleMusicTrackItem>& playableById);
};

// The ranking tab's own requests: the weekly Top 100 playlists found across
// storefronts, the city charts (probed, else the built-in city list) and
// playlists by id.
class APP_EXPORT AppleMusicRankings {
public:
    using Items = AppleMusicBrowse::Items;
    struct City {
        QString cityName;
        QString playlistId;  // empty: not known, the city is skipped
    };
    static const QList<City>& cityFallbacks();

    explicit AppleMusicRankings(AppleMusicApiClient& client) : m_client(client) {}

    QCoro::Task<Items> getRankingWeekly(int limit);
    QCoro::Task<Items> getRankingCityCharts(int limit);
    QCoro::Task<Items> fetchPlaylistsByIds(QStringList ids, QString storefront);

    static bool isCityChartGroup(const QJsonObject& group);
    static QString normalizeCityToken(const QString& text);

private:
    QCoro::Task<QList<AppleMusicItem>> fetchCityChartPlaylists(int limit, QString probe);
    QCoro::Task<QList<AppleMusicItem>> fetchCityFallbackPlaylists(int limit, QString storefront);
    AppleMusicApiClient& m_client;
};
