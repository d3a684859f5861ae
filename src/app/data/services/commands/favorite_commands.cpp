/*
 * Sends favourite and follow changes to the player and reconciles its later answers. A song, album
 * or artist change tries HTTP first unless told otherwise; if that fails and the WebSocket is up,
 * a frame goes out and its details wait in the router's pending table under a kind and a request
 * id. The router's completion signal brings those details back, which drives the signals and the
 * database mirror. A lost socket drains whatever is still waiting. Changes confirmed over HTTP
 * return straight to the caller, with no signal and no mirroring. The external favourite uses HTTP
 * alone.
 */
#include "data/services/commands/favorite_commands.h"
#include "core/async/clock.h"
#include "core/json/ordered_json.h"
#include "core/log/log_categories.h"
#include "domain/playback/local_track_path_utils.h"
#include "data/database/database_helper.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_outcome.h"
#include "data/services/device_api/collections_api.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_connection_status.h"
#include "data/services/realtime/web_socket_service.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/current_device_source.h"
#include <QJsonDocument>
#include <QPointer>

namespace {
constexpr auto kFavoriteTag = "[FavoriteCommands] ";
// These kinds key both the pending table and m_sentRequestIds, and handleRequestCompleted filters
// on them. The song and album kinds also serve as the frame's type; the artist frame carries a
// different one.
const QString kSongKind = QStringLiteral("collectSong");
const QString kAlbumKind = QStringLiteral("addalbum");
const QString kArtistKind = QStringLiteral("collectArtist");

void favoriteLog(const QString& line) { qCDebug(lcSession).noquote() << kFavoriteTag + line; }

// Request ids must not depend on the per-process qHash seed.
quint32 favoriteRequestHash(const QString& text) {
    // This is 32-bit FNV-1a over the UTF-8 bytes: xor first, then multiply, with unsigned
    // arithmetic wrapping on overflow. Empty text skips the loop and returns 2166136261.
    quint32 hash = 2166136261u;
    for (const char byte : text.toUtf8()) {
        hash ^= static_cast<quint8>(byte);
        hash *= 16777619u;
    }
    return hash;
}


// The path goes out without its track suffix, so the track is told apart by trackId and
// startOffset. The caller passes 0 when no track id is known, and the key is then left out.
OrderedJson songFavoriteFrame(const QString& requestId, int collect, const QString& songName, const QString& songPath,
                              qint64 trackId, std::optional<qint64> startOffset) {
    OrderedJson frame;
    frame.set(QStringLiteral("type"), kSongKind);
    frame.set(QStringLiteral("requestId"), requestId);
    frame.set(QStringLiteral("clientCommandId"), requestId);
    frame.set(QStringLiteral("song_collect"), collect);
    frame.set(QStringLiteral("song_name"), songName);
    frame.set(QStringLiteral("song_path"), LocalTrackPathUtils::stripTrackSuffix(songPath));
    if (trackId > 0) frame.set(QStringLiteral("trackId"), trackId);
    // An absent offset adds neither key, while a present one is written under both spellings. A
    // negative offset is clamped: -5 is sent as 0, 1500 stays 1500.
    if (startOffset) {
        frame.set(QStringLiteral("startOffset"), qMax<qint64>(0, *startOffset));
        frame.set(QStringLiteral("start_offset"), qMax<qint64>(0, *startOffset));
    }
    return frame;
}

// Here the 1 or 0 flag travels as song_album and the album's title as song_album_name, unlike the
// song and artist frames, which put the flag in song_collect.
OrderedJson albumFavoriteFrame(const QString& requestId, int collect, const QString& album, const QString& artist) {
    OrderedJson frame;
    frame.set(QStringLiteral("type"), kAlbumKind);
    frame.set(QStringLiteral("requestId"), requestId);
    frame.set(QStringLiteral("clientCommandId"), requestId);
    frame.set(QStringLiteral("song_album"), collect);
    frame.set(QStringLiteral("song_album_name"), album);
    frame.set(QStringLiteral("song_artist"), artist);
    return frame;
}

// The device answers this one as "collectArtist".
OrderedJson artistFollowFrame(const QString& requestId, int collect, const QString& artist) {
    OrderedJson frame;
    frame.set(QStringLiteral("type"), QStringLiteral("Collecting_artists"));
    frame.set(QStringLiteral("requestId"), requestId);
    frame.set(QStringLiteral("clientCommandId"), requestId);
    frame.set(QStringLiteral("song_collect"), collect);
    frame.set(QStringLiteral("song_artists"), artist);
    return frame;
}

// Some values are repeated under several keys: the path as song_path and platformURL, the source
// under three names. A change to one has to be made to its twins as well.
OrderedJson externalFavoriteBody(const QString& requestId, int collect, const QString& songName, const QString& artist,
                                 const QString& songPath, const QString& songId, const QString& album,
                                 const QString& coverUrl, const QString& source) {
    OrderedJson body;
    body.set(QStringLiteral("requestId"), requestId);
    body.set(QStringLiteral("song_collect"), collect);
    body.set(QStringLiteral("song_name"), songName);
    body.set(QStringLiteral("song_artist"), artist);
    body.set(QStringLiteral("song_path"), songPath);
    body.set(QStringLiteral("song_id"), songId);
    body.set(QStringLiteral("album"), album);
    body.set(QStringLiteral("coverUrl"), coverUrl);
    body.set(QStringLiteral("platformURL"), songPath);
    body.set(QStringLiteral("metadata_key_source"), source);
    body.set(QStringLiteral("metadataKeySource"), source);
    body.set(QStringLiteral("sourcePlatform"), source);
    return body;
}
}  // namespace

