/*
 * Opens QQ Music's song sheet for list rows and recent plays, and sets a song's favourite mark
 * through the client. A song travels as a StreamingRow whose record holds its JSON: rowFor()
 * writes it and openSongSheet() reads it back. openRecentSong() builds that JSON from a stored
 * play and takes the same way with byIdentity set, so the sheet's choice opens no page.
 */
#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "features/qq_music/application/qq_music_song_sheets.h"
#include "features/qq_music/application/qq_music_page_requests.h"
#include "features/qq_music/data/qq_music_client.h"
#include "features/qq_music/domain/qq_music_row_record.h"

namespace {
// An item as a sheet's row: its typed record carries the item itself.
StreamingRow qqSheetRow(const QJsonObject& json, const QString& id, bool byIdentity) {
    const QqMusicItem item = QqMusicItem::fromJson(json);
    QqMusicRowRecord record;
    record.title = item.title;
    record.secondary = item.secondaryText();
    record.cover = item.artworkUrl;
    record.playable = item.isPlayable();
    record.songId = item.songId;
    record.songMid = item.songMid;
    // The JSON is kept beside the typed fields because openSongSheet() builds its item from it
    // again, not from those fields.
    record.item = json;
    record.sheetByIdentity = byIdentity;
    StreamingRow row;
    row.id = id;
    row.title = item.title;
    row.subtitle = record.secondary;
    row.cover = item.artworkUrl;
    row.record = QVariant::fromValue(record);
    return row;
}

// The album or singer a sheet's entry found, as a row whose record carries the item itself.
StreamingRow qqChosenRow(const QJsonObject& item) {
    // Nothing found gives a default row, with no record inside.
    if (item.isEmpty()) return {};
    return qqSheetRow(item, QqMusicItem::fromJson(item).id, false);
}
}  // namespace

StreamingRow QqMusicRecentSongActions::rowFor(const QJsonObject& song, bool favourite, bool byIdentity) {
    const QqMusicItem item = QqMusicItem::fromJson(song);
    // The song's identity is the row's id where it has one; the item's own id is the fallback.
    StreamingRow row = qqSheetRow(song, item.songIdentity().value_or(item.id), byIdentity);
    row.favourite = favourite;
    return row;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> QqMusicRecentSongActions::openSongSheet(QPointer<QObject> page,
                                                                                      StreamingRow row,
                                                                                      StreamingSongSheetPlace) {
    // A row that holds no QqMusicRowRecord gives a default one here, not an error.
    const auto record = row.record.value<QqMusicRowRecord>();
    const bool byIdentity = record.sheetByIdentity;
    QqMusicSongSheetRequest request{QqMusicItem::fromJson(record.item), byIdentity};
    // Only a known favourite spares the player's question; otherwise the sheet asks.
    if (row.favourite) request.initiallyFavorite = true;
    const QqMusicSongSheetChoice choice = co_await m_sheets.showSongSheet(std::move(request));
    const StreamingSongSheetAnswer answer{choice.entry, choice.favorite, qqChosenRow(choice.item)};
    // The page may have gone while the sheet was open, and the QPointer is then null. The sheet's
    // answer still counts; only the page is not opened.
    if (byIdentity || !page) co_return answer;
    const std::optional<StreamingPageRequest> next = QqMusicPageRequests::forSheetChoice(choice);
    if (!next) co_return answer;
    const Outcome<> opened = QqMusicPageRequests::open(m_pages ? m_pages() : nullptr, *next);
    // A page that fails to open replaces the whole answer, the favourite state included.
    if (!opened.ok()) co_return opened.failure();
    co_return answer;
}

QCoro::Task<Outcome<StreamingSongActionStep>> QqMusicRecentSongActions::openRecentSong(QPointer<QObject> page,
                                                                                      StreamingRecentSong song) {
    const MusicModel& m = song.record;
    // The record's own artist and cover come first; the source's subtitle and cover stand in when
    // they are blank.
    QString artist = m.artist.value_or(QString()).trimmed();
    if (artist.isEmpty()) artist = m.sourceSubtitle.trimmed();
    QString artwork = m.coverArt.value_or(QString()).trimmed();
    if (artwork.isEmpty()) artwork = m.sourceCoverUrl.trimmed();
    // The record names its song by id (digits) or by mid.
    bool numeric = false;
    // True only when the whole text is a number that fits: "12345" is stored as songId, "00ab12"
    // as songMid. An empty id is not a number either, so it goes under songMid and the item is
    // marked not playable.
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
    // No page opens for a song named by identity, so an entry chosen ends with the unsupported
    // text. A page that has gone, a failed sheet or no choice ends without one.
    if (!page || !answer.ok() || answer->chosen.isEmpty()) co_return StreamingSongActionStep::done();
    co_return StreamingSongActionStep::done(StreamingSongActionTexts::kUnsupported);
}

QCoro::Task<Outcome<bool>> QqMusicRecentSongActions::setPlayingSongFavorite(QString songId, bool wanted) {
    QqMusicItem song;
    const QString identity = songId.trimmed();
    // The two prefixes are 17 and 16 characters long, so "qqmusic:song:id:123" leaves songId
    // "123". The numbers must change with the prefixes. Text of another form leaves both fields
    // empty, and the client is still called.
    if (identity.startsWith(u"qqmusic:song:mid:")) song.songMid = identity.mid(17);
    else if (identity.startsWith(u"qqmusic:song:id:")) song.songId = identity.mid(16);
    co_return co_await m_client.setSongFavorite(wanted, song);
}
