#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "features/qq_music/application/qq_music_song_sheets.h"
#include "features/qq_music/application/qq_music_page_requests.h"
#include "features/qq_music/data/qq_music_client.h"

namespace {
const QString kByIdentity = QStringLiteral("sheetByIdentity");

// The album or singer a sheet's entry found, as a row whose record is the item itself.
StreamingRow qqChosenRow(const QJsonObject& item) {
    if (item.isEmpty()) return {};
    const QqMusicItem chosen = QqMusicItem::fromJson(item);
    StreamingRow row;
    row.id = chosen.id;
    row.title = chosen.title;
    row.subtitle = chosen.secondaryText();
    row.cover = chosen.artworkUrl;
    row.record = item.toVariantMap();
    return row;
}
}  // namespace

StreamingRow QqMusicRecentSongActions::rowFor(const QJsonObject& song, bool favourite, bool byIdentity) {
    const QqMusicItem item = QqMusicItem::fromJson(song);
    QVariantMap record = song.toVariantMap();
    if (byIdentity) record.insert(kByIdentity, true);
    StreamingRow row;
    row.id = item.songIdentity().value_or(item.id);
    row.title = item.title;
    row.subtitle = item.secondaryText();
    row.cover = item.artworkUrl;
    row.favourite = favourite;
    row.record = record;
    return row;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> QqMusicRecentSongActions::openSongSheet(QPointer<QObject> page,
                                                                                      StreamingRow row,
                                                                                      StreamingSongSheetPlace) {
    QVariantMap record = row.record.toMap();
    const bool byIdentity = record.take(kByIdentity).toBool();
    QqMusicSongSheetRequest request{QqMusicItem::fromJson(QJsonObject::fromVariantMap(record)), byIdentity};
    // Only a known favourite spares the player's question; otherwise the sheet asks.
    if (row.favourite) request.initiallyFavorite = true;
    const QqMusicSongSheetChoice choice = co_await m_sheets.showSongSheet(std::move(request));
    const StreamingSongSheetAnswer answer{choice.entry, choice.favorite, qqChosenRow(choice.item)};
    if (byIdentity || !page) co_return answer;
    const std::optional<StreamingPageRequest> next = QqMusicPageRequests::forSheetChoice(choice);
    if (!next) co_return answer;
    const Outcome<> opened = QqMusicPageRequests::open(m_pages ? m_pages() : nullptr, *next);
    if (!opened.ok()) co_return opened.failure();
    co_return answer;
}

QCoro::Task<Outcome<StreamingSongActionStep>> QqMusicRecentSongActions::openRecentSong(QPointer<QObject> page,
                                                                                      StreamingRecentSong song) {
    const MusicModel& m = song.record;
    QString artist = m.artist.value_or(QString()).trimmed();
    if (artist.isEmpty()) artist = m.sourceSubtitle.trimmed();
    QString artwork = m.coverArt.value_or(QString()).trimmed();
    if (artwork.isEmpty()) artwork = m.sourceCoverUrl.trimmed();
    // The record names its song by id (digits) or by mid.
    bool numeric = false;
    song.mediaId.toLongLong(&numeric);
    const QJsonObject item{{"resourceType", "song"},
                           {"title", m.displayTitle().trimmed()},
                           {"artist", artist},
                           {"album", m.album.value_or(QString()).trimmed()},
                           {"artworkUrl", artwork},
                           {numeric ? "songId" : "songMid", song.mediaId},
                           {"id", song.mediaId},
                           {"playable", !song.mediaId.isEmpty()}};
    const Outcome<StreamingSongSheetAnswer> answer =
        co_await openSongSheet(page, rowFor(item, false, true), {});
    if (!page || !answer.ok() || answer->chosen.isEmpty()) co_return StreamingSongActionStep::done();
    co_return StreamingSongActionStep::done(StreamingSongActionTexts::kUnsupported);
}

QCoro::Task<Outcome<bool>> QqMusicRecentSongActions::setPlayingSongFavorite(QString songId, bool wanted) {
    QqMusicItem song;
    const QString identity = songId.trimmed();
    if (identity.startsWith(u"qqmusic:song:mid:")) song.songMid = identity.mid(17);
    else if (identity.startsWith(u"qqmusic:song:id:")) song.songId = identity.mid(16);
    co_return co_await m_client.setSongFavorite(wanted, song);
}
