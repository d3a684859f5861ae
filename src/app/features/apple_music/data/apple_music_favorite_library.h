#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/streaming_favorite_paging.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>

// What the favourites hub reads of the user's Apple Music library. Every
// default answers that this build lacks the service.

// A library entry: a song (track) or a collection (item).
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
    static StreamingFavoriteFailure notBuilt();
    // Asks the player for its tokens, installs them and resolves the login.
    virtual QCoro::Task<StreamingFavoriteRead<LoginStatus>> login();
    using Entries = StreamingFavoriteRead<QList<AppleFavoriteEntry>>;
    virtual QCoro::Task<Entries> getLibrarySongsStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryPlaylistsStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryRecentlyAddedStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryAlbumsStrict(int limit, int offset);
    virtual QCoro::Task<Entries> getLibraryArtistsStrict(int limit, int offset);
};
