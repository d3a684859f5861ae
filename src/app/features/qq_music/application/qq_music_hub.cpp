/*
 * Turns a tapped favourite or play queue entry into a list of QQ Music songs plus the index to
 * start at, and sends both to the player in one playPlaylist call. Entries that cannot be sent are
 * left out and the index is counted over the remaining songs, so the tapped song is still the one
 * that starts. If the tapped entry itself cannot be sent, nothing is sent at all. outcomeOf turns
 * the result of either route into a success or a message for the user. The remaining methods match
 * the current track, open a song's sheet and choose a collection's page.
 */
#include "features/qq_music/application/qq_music_hub.h"
#include "features/qq_music/application/qq_music_page_requests.h"
#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "core/async/off_thread.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/qq_music/application/qq_music_song_sheets.h"
#include "features/qq_music/data/qq_music_playback_queue.h"
#include "features/qq_music/domain/qq_music_track_identity.h"

Outcome<> QqMusicHub::outcomeOf(const QqMusicDeviceControl::Reply& reply) {
    // An empty optional means no command went out. It has to be tested before the two layers below
    // are dereferenced: first the answer, then the player's verdict within it.
    if (!reply) return Failure{OutcomeKind::Refused, kNotPlayable};
    if (!reply->ok()) return Failure{OutcomeKind::Connection, kPlayFailed};
    if (QqMusicClient::isSuccess(*reply)) return Outcome<>();
    // The player's own words are preferred; a blank message falls back to the general text.
    const QString own = (*reply)->message.trimmed();
    return Failure{OutcomeKind::Refused, own.isEmpty() ? kPlayFailed : own};
}

QqMusicHub::Window QqMusicHub::windowOf(const FavoriteItem& item, QList<FavoriteItem> queue) {
    // A section is walked once on its maps; only the window sent is read into songs.
    const QString key = item.stableKey();
    // Holds indexes into queue, not songs, so skipped entries cost no parsing.
    QList<int> sendable;
    sendable.reserve(queue.size());
    int chosen = -1;
    for (int i = 0; i < queue.size(); ++i) {
        const FavoriteItem& entry = queue.at(i);
        // The key is built only for the entry whose own id is the tapped one's.
        const bool isTapped = chosen < 0 && entry.resourceRef.collectionId == item.resourceRef.collectionId
                              && entry.stableKey() == key;
        if (!QqMusicItem::isPlayableJson(entry.resourceRef.raw)) {
            if (isTapped) return {};  // never replaced by a neighbour
            continue;
        }
        // Taken before the append, so it is the song's position among the sendable ones. With
        // entry 1 of 0 to 4 unplayable and entry 3 tapped, sendable is 0, 2, 3, 4 and chosen is 2.
        if (isTapped) chosen = int(sendable.size());
        sendable.append(i);
    }
    // The tapped song was not in the section given; it is added at the end if it can be played.
    if (chosen < 0) {
        if (!QqMusicItem::isPlayableJson(item.resourceRef.raw)) return {};
        chosen = int(sendable.size());
        sendable.append(int(queue.size()));
        queue.append(item);
    }
    const int start = QqMusicPlaybackQueue::windowStart(int(sendable.size()), chosen);
    const int end = qMin(start + QqMusicPlaybackQueue::kMaxTracks, int(sendable.size()));
    Window w;
    w.songs.reserve(end - start);
    for (int s = start; s < end; ++s) w.songs.append(QqMusicItem::fromJson(queue.at(sendable.at(s)).resourceRef.raw));
    // Made relative to the cut: chosen 700 in a window starting at 600 becomes 100.
    w.chosen = chosen - start;
    return w;
}

QCoro::Task<Outcome<>> QqMusicHub::play(FavoriteItem item, QList<FavoriteItem> queue) {
    if (item.resourceType != FavoriteResourceType::song) co_return StreamingUnavailable::failure();
    // A song tapped without a section plays as a list of one.
    if (queue.isEmpty()) queue = {item};
    // A long section is walked on a worker, so the window stays as quick to cut as a short one's.
    const Window w = queue.size() <= kScanOnGuiThread
                         ? windowOf(item, queue)
                         : co_await Async::offThread([item, queue] { return windowOf(item, queue); });
    // Nothing sendable was tapped, so the player is not contacted and the not-playable message is
    // returned.
    if (w.chosen < 0) co_return outcomeOf(std::nullopt);
    co_return outcomeOf(co_await m_control.playPlaylist(w.songs, w.chosen));
}

