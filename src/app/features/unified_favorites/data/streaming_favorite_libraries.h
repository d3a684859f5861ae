#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "features/unified_favorites/domain/favorite_section_definition.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What the favourites hub reads of each streaming service's own lists. The
// services themselves are not in this build: every default answers
// "not available" (a failure the hub shows as unsupported), and a service
// replaces its class when it lands.

// Why a read failed: the service's text, and whether no answer came at all.
struct APP_EXPORT StreamingFavoriteFailure {
    QString message;
    bool transport = false;
};
template <class T>
using StreamingFavoriteRead = Expected<T, StreamingFavoriteFailure>;

// "当前版本暂不支持<name>": what a service missing from this build answers,
// named as the availability check names it.
APP_EXPORT StreamingFavoriteFailure streamingFavoriteNotBuilt(FavoriteSource source);

struct APP_EXPORT NetEaseFavoriteCard {
    QString id;
    QString title;
    QString secondaryLine;
    QString subtitle;
    QString coverUrl;
    QJsonObject raw;  // what playing or opening the card hands back to the service
};

class APP_EXPORT NetEaseFavoriteLibrary {
public:
    virtual ~NetEaseFavoriteLibrary() = default;
    // The build's switch for the service's open catalogue.
    virtual bool canUseOpenApi() const { return false; }
    // The player's login reply (`neteaseMusicLogin`, no forced refresh).
    virtual QCoro::Task<StreamingFavoriteRead<QJsonObject>> neteaseMusicLogin();
    // Installs the reply's login token for the catalogue; false when it carries none.
    virtual bool updateDeviceLoginAccessTokenFromResponse(const QJsonObject&) { return false; }
    using Cards = StreamingFavoriteRead<QList<NetEaseFavoriteCard>>;
    virtual QCoro::Task<Cards> getMineCreatedPlaylists(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineLikedSongs(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineCollectedPlaylists(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineCollectedAlbums(int pageSize, int offset);
    virtual QCoro::Task<Cards> getMineCollectedArtists(int pageSize, int offset);
};

// An Apple Music library entry: a song (track) or a collection (item).
struct APP_EXPORT AppleFavoriteEntry {
    QString id;
    QString type;  // the service's own type text ("library-playlists", "songs", ...)
    QString title;
    QString subtitle;
    QString artistName;
    QString artworkUrl;
    bool playabilityKnown = false;
    bool isPlayable = false;
    bool hasPlayParameters = false;
    QJsonObject raw;
};

class APP_EXPORT AppleFavoriteLibrary {
public:
    enum class LoginStatus { loggedIn, loggedOut, timeout, unknown };
    virtual ~AppleFavoriteLibrary() = default;
    // Asks the player for its tokens, installs them and resolves the login.
    virtual QCoro::Task<StreamingFavoriteRead<LoginStatus>> login();
    using Entries = StreamingFavoriteRead<QList<AppleFavoriteEntry>>;
    virtual QCoro::Task<Entries> getLibrarySongsStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryPlaylistsStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryRecentlyAddedStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryAlbumsStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryArtistsStrict(int limit, int offset);
};

struct APP_EXPORT KugouFavoriteSong {
    QString songId;
    QString name;
    QString singer;
    QString albumName;
    QString image;
    QString qualityLabel;
    qint64 duration = 0;
    QString extraId;
};

// A playlist, album or followed singer.
struct APP_EXPORT KugouFavoriteCollection {
    QString id;
    QString extraId;
    QString name;
    QString singerId;
    QString singerNames;
    QString image;
    QString intro;
    QString qualityLabel;
    QString publishTime;
    qint64 songCount = 0;
};

template <class T>
struct KugouFavoritePage {
    QList<T> items;
    qint64 total = 0;  // below 1: unknown
    // Playlists the service sent before hidden own ones were dropped.
    std::optional<int> sentCount;
};

class APP_EXPORT KugouFavoriteLibrary {
public:
    virtual ~KugouFavoriteLibrary() = default;
    virtual QCoro::Task<StreamingFavoriteRead<bool>> isLoggedIn();
    using Songs = StreamingFavoriteRead<KugouFavoritePage<KugouFavoriteSong>>;
    using Collections = StreamingFavoriteRead<KugouFavoritePage<KugouFavoriteCollection>>;
    virtual QCoro::Task<Songs> fetchMineFavoriteSongs(int page, int size);
    virtual QCoro::Task<Collections> fetchMineSelfPlaylists(int page, int size, bool includeFavoriteContainers);
    virtual QCoro::Task<Collections> fetchMineFavoritePlaylists(int page, int size);
    virtual QCoro::Task<Collections> fetchMineFavoriteAlbumList(int page, int size);
    virtual QCoro::Task<Collections> fetchMineFavoriteSingerList(int page, int size);
};

struct APP_EXPORT QqMusicFavoriteItem {
    QString id;
    QString title;
    QString artist;
    QString subtitle;
    QString artworkUrl;
    qint64 songCount = 0;
    bool isPlayable = false;
    QJsonObject raw;
};

struct APP_EXPORT QqMusicFavoriteArtist {
    QString id;
    QString name;
    QString artworkUrl;
    QJsonObject raw;
};

template <class T>
struct QqMusicFavoritePage {
    QList<T> items;
    bool hasMore = false;
    QString nextToken;
    std::optional<int> nextPage;
    qint64 totalCount = 0;
};

class APP_EXPORT QqMusicFavoriteLibrary {
public:
    enum class LoginStatus { loggedIn, loggedOut, unavailable, consentRequired, failed, unknown };
    virtual ~QqMusicFavoriteLibrary() = default;
    virtual QCoro::Task<StreamingFavoriteRead<LoginStatus>> checkLogin();
    using Items = StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteItem>>;
    virtual QCoro::Task<Items> getLikedSongs(QString token, int pageSize);
    virtual QCoro::Task<StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteArtist>>> getFollowedArtists(int page,
                                                                                                              int pageSize);
    virtual QCoro::Task<Items> getMinePlaylists(int page, int pageSize);
    virtual QCoro::Task<Items> getCollectedPlaylists(int page, int pageSize);
    virtual QCoro::Task<Items> getCollectedAlbums(int page, int pageSize);
};

// The services the hub reads; a null one is not in this build.
struct StreamingFavoriteLibraries {
    NetEaseFavoriteLibrary* netease = nullptr;
    AppleFavoriteLibrary* apple = nullptr;
    KugouFavoriteLibrary* kugou = nullptr;
    QqMusicFavoriteLibrary* qqMusic = nullptr;
};