// Transport and preferences are held by reference and must outlive this object. The database may
// be null; the mirror methods check for that before using it.
FavoriteCommands::FavoriteCommands(DeviceCommandTransport& transport, PreferencesUtils& preferences,
                                   DatabaseHelper* database, QObject* parent)
    : QObject(parent), m_transport(transport), m_preferences(preferences), m_database(database) {
    // The router signals completions of other kinds too, so the slot has to filter by kind.
    connect(&m_transport.router(), &RealtimeMessageRouter::requestCompleted, this, &FavoriteCommands::handleRequestCompleted);
    connect(&m_transport.webSocket(), &WebSocketService::statusChanged, this, &FavoriteCommands::handleWebSocketStatus);
}

// Joins the prefix, a unique microsecond stamp and the hash of the text. With prefix "collect_",
// stamp 1700000000000000 and empty text the id is collect_1700000000000000_2166136261.
QString FavoriteCommands::newRequestId(const QString& prefix, const QString& hashed) const {
    return prefix + QString::number(m_transport.clock().uniqueWallMicros()) + u'_' +
           QString::number(favoriteRequestHash(hashed));
}

// Registers the request, sends the frame and remembers the id for a later disconnect. True means
// only that the frame was handed to the socket; the player's verdict arrives through
// handleRequestCompleted. The kind must be the one the reply is filed under, not necessarily the
// frame's type.
bool FavoriteCommands::sendPending(const QString& kind, const QString& requestId, const QByteArray& frame,
                                   const QJsonObject& entry, const QString& label) {
    // The entry goes in before the frame: a fast reply must find it.
    PendingRequestTable& pending = m_transport.router().pendingRequests();
    pending.add(kind, requestId, entry);
    if (!m_transport.webSocket().sendMessage(QString::fromUtf8(frame))) {
        // Nothing was sent, so no reply can clear this entry; it is withdrawn here and the caller
        // learns of the failure from the return value.
        pending.take(kind, requestId);
        favoriteLog(QStringLiteral("WebSocket") + label + QStringLiteral("发送失败"));
        return false;
    }
    // The id is listed only after a successful send, because handleWebSocketStatus reports
    // failures for the ids in this list. The limit is per kind: appending a 65th song id drops the
    // oldest song id and leaves albums and artists alone.
    QStringList& ids = m_sentRequestIds[kind];
    ids.append(requestId);
    // Only the ids that can still be pending are worth keeping.
    while (ids.size() > 64) ids.removeFirst();
    favoriteLog(QStringLiteral("WebSocket") + label + QStringLiteral("发送成功: ") + QString::fromUtf8(frame));
    return true;
}

