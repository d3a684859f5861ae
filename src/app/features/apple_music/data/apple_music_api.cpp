// Apple Music routes of the player.
#include "features/apple_music/data/apple_music_api.h"
#include "core/async/clock.h"
#include "core/json/json_reader.h"
#include "core/json/ordered_json.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/streaming_route_call.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <climits>

namespace {
using AppleResult = ApiResult<DeviceServiceReply>;

QCoro::Task<AppleResult> appleReady(AppleResult result) {
    co_return result;
}

QString appleElementText(const QJsonValue& v) {
    return JsonReader::textForm(v).value_or(QString());
}

QString appleFlag(bool v) {
    return v ? QStringLiteral("true") : QStringLiteral("false");
}

// The query as a JSON object text for the log, in the order sent.
QString appleQueryLogText(const StrictUrlQuery& query) {
    OrderedJson o;
    for (const auto& [key, value] : query.items()) o.set(key, value);
    return QString::fromUtf8(o.toJson());
}

void applePutListQuery(StrictUrlQuery& query, const QString& key, const QJsonValue& value) {
    const std::optional<QJsonValue> normalized = AppleMusicApi::normalizeListQueryValue(value);
    if (!normalized) return;
    if (normalized->isArray()) {
        for (const QJsonValue& item : normalized->toArray()) query.add(key, item.toString());
    } else {
        query.add(key, normalized->toString());
    }
}

void applePutListFlat(StrictUrlQuery& query, const QString& key, const QJsonValue& value) {
    if (const auto flat = AppleMusicApi::normalizeListFlatParamValue(value)) query.add(key, *flat);
}

void applePutText(StrictUrlQuery& query, const QString& key, const QString& value) {
    if (!value.trimmed().isEmpty()) query.add(key, value.trimmed());
}

DeviceServiceReply appleLoginTimeoutReply() {
    QJsonObject o;
    o.insert(QStringLiteral("code"), 408);
    o.insert(QStringLiteral("message"), QStringLiteral("登录超时"));
    o.insert(QStringLiteral("data"), false);
    return DeviceServiceReply::fromJson(o);
}
}  // namespace

AppleMusicApi::AppleMusicApi(ApiService& api) : m_api(api) {}

std::optional<qint64> AppleMusicApi::remainingTimeout(std::optional<qint64> limitMs, qint64 elapsedMs) {
    if (!limitMs) return std::nullopt;
    return qMax<qint64>(0, *limitMs - elapsedMs);
}

std::optional<QJsonValue> AppleMusicApi::normalizeListQueryValue(const QJsonValue& value) {
    if (value.isNull() || value.isUndefined()) return std::nullopt;
    if (value.isArray()) {
        QJsonArray out;
        for (const QJsonValue& item : value.toArray()) {
            const QString text = appleElementText(item).trimmed();
            if (!text.isEmpty()) out.append(text);
        }
        if (out.isEmpty()) return std::nullopt;
        return QJsonValue(out);
    }
    const QString text = appleElementText(value).trimmed();
    if (text.isEmpty()) return std::nullopt;
    return QJsonValue(text);
}

std::optional<QString> AppleMusicApi::normalizeListFlatParamValue(const QJsonValue& value) {
    const std::optional<QJsonValue> normalized = normalizeListQueryValue(value);
    if (!normalized) return std::nullopt;
    if (normalized->isArray())
        return QString::fromUtf8(QJsonDocument(normalized->toArray()).toJson(QJsonDocument::Compact));
    return normalized->toString();
}

std::optional<int> AppleMusicApi::normalizeSongMode(std::optional<int> mode) {
    if (!mode) return std::nullopt;
    if (*mode == 0 || *mode == 1) return mode;
    StreamingRouteCall::log(QStringLiteral("extra_song_mode 仅支持 0 或 1，当前值: ") + QString::number(*mode));
    return std::nullopt;
}

QStringList AppleMusicApi::previewListLike(const QJsonValue& value) {
    if (!value.isArray()) return {appleElementText(value)};
    QStringList out;
    const QJsonArray list = value.toArray();
    for (int i = 0; i < list.size() && i < 3; ++i) out.append(appleElementText(list.at(i)));
    return out;
}

