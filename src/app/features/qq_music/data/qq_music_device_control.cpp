/*
 * Sends songs to the player and keeps the pending mark in step with the answers. A play with a
 * chosen song checks its input, copies m_token, starts a mark with begin, awaits the request and
 * passes the reply to settle. Other taps can run during that wait and replace m_token and
 * m_pendingKeys, so each play keeps its own token and the earlier counter in locals. Members are
 * used again after the wait, so this object, the client and the marking must outlive running
 * requests.
 */
#include "features/qq_music/data/qq_music_device_control.h"
#include "core/log/log_categories.h"
#include "features/qq_music/data/qq_music_playback_queue.h"
#include "features/qq_music/domain/qq_music_track_identity.h"

namespace {
// Blank text becomes nullopt, but other text is returned untrimmed.
std::optional<QString> qqControlNonEmpty(const QString& s) { return s.trimmed().isEmpty() ? std::nullopt : std::optional(s); }
}  // namespace

// Defined out of line, which gives the interface's vtable one home on compilers that place it by
// key function.
QqMusicPlayMarking::~QqMusicPlayMarking() = default;

// Each identity is built with the other id left out, so a row that carries only one of the two can
// still be matched. The order matters because begin marks the song by the first entry.
QStringList QqMusicDeviceControl::songIdentities(const QString& songId, const QString& songMid) {
    QStringList out;
    if (auto byMid = QqMusicTrackIdentity::buildSongIdentity(std::nullopt, qqControlNonEmpty(songMid))) out << *byMid;
    if (auto byId = QqMusicTrackIdentity::buildSongIdentity(qqControlNonEmpty(songId), std::nullopt)) out << *byId;
    return out;
}

// m_pendingKeys is not cleared when a mark ends, so m_marking.pending() decides whether the stored
// keys still count.
QStringList QqMusicDeviceControl::pendingKeys() const {
    return m_marking.pending() ? m_pendingKeys : QStringList();
}

// One shared identity is enough: a song marked by mid and id also matches a row that has only the
// id.
bool QqMusicDeviceControl::pends(const QqMusicItem& item) const {
    const QStringList pending = pendingKeys();
    for (const QString& identity : songIdentities(item.songId, item.songMid))
        if (pending.contains(identity)) return true;
    return false;
}

// All checks come before the first assignment, so a rejected song leaves the earlier mark and its
// keys as they were.
std::optional<quint64> QqMusicDeviceControl::begin(const QqMusicItem& item, bool allowIdentityFallback) {
    const QStringList identities = songIdentities(item.songId, item.songMid);
    if ((!item.isPlayable() && !allowIdentityFallback) || identities.isEmpty()) return std::nullopt;
    // All identities are kept here for matching rows, while the marking is given just the first.
    m_pendingKeys = identities;
    m_token = m_marking.begin(identities.first());
    return m_token;
}