// Tries HTTP, then falls back to the WebSocket. The strings are taken by value because a coroutine
// outlives the call that started it, and references could dangle across the suspension. Success
// over HTTP is final, whereas success over the WebSocket means sent but not yet confirmed.
QCoro::Task<Outcome<>> FavoriteCommands::collectSongViaWebSocket(int collect, QString songName, QString songPath,
                                                            std::optional<qint64> startOffset,
                                                            std::optional<qint64> trackId, bool preferHttp) {
    // The object may be destroyed while the request is in flight. The pointer then turns null, and
    // it has to be tested after the await before any member is touched.
    QPointer<FavoriteCommands> self(this);
    if (preferHttp) {
        // An unavailable control channel does not end the attempt by itself: with the WebSocket
        // connected, control falls through to the frame below.
        if (!m_transport.isPrimaryControlAvailable()) {
            favoriteLog(QStringLiteral("主控制面不可用，无法发送收藏指令"));
            if (!m_transport.isWebSocketConnected()) co_return DeviceCommandTransport::notConnected();
        } else {
            const QString path = LocalTrackPathUtils::stripTrackSuffix(songPath);
            // The id is resolved from the full path, not the stripped one, so a track named only
            // by the suffix is not lost. 0 stands for no known track.
            const int resolved = int(LocalTrackPathUtils::resolveTrackId(songPath, trackId).value_or(0));
            const auto reply = co_await m_transport.clients().playback->collectSong(songName, path, collect == 1,
                                                                                    resolved, startOffset);
            if (!self) co_return DeviceCommandTransport::superseded();
            if (reply.ok()) co_return Outcome<>::success();
            favoriteLog(QStringLiteral("[HTTP主路径] 收藏指令失败: ") + reply.error.toString());
            // With no socket to fall back on, the caller gets the HTTP error itself, which says
            // more than a plain not-connected result.
            if (!m_transport.isWebSocketConnected()) co_return ApiOutcome::done(reply);
        }
    }
    co_return co_await collectSongOverWebSocket(collect, songName, songPath, startOffset, trackId);
}

