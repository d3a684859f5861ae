#include "features/kugou_music/application/kugou_recent_song_actions.h"
#include "features/kugou_music/data/kugou_song_actions.h"

QCoro::Task<Outcome<StreamingSongActionStep>> KugouRecentSongActions::openRecentSong(QPointer<QObject> page,
                                                                                    StreamingRecentSong song) {
    KugouSongActions& kugou = m_service;
    const MusicModel& m = song.record;
    const QString title = m.displayTitle().trimmed();
    const QString artistText = m.artist.value_or(QString()).trimmed();
    const QString artist = artistText.isEmpty() ? m.sourceSubtitle.trimmed() : artistText;
    const QString album = m.album.value_or(QString()).trimmed();
    const QString cover = m.coverArt.value_or(QString()).trimmed();
    StreamingSongSheetRequest request{.songId = song.mediaId,
                                      .title = title,
                                      .artist = artist,
                                      .album = album,
                                      .artwork = cover.isEmpty() ? m.sourceCoverUrl.trimmed() : cover,
                                      .isFavorite = m.isFavorite.value_or(0) == 1,
                                      .showFavoriteAction = song.showFavoriteAction,
                                      .offersArtist = !artist.isEmpty(),
                                      .offersAlbum = !album.isEmpty()};
    // The recent list's own row rides on the sheet as the caller's.
    if (song.offersRemove)
        request.additionalOptions.append({StreamingSongSheetChoice::kRemove, QStringLiteral("从最近播放中删除"),
                                          QStringLiteral("assets/images/svg/icon_kugou_remove.svg")});
    const Outcome<QString> chosen = co_await kugou.showSongActionSheet(request);
    if (!chosen.ok()) co_return chosen.failure();
    if (!page) co_return StreamingSongActionStep::done();
    if (chosen.value() == StreamingSongSheetChoice::kRemove) co_return StreamingSongActionStep::remove();
    Outcome<> opened;
    if (chosen.value() == StreamingSongSheetChoice::kArtist && !artist.isEmpty())
        opened = co_await kugou.openSinger(song.mediaId, title, artist);
    else if (chosen.value() == StreamingSongSheetChoice::kAlbum && !album.isEmpty())
        opened = co_await kugou.openAlbum(song.mediaId, title, album, artist);
    else
        co_return StreamingSongActionStep::done();
    // A singer or album the catalogue does not find says so; a service without pages says it cannot.
    if (opened.ok() || opened.kind() == OutcomeKind::Cancelled) co_return StreamingSongActionStep::done();
    co_return StreamingSongActionStep::done(opened.kind() == OutcomeKind::Unsupported || opened.message().isEmpty()
                                                ? StreamingSongActionTexts::kUnsupported
                                                : opened.message());
}
