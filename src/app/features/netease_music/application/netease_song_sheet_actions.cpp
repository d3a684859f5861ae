/*
 * Shows the song sheet and does most of what it offers. showSongSheet builds rows from a request
 * and waits for a choice; queue, like and playlist are carried out here, and the other keys go
 * back to the caller. use has to come before the sheet is shown and usePages before a page is
 * opened, otherwise the answer is an unavailable failure. The sheet also supplies the language and
 * shows the toasts. As it can be deleted during any wait, each action holds it in a QPointer and
 * tests that before the next toast.
 */
#include "features/netease_music/application/netease_song_sheet_actions.h"
#include "app_localizations.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/netease_music/application/netease_music_hub.h"
#include "features/netease_music/data/netease_device_control.h"
#include "features/netease_music/data/netease_mine_data.h"
#include "features/netease_music/presentation/netease_song_sheet.h"
#include "presentation/widgets/streaming/streaming_failure_text.h"

namespace {
const QString kNetEaseSheetIcons = QStringLiteral("qrc:/Vessany/assets/images/netease/");

// A failure in the sheet's language: the platform's own words, else its kind's.
QString neteaseSheetError(const Failure& failure, const NetEaseSongSheet* sheet) {
    return StreamingFailureText::message(failure, sheet ? sheet->localeName() : QStringLiteral("en"));
}
}  // namespace

// Nothing is owned here. The sheet is tracked and reads as null once deleted, but control and mine
// are kept as plain pointers and must outlive their use by this object.
void NetEaseSongSheetActions::use(NetEaseSongSheet& sheet, NetEaseDeviceControl& control, NetEaseMineData& mine) {
    m_sheet = &sheet;
    m_control = &control;
    m_mine = &mine;
}

// Looked up on each call, so a changed sheet language shows at the next action. "zh_TW" is cut at
// the underscore into "zh" and "TW", "en" is passed whole, and with no sheet English is used.
S NetEaseSongSheetActions::catalogue() const {
    const QString name = m_sheet ? m_sheet->localeName() : QStringLiteral("en");
    const int cut = name.indexOf(u'_');
    return cut < 0 ? lookupS(name) : lookupS(name.left(cut), name.mid(cut + 1));
}

// The order of the appends is the order on the sheet. Queue and playlist are unconditional; the
// other entries depend on the request's flags.
QList<std::pair<QString, QString>> NetEaseSongSheetActions::optionKeys(const StreamingSongSheetRequest& request) {
    QList<std::pair<QString, QString>> out;
    out.append({kQueue, u"icon_add_play.svg"_qs});
    if (request.showFavoriteAction)
        out.append({kLike, request.isFavorite ? u"icon_heart_save.svg"_qs : u"icon_heart.svg"_qs});
    out.append({kPlaylist, u"icon_add_collection.svg"_qs});
    if (request.offersArtist) out.append({StreamingSongSheetChoice::kArtist, u"icon_singer.svg"_qs});
    if (request.offersAlbum) out.append({StreamingSongSheetChoice::kAlbum, u"icon_album.svg"_qs});
    if (request.offersRemove) out.append({StreamingSongSheetChoice::kRemove, u"icon_remove.svg"_qs});
    return out;
}

QCoro::Task<Outcome<StreamingSongSheetAnswer>> NetEaseSongSheetActions::showSongSheet(StreamingSongSheetRequest request) {
    // All three are needed before the sheet opens, since the queue action uses control and the
    // like and playlist actions use mine.
    if (!m_sheet || !m_control || !m_mine) co_return StreamingUnavailable::failure();
    qCDebug(lcUi).noquote() << QStringLiteral("[NetEaseSongSheet] opens for song %1 with %2 rows")
                                   .arg(request.songId.trimmed(), QString::number(optionKeys(request).size()));
    const S s = catalogue();
    NetEaseSongSheet::Content content{.title = request.title, .subtitle = request.artist, .cover = request.artwork};
    for (const auto& [key, icon] : optionKeys(request)) {
        QString label;
        // The last branch takes every key not named above it and labels it as Remove. A new key in
        // optionKeys therefore needs its own branch here.
        if (key == kQueue) label = s.addToCurrentPlayQueue();
        else if (key == kLike) label = request.isFavorite ? s.unfavoriteAction() : s.neteaseAddToLikedMusic();
        else if (key == kPlaylist) label = s.addToCustomPlaylist();
        else if (key == StreamingSongSheetChoice::kArtist) label = s.neteaseArtistLabel();
        else if (key == StreamingSongSheetChoice::kAlbum) label = s.neteaseAlbumLabel();
        else label = s.remove();
        content.options.append({key, label, kNetEaseSheetIcons + icon});
    }
    QPointer<NetEaseSongSheet> sheet = m_sheet;
    const std::optional<QString> chosen = co_await sheet->ask(std::move(content));
    // Closing the sheet without a choice and losing it during the wait both give an empty answer,
    // which asks nothing of the caller.
    if (!chosen || !sheet) co_return StreamingSongSheetAnswer{};
    const QString songId = request.songId.trimmed();
    if (*chosen == kQueue) co_await addToQueue(request);
    else if (*chosen == kLike) {
        // A liked song's entry takes the like back; a refusal keeps the state the row had.
        const bool wanted = !request.isFavorite;
        // The new state is reported only after the platform accepted it. For a liked song wanted
        // is false, so an accepted change returns favourite = false.
        if (co_await setLiked(songId, wanted)) co_return StreamingSongSheetAnswer{.favourite = wanted};
    } else if (*chosen == kPlaylist) co_await addToPlaylist(songId);
    else co_return StreamingSongSheetAnswer{.chosen = *chosen};
    // Queue, playlist and a refused like end here: their toast has been dealt with, so the caller
    // gets neither a choice nor a state.
    co_return StreamingSongSheetAnswer{};
}

