#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "features/qq_music/application/qq_music_song_sheets.h"
#include "features/qq_music/data/qq_music_client.h"

QCoro::Task<Outcome<StreamingSongActionStep>> QqMusicRecentSongActions::openRecentSong(QPointer<QObject> page,
                                                                                      StreamingRecentSong song) {
    const MusicModel& m = song.record;
    QqMusicItem item;
    item.resourceType = QStringLiteral("song");
    item.title = m.displayTitle().trimmed();
    item.artist = m.artist.value_or(QString()).trimmed();
    if (item.artist.isEmpty()) item.artist = m.sourceSubtitle.trimmed();
    item.album = m.album.value_or(QString()).trimmed();
    item.artworkUrl = m.coverArt.value_or(QString()).trimmed();
    if (item.artworkUrl.isEmpty()) item.artworkUrl = m.sourceCoverUrl.trimmed();
    // The record names its song by id (digits) or by mid.
    bool numeric = false;
    song.mediaId.toLongLong(&numeric);
    (numeric ? item.songId : item.songMid) = song.mediaId;
    item.id = song.mediaId;
    item.playable = !song.mediaId.isEmpty();
    QqMusicSongSheetRequest request{item, true};
    const QqMusicSongSheetChoice choice = co_await m_sheets.showSongSheet(std::move(request));
    if (!page || choice.entry.isEmpty()) co_return StreamingSongActionStep::done();
    co_return StreamingSongActionStep::done(StreamingSongActionTexts::kUnsupported);
}

QCoro::Task<Outcome<bool>> QqMusicRecentSongActions::setPlayingSongFavorite(QString songId, bool wanted) {
    QqMusicItem song;
    const QString identity = songId.trimmed();
    if (identity.startsWith(u"qqmusic:song:mid:")) song.songMid = identity.mid(17);
    else if (identity.startsWith(u"qqmusic:song:id:")) song.songId = identity.mid(16);
    co_return co_await m_client.setSongFavorite(wanted, song);
}