// Also reached directly when preferHttp is false, so it checks the connection for itself.
QCoro::Task<Outcome<>> FavoriteCommands::collectSongOverWebSocket(int collect, QString songName, QString songPath,
                                                             std::optional<qint64> startOffset,
                                                             std::optional<qint64> trackId) {
    if (!m_transport.isWebSocketConnected()) {
        favoriteLog(QStringLiteral("WebSocket未连接，无法发送收藏指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    const QString requestId = newRequestId(QStringLiteral("collect_"), songPath);
    const qint64 resolved = LocalTrackPathUtils::resolveTrackId(songPath, trackId).value_or(0);
    const OrderedJson frame = songFavoriteFrame(requestId, collect, songName, songPath, resolved, startOffset);
    // The entry is what handleRequestCompleted gets back with the reply. It keeps songPath as
    // given, suffix included, since mirrorSongFavorite passes that value to the database, while
    // the frame carries the stripped path.
    const QJsonObject entry{{QStringLiteral("requestId"), requestId},
                            {QStringLiteral("songName"), songName},
                            {QStringLiteral("songPath"), songPath},
                            {QStringLiteral("isFavorite"), collect == 1}};
    co_return Outcome<>::when(sendPending(kSongKind, requestId, frame.toJson(), entry, QStringLiteral("收藏指令")), DeviceCommandTransport::frameNotSent());
}

// Follows the same HTTP then WebSocket route as songs, in a single coroutine. A missing artist
// name becomes empty text on both routes.
QCoro::Task<Outcome<>> FavoriteCommands::collectAlbumViaWebSocket(QString albumName, std::optional<QString> artistName,
                                                             int collect, bool preferHttp) {
    QPointer<FavoriteCommands> self(this);
    const QString artist = artistName.value_or(QString());
    if (preferHttp) {
        if (!m_transport.isPrimaryControlAvailable()) {
            favoriteLog(QStringLiteral("主控制面不可用，无法发送收藏专辑指令"));
            if (!m_transport.isWebSocketConnected()) co_return DeviceCommandTransport::notConnected();
        } else {
            const auto reply = co_await m_transport.clients().playback->collectAlbum(albumName, collect == 1, artist);
            if (!self) co_return DeviceCommandTransport::superseded();
            if (reply.ok()) co_return Outcome<>::success();
            // A failed HTTP reply is returned only when the WebSocket is down too; otherwise the
            // failure is dropped and the frame's result counts.
            if (!m_transport.isWebSocketConnected()) co_return ApiOutcome::done(reply);
        }
    }
    // Needed for callers that skipped HTTP, for whom nothing above has looked at the socket.
    if (!m_transport.isWebSocketConnected()) {
        favoriteLog(QStringLiteral("WebSocket未连接，无法发送收藏专辑指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    const QString requestId = newRequestId(QStringLiteral("album_"), albumName);
    const OrderedJson frame = albumFavoriteFrame(requestId, collect, albumName, artist);
    // mirrorAlbumOrArtist reads albumName and isFavorite from this entry, so the keys must match
    // on both sides.
    const QJsonObject entry{{QStringLiteral("requestId"), requestId},
                            {QStringLiteral("albumName"), albumName},
                            {QStringLiteral("artistName"), artist},
                            {QStringLiteral("isFavorite"), collect == 1}};
    co_return Outcome<>::when(sendPending(kAlbumKind, requestId, frame.toJson(), entry, QStringLiteral("收藏专辑指令")), DeviceCommandTransport::frameNotSent());
}

// Artists use the same route as albums, but the state is stored as isFollowed instead of
// isFavorite.
QCoro::Task<Outcome<>> FavoriteCommands::collectArtistViaWebSocket(QString artistName, int collect, bool preferHttp) {
    QPointer<FavoriteCommands> self(this);
    if (preferHttp) {
        if (!m_transport.isPrimaryControlAvailable()) {
            favoriteLog(QStringLiteral("主控制面不可用，无法发送收藏艺人指令"));
            if (!m_transport.isWebSocketConnected()) co_return DeviceCommandTransport::notConnected();
        } else {
            const auto reply = co_await m_transport.clients().playback->collectArtist(artistName, collect == 1);
            if (!self) co_return DeviceCommandTransport::superseded();
            if (reply.ok()) co_return Outcome<>::success();
            if (!m_transport.isWebSocketConnected()) co_return ApiOutcome::done(reply);
        }
    }
    if (!m_transport.isWebSocketConnected()) {
        favoriteLog(QStringLiteral("WebSocket未连接，无法发送收藏艺人指令"));
        co_return DeviceCommandTransport::notConnected();
    }
    const QString requestId = newRequestId(QStringLiteral("artist_"), artistName);
    const OrderedJson frame = artistFollowFrame(requestId, collect, artistName);
    const QJsonObject entry{{QStringLiteral("requestId"), requestId},
                            {QStringLiteral("artistName"), artistName},
                            {QStringLiteral("isFollowed"), collect == 1}};
    // The request is filed under kArtistKind rather than the frame's own type, because the reply
    // comes back under that kind.
    co_return Outcome<>::when(sendPending(kArtistKind, requestId, frame.toJson(), entry, QStringLiteral("收藏艺人指令")), DeviceCommandTransport::frameNotSent());
}

// Settles one WebSocket request. Songs report success or failure by signal; a refused album or
// artist change is only logged, so a screen showing it gets no signal to roll back.
void FavoriteCommands::handleRequestCompleted(const QString& kind, const QString& requestId, bool success,
                                              const QJsonObject& entry) {
    if (kind != kSongKind && kind != kAlbumKind && kind != kArtistKind) return;
    // An answered id must leave the list, or a later disconnect would try to settle it again.
    m_sentRequestIds[kind].removeAll(requestId);
    if (kind == kSongKind) {
        const QString songName = entry.value(u"songName").toString();
        const bool isFavorite = entry.value(u"isFavorite").toBool();
        if (!success) {
            // The entry holds the state that was asked for, so its opposite is the one to restore:
            // a refused add has isFavorite true and emits false.
            emit collectFailure(songName, !isFavorite);
            return;
        }
        // The screens hear first; the local copy is a mirror and may be missing.
        emit collectSuccess(songName, isFavorite);
        // The mirror runs before collectChanged so that a listener rereading the database finds
        // the new state. The signal follows even when the mirror had nothing to write to.
        mirrorSongFavorite(entry);
        emit collectChanged();
        return;
    }
    if (!success) {
        favoriteLog(kind + QStringLiteral(" 失败: requestId=") + requestId);
        return;
    }
    mirrorAlbumOrArtist(kind, entry);
    emit collectChanged();
}

// Writes the confirmed state to the table named after the device's serial. Each missing piece
// (serial, database, table) ends the mirroring quietly, since the player has already accepted the
// change.
void FavoriteCommands::mirrorSongFavorite(const QJsonObject& entry) {
    const QString serial = m_preferences.getDeviceSn().value_or(QString()).trimmed();
    if (serial.isEmpty()) {
        favoriteLog(QStringLiteral("错误: 无法获取设备SN码"));
        return;
    }
    if (!m_database) return;
    const QString table = DatabaseHelper::musicTableName(serial);
    if (!m_database->tableExists(table)) {
        favoriteLog(QStringLiteral("错误: 数据表 ") + table + QStringLiteral(" 不存在"));
        return;
    }
    if (!m_database->updateMusicFavoriteStatus(serial, entry.value(u"songPath").toString(),
                                               entry.value(u"isFavorite").toBool()))
        favoriteLog(QStringLiteral("更新数据库收藏状态失败: ") + table);
}

// Takes the kind to tell the two entry layouts apart: albums are read by albumName and isFavorite,
// artists by artistName and isFollowed.
void FavoriteCommands::mirrorAlbumOrArtist(const QString& kind, const QJsonObject& entry) {
    const QString serial = m_preferences.getDeviceSn().value_or(QString()).trimmed();
    if (serial.isEmpty() || !m_database) {
        favoriteLog(QStringLiteral("无法找到有效的音乐数据表SN"));
        return;
    }
    if (kind == kAlbumKind) {
        const QString album = entry.value(u"albumName").toString();
        // An empty album name cannot identify a row group, so the update is skipped.
        if (album.isEmpty()) {
            favoriteLog(QStringLiteral("无法找到有效的音乐数据表SN或专辑名为空"));
            return;
        }
        m_database->updateAlbumAddAlbumStatus(serial, album, entry.value(u"isFavorite").toBool());
    } else {
        m_database->updateArtistFollowedStatus(serial, entry.value(u"artistName").toString(),
                                               entry.value(u"isFollowed").toBool());
    }
}

// Only a disconnected or failed socket settles the waiting requests; any other status leaves them
// pending.
void FavoriteCommands::handleWebSocketStatus(WebSocketConnectionStatus status) {
    if (status != WebSocketConnectionStatus::disconnected && status != WebSocketConnectionStatus::failed) return;
    // The replies will never come: song favourites are reported failed with
    // the state to restore, album and artist requests are forgotten.
    PendingRequestTable& pending = m_transport.router().pendingRequests();
    // The ids are moved out before the loop because collectFailure may run slots at once, and a
    // slot that sends a new favourite would otherwise change the hash being iterated.
    const auto sent = std::exchange(m_sentRequestIds, {});
    for (auto it = sent.cbegin(); it != sent.cend(); ++it) {
        for (const QString& id : it.value()) {
            // Taking the entry removes it for every kind, so album and artist requests leave the
            // table without a signal. An id whose entry is already gone yields nothing and is
            // skipped.
            const auto entry = pending.take(it.key(), id);
            if (entry && it.key() == kSongKind)
                emit collectFailure(entry->value(u"songName").toString(), !entry->value(u"isFavorite").toBool());
        }
    }
}

// Goes over HTTP only, with no WebSocket fallback, no signal and no mirroring; the returned state
// is all the caller gets. No value covers a destroyed object, a failed request and a refusal
// alike.
QCoro::Task<std::optional<bool>> FavoriteCommands::externalFavoriteViaHttp(QString album, QString artist,
                                                                           QString coverUrl, int collect,
                                                                           QString songId, QString songName,
                                                                           QString songPath, QString source) {
    QPointer<FavoriteCommands> self(this);
    const QString trimmedSource = source.trimmed();
    const QString requestId = QStringLiteral("ext_fav_") + QString::number(m_transport.clock().now().toMSecsSinceEpoch());
    const OrderedJson body = externalFavoriteBody(requestId, collect, songName, artist, songPath, songId, album, coverUrl,
                                                  trimmedSource);
    // Address and payload are fixed before the await, so a device switch during the request does
    // not redirect it.
    const QString address = m_transport.session().currentDeviceAddress();
    const QByteArray payload = body.toJson();
    const auto reply = co_await m_transport.clients().collections->externalFavorite(address, payload);
    if (!self) co_return std::nullopt;
    if (!reply.ok()) {
        favoriteLog(QStringLiteral("发送第三方收藏HTTP指令异常: ") + reply.error.toString());
        co_return std::nullopt;
    }
    // -1 refused, else the reported state (kept plain: the task returns it across a suspension).
    const std::optional<bool> judged = reply->stateFor(collect);
    // True becomes 1 and is returned as true, false becomes 0 and is returned as false, and no
    // value becomes -1 and ends in the branch below. A returned false is therefore a reported
    // state, not an error.
    const int outcome = judged ? int(*judged) : -1;
    if (outcome < 0) {
        favoriteLog(QStringLiteral("第三方收藏HTTP指令发送失败: response=") +
                    reply->text + QStringLiteral(" payload=") +
                    QString::fromUtf8(body.toJson()));
        co_return std::nullopt;
    }
    favoriteLog(QStringLiteral("第三方收藏HTTP指令发送成功: ") + QString::fromUtf8(body.toJson()));
    co_return outcome == 1;
}
#include "moc_favorite_commands.cpp"
