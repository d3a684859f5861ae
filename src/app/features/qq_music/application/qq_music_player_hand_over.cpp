/*
 * Plays QQ Music search hits, opens their sheets and pages, and tells a row which playback state
 * to show. JSON records become typed items before they reach the device control. Row states come
 * from matching a song's identities against the track the player reports and against the pending
 * keys. The sheets and the page road are set after construction, and until then the calls that
 * need them answer "not available".
 */
#include "features/qq_music/application/qq_music_player_hand_over.h"
#include "features/qq_music/application/qq_music_page_requests.h"
#include "data/services/streaming/streaming_unavailable.h"
#include "features/qq_music/application/qq_music_now_playing.h"
#include "features/qq_music/application/qq_music_recent_song_actions.h"
#include "features/qq_music/application/qq_music_song_sheets.h"
#include "features/qq_music/domain/qq_music_row_record.h"
#include "features/qq_music/domain/qq_music_track_identity.h"
#include <algorithm>

namespace {
std::optional<QString> qqHandOverNonEmpty(const QString& s) { return s.isEmpty() ? std::nullopt : std::optional(s); }
}  // namespace

// The order of the checks decides. A match that plays beats the pending mark, and the pending mark
// beats a paused match, so a song asked for again while the player holds it paused reads
// "preparing", not "paused".
QString QqMusicPlayerHandOver::visualState(const QqMusicItem& item, const QStringList& pending,
                                           const QqMusicNowPlaying* nowPlaying) {
    const std::optional<ThirdPartyMusicInfo> track = nowPlaying ? nowPlaying->track() : std::nullopt;
    // By any identity the player names its song by (a bare mid or id among them), as the lists' marks read it.
    const QStringList own = QqMusicTrackIdentity::itemKeys(qqHandOverNonEmpty(item.songId), qqHandOverNonEmpty(item.songMid));
    const QStringList reported = track ? QqMusicTrackIdentity::songKeys(*track) : QStringList();
    const bool nowMatches = std::any_of(own.cbegin(), own.cend(), [&reported](const QString& key) { return reported.contains(key); });
    // A match needs a key in `reported`, which is empty without nowPlaying, so the pointer is not
    // null when it is followed here.
    if (nowMatches && nowPlaying->isPlaying()) return QStringLiteral("playing");
    // The pending check uses the device control's own identities, not the track keys matched
    // above.
    const QStringList identities = QqMusicDeviceControl::songIdentities(item.songId, item.songMid);
    const bool pends = std::any_of(identities.cbegin(), identities.cend(), [&pending](const QString& i) { return pending.contains(i); });
    if (pends) return QStringLiteral("preparing");
    return nowMatches ? QStringLiteral("paused") : QStringLiteral("idle");
}

QString QqMusicPlayerHandOver::visualState(const QqMusicItem& item, QqMusicDeviceControl& control,
                                           const QqMusicNowPlaying* nowPlaying) {
    const QString state = visualState(item, control.pendingKeys(), nowPlaying);
    // Only the playing song's own mark is ended; a mark that belongs to another song stays.
    if (state == u"playing" && control.pends(item)) control.endPendingLater();
    return state;
}

// Const, yet it can end the pending mark, because the control is held by reference and the
// overload called here changes it.
QString QqMusicPlayerHandOver::playbackVisualState(const QJsonObject& item) const {
    return visualState(QqMusicItem::fromJson(item), m_control, m_nowPlaying);
}

// The records are taken by value, so the coroutine owns them however long it is suspended.
QCoro::Task<Outcome<QJsonObject>> QqMusicPlayerHandOver::playPlaylist(QList<QJsonObject> records, int currentIndex) {
    QList<QqMusicItem> items;
    items.reserve(records.size());
    for (const QJsonObject& record : std::as_const(records)) items.append(QqMusicItem::fromJson(record));
    const QqMusicDeviceControl::Reply reply = co_await m_control.playPlaylist(std::move(items), currentIndex);
    // Two failures are kept apart by kind alone, as both carry an empty message: no reply is
    // Refused, a reply that holds a failure is Connection.
    if (!reply) co_return Failure{OutcomeKind::Refused, QString()};
    if (!reply->ok()) co_return Failure{OutcomeKind::Connection, QString()};
    co_return (*reply)->raw;
}

QCoro::Task<Outcome<>> QqMusicPlayerHandOver::openAlbum(QJsonObject item) {
    // The road is asked for at each call and may be null; open() turns that into a failure.
    co_return QqMusicPageRequests::open(m_pages ? m_pages() : nullptr,
                                        QqMusicPageRequests::detail(item, QStringLiteral("album"), false));
}

QCoro::Task<Outcome<>> QqMusicPlayerHandOver::openArtist(QJsonObject artist) {
    co_return QqMusicPageRequests::open(m_pages ? m_pages() : nullptr, QqMusicPageRequests::artist(artist, false));
}

QCoro::Task<Outcome<QqMusicSongSheetChoice>> QqMusicPlayerHandOver::showSongActionSheet(QJsonObject item) {
    if (!m_sheets) co_return StreamingUnavailable::failure();
    // The album or singer chosen comes back inside the row's QqMusicRowRecord. A row without such
    // a record gives a default one when read.
    const Outcome<StreamingSongSheetAnswer> answer =
        co_await m_sheets->openRowSheet(QqMusicRecentSongActions::rowFor(item, false));
    if (!answer.ok()) co_return answer.failure();
    // The search results open the album or singer chosen themselves.
    co_return QqMusicSongSheetChoice{answer->chosen, answer->chosenRow.record.value<QqMusicRowRecord>().item,
                                     answer->favourite};
}
