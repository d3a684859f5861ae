#pragma once
#include "app_export.h"
#include "features/apple_music/data/apple_music_api_client.h"
#include "features/apple_music/data/apple_music_records.h"
#include <QHash>

// The catalogue reads of the home tab and the genre pages (storefront "cn",
// the developer token alone): charts, synthetic hot artists, topic playlists,
// personal recommendations, genres with artwork and genre previews. Each
// object keeps its own genre artwork cache for its life.
class APP_EXPORT AppleMusicBrowse {
public:
    template <class T>
    using Result = AppleMusicApiClient::Result<T>;
    using Items = Result<QList<AppleMusicItem>>;
    static constexpr int kMaxHotArtistSongs = 50;
    static constexpr int kGenreLimit = 40;
    static constexpr int kPreviewLimit = 15;
    static constexpr int kArtworkGroup = 6;
    static constexpr int kArtworkSearchLimit = 3;
    static constexpr int kDefaultRecommendations = 12;
    static inline const QString kHotArtistSubtitle = QStringLiteral("热门艺人");

    explicit AppleMusicBrowse(AppleMusicApiClient& client) : m_client(client) {}
    AppleMusicApiClient& client() { return m_client; }

    QCoro::Task<Items> getHomeNewReleases(int limit, int offset = 0);
    QCoro::Task<Items> getHomeHotSongs(int limit, QString storefront = QStringLiteral("cn"), int offset = 0);
    QCoro::Task<Items> getHomeHotArtists(int limit, int offset = 0);
    QCoro::Task<Items> getHomeTopicRecommendations(int limit, int offset = 0);
    QCoro::Task<Items> getHomePersonalizedRecommendations(int limit = kDefaultRecommendations);
    QCoro::Task<Items> getHomeGenres();
    QCoro::Task<Items> getGenresWithArtwork();
    QCoro::Task<Items> getHomeGenrePreview(QString genreId, QString genreName);
    QCoro::Task<Items> getGenreSectionContent(QString genreId, QString genreName, int limit, int offset = 0);

    // --- readers the other request families share ---
    static bool isPrimaryDisplayType(const AppleMusicItem& item);
    static QList<AppleMusicItem> primaryOnly(const QList<AppleMusicItem>& items);
    static QJsonValue dataOf(const QJsonObject& reply);
    // The first chart of `type` under "results".
    static QJsonValue chartDataOf(const QJsonObject& reply, const QString& type);
    // Items with a blank id are dropped; the first of each id is kept.
    static QList<AppleMusicItem> dedupeById(const QList<AppleMusicItem>& items);
    // One item of each list in turn, repeats (by dedup key) skipped.
    static QList<AppleMusicItem> interleaveDistinct(const QList<QList<AppleMusicItem>>& lists, int limit);
    // The lists one after another, repeats (by dedup key) skipped.
    static QList<AppleMusicItem> mergeDistinct(const QList<QList<AppleMusicItem>>& lists, int limit);
    static QString extractArtworkFromSearch(const QJsonObject& reply);
    static QString genreArtworkKey(const AppleMusicItem& genre);
    int cachedArtworkCount() const { return int(m_genreArtwork.size()); }

private:
    QCoro::Task<Items> chartRead(QString storefront, QString type, int limit, int offset, QString genre = {});
    QCoro::Task<Items> searchPrimary(QString term, int limit);
    QCoro::Task<AppleMusicItem> enrichGenreArtwork(AppleMusicItem genre);
    bool noDeveloperToken() const { return m_client.developerToken().isEmpty(); }

    AppleMusicApiClient& m_client;
    QHash<QString, QString> m_genreArtwork;
};