QCoro::Task<AppleResult> AppleMusicApi::appleMusicLogin(std::optional<QString> ip, std::optional<qint64> limitMs,
                                                        bool forceRefresh) {
    const QString label = QStringLiteral("appleMusicLogin");
    const QString path = QStringLiteral("/apple/music/login");
    const qint64 startedAt = m_api.clock().nowMs();
    auto timedOut = [label]() {
        StreamingRouteCall::log(label + QStringLiteral(" 登录超时"));
        return AppleResult::success(appleLoginTimeoutReply());
    };
    std::optional<qint64> remaining = remainingTimeout(limitMs, 0);
    if (remaining && *remaining == 0) co_return timedOut();
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) co_return *failure;
    const QString address = (ip ? *ip : m_api.localIp().value_or(QString())).trimmed();
    if (address.isEmpty()) co_return StreamingRouteCall::refuseNoLocalAddress(label);
    remaining = remainingTimeout(limitMs, m_api.clock().nowMs() - startedAt);
    if (remaining && *remaining == 0) co_return timedOut();

    StreamingRouteCall::Call call;
    call.label = label;
    call.request.path = path;
    call.request.query.add(QStringLiteral("ip"), address);
    if (forceRefresh) call.request.query.add(QStringLiteral("forceRefresh"), QStringLiteral("true"));
    // Its own request: no missing-route notices, and the limit bounds every phase.
    call.request.suppressApiCompatibilityNotification = true;
    if (remaining) {
        const int ms = int(qMin<qint64>(*remaining, INT_MAX));
        call.request.connectTimeoutMs = call.request.sendTimeoutMs = call.request.receiveTimeoutMs = ms;
        call.request.overallTimeoutMs = ms;
        call.request.overallTimeoutMessage = QStringLiteral("appleMusicLogin timeout");
        call.request.headerTimeoutMessage = QStringLiteral("appleMusicLogin timeout");
        call.recover = [timedOut](const ApiError& error) -> std::optional<DeviceServiceReply> {
            if (!error.isTimeout()) return std::nullopt;
            return *timedOut();
        };
    }
    call.requestLog = ApiService::urlForLog(m_api.resolveRequestUrl(path, call.request.query));
    call.logRawResponse = true;
    call.logNormalizedResponse = true;
    call.bodyLog = StreamingRouteCall::BodyLog::Masked;
    co_return co_await StreamingRouteCall::run(m_api, call);
}

QCoro::Task<AppleResult> AppleMusicApi::appleMusicPlay(Song song) {
    const QString label = QStringLiteral("appleMusicPlay");
    const QString path = QStringLiteral("/apple/music/play/single");
    const QString songId = song.songId.trimmed();
    if (songId.isEmpty()) return appleReady(StreamingRouteCall::refuse(label, QStringLiteral(" 缺少必要参数 songId")));
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) return appleReady(*failure);
    const std::optional<QString> ip = m_api.localIp();
    if (!ip) return appleReady(StreamingRouteCall::refuseNoLocalAddress(label));
    StreamingRouteCall::Call call;
    StrictUrlQuery& q = call.request.query;
    q.add(QStringLiteral("ip"), *ip);
    q.add(QStringLiteral("extra_song_id"), songId);
    applePutText(q, QStringLiteral("extra_title"), song.title);
    applePutText(q, QStringLiteral("extra_artist"), song.artist);
    applePutText(q, QStringLiteral("extra_album"), song.album);
    applePutText(q, QStringLiteral("extra_artwork_url"), song.artworkUrl);
    applePutText(q, QStringLiteral("extra_target_url"), song.targetUrl);
    applePutText(q, QStringLiteral("extra_duration_text"), song.durationText);
    applePutText(q, QStringLiteral("extra_source"), song.source);
    applePutText(q, QStringLiteral("extra_request_id"), song.requestId);
    q.add(QStringLiteral("extra_playability_known"), appleFlag(song.playabilityKnown));
    q.add(QStringLiteral("extra_has_play_parameters"), appleFlag(song.hasPlayParameters));
    q.add(QStringLiteral("extra_is_playable"), appleFlag(song.isPlayable));
    call.label = label;
    call.request.path = path;
    call.requestLog = QStringLiteral("path=") + path + QStringLiteral(", query=") + appleQueryLogText(q);
    call.logRawResponse = true;
    call.logNormalizedResponse = true;
    return StreamingRouteCall::run(m_api, call);
}

bool AppleMusicApi::listFields(const QString& label, const SongList& songs, bool flat, StrictUrlQuery& fields) const {
    auto put = [&](const QString& key, const QJsonValue& value) {
        if (flat)
            applePutListFlat(fields, key, value);
        else
            applePutListQuery(fields, key, value);
    };
    put(QStringLiteral("extra_song_ids"), songs.songIds);
    put(QStringLiteral("extra_song_titles"), songs.titles);
    put(QStringLiteral("extra_song_artists"), songs.artists);
    put(QStringLiteral("extra_song_albums"), songs.albums);
    put(QStringLiteral("extra_song_artworks"), songs.artworks);
    put(QStringLiteral("extra_song_target_urls"), songs.targetUrls);
    put(QStringLiteral("extra_song_durations"), songs.durations);
    put(QStringLiteral("extra_song_playability_known"), songs.playabilityKnown);
    put(QStringLiteral("extra_song_has_play_parameters"), songs.hasPlayParameters);
    put(QStringLiteral("extra_song_is_playable"), songs.isPlayable);
    if (!flat && songs.startIndex && *songs.startIndex >= 0)
        fields.add(QStringLiteral("extra_start_index"), QString::number(*songs.startIndex));
    if (const auto mode = normalizeSongMode(songs.songMode))
        fields.add(QStringLiteral("extra_song_mode"), QString::number(*mode));
    applePutText(fields, QStringLiteral("extra_source"), songs.source);
    applePutText(fields, QStringLiteral("extra_request_id"), songs.requestId);
    const int length = fields.toEncodedString().size();
    if (length > kMaxListQueryLength) {
        StreamingRouteCall::log(label + QStringLiteral(" 请求参数过长: %1").arg(length));
        return false;
    }
    return true;
}

