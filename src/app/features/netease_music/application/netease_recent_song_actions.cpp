/*
 * Opens the song sheet for a NetEase row and follows what the listener chose there. openRecentSong
 * packs a recently played song into a row, openSongSheet turns the row into a request through
 * songSheetRequest, and the service shows it. An artist or album choice opens a page from a card
 * built out of the song's texts, while Remove goes back to the caller as a step. The row's record
 * is the path by which the album name and the artist flag reach the request.
 */
#include "features/netease_music/application/netease_recent_song_actions.h"
#include "features/netease_music/data/netease_song_actions.h"

namespace Texts = StreamingSongActionTexts;

namespace {
// A blank artist counts as missing: after trimming, "  " gives way to the source's subtitle. The
// result may still be empty, which the artist choice has to handle.
QString recentSongArtist(const MusicModel& m) {
    const QString a = m.artist.value_or(QString()).trimmed();
    return a.isEmpty() ? m.sourceSubtitle.trimmed() : a;
}
QString recentSongArtwork(const MusicModel& m) {
    const QString c = m.coverArt.value_or(QString()).trimmed();
    return c.isEmpty() ? m.sourceCoverUrl.trimmed() : c;
}
}  // namespace

QCoro::Task<Outcome<StreamingSongActionStep>> NeteaseRecentSongActions::openRecentSong(QPointer<QObject> page,
                                                                                      StreamingRecentSong song) {
    // Taken before the first wait. After the sheet closes, the rest of the coroutine works through
    // this reference and its own locals, not through the object's members.
    NetEaseSongActions& netease = m_service;
    const QString artist = recentSongArtist(song.record);
    const QString album = song.record.album.value_or(QString()).trimmed();
    const QString artwork = recentSongArtwork(song.record);
    // The recent sheet always offers the artist and the album; a missing one is said so when chosen.
    const StreamingRow row{song.mediaId, song.record.displayTitle().trimmed(), artist, artwork, {},
                           song.record.isFavorite.value_or(0) == 1,
                           recordOfferingArtist(album)};
    const auto answer = co_await openSongSheet(page, row, {song.showFavoriteAction, song.offersRemove});
    if (!answer.ok()) co_return answer.failure();
    const Outcome<QString> chosen = QString(answer->chosen);
    // The page may have gone while the sheet was open. Then the choice is dropped, Remove
    // included, and no page is opened.
    if (!page) co_return StreamingSongActionStep::done();
    if (chosen.value() == StreamingSongSheetChoice::kRemove) co_return StreamingSongActionStep::remove();
    if (chosen.value() == StreamingSongSheetChoice::kArtist) {
        if (artist.isEmpty()) co_return StreamingSongActionStep::done(Texts::kNoArtist);
        // The artist's name also serves as the card's id, because the recent record is read for
        // texts only.
        const NetEaseQueueCard card{.id = artist, .title = artist, .subtitle = QStringLiteral("艺人"),
                                    .coverUrl = artwork, .kind = QStringLiteral("artist"), .artistName = artist};
        const Outcome<> opened = co_await netease.openArtist(card);
        co_return StreamingSongActionStep::done(opened.ok() ? QString() : Texts::kUnsupported);
    }
    if (chosen.value() == StreamingSongSheetChoice::kAlbum) {
        if (album.isEmpty()) co_return StreamingSongActionStep::done(Texts::kNoAlbum);
        // The card leaves its id unset, so the album has to be found by title and artist.
        const NetEaseQueueCard card{.title = album, .subtitle = artist, .coverUrl = artwork,
                                    .kind = QStringLiteral("album"), .artistName = artist};
        const Outcome<> opened = co_await netease.openAlbum(card);
        co_return StreamingSongActionStep::done(opened.ok() ? QString() : Texts::kUnsupported);
    }
    co_return StreamingSongActionStep::done();
}

StreamingSongSheetRequest NeteaseRecentSongActions::songSheetRequest(const StreamingRow& row,
                                                                     StreamingSongSheetPlace place) const {
    // The base class fills the request first; the lines below then override its album and entries,
    // so this order matters.
    StreamingSongSheetRequest request = StreamingSongActions::songSheetRequest(row, place);
    // A row whose record holds another type, or nothing, yields a default record: an empty album
    // and no artist flag. The base class's decision about the artist entry then stands.
    const NetEaseSheetRecord record = row.record.value<NetEaseSheetRecord>();
    request.album = record.album.trimmed();
    request.offersAlbum = true;
    if (record.offersArtist) request.offersArtist = true;
    return request;
}

QVariant NeteaseRecentSongActions::recordOfferingArtist(const QString& album) {
    return QVariant::fromValue(NetEaseSheetRecord{album, true});
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> NeteaseRecentSongActions::openSongSheet(QPointer<QObject>, StreamingRow row,
                                                                                      StreamingSongSheetPlace place) {
    co_return co_await m_service.showSongSheet(songSheetRequest(row, place));
}
#include "moc_netease_recent_song_actions.cpp"
