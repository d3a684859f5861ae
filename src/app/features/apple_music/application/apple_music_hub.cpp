/*
 * Plays favourites, opens their action sheet and names their pages for the Apple Music tab. Songs
 * are handled here by rebuilding a track from the favourite's raw record with trackOf(); other
 * kinds go to the base StreamingHub for play and actions, and to collectionPage() for a detail
 * page. A play is staged in the playback marks before the device is asked, and a failure is
 * reported there under the same ids.
 */
#include "features/apple_music/application/apple_music_hub.h"
#include "core/json/json_reader.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/capabilities/streaming_song_actions.h"
#include "data/services/streaming/streaming_playback_staging.h"
#include "features/apple_music/data/apple_music_catalog.h"
#include "features/apple_music/data/apple_music_device_control.h"
#include "features/apple_music/data/apple_music_device_hand_over.h"
#include "features/apple_music/data/apple_music_row_record.h"
#include "features/apple_music/domain/apple_music_search_rules.h"

AppleMusicTrackItem AppleMusicHub::trackOf(const FavoriteItem& item) {
    const QJsonObject raw = item.resourceRef.raw;
    AppleMusicTrackItem t;
    t.id = JsonReader::text(raw.value(u"id"));
    t.type = JsonReader::text(raw.value(u"type"));
    // The raw record comes first; title and artwork fall back to what the favourite itself
    // carries.
    t.title = JsonReader::text(raw.value(u"title"), item.title);
    t.subtitle = JsonReader::text(raw.value(u"subtitle"));
    t.artistName = JsonReader::text(raw.value(u"artistName"));
    t.albumName = JsonReader::text(raw.value(u"albumName"));
    t.artworkUrl = JsonReader::text(raw.value(u"artworkUrl"), item.artworkUrl);
    t.targetUrl = JsonReader::text(raw.value(u"targetUrl"), JsonReader::text(raw.value(u"url")));
    t.durationText = JsonReader::text(raw.value(u"durationText"), QStringLiteral("--:--"));
    t.durationMs = JsonReader::integerOrZero(raw.value(u"durationMs"));
    t.playableSongId = JsonReader::text(raw.value(u"playableSongId"));
    t.playabilityKnown = raw.value(u"playabilityKnown").toBool();
    t.hasPlayParameters = raw.value(u"hasPlayParameters").toBool();
    // A missing isPlayable reads as true, while a missing playabilityKnown or hasPlayParameters
    // reads as false, so a sparse record is not marked unplayable by this field.
    t.isPlayable = raw.value(u"isPlayable").toBool(true);
    // An id is needed to address the song, so the favourite's collectionId fills in when the raw
    // record has none.
    if (t.id.isEmpty()) t.id = item.resourceRef.collectionId;
    return t;
}

QCoro::Task<Outcome<>> AppleMusicHub::play(FavoriteItem item, QList<FavoriteItem> queue) {
    Q_UNUSED(queue);
    // For a song the queue is ignored and the track is played alone; it matters only for the kinds
    // passed to the base class.
    if (item.resourceType != FavoriteResourceType::song) co_return co_await StreamingHub::play(item, queue);
    const AppleMusicTrackItem track = trackOf(item);
    const QString songId = track.resolvedSongId();
    // Checked before a request id is drawn or anything is staged, so a refused song leaves the
    // playback marks untouched.
    if (!AppleMusicDeviceControlService::isPlayableForHandOver(track))
        co_return Outcome<>::failure(OutcomeKind::Refused, kNotPlayable);
    const QString requestId = m_control.nextRequestId();
    // Staged before the wait, so the marks already know the song while the device has yet to
    // answer. The request id goes to the device as well, and with songId to deferFailure() below,
    // which ties a failure to this attempt and not to a later one.
    m_marks.stage(AppleMusicSearchRules::song(AppleMusicCatalog::searchTrack(track)), songId, requestId);
    const auto reply = co_await m_control.playSingleFromTrack(track, kSource, requestId);
    if (AppleMusicDeviceControlService::isSuccess(reply)) co_return Outcome<>();
    const QString message = AppleMusicDeviceControlService::messageOf(reply, kFailed);
    qCWarning(lcUi).noquote() << QStringLiteral("[AppleMusicHub] play failed songId=%1 requestId=%2").arg(songId, requestId);
    m_marks.deferFailure(songId, message, requestId);
    co_return Outcome<>::failure(OutcomeKind::Failed, message);
}

QCoro::Task<Outcome<StreamingHubSongActionsEnd>> AppleMusicHub::openSongActions(FavoriteItem item) {
    // Without actions from useSongActions(), or for anything but a song, the base class answers.
    if (!m_actions || item.resourceType != FavoriteResourceType::song) co_return co_await StreamingHub::openSongActions(item);
    // A hub song is a favourite; Apple Music's sheet has no favourite entry, so the answer changes nothing here.
    const AppleMusicQueueTrack track = AppleMusicDeviceHandOver::queueTrackOf(trackOf(item));
    // The row holds only what the sheet displays; the whole queue track travels in record, so
    // entries that need more than an id and a title can get it.
    AppleMusicRowRecord record;
    record.queued = track;
    const StreamingRow row{.id = track.resolvedSongId(),
                           .title = track.title,
                           .subtitle = track.artistName,
                           .cover = track.artworkUrl,
                           .favourite = true,
                           .record = QVariant::fromValue(record)};
    const auto answer = co_await m_actions->openSongSheet(nullptr, row, {.offersFavourite = false});
    // Only a failure is passed on; whatever a successful answer holds is dropped.
    if (!answer.ok()) co_return answer.failure();
    co_return StreamingHubSongActionsEnd{};
}

std::optional<StreamingPageRequest> AppleMusicHub::collectionPage(const FavoriteItem& item) const {
    QString route;
    switch (item.resourceType) {
    case FavoriteResourceType::album: route = QStringLiteral("AppleMusicAlbumDetailPage"); break;
    case FavoriteResourceType::playlist: route = QStringLiteral("AppleMusicPlaylistDetailPage"); break;
    case FavoriteResourceType::artist: route = QStringLiteral("AppleMusicArtistDetailPage"); break;
    // Songs have no page of their own. The switch has no default, so compilers that check enum
    // switches can point out a kind added later.
    case FavoriteResourceType::song: return std::nullopt;
    }
    // A copy, so filling the gaps leaves the favourite unchanged. The page receives nothing but
    // this record: an empty one with collectionId "42" and title "Jazz" becomes id "42", title
    // "Jazz".
    QJsonObject record = item.resourceRef.raw;
    if (JsonReader::text(record.value(u"id")).isEmpty()) record.insert("id", item.resourceRef.collectionId);
    if (JsonReader::text(record.value(u"title")).isEmpty()) record.insert("title", item.title);
    return StreamingPageRequest{route, {{QStringLiteral("item"), record.toVariantMap()}}, nullptr};
}