QCoro::Task<AppleResult> AppleMusicApi::appleMusicPlaylist(SongList songs) {
    const QString label = QStringLiteral("appleMusicPlaylist");
    const QString path = QStringLiteral("/apple/music/playlist");
    const std::optional<QJsonValue> ids = normalizeListQueryValue(songs.songIds);
    if (!ids) return appleReady(StreamingRouteCall::refuse(label, QStringLiteral(" 缺少必要参数 songIds")));
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) return appleReady(*failure);
    const std::optional<QString> ip = m_api.localIp();
    if (!ip) return appleReady(StreamingRouteCall::refuseNoLocalAddress(label));
    StreamingRouteCall::Call call;
    call.request.query.add(QStringLiteral("ip"), *ip);
    if (!listFields(label, songs, false, call.request.query))
        return appleReady(AppleResult::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("请求参数过长"))));
    const auto mode = songs.songMode && (*songs.songMode == 0 || *songs.songMode == 1) ? songs.songMode : std::nullopt;
    const QString source = songs.source.trimmed();
    call.label = label;
    call.request.path = path;
    call.requestLog = QStringLiteral("path=") + path + QStringLiteral(", ip=") + *ip + QStringLiteral(", songCount=") +
                      QString::number(ids->isArray() ? ids->toArray().size() : 1) + QStringLiteral(", songMode=") +
                      (mode ? QString::number(*mode) : QStringLiteral("null")) + QStringLiteral(", startIndex=") +
                      (songs.startIndex ? QString::number(*songs.startIndex) : QStringLiteral("null")) +
                      QStringLiteral(", source=") + (source.isEmpty() ? QStringLiteral("null") : source) +
                      QStringLiteral(", songIdPreview=") + previewListLike(songs.songIds).join(u',');
    call.logRawResponse = true;
    call.logNormalizedResponse = true;
    return StreamingRouteCall::run(m_api, call);
}

QCoro::Task<AppleResult> AppleMusicApi::appleMusicListAdd(SongList songs) {
    const QString label = QStringLiteral("appleMusicListAdd");
    const QString path = QStringLiteral("/apple/music/list/add");
    if (!normalizeListQueryValue(songs.songIds))
        return appleReady(StreamingRouteCall::refuse(label, QStringLiteral(" 缺少必要参数 songIds")));
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) return appleReady(*failure);
    const std::optional<QString> ip = m_api.localIp();
    if (!ip) return appleReady(StreamingRouteCall::refuseNoLocalAddress(label));
    StrictUrlQuery fields;
    fields.add(QStringLiteral("ip"), *ip);
    if (!listFields(label, songs, true, fields))
        return appleReady(AppleResult::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("请求参数过长"))));
    StreamingRouteCall::Call call;
    call.label = label;
    call.request.method = "POST";
    call.request.path = path;
    StreamingRouteCall::setQueryAndForm(call.request, fields);
    call.requestLog =
        QStringLiteral("path=") + path + QStringLiteral(", mode=flat_params, payload=") + appleQueryLogText(fields);
    call.logRawResponse = true;
    call.logNormalizedResponse = true;
    return StreamingRouteCall::run(m_api, call);
}

QCoro::Task<AppleResult> AppleMusicApi::appleMusicQueueSelect(std::optional<int> queueIndex, QString requestId,
                                                              QString songId) {
    const QString label = QStringLiteral("appleMusicQueueSelect");
    const QString path = QStringLiteral("/apple/music/queue/select");
    songId = songId.trimmed();
    if (songId.isEmpty()) return appleReady(StreamingRouteCall::refuse(label, QStringLiteral(" 缺少必要参数 songId")));
    if (auto failure = StreamingRouteCall::unbound(m_api, label, path)) return appleReady(*failure);
    const std::optional<QString> ip = m_api.localIp();
    if (!ip) return appleReady(StreamingRouteCall::refuseNoLocalAddress(label));
    StreamingRouteCall::Call call;
    StrictUrlQuery& q = call.request.query;
    q.add(QStringLiteral("ip"), *ip);
    q.add(QStringLiteral("extra_song_id"), songId);
    if (queueIndex && *queueIndex >= 0) q.add(QStringLiteral("extra_queue_index"), QString::number(*queueIndex));
    applePutText(q, QStringLiteral("extra_request_id"), requestId);
    call.label = label;
    call.request.path = path;
    call.requestLog = QStringLiteral("path=") + path + QStringLiteral(", query=") + appleQueryLogText(q);
    return StreamingRouteCall::run(m_api, call);
}
