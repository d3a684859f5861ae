/*
 * Opens artist and album pages by route name through the page's opener, and wires a set of song
 * actions to a sheet along with its playlist reader.
 */
#include "features/apple_music/presentation/apple_music_page_song_actions.h"
#include "features/apple_music/data/apple_music_clients.h"
#include "features/apple_music/presentation/apple_music_song_actions_controller.h"

AppleMusicPageSongActions::AppleMusicPageSongActions(AppleMusicClients& clients, Opener open)
    : m_library(std::make_shared<AppleMusicLibrary>(clients.client)), m_device(clients.deviceControl, *m_library, clients.catalog), m_open(std::move(open)) {}

QCoro::Task<Outcome<>> AppleMusicPageSongActions::openArtist(QJsonObject item) {
    // Without an opener nothing opens, yet the outcome is still success.
    if (m_open) m_open(QStringLiteral("AppleMusicArtistDetailPage"), {{"item", item.toVariantMap()}});
    co_return Outcome<>();
}

QCoro::Task<Outcome<>> AppleMusicPageSongActions::openAlbum(QJsonObject item) {
    if (m_open) m_open(QStringLiteral("AppleMusicAlbumDetailPage"), {{"item", item.toVariantMap()}});
    co_return Outcome<>();
}

std::unique_ptr<AppleMusicPageSongActions> AppleMusicPageSongActions::attachedTo(AppleMusicSongActionsController& sheet,
                                                                                AppleMusicClients& clients, Opener open) {
    auto actions = std::make_unique<AppleMusicPageSongActions>(clients, std::move(open));
    AppleMusicLibrary* library = &actions->library();
    // The reader holds a plain pointer into the returned actions, so the caller must keep them
    // while the sheet can still ask for playlists.
    sheet.attach(*actions, [library] { return library->getEditableLibraryPlaylists(); });
    return actions;
}
