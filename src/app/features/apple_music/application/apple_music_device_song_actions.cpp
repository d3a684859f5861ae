/*
 * Carries out the song entries by passing them to the device control, the library, the catalog,
 * the playlist picker or a page opener, and turns their answers into Outcome values. The three
 * clients are references given at construction and must outlive this object. The picker and the
 * opener arrive later through useSheets() and usePages(); until then the entries that need them
 * answer "unavailable".
 */
#include "features/apple_music/application/apple_music_device_song_actions.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"
#include "features/apple_music/data/apple_music_catalog.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/application/apple_music_song_sheets.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/apple_music/data/apple_music_library.h"

QCoro::Task<Outcome<>> AppleMusicDeviceSongActions::login() {
    const auto reply = co_await m_control.login();
    if (AppleMusicDeviceControlService::isSuccess(reply)) co_return Outcome<>();
    co_return Outcome<>::failure(OutcomeKind::Failed,
                                 AppleMusicDeviceControlService::messageOf(reply, QStringLiteral("Apple Music 登录失败")));
}

// Parameters are taken by value so that they live in the coroutine's frame; a reference could
// dangle once the call suspends.
QCoro::Task<Outcome<bool>> AppleMusicDeviceSongActions::addSongToLibrary(QString songId) {
    co_return co_await m_library.addCatalogResourceToLibrary(songId, QStringLiteral("songs"));
}

QCoro::Task<Outcome<bool>> AppleMusicDeviceSongActions::addSongsToLibraryPlaylist(QString playlistId,
                                                                                 QStringList songIds) {
    co_return co_await m_library.addSongsToLibraryPlaylist(playlistId, songIds);
}

QCoro::Task<Outcome<QJsonObject>> AppleMusicDeviceSongActions::addToCurrentPlaylistFromTrack(AppleMusicQueueTrack track) {
    const auto reply = co_await m_control.addToCurrentPlaylistFromTrack(AppleMusicDeviceHandOver::trackOf(track), {});
    // Only a missing reply is a failure, with an empty message. A reply that did arrive is
    // returned as it is, without the isSuccess() check login() makes, so the caller has to read
    // its status.
    if (!reply) co_return Outcome<QJsonObject>::failure(OutcomeKind::Failed, QString());
    co_return *reply;
}

QCoro::Task<Outcome<QList<QJsonObject>>> AppleMusicDeviceSongActions::searchCatalogAlbums(QString term, int limit) {
    const auto result = co_await m_catalog.searchCatalogResult(term, limit);
    // The failure is put into words here, for the current default locale. A search that finds no
    // albums is still a success, with an empty list.
    if (!result) co_return Outcome<QList<QJsonObject>>::failure(OutcomeKind::Failed, StreamingFailureText::message(result.failure(), QLocale().name()));
    QList<QJsonObject> albums;
    for (const AppleMusicItem& album : result->albums) albums.append(album.toJson());
    co_return albums;
}

QCoro::Task<Outcome<QString>> AppleMusicDeviceSongActions::pickLibraryPlaylist(QString artwork, QString artist,
                                                                              QString title) {
    if (!m_sheets) co_return StreamingUnavailable::failure();
    co_return co_await m_sheets->askPlaylist(artwork, artist, title);
}

namespace {
Outcome<> openPage(const AppleMusicDeviceSongActions::PageOpener& pages, const QString& route, const QJsonObject& item) {
    // The empty check comes first because calling an empty std::function throws. A missing opener
    // and a page that nothing took give the same failure.
    if (!pages || !pages(route, {{QStringLiteral("item"), item.toVariantMap()}})) return StreamingUnavailable::failure();
    return {};
}
}  // namespace

QCoro::Task<Outcome<>> AppleMusicDeviceSongActions::openArtist(QJsonObject item) {
    co_return openPage(m_pages, kArtistPage, item);
}

QCoro::Task<Outcome<>> AppleMusicDeviceSongActions::openAlbum(QJsonObject item) {
    co_return openPage(m_pages, kAlbumPage, item);
}
