#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_hub.h"
#include "data/services/streaming/capabilities/streaming_queue_player.h"
#include "features/netease_music/data/netease_queue_hand_over.h"
#include <QJsonObject>
#include <QVariantMap>
#include <optional>

class NetEaseOpenApiLibrary;
class NetEaseDeviceControl;
class NetEaseSongActions;

// What the favourites hub and the play queue do with NetEase entries: a
// song plays within its section's songs, a playlist plays whole (by its id
// where the firmware can, else its first page of songs), and a queue entry
// plays by the song id its path carries.
class APP_EXPORT NetEaseMusicHub final : public StreamingHub {
public:
    NetEaseMusicHub(NetEaseOpenApiLibrary& library, NetEaseDeviceControl& handOver, NetEaseSongActions& actions)
        : m_library(library), m_handOver(handOver), m_actions(actions) {}
    QCoro::Task<Outcome<>> play(FavoriteItem item, QList<FavoriteItem> queue) override;
    // A liked song's NetEase sheet; its artist and album entries open those pages.
    QCoro::Task<Outcome<StreamingHubSongActionsEnd>> openSongActions(FavoriteItem item) override;
    // A playlist, album or artist card opens the service's page of it.
    std::optional<StreamingPageRequest> collectionPage(const FavoriteItem& item) const override;
    // Signing in happens on the section's entry page.
    QString signInPage() const override { return QStringLiteral("NetEaseMusicPage"); }
    // The player's NetEase song is this liked song by its id; neither naming one, the title decides.
    std::optional<bool> isPlaybackSelection(const FavoriteItem& item, const ThirdPartyMusicInfo& current) const override;

    static NetEaseQueueCard cardOf(const QJsonObject& card);

private:
    NetEaseOpenApiLibrary& m_library;
    NetEaseDeviceControl& m_handOver;
    NetEaseSongActions& m_actions;
};

class APP_EXPORT NetEaseQueuePlayer final : public StreamingQueuePlayer {
public:
    explicit NetEaseQueuePlayer(NetEaseDeviceControl& control) : m_control(control) {}
    QCoro::Task<Outcome<>> play(CurrentPlaylistItem entry, QString songId, QList<CurrentPlaylistItem> window,
                                int position) override;

    // The NetEase song id an entry's path or platform URL carries; empty when none.
    static QString songIdOf(const CurrentPlaylistItem& entry);
    // The kind of list the entry was queued from (its own field, else its path's or URL's keys); empty: none.
    static QString sourceCategoryOf(const CurrentPlaylistItem& entry);
    // That list's id, never the song's own; empty: none.
    static QString sourceIdOf(const CurrentPlaylistItem& entry, const QString& songId);

private:
    NetEaseDeviceControl& m_control;
};

// The service's pages as the app's openers name them: the route and the
// properties each page reads (a card, and the flags some pages take).
struct APP_EXPORT NetEasePageRoutes {
    using Page = StreamingPageRequest;
    static Page album(const QJsonObject& card);
    static Page artist(const QJsonObject& card);
    // `collected` where the opener knows it; `own` for one of the user's own playlists.
    static Page playlist(const QJsonObject& card, std::optional<bool> collected, bool own);
    // A song sheet's artist or album entry as a card of its kind.
    static QJsonObject cardOf(const NetEaseQueueCard& card);
    // A hub entry's page: a saved playlist is collected, an owned one the user's own; none for songs.
    static std::optional<Page> ofFavorite(const FavoriteItem& item);
};
