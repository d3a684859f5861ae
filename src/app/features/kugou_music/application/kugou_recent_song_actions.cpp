/*
 * Builds Kugou's song sheet from a list row and carries out the choice made on it for a recent
 * play. `openRecentSong()` packs the play's names into a `StreamingRow` with a `KugouRowRecord`,
 * and `songSheetRequest()` unpacks that record again when the sheet opens. The answer then leads
 * to a remove step for the caller, a singer or album lookup through the service, or nothing more.
 * Both entry points share `openSongSheet()`, so rows and recent plays get the same sheet.
 */
#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"

KugouRowRecord KugouRecentSongActions::recordOf(const StreamingRow& row) { return KugouRowRecord::of(row.record); }

StreamingSongSheetRequest KugouRecentSongActions::songSheetRequest(const StreamingRow& row,
                                                                  StreamingSongSheetPlace place) const {
    // The base class fills the request first; the assignments below replace or add to its values,
    // so they must come after it.
    StreamingSongSheetRequest request = StreamingSongActions::songSheetRequest(row, place);
    const KugouRowRecord record = recordOf(row);
    request.title = row.title.trimmed();
    request.album = record.album.trimmed();
    request.albumId = record.albumId.trimmed();
    request.singerId = record.singerId.trimmed();
    request.extraId = record.extraId.trimmed();
    // A record that doesn't say offers the singer, but the album only when an album id is there to
    // open.
    request.offersArtist = record.offersArtist.value_or(true);
    request.offersAlbum = record.offersAlbum.value_or(!request.albumId.isEmpty());
    // A singer entry with no name to show still looks the song's singer up.
    if (request.artist.isEmpty() && request.offersArtist) request.artist = QStringLiteral("未知歌手");
    // The list's own row rides on the sheet as the caller's.
    if (place.offersRemove) {
        const QString label = record.removeLabel;
        request.additionalOptions.append({StreamingSongSheetChoice::kRemove,
                                          label.isEmpty() ? QStringLiteral("从最近播放中删除") : label,
                                          QStringLiteral("assets/images/svg/icon_kugou_remove.svg")});
    }
    return request;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> KugouRecentSongActions::openSongSheet(QPointer<QObject>, StreamingRow row,
                                                                                    StreamingSongSheetPlace place) {
    co_return co_await m_service.showSongSheet(songSheetRequest(row, place));
}

QCoro::Task<Outcome<StreamingSongActionStep>> KugouRecentSongActions::openRecentSong(QPointer<QObject> page,
                                                                                    StreamingRecentSong song) {
    KugouSongActions& kugou = m_service;
    const MusicModel& m = song.record;
    const QString title = m.displayTitle().trimmed();
    const QString artistText = m.artist.value_or(QString()).trimmed();
    // A play without an artist borrows the source's subtitle. The result also decides whether the
    // singer is offered at all.
    const QString artist = artistText.isEmpty() ? m.sourceSubtitle.trimmed() : artistText;
    const QString album = m.album.value_or(QString()).trimmed();
    const QString cover = m.coverArt.value_or(QString()).trimmed();
    // The record has no album id, so `offersAlbum` is set outright; left unset, the default in
    // `songSheetRequest()` would hide the album even when its name is known.
    const StreamingRow row{.id = song.mediaId,
                           .title = title,
                           .subtitle = artist,
                           .cover = cover.isEmpty() ? m.sourceCoverUrl.trimmed() : cover,
                           .favourite = m.isFavorite.value_or(0) == 1,
                           .record = KugouRowRecord{.album = album, .offersArtist = !artist.isEmpty(), .offersAlbum = !album.isEmpty()}
                                         .toVariant()};
    const auto answered = co_await openSongSheet(page, row, {song.showFavoriteAction, song.offersRemove});
    // A sheet that failed is reported even if the page has gone meanwhile, since this test comes
    // before the one on `page`.
    if (!answered.ok()) co_return answered.failure();
    const QString chosen = answered->chosen;
    // The page can be destroyed while the sheet is open; the `QPointer` is then null and the
    // choice is dropped without opening anything.
    if (!page) co_return StreamingSongActionStep::done();
    if (chosen == StreamingSongSheetChoice::kRemove) co_return StreamingSongActionStep::remove();
    Outcome<> opened;
    if (chosen == StreamingSongSheetChoice::kArtist && !artist.isEmpty())
        opened = co_await kugou.openSinger(song.mediaId, title, artist);
    else if (chosen == StreamingSongSheetChoice::kAlbum && !album.isEmpty())
        opened = co_await kugou.openAlbum(song.mediaId, title, album, artist);
    else
        co_return StreamingSongActionStep::done();
    // A singer or album the catalogue does not find says so; a service without pages says it cannot.
    if (opened.ok() || opened.kind() == OutcomeKind::Cancelled) co_return StreamingSongActionStep::done();
    // The service's own message is shown only for a failure that has one and isn't `Unsupported`;
    // both other cases fall back to the general text.
    co_return StreamingSongActionStep::done(opened.kind() == OutcomeKind::Unsupported || opened.message().isEmpty()
                                                ? StreamingSongActionTexts::kUnsupported
                                                : opened.message());
}
