#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "domain/search/search_rules.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <optional>

// What the search lanes need of each streaming service, one small interface
// per service. Records the lanes only pass on (albums, artists, QQ Music
// items) stay the service's own JSON.

// Apple Music: a catalogue that needs the developer token the player hands over.
class APP_EXPORT AppleMusicSearchService {
public:
    virtual ~AppleMusicSearchService() = default;
    // Empty while no token is known.
    virtual QString developerToken() const = 0;
    // Asks the player for the tokens (one shared request); true when a token is known.
    virtual QCoro::Task<bool> ensureCatalogToken(bool forceRefresh) = 0;
    virtual QCoro::Task<Expected<QList<StreamingSearchTrack>, QString>> searchCatalogSongs(int limit, int offset,
                                                                                         QString term) = 0;
    virtual QCoro::Task<Expected<QList<QJsonObject>, QString>> searchCatalogAlbums(int limit, int offset, QString term) = 0;
    virtual QCoro::Task<Expected<QList<QJsonObject>, QString>> searchCatalogArtists(int limit, int offset, QString term) = 0;
    struct Catalog {
        QList<QJsonObject> albums;
        QList<QJsonObject> artists;
    };
    virtual QCoro::Task<Expected<Catalog, QString>> searchCatalog(int limit, QString term) = 0;
};

// NetEase Cloud Music: the player signs in and hands an access token over.
class APP_EXPORT NetEaseSearchService {
public:
    enum class Kind { Songs, Albums, Artists };
    virtual ~NetEaseSearchService() = default;
    // The player's login reply, or none when it did not answer.
    virtual QCoro::Task<std::optional<QJsonObject>> deviceLogin() = 0;
    // Adopts the access token of a login reply; false when it carries none.
    virtual bool adoptDeviceLogin(const std::optional<QJsonObject>& reply) = 0;
    // Cards: id, title, subtitle, coverUrl, songId, artistLine.
    virtual QCoro::Task<Expected<QList<QJsonObject>, QString>> search(Kind kind, QString keyword, int limit,
                                                                      int offset) = 0;
};

// Rodaz OvAv (Kugou): the player reports whether the app is installed and signed in.
class APP_EXPORT KugouSearchService {
public:
    enum class Kind { Songs, Albums, Singers };
    struct LoginState {
        bool installed = false;
        bool loggedIn = false;
    };
    struct Page {
        QList<StreamingSearchTrack> songs;  // Songs
        QList<QJsonObject> items;           // Albums, Singers
        int total = 0;
        int rawCount = 0;  // items in the reply before the service's own filtering
    };
    struct Failure {
        bool authExpired = false;
        QString message;
    };
    virtual ~KugouSearchService() = default;
    virtual QString createSearchRequestId() = 0;
    // None when the player gave no state at all.
    virtual QCoro::Task<std::optional<LoginState>> checkLogin(bool forceRefresh) = 0;
    virtual QCoro::Task<Expected<Page, Failure>> fetchSearch(Kind kind, QString keyword, int pageSize, int page,
                                                             QString requestId) = 0;
};

// QQ Music, reached through the player.
class APP_EXPORT QqMusicSearchService {
public:
    enum class Kind { Songs, Albums, Artists };
    enum class LoginStatus { Unavailable, LoggedIn, LoggedOut, ConsentRequired, Failed };
    struct Page {
        int page = 0;
        int pageSize = 20;
        int totalCount = 0;
        bool hasMore = false;
        std::optional<int> nextPage;
        QList<QJsonObject> items;
    };
    virtual ~QqMusicSearchService() = default;
    virtual QCoro::Task<Expected<LoginStatus, QString>> checkLogin() = 0;
    virtual QCoro::Task<Expected<Page, QString>> search(Kind kind, QString keyword, int page, int pageSize) = 0;
};
