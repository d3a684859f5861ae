#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_catalogue_records.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include <QCoroTask>
#include <functional>
#include <optional>

class Clock;

// The public catalogue over the open platform: the recommend home and the
// category library, curated albums and their tags, album, playlist, singer
// and category songs, the free-songs zone, and the search lanes the section's
// own search page adds (playlists, composite, suggestions). No state: pages
// create one per visit or share the section's.
class APP_EXPORT KugouCatalogueService {
public:
    template <class T>
    using Result = KugouPlatformClient::Result<T>;
    static constexpr int kFeaturedPageSize = 20;
    static constexpr int kPlaylistPageSize = 40;
    static constexpr int kTipsLimit = 20;

    KugouCatalogueService(KugouPlatformClient& platform, Clock& clock);

    QCoro::Task<Result<KugouHomeRecommendPayload>> fetchHomeRecommend();
    QCoro::Task<Result<QList<KugouCategoryDto>>> fetchCategoryList();

    QCoro::Task<Result<QList<KugouFeaturedAlbumTagGroupDto>>> fetchFeaturedAlbumTagGroups();
    QCoro::Task<Result<KugouFeaturedAlbumPayload>> fetchFeaturedAlbums(int page, KugouTagSelection selection);
    // "type_ids" and "type_ids_children", or nothing when no group is usable.
    static OrderedJson buildFeaturedTagFilterPayload(const KugouTagSelection& selection);

    QCoro::Task<Result<KugouAlbumDetailPayload>> fetchAlbumDetail(QString albumId, int page);
    QCoro::Task<Result<QList<KugouPlaylistSongDto>>> fetchPlaylistSongs(int beginIdx, QString playlistId, int sort);
    QCoro::Task<Result<QList<KugouPlaylistSongDto>>> fetchPlaylistSongsPreview(QString playlistId, int size,
                                                                               int beginIdx = 0, int sort = 0);
    // `type`: "self" for an own playlist, "other" for a collected one.
    QCoro::Task<Result<QList<KugouPlaylistSongDto>>> fetchFavoritePlaylistSongs(int page, QString playlistId,
                                                                                QString type);
    QCoro::Task<Result<KugouFreeSongsPayload>> fetchFreeSongs();

    QCoro::Task<Result<KugouSingerInfoDto>> fetchSingerInfo(QString singerId);
    QCoro::Task<Result<KugouSingerSongsPayload>> fetchSingerHotSongsPayload(int page, QString singerId, int size,
                                                                            int sort = 1);
    QCoro::Task<Result<QList<KugouSingerAlbumDto>>> fetchSingerAlbums(int page, QString singerId, int size,
                                                                      int sort = 1);
    QCoro::Task<Result<QList<KugouCategoryAlbumDto>>> fetchCategoryAlbums(QString categoryId, int page, int size);
    QCoro::Task<Result<QList<KugouCategorySongDto>>> fetchCategorySongs(QString categoryId, int page, int size);

    QString createSearchRequestId() const;
    QCoro::Task<Result<KugouSearchPlaylistPage>> fetchSearchPlaylists(QString keyword, int page, QString requestId = {});
    QCoro::Task<Result<KugouSearchCompositePayload>> fetchSearchComposite(QString keyword, QString requestId = {});
    QCoro::Task<Result<QStringList>> fetchSearchTips(QString keyword);

    // Record readers, pure.
    static KugouHomeBannerDto parseBanner(const QJsonObject& item);
    static KugouHomeAlbumDto parseHomeAlbum(const QJsonObject& item);
    static KugouHomePlaylistDto parseHomePlaylist(const QJsonObject& item);
    static KugouFeaturedAlbumTagGroupDto parseFeaturedAlbumTagGroup(const QJsonObject& item);
    static KugouFeaturedAlbumDto parseFeaturedAlbum(const QJsonObject& item);
    static KugouPlaylistSongDto parsePlaylistSong(const QJsonObject& item);
    static KugouCatalogueAlbumDto parseCatalogueAlbum(const QJsonObject& item);
    static KugouCategorySongDto parseCategorySong(const QJsonObject& item);
    static KugouSingerSongDto parseSingerSong(const QJsonObject& item);
    static KugouSearchPlaylistDto parseSearchPlaylist(const QJsonObject& item);
    static QString buildPublishYear(const QString& year, const QString& publishTime);
    static QStringList extractSearchTipTexts(const QJsonValue& data);

private:
    // Tries the request forms in order. An expired login (or no host) ends the
    // walk at once: the rest would go out anonymously and land under the user's page.
    QCoro::Task<Result<QJsonObject>> postForms(QString fallback, QString path, QList<OrderedJson> forms,
                                               std::function<bool(const QJsonObject&)> good = {});
    OrderedJson searchPayload(const QString& keyword, const QString& requestId, bool highlightTag, bool shortcuts,
                              std::optional<int> page, std::optional<int> size) const;

    KugouPlatformClient& m_platform;
    Clock& m_clock;
};