// An accepted play keeps its mark. The counter comparison relies on later marks having larger
// tokens: with counterAtTap 4 and no token, a mark still at 4 is dropped, but one moved to 5 by
// another tap stays.
void QqMusicDeviceControl::settle(const QqMusicApi::Result& reply, std::optional<quint64> token, quint64 counterAtTap) {
    if (QqMusicClient::isSuccess(reply)) return;
    qCWarning(lcDeviceApi).noquote() << QStringLiteral("[QqMusicDeviceControl] play not accepted: ") +
                                            (reply.ok() ? reply->message : reply.error.toString());
    // The tap's own mark ends; a tap that set none ends a mark only as old as itself (a later tap's stays).
    if (token) m_marking.drop(*token);
    else if (m_token <= counterAtTap) m_marking.drop(m_token);
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playSingle(QqMusicItem item, bool allowIdentityFallback) {
    if (!QqMusicPlaybackQueue::canSubmit(item, allowIdentityFallback)) co_return std::nullopt;
    // Must be read before begin, which overwrites m_token.
    const quint64 counterAtTap = m_token;
    // The mark is set before the request goes out, so the song already shows as pending while the
    // reply is awaited.
    const std::optional<quint64> token = begin(item, allowIdentityFallback);
    const QqMusicApi::Result reply = co_await m_client.api().qqMusicPlaySingle(
        m_client.createRequestId(u"single"_qs), item.songId, item.songMid, int(item.songType));
    settle(reply, token, counterAtTap);
    co_return reply;
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playPlaylist(QList<QqMusicItem> items, int currentIndex,
                                                                            bool allowIdentityFallback) {
    const auto queue = QqMusicPlaybackQueue::build(items, allowIdentityFallback, currentIndex);
    if (!queue) co_return std::nullopt;
    const quint64 counterAtTap = m_token;
    // The index comes from the built queue, not from the caller. For a tap on row 700 of a long
    // list, the position within a window of at most 500 tracks is a different number.
    const std::optional<quint64> token = begin(queue->items.at(queue->currentIndex), allowIdentityFallback);
    const QqMusicApi::Result reply = co_await m_client.api().qqMusicSubmitPlaylist(
        m_client.createRequestId(u"playlist"_qs), queue->tracks, false, queue->currentIndex);
    settle(reply, token, counterAtTap);
    co_return reply;
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::addToCurrentPlaylist(QList<QqMusicItem> items,
                                                                                    bool allowIdentityFallback) {
    QJsonArray tracks;
    // Songs that cannot be submitted are left out without notice; nullopt is returned only if none
    // remain.
    for (const QqMusicItem& item : std::as_const(items))
        if (QqMusicPlaybackQueue::canSubmit(item, allowIdentityFallback)) tracks.append(item.toPlaybackJson());
    if (tracks.isEmpty()) co_return std::nullopt;
    const QqMusicApi::Result reply =
        co_await m_client.api().qqMusicSubmitPlaylist(m_client.createRequestId(u"append"_qs), tracks, true, 0);
    if (!QqMusicClient::isSuccess(reply))
        qCWarning(lcDeviceApi).noquote() << QStringLiteral("[QqMusicDeviceControl] append not accepted");
    co_return reply;
}

// Without a selected song the request carries an empty object and no mark is set or ended. With
// one, the song is checked before anything is marked or sent.
QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playSource(std::optional<QqMusicItem> selected, Send send) {
    if (!selected) co_return co_await send(QJsonObject());
    if ((selected->songId.isEmpty() && selected->songMid.isEmpty()) || !selected->isPlayable()) co_return std::nullopt;
    const quint64 counterAtTap = m_token;
    const std::optional<quint64> token = begin(*selected, false);
    const QqMusicApi::Result reply = co_await send(selected->toPlaybackJson());
    settle(reply, token, counterAtTap);
    co_return reply;
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playArtistSource(QString singerId, QString singerMid,
                                                                                std::optional<QqMusicItem> selected) {
    // Blank ids stop here, but the values sent later are the untrimmed ones.
    if (singerId.trimmed().isEmpty() && singerMid.trimmed().isEmpty()) co_return std::nullopt;
    const QString id = m_client.createRequestId(u"artist_source"_qs);
    // The lambda holds its own copies of the id strings, and playSource keeps it in its frame
    // until the request is done.
    co_return co_await playSource(std::move(selected), [this, id, singerId, singerMid](QJsonObject song) {
        return m_client.api().qqMusicPlayArtistSource(id, song, singerId, singerMid);
    });
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playAlbumSource(QString albumId, QString albumMid,
                                                                               std::optional<QqMusicItem> selected) {
    if (albumId.trimmed().isEmpty() && albumMid.trimmed().isEmpty()) co_return std::nullopt;
    const QString id = m_client.createRequestId(u"album_source"_qs);
    co_return co_await playSource(std::move(selected), [this, id, albumId, albumMid](QJsonObject song) {
        return m_client.api().qqMusicPlayAlbumSource(albumId, albumMid, id, song);
    });
}

QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playPlaylistSource(QString folderId,
                                                                                  std::optional<QqMusicItem> selected) {
    if (folderId.trimmed().isEmpty()) co_return std::nullopt;
    const QString id = m_client.createRequestId(u"playlist_source"_qs);
    co_return co_await playSource(std::move(selected), [this, id, folderId](QJsonObject song) {
        return m_client.api().qqMusicPlayPlaylistSource(folderId, id, song);
    });
}

// The item always fills the optional, so the branch of playSource without a selection is not taken
// from here.
QCoro::Task<QqMusicDeviceControl::Reply> QqMusicDeviceControl::playRecentSource(QqMusicItem item) {
    const QString id = m_client.createRequestId(u"recent_source"_qs);
    co_return co_await playSource(std::move(item), [this, id](QJsonObject song) {
        return m_client.api().qqMusicPlayRecentSource(id, song);
    });
}
