#pragma once
#include "app_export.h"
#include "features/kugou_music/data/kugou_bi_report_service.h"
#include "features/kugou_music/data/kugou_favorite_library.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include "features/kugou_music/domain/kugou_song_records.h"
#include <QCoroTask>

class KugouAuthService;
class KugouFavoriteSongOverrides;
class KugouMusicHomeService;
class KugouRuntimeConfig;

// Whether an item is among the favourites, and the extra id that removes it again.
struct APP_EXPORT KugouFavoriteState {
    bool isFavorite = false;
    QString extraId;
    bool operator==(const KugouFavoriteState&) const = default;
};

// Where a favourite change was made, for its usage event.
struct APP_EXPORT KugouFavoriteReport {
    QString api;
    QString keyword;
    KugouBiPage page = KugouBiPage::userFavorite;
    QString requestId;
};

// The favourite state of songs, albums, playlists and singers, found by paging
// through the user's lists (the platform has no state request), and the
// operations that change it under "/favorite/oper/".
class APP_EXPORT KugouFavoriteOperations {
public:
    template <class T>
    using Result = KugouPlatformClient::Result<T>;
    static constexpr int kSongPages = 40;
    static constexpr int kSongPageSize = 50;
    static inline const QString kNoContainer = QStringLiteral("未获取到歌曲收藏容器，请刷新酷狗登录状态后重试");
    static inline const QString kSignInFirst = QStringLiteral("请先登录");

    KugouFavoriteOperations(KugouPlatformClient& platform, KugouRuntimeConfig& config, KugouAuthService& auth,
                            KugouMusicHomeService& home, KugouFavoriteSongOverrides& overrides,
                            KugouBiReportService& reports);

    QCoro::Task<Result<KugouFavoriteState>> fetchSongFavoriteState(QString songId);
    QCoro::Task<Result<KugouFavoriteState>> fetchAlbumFavoriteState(QString albumId);
    QCoro::Task<Result<KugouFavoriteState>> fetchPlaylistFavoriteState(QString playlistId);
    QCoro::Task<Result<KugouFavoriteState>> fetchSingerFavoriteState(QString singerId);

    QCoro::Task<Result<KugouFavoriteState>> setSongFavorite(bool wanted, QString songExtraId, QString songId);
    QCoro::Task<Result<bool>> addSongToMineFavorite(QString songExtraId, QString songId);
    using Report = KugouFavoriteReport;
    QCoro::Task<Result<KugouFavoriteState>> setAlbumFavorite(QString albumId, bool wanted, QString albumExtraId = {},
                                                             Report report = {QStringLiteral("/favorite/album")});
    QCoro::Task<Result<KugouFavoriteState>> setPlaylistFavorite(Report report, bool wanted, QString playlistExtraId,
                                                                QString playlistId);
    QCoro::Task<Result<KugouFavoriteState>> setSingerFavorite(bool wanted, QString singerId);

    // The song-in-playlist request the own-playlist edits share (cmd 1 adds, 2 removes).
    QCoro::Task<Result<QJsonObject>> operateSong(int cmd, QString failure, QString playlistId, QString songExtraId,
                                                 QString songId);
    // The favourite operations' envelope: success is a code of 0 ("error_code", else "code"); "status" is not read.
    QCoro::Task<Result<QJsonObject>> postFavoriteOperation(QString failure, QString path, OrderedJson payload);

    // The liked song with that id, the container read once for every page.
    QCoro::Task<Result<std::optional<KugouFavoriteSong>>> findFavoriteSongById(QString songId);
    static bool sameId(const QString& a, const QString& b);

private:
    QCoro::Task<Result<std::optional<KugouFavoriteCollection>>> findCollection(int kind, QString id);
    QCoro::Task<Result<KugouFavoriteState>> collectionState(int kind, QString id);
    QCoro::Task<Result<KugouFavoriteState>> setCollection(int kind, QString id, bool wanted, QString extraId,
                                                          Report report);
    void reportFavor(const Report& report, bool state, const QString& id, const QString& mediaType);
    // The id trimmed, or the refusal for a missing id or login.
    std::optional<Failure> refuse(const QString& id, const QString& missing) const;

    KugouPlatformClient& m_platform;
    KugouRuntimeConfig& m_config;
    KugouAuthService& m_auth;
    KugouMusicHomeService& m_home;
    KugouFavoriteSongOverrides& m_overrides;
    KugouBiReportService& m_reports;
};
