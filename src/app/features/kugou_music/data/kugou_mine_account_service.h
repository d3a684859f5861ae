#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "features/kugou_music/data/kugou_favorite_library.h"
#include "features/kugou_music/data/kugou_music_home_service.h"
#include "features/kugou_music/data/kugou_platform_client.h"
#include <QByteArray>
#include <QCoroTask>
#include <functional>

class KugouAuthService;
class KugouFavoriteOperations;
class KugouRecentPlays;
class KugouRuntimeConfig;

struct APP_EXPORT KugouMineUserDto {
    QString nickname = QStringLiteral("USER NAME");
    QString avatarUrl;
    bool loggedIn = false;
};

// What the mine tab shows of the account; the counters come in a second step.
struct APP_EXPORT KugouMineOverviewPayload {
    KugouMineUserDto user;
    KugouFavoritePage<KugouFavoriteSong> favoriteSongs;
    QStringList favoriteSongCovers;  // the first five song covers
    KugouMusicHomeService::PlaylistPage selfPlaylists;
    KugouMusicHomeService::PlaylistPage favoritePlaylists;
    qint64 favoriteSingers = 0;
    qint64 favoriteAlbums = 0;
    qint64 recentPlayed = 0;
};

enum class KugouPlaylistMutationErrorCode {
    invalidPlaylistId,
    emptyPlaylistName,
    loginRequired,
    invalidPlaylistExtraId,
    renameFailed,
    deleteFailed,
};

// The signed-in account: its profile and overview, its own playlists' edits
// and the profile edits.
class APP_EXPORT KugouMineAccountService {
public:
    template <class T>
    using Result = KugouPlatformClient::Result<T>;
    using Mutation = Expected<bool, KugouPlaylistMutationErrorCode>;
    static constexpr qint64 kListTimeoutMs = 12'000;
    static constexpr qint64 kCountTimeoutMs = 8'000;
    static inline const QString kSignInFirst = QStringLiteral("请先登录");

    KugouMineAccountService(KugouPlatformClient& platform, KugouRuntimeConfig& config, KugouAuthService& auth,
                            KugouMusicHomeService& home, KugouRecentPlays& recent, KugouFavoriteOperations& favorites);

    QCoro::Task<Result<KugouMineUserDto>> fetchMineUserInfo();
    // `firstOverview` gets the profile, songs and playlists (counters 0) as soon as they are in.
    QCoro::Task<Result<KugouMineOverviewPayload>> fetchMineOverview(
        bool forceRecentPlayed, std::function<void(const KugouMineOverviewPayload&)> firstOverview = {});

    QCoro::Task<Result<bool>> createMinePlaylist(QString name);
    QCoro::Task<Mutation> renameMinePlaylist(QString newName, QString playlistId);
    QCoro::Task<Mutation> deleteMinePlaylist(QString playlistExtraId);
    QCoro::Task<Result<bool>> addSongToMinePlaylist(QString playlistId, QString songId);
    QCoro::Task<Result<bool>> removeSongFromMinePlaylist(QString playlistId, QString songExtraId, QString songId);
    QCoro::Task<Result<QString>> uploadMineUserAvatar(QByteArray image);
    QCoro::Task<Result<KugouMineUserDto>> updateMineUserAvatar(QByteArray image);
    QCoro::Task<Result<bool>> updateMineUserName(QString nickname);

    static KugouMineUserDto parseMineUser(const QJsonObject& reply, bool loggedIn);
    static QString extractUploadedAvatarName(const QJsonObject& result);

private:
    // The profile edits' envelope: "error_code" outside, then a code of the data's own inside.
    QCoro::Task<Result<QJsonObject>> postProfileMutation(QString fallback, QString path, OrderedJson payload);

    KugouPlatformClient& m_platform;
    KugouRuntimeConfig& m_config;
    KugouAuthService& m_auth;
    KugouMusicHomeService& m_home;
    KugouRecentPlays& m_recent;
    KugouFavoriteOperations& m_favorites;
};
