/*
 * Answers the playlist picker by forwarding to the page's song actions, with "no device" or an
 * empty URL when none are set. The default customPlaylists lives here too: an implementation that
 * doesn't override it replies with an error text instead of a list.
 */
#include "presentation/screens/music/player_playlist_list_source.h"
#include "presentation/screens/music/player_song_actions.h"

QCoro::Task<PlaylistListSource::Reply> PlayerSongActions::customPlaylists(bool) {
    co_return PlaylistListSource::Reply{std::nullopt, QStringLiteral("playlists are not available")};
}

void PlayerPlaylistListSource::setActions(PlayerSongActions* actions) {
    if (m_actions == actions) return;
    m_actions = actions;
    emit actionsChanged();
}

QCoro::Task<PlaylistListSource::Reply> PlayerPlaylistListSource::playlists(bool includeCatalogRevision) {
    if (!m_actions) co_return Reply{std::nullopt, QStringLiteral("no device")};
    co_return co_await m_actions->customPlaylists(includeCatalogRevision);
}

QString PlayerPlaylistListSource::coverBaseUrl() const { return m_actions ? m_actions->deviceBaseUrl() : QString(); }
#include "moc_player_playlist_list_source.cpp"
