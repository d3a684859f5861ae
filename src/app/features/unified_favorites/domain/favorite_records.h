#pragma once
#include "app_export.h"
#include "data/models/library/music_model.h"
#include "features/unified_favorites/domain/favorite_section_definition.h"
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QString>
#include <QStringList>
#include <optional>

enum class FavoriteAvailabilityStatus { checking, available, disconnected, uninstalled, unauthenticated, unsupported, error };
enum class FavoriteSectionStatus { initial, loading, data, empty, refreshing, error };
enum class FavoriteFailureKind { unauthenticated, network, unsupported, server };

// The short name of a source; a streaming source's is its service's source kind in the registry.
inline QString favoriteSourceName(const FavoriteSource& source) { return source.name(); }
APP_EXPORT QString favoriteResourceTypeName(FavoriteResourceType type);
// The sections of the library and of the recent plays, in the order the hub
// shows and loads them; a streaming service's come with its tab (none here).
APP_EXPORT const QList<FavoriteSectionDefinition>& favoriteSectionsOf(const FavoriteSource& source);
// A section of the library or of the recent plays.
APP_EXPORT std::optional<FavoriteSectionDefinition> favoriteSectionById(const QString& id);

struct APP_EXPORT FavoriteAvailability {
    FavoriteAvailabilityStatus status = FavoriteAvailabilityStatus::checking;
    QString message;  // Simplified Chinese, shown through the favourites text gate
    static FavoriteAvailability available() { return {FavoriteAvailabilityStatus::available, {}}; }
    static FavoriteAvailability checking() { return {FavoriteAvailabilityStatus::checking, {}}; }
    bool operator==(const FavoriteAvailability&) const = default;
};

// Where the next page of a section starts; a gateway reads a cursor of
// another kind as the first page (the recent source refuses it).
struct APP_EXPORT FavoritePageCursor {
    enum class Kind { numbered, offset, token };
    Kind kind = Kind::numbered;
    int number = 0;  // the page (numbered) or the entries already read (offset)
    QString token;
    static FavoritePageCursor page(int n) { return {Kind::numbered, n, {}}; }
    static FavoritePageCursor offset(int n) { return {Kind::offset, n, {}}; }
    static FavoritePageCursor continuation(QString t) { return {Kind::token, 0, std::move(t)}; }
    bool operator==(const FavoritePageCursor&) const = default;
};

// The source's own record of an entry: what playing or opening it needs.
struct APP_EXPORT FavoriteResourceRef {
    enum class Kind { localSong, localCollection, recentSong, streamingSong, streamingCollection };
    static Kind streamingKindOf(FavoriteResourceType type) {
        return type == FavoriteResourceType::song ? Kind::streamingSong : Kind::streamingCollection;
    }
    Kind kind = Kind::localSong;
    MusicModel music;        // localSong, recentSong
    QString collectionId;    // the source's own id of every other kind
    QString lookupName;      // localCollection
    QString artistName;      // localCollection
    QString artworkUrl;      // localCollection
    qint64 songCount = 0;    // localCollection
    QStringList coverUrls;   // localCollection (playlists)
    qint64 recordId = 0;     // recentSong
    bool isRemovable = false;  // recentSong: an authoritative record id above 0
    // The streaming kinds: the service's own type of record ("track", "artist", …) and the
    // record itself, as the service reads it back to play or open the entry.
    QString serviceType;
    QJsonObject raw;

    QString sourceId() const;
};

struct APP_EXPORT FavoriteItem {
    FavoriteSource source = FavoriteSource::local;
    FavoriteResourceType resourceType = FavoriteResourceType::song;
    FavoriteMembershipRole membershipRole = FavoriteMembershipRole::saved;
    QString title;
    QString subtitle;  // may be a Simplified Chinese literal ("未知艺术家")
    QString artworkUrl;
    std::optional<qint64> itemCount;
    bool isPlayable = false;
    FavoriteResourceRef resourceRef;
    std::optional<FavoriteSource> playbackSource;  // recent entries only

    // "<source>:<type>:<sourceId>": the same favourite wherever it is shown.
    QString stableKey() const;
};

struct APP_EXPORT FavoritePage {
    QList<FavoriteItem> items;
    std::optional<FavoritePageCursor> nextCursor;
    std::optional<qint64> total;
};

struct APP_EXPORT FavoriteGatewayFailure {
    FavoriteFailureKind kind = FavoriteFailureKind::server;
    QString message;
};

// A page, or the failure that stopped it.
struct APP_EXPORT FavoritePageResult {
    std::optional<FavoritePage> page;
    FavoriteGatewayFailure failure;
    static FavoritePageResult of(FavoritePage p) { return {std::move(p), {}}; }
    static FavoritePageResult failed(FavoriteFailureKind kind, QString message) { return {std::nullopt, {kind, std::move(message)}}; }
};

// The shared rule that turns any error text into a gateway failure;
// `transportFailure`: the request never got an answer (network or time-out).
APP_EXPORT FavoriteGatewayFailure normalizeFavoriteFailure(const QString& errorText, bool transportFailure,
                                                           const QString& fallback);

struct APP_EXPORT FavoriteSectionState {
    FavoriteSectionStatus status = FavoriteSectionStatus::initial;
    QList<FavoriteItem> items;
    std::optional<FavoritePageCursor> nextCursor;
    std::optional<qint64> total;
    QString errorMessage;
    bool isLoadingMore = false;
    QString loadMoreErrorMessage;
};

struct APP_EXPORT FavoriteSourceState {
    FavoriteAvailability availability = FavoriteAvailability::checking();
    bool isLoading = false;
    QMap<QString, FavoriteSectionState> sections;  // by section id; empty until available
};
