#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"

StreamingSongSheetRequest KugouRecentSongActions::songSheetRequest(const StreamingRow& row,
                                                                  StreamingSongSheetPlace place) const {
    using Keys = RecordKeys;
    StreamingSongSheetRequest request = StreamingSongActions::songSheetRequest(row, place);
    const QVariantMap record = row.record.toMap();
    request.title = row.title.trimmed();
    request.album = record.value(Keys::album).toString().trimmed();
    request.albumId = record.value(Keys::albumId).toString().trimmed();
    request.singerId = record.value(Keys::singerId).toString().trimmed();
    request.extraId = record.value(Keys::extraId).toString().trimmed();
    request.offersArtist = record.value(Keys::offersArtist, true).toBool();
    request.offersAlbum = record.contains(Keys::offersAlbum) ? record.value(Keys::offersAlbum).toBool()
                                                              : !request.albumId.isEmpty();
    // A singer entry with no name to show still looks the song's singer up.
    if (request.artist.isEmpty() && request.offersArtist) request.artist = QStringLiteral("未知歌手");
    // The list's own row rides on the sheet as the caller's.
    if (place.offersRemove) {
        const QString label = record.value(Keys::removeLabel).toString();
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
    using Keys = RecordKeys;
    KugouSongActions& kugou = m_service;
    const MusicModel& m = song.record;
    const QString title = m.displayTitle().trimmed();
    const QString artistText = m.artist.value_or(QString()).trimmed();
    const QString artist = artistText.isEmpty() ? m.sourceSubtitle.trimmed() : artistText;
    const QString album = m.album.value_or(QString()).trimmed();
    const QString cover = m.coverArt.value_or(QString()).trimmed();
    const StreamingRow row{.id = song.mediaId,
                           .title = title,
                           .subtitle = artist,
                           .cover = cover.isEmpty() ? m.sourceCoverUrl.trimmed() : cover,
                           .favourite = m.isFavorite.value_or(0) == 1,
                           .record = QVariantMap{{Keys::album, album},
                                                 {Keys::offersArtist, !artist.isEmpty()},
                                                 {Keys::offersAlbum, !album.isEmpty()}}};
    const auto answered = co_await openSongSheet(page, row, {song.showFavoriteAction, song.offersRemove});
    if (!answered.ok()) co_return answered.failure();
    const QString chosen = answered->chosen;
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
    co_return StreamingSongActionStep::done(opened.kind() == OutcomeKind::Unsupported || opened.message().isEmpty()
                                                ? StreamingSongActionTexts::kUnsupported
                                                : opened.message());
}
