/*
 * Declares the favourites library implementation that forwards its reads to a QqMusicClient and
 * keeps no data of its own.
 */
#pragma once
#include "app_export.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/data/qq_music_favorite_library.h"

// The hub's reads of the user's QQ Music lists, through the player.
class APP_EXPORT QqMusicFavoriteClient final : public QqMusicFavoriteLibrary {
public:
    // Keeps a reference and takes no ownership, so the client must outlive this object.
    explicit QqMusicFavoriteClient(QqMusicClient& client) : m_client(client) {}

    QCoro::Task<StreamingFavoriteRead<LoginStatus>> checkLogin() override;
    QCoro::Task<Items> getLikedSongs(QString token, int pageSize) override;
    QCoro::Task<StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteArtist>>> getFollowedArtists(int page,
                                                                                                      int pageSize) override;
    QCoro::Task<Items> getMinePlaylists(int page, int pageSize) override;
    QCoro::Task<Items> getCollectedPlaylists(int page, int pageSize) override;
    QCoro::Task<Items> getCollectedAlbums(int page, int pageSize) override;

    // The two conversions are static and need no client, so they can be run on a hand-made item or
    // page.
    static QqMusicFavoriteItem itemOf(const QqMusicItem& item);
    // A failed page becomes a failed read; an empty but successful page stays a success with no
    // items.
    static Items pageOf(const Outcome<QqMusicSearchPageData>& page);

private:
    QqMusicClient& m_client;
};