std::optional<QqMusicItem> QqMusicHub::songOf(const CurrentPlaylistItem& entry) {
    // The entry's path is the sole source of identity; title and artist are just carried along for
    // display.
    const auto identity = QqMusicTrackIdentity::normalizeSongIdentity(entry.musicPath.trimmed());
    if (!identity) return std::nullopt;
    QqMusicItem song;
    static const QString byMid = QStringLiteral("qqmusic:song:mid:"), byId = QStringLiteral("qqmusic:song:id:");
    if (identity->startsWith(byMid)) song.songMid = identity->mid(byMid.size());
    else if (identity->startsWith(byId)) song.songId = identity->mid(byId.size());
    else return std::nullopt;
    song.resourceType = QStringLiteral("song");
    song.title = entry.displayTitle();
    song.artist = entry.displayArtist();
    song.playable = true;  // the player queued it
    return song;
}

QCoro::Task<Outcome<>> QqMusicHub::play(CurrentPlaylistItem entry, QString, QList<CurrentPlaylistItem> window,
                                        int position) {
    // A position outside the window cannot name the tapped entry, so the entry is sent alone.
    if (position < 0 || position >= window.size()) {
        window = {entry};
        position = 0;
    }
    QList<QqMusicItem> songs;
    int index = -1;
    for (int i = 0; i < window.size(); ++i) {
        const auto song = songOf(window.at(i));
        if (!song) continue;  // another service's entry
        // For a window of QQ, other, QQ and position 2, the index is 1, because the middle entry
        // is left out.
        if (i == position) index = int(songs.size());
        songs.append(*song);
    }
    // The tapped entry had no QQ Music identity; starting a neighbour instead would play the wrong
    // song.
    if (index < 0) co_return Failure{OutcomeKind::Refused, kNotPlayable};
    co_return outcomeOf(co_await m_control.playPlaylist(std::move(songs), index));
}

std::optional<bool> QqMusicHub::isPlaybackSelection(const FavoriteItem& item, const ThirdPartyMusicInfo& current) const {
    if (!QqMusicTrackIdentity::ownsTrack(current) || item.resourceType != FavoriteResourceType::song) return false;
    const QqMusicItem song = QqMusicItem::fromJson(item.resourceRef.raw);
    // Blank ids become nullopt, so an absent id is not passed on as an empty key.
    const auto nonEmpty = [](const QString& s) { return s.trimmed().isEmpty() ? std::nullopt : std::optional(s.trimmed()); };
    const QStringList reported = QqMusicTrackIdentity::songKeys(current);
    // One shared key is enough, whether it comes from the song's id or its mid.
    for (const QString& key : QqMusicTrackIdentity::itemKeys(nonEmpty(song.songId), nonEmpty(song.songMid)))
        if (reported.contains(key)) return true;
    return false;
}

QCoro::Task<Outcome<StreamingHubSongActionsEnd>> QqMusicHub::openSongActions(FavoriteItem item) {
    // Needs useSongActions to have been called first; until then the action is reported as
    // unavailable.
    if (!m_actions) co_return StreamingUnavailable::failure();
    const StreamingRow row = QqMusicRecentSongActions::rowFor(item.resourceRef.raw,
                                                              item.membershipRole == FavoriteMembershipRole::liked);
    const Outcome<StreamingSongSheetAnswer> answer = co_await m_actions->openSongSheet(m_owner, row, {});
    if (!answer.ok()) co_return answer.failure();
    co_return StreamingHubSongActionsEnd{answer->favourite};
}

std::optional<StreamingPageRequest> QqMusicHub::collectionPage(const FavoriteItem& item) const {
    const QJsonObject& raw = item.resourceRef.raw;
    switch (item.resourceType) {
    case FavoriteResourceType::playlist:
        // True for a saved playlist and false for other roles, such as the user's own; albums and
        // singers below pass true regardless of role.
        return QqMusicPageRequests::detail(raw, QStringLiteral("playlist"),
                                           item.membershipRole == FavoriteMembershipRole::saved);
    case FavoriteResourceType::album: return QqMusicPageRequests::detail(raw, QStringLiteral("album"), true);
    case FavoriteResourceType::artist: return QqMusicPageRequests::artist(raw, true);
    // A song has no collection page, so it falls through to the empty result.
    case FavoriteResourceType::song: break;
    }
    return std::nullopt;
}