QCoro::Task<> NetEaseSongSheetActions::addToQueue(StreamingSongSheetRequest request) {
    // showSongSheet has just checked the sheet, and nothing waits between here and the first
    // toast, so that toast needs no check. After the await below one is needed.
    QPointer<NetEaseSongSheet> sheet = m_sheet;
    const S s = catalogue();
    const QString songId = request.songId.trimmed();
    if (songId.isEmpty()) {
        sheet->toast(s.addToPlaylistFailed());
        co_return;
    }
    const QString title = request.title.trimmed();
    const QString artist = request.artist.trimmed();
    // An untitled song still gets a readable card, under the catalogue's text for no song.
    NetEaseQueueCard card{.id = songId, .title = title.isEmpty() ? s.noSong() : title, .subtitle = artist,
                          .coverUrl = request.artwork.trimmed(), .kind = QStringLiteral("song"), .artistName = artist};
    card.songId = songId;
    const Outcome<QString> reply = co_await m_control->addSingleToCurrentPlaylist(card);
    if (!sheet) co_return;
    // The player's own words first; else ours.
    const QString said = reply.ok() ? reply.value() : reply.failure().message;
    if (!said.trimmed().isEmpty()) sheet->toast(said);
    else sheet->toast(reply.ok() ? s.addedToPlaylist(request.title) : s.addToPlaylistFailed());
}

QCoro::Task<bool> NetEaseSongSheetActions::setLiked(QString songId, bool liked) {
    QPointer<NetEaseSongSheet> sheet = m_sheet;
    const S s = catalogue();
    if (songId.isEmpty()) {
        sheet->toast(s.favoriteOperationFailed());
        co_return false;
    }
    // The result is kept apart from the toast: if the sheet has gone, nothing is shown, but the
    // caller still learns whether the change was accepted.
    const Outcome<> changed = co_await m_mine->setSongLiked(songId, liked);
    if (sheet)
        sheet->toast(changed.ok() ? (liked ? s.operationSuccess() : s.favoriteRemoved())
                                  : s.favoriteOperationException(neteaseSheetError(changed.failure(), sheet)));
    co_return changed.ok();
}

QCoro::Task<> NetEaseSongSheetActions::addToPlaylist(QString songId) {
    QPointer<NetEaseSongSheet> sheet = m_sheet;
    const S s = catalogue();
    if (songId.isEmpty()) {
        sheet->toast(s.addToPlaylistFailed());
        co_return;
    }
    // The playlists are fetched anew each time the entry is chosen. A failed request and an empty
    // list get different toasts, and neither opens the picker.
    const auto created = co_await m_mine->getMineCreatedPlaylists(200, 0, true);
    if (!sheet) co_return;
    if (!created) {
        sheet->toast(s.addToPlaylistException(neteaseSheetError(created.failure(), sheet)));
        co_return;
    }
    if (created->isEmpty()) {
        sheet->toast(s.noPlaylistsAvailable());
        co_return;
    }
    QList<NetEaseSongSheet::Playlist> playlists;
    for (const QJsonObject& card : *created) {
        // These cards carry the song count as text in their artist field. When it is blank the row
        // shows the catalogue's wording for 0 songs.
        const QString count = card.value(u"artist").toString().trimmed();
        playlists.append({card.value(u"id").toString(), card.value(u"title").toString(),
                          count.isEmpty() ? s.songsCountShort(0) : count, card.value(u"coverUrl").toString()});
    }
    // The picker returns a position in this very list, so playlists must stay unchanged until the
    // entry has been read below. No index means that nothing was picked.
    const std::optional<int> index = co_await sheet->pick(s.playlistPickerTitle(), playlists);
    if (!sheet || !index) co_return;
    const NetEaseSongSheet::Playlist chosen = playlists.at(*index);
    const Outcome<> collected = co_await m_mine->collectSongToPlaylist(chosen.id, songId);
    if (!sheet) co_return;
    sheet->toast(collected.ok() ? s.addedToNamedPlaylist(chosen.title)
                                : s.addToPlaylistException(neteaseSheetError(collected.failure(), sheet)));
}

namespace {
// Needs usePages to have been called and the service to have a page road. Lacking either gives an
// unavailable failure instead of a null access.
Outcome<> neteaseOpenPage(const StreamingService* service, const StreamingPageRequest& page) {
    StreamingPageRoad* road = service ? service->pages() : nullptr;
    if (!road) return StreamingUnavailable::failure();
    return road->open(page);
}
}  // namespace

QCoro::Task<Outcome<>> NetEaseSongSheetActions::openArtist(NetEaseQueueCard card) {
    QJsonObject c = NetEasePageRoutes::cardOf(card);
    // Set after the card is converted, so this value replaces any resourceType that the conversion
    // may have written.
    c.insert(QStringLiteral("resourceType"), QStringLiteral("artist"));
    co_return neteaseOpenPage(m_service, NetEasePageRoutes::artist(c));
}

QCoro::Task<Outcome<>> NetEaseSongSheetActions::openAlbum(NetEaseQueueCard card) {
    QJsonObject c = NetEasePageRoutes::cardOf(card);
    c.insert(QStringLiteral("resourceType"), QStringLiteral("album"));
    // The service is passed as it stands, even null; neteaseOpenPage does the checking.
    co_return neteaseOpenPage(m_service, NetEasePageRoutes::album(c));
}
