/*
 * Runs the menu entries of a played song and opens the sheet for a song row. With a sheet set,
 * openRecentSong awaits the user's key and passes it to chooseRecentEntry itself; without one it
 * returns the options as a step, and the key arrives through a separate chooseRecentEntry call.
 * Both routes rebuild the same track from the song's record and media id, so nothing has to be
 * kept between the calls. Rows made by rowOf carry the queued track that openSongSheet later
 * requires.
 */
#include "features/apple_music/application/apple_music_recent_song_actions.h"
#include "features/apple_music/application/apple_music_song_sheets.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_row_record.h"
#include "features/apple_music/data/apple_music_records.h"
#include "features/apple_music/data/apple_music_song_actions.h"
#include "data/services/streaming/streaming_unavailable.h"
#include <QJsonObject>

namespace Texts = StreamingSongActionTexts;

// The keys depend on the song's two flags, and the same list feeds the menu and the sheet, so both
// offer the same entries. Removal is handed back to the caller as a step, since the list belongs
// to it and not to this class.
QCoro::Task<Outcome<StreamingSongActionStep>> AppleMusicRecentSongActions::openRecentSong(QPointer<QObject> page,
                                                                                         StreamingRecentSong song) {
    const QStringList keys = AppleSongSheetEntries::optionKeys(song.showFavoriteAction, song.offersRemove);
    if (!m_sheets) co_return StreamingSongActionStep::showMenu(AppleSongSheetEntries::options(keys));
    const QString key = co_await m_sheets->askEntry(AppleSongSheetEntries::track(song.record, song.mediaId), keys);
    // The page can be destroyed while the sheet is open, which clears the QPointer. An empty key
    // means no entry was chosen; both cases end without a message.
    if (!page || key.isEmpty()) co_return StreamingSongActionStep::done();
    if (key == u"remove") co_return StreamingSongActionStep::remove();
    co_return co_await chooseRecentEntry(page, std::move(song), key);
}

QCoro::Task<Outcome<StreamingSongActionStep>> AppleMusicRecentSongActions::chooseRecentEntry(QPointer<QObject> page,
                                                                                            StreamingRecentSong song,
                                                                                            QString key) {
    AppleMusicSongActions& apple = m_service;
    const AppleMusicQueueTrack track = AppleSongSheetEntries::track(song.record, song.mediaId);
    if (key == u"add_to_library" || key == u"add_to_playlist" || key == u"add_to_queue") {
        // The two texts cover a song that lacks the data for the library or for a playlist; the
        // text that run returns becomes the message of the finished step.
        co_return StreamingSongActionStep::done(co_await AppleSongSheetEntries::run(
            page, apple, key, track,
            {QStringLiteral("歌曲信息缺失，暂时无法添加到资料库"), QStringLiteral("歌曲信息缺失，暂时无法添加到歌单")}));
    }
    if (key == u"artist") {
        const QString name = track.artistName;
        if (name.isEmpty()) co_return StreamingSongActionStep::done(Texts::kNoArtist);
        // No catalogue lookup happens here: the id is derived from the artist's name and the
        // track's id, so a name is the one thing this entry cannot do without.
        const QJsonObject item{{"id", AppleSongSheetEntries::artistId(name, track.id)}, {"type", "artists"},
                               {"title", name}, {"subtitle", QStringLiteral("艺人")}, {"artworkUrl", track.artworkUrl},
                               {"url", track.targetUrl}, {"kindLabel", QStringLiteral("艺人")}};
        const Outcome<> opened = co_await apple.openArtist(item);
        co_return StreamingSongActionStep::done(opened.ok() ? QString() : Texts::kUnsupported);
    }
    if (key == u"album") {
        std::optional<QJsonObject> found;
        // An album id in the song's address is preferred because it names the album exactly and
        // saves a request. Only without one is the catalogue searched by album name, with a limit
        // of 10, and the artist's name then helps to pick among the results. With neither id nor
        // name, found stays empty and the user gets the no-album text.
        const QString albumId = AppleSongSheetEntries::extractAlbumId(track.targetUrl);
        if (!albumId.isEmpty()) {
            found = QJsonObject{{"id", albumId}, {"type", "albums"},
                                {"title", AppleSongSheetEntries::albumTitle(track.targetUrl, track.albumName)},
                                {"subtitle", track.artistName}, {"artworkUrl", track.artworkUrl}, {"url", track.targetUrl},
                                {"kindLabel", QStringLiteral("专辑")}};
        } else if (!track.albumName.isEmpty()) {
            // A failed search leaves no album.
            const auto albums = co_await apple.searchCatalogAlbums(track.albumName, 10);
            // The search suspends, so the page is checked again before an album is opened for a
            // page that has closed.
            if (!page) co_return StreamingSongActionStep::done();
            if (albums.ok()) found = AppleSongSheetEntries::bestAlbum(albums.value(), track.albumName, track.artistName);
        }
        if (!found) co_return StreamingSongActionStep::done(Texts::kNoAlbum);
        const Outcome<> opened = co_await apple.openAlbum(*found);
        co_return StreamingSongActionStep::done(opened.ok() ? QString() : Texts::kUnsupported);
    }
    co_return StreamingSongActionStep::done();
}

// The row shows fields of the queued track, not of the item, so the list and the sheet agree on id
// and title. The track is a reference into the record, so queued must be filled first.
StreamingRow AppleMusicRecentSongActions::rowOf(const AppleMusicItem& song) {
    AppleMusicRowRecord record;
    record.item = song;
    record.queued = AppleMusicDeviceHandOver::queueTrackOf(song, song.subtitle);
    const AppleMusicQueueTrack& track = *record.queued;
    // The artist's name is the second line when there is one; otherwise the track's own subtitle
    // stands in.
    return {.id = track.resolvedSongId(),
            .title = track.title,
            .subtitle = track.artistName.isEmpty() ? track.subtitle : track.artistName,
            .cover = track.artworkUrl,
            .quality = {},
            .favourite = false,
            .record = QVariant::fromValue(record)};
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> AppleMusicRecentSongActions::openSongSheet(QPointer<QObject>, StreamingRow row,
                                                                                         StreamingSongSheetPlace) {
    // Every row of the service (the section's, the hub's, a list's) carries its song whole in
    // the typed record; the global search's hits open theirs through the search lane.
    const std::optional<AppleMusicRowRecord> record = AppleMusicRowRecord::of(row);
    // A row without the typed record, or with a record whose queued track is unset, has nothing to
    // show and counts as unavailable, as does a missing sheet. The sheet is not awaited: the
    // answer returns once it has been asked to open.
    if (!m_sheets || !record || !record->queued) co_return StreamingUnavailable::failure();
    m_sheets->openSheet(*record->queued);
    co_return StreamingSongSheetAnswer{};
}
