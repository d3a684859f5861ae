// Lyric routes and the call pattern the device feature routes share.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_service.h"
#include "core/json/ordered_json.h"
#include <QRegularExpression>

namespace {

const QString kApiServiceLyricsTag = QStringLiteral("[ApiService] ");

ApiService::FeatureParams lyricParams(const ApiService::LyricQuery& q) {
    ApiService::FeatureParams p;
    if (!q.musicPath.isEmpty())
        p.append({QStringLiteral("music_path"), ApiService::withLyricTrackSuffix(q.musicPath, q.trackId)});
    if (!q.title.isEmpty()) p.append({QStringLiteral("title"), q.title});
    if (!q.artist.isEmpty()) p.append({QStringLiteral("artist"), q.artist});
    if (!q.album.isEmpty()) p.append({QStringLiteral("album"), q.album});
    if (q.durationSec > 0) p.append({QStringLiteral("duration_sec"), q.durationSec});
    if (q.trackId > 0) {
        p.append({QStringLiteral("track_id"), q.trackId});
        p.append({QStringLiteral("cue_track_id"), q.trackId});
    }
    if (!q.sourcePlatform.isEmpty()) p.append({QStringLiteral("source_platform"), q.sourcePlatform});
    if (!q.songId.isEmpty()) p.append({QStringLiteral("song_id"), q.songId});
    if (!q.remoteSourceId.isEmpty()) p.append({QStringLiteral("remote_source_id"), q.remoteSourceId});
    return p;
}

bool hasMusicPathOrTitle(const ApiService::LyricQuery& q) {
    return !q.musicPath.isEmpty() || !q.title.isEmpty() || !q.songId.isEmpty() || !q.remoteSourceId.isEmpty();
}

ApiService::FeatureParams paramsOf(const QJsonObject& object) {
    ApiService::FeatureParams p;
    for (auto it = object.begin(); it != object.end(); ++it) p.append({it.key(), it.value()});
    return p;
}

// Adds the track suffix and the track keys to a manual-search body.
void completeManualBody(QJsonObject& body, int trackId) {
    if (trackId <= 0) return;
    const QString path = body.value(QStringLiteral("music_path")).toVariant().toString();
    if (!path.isEmpty()) body.insert(QStringLiteral("music_path"), ApiService::withLyricTrackSuffix(path, trackId));
    if (!body.contains(QStringLiteral("track_id"))) body.insert(QStringLiteral("track_id"), trackId);
    if (!body.contains(QStringLiteral("cue_track_id"))) body.insert(QStringLiteral("cue_track_id"), trackId);
}

}  // namespace

QCoro::Task<std::optional<QJsonObject>> ApiService::deviceFeatureRequest(QString method, QByteArray httpMethod,
                                                                         QString path, FeatureParams params,
                                                                         bool paramsInBody, int receiveTimeoutMs,
                                                                         CancelToken token, QString deviceIp,
                                                                         ApiError* failure) {
    const std::optional<QString> ip = resolveTargetDeviceIp(deviceIp);
    if (!ip || ip->isEmpty()) {
        qDebug().noquote() << kApiServiceLyricsTag + method + QStringLiteral(" 无法获取设备IP地址");
        co_return std::nullopt;
    }
    bool hasIp = false;
    for (const auto& item : params) hasIp = hasIp || item.first == u"ip";
    if (!hasIp) params.prepend({QStringLiteral("ip"), *ip});

    ApiRequest request;
    request.method = httpMethod;
    request.path = path;
    request.cancelToken = token;
    if (receiveTimeoutMs > 0) request.receiveTimeoutMs = receiveTimeoutMs;
    if (paramsInBody) {
        OrderedJson body;
        for (const auto& [key, value] : params) body.set(key, value);
        request.body = body.toJson();
        request.contentType = "application/json";
    } else {
        for (const auto& [key, value] : params) request.query.set(key, ApiCallHelpers::queryText(value));
    }
    const ApiReply reply = co_await send(request);
    const ApiResult<QJsonValue> body = handleResponse(request, reply);
    if (!body.ok()) {
        if (failure) *failure = body.error;
        qDebug().noquote() << kApiServiceLyricsTag + method + QStringLiteral(" 失败: ") + withoutUrlQueries(errorText(body.error));
        co_return std::nullopt;
    }
    co_return normalizeMapResponse(*body, method);
}

QString ApiService::withLyricTrackSuffix(const QString& path, int trackId) {
    if (trackId < 1) return path;
    static const QRegularExpression marker(QStringLiteral("(?:#|%23)(?:track(?:=|%3D)?)?\\d+$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || marker.match(trimmed).hasMatch()) return path;
    return trimmed + QStringLiteral("#track=") + QString::number(trackId);
}

void ApiService::normalizeFetchOriginSourceFields(QJsonObject& reply) {
    auto firstText = [&](std::initializer_list<const char*> keys) -> QString {
        for (const char* key : keys) {
            const QJsonValue v = reply.value(QLatin1String(key));
            if (v.isUndefined() || v.isNull()) continue;
            const QString text = ApiCallHelpers::queryText(v).trimmed();
            if (!text.isEmpty()) return text;
        }
        return {};
    };
    const QString fetch = firstText({"fetchSource", "fetch_source", "source"});
    const QString origin = firstText({"originSource", "origin_source"});
    const QString fetchValue = fetch.isEmpty() ? QStringLiteral("none") : fetch;
    reply.insert(QStringLiteral("fetchSource"), fetchValue);
    reply.insert(QStringLiteral("originSource"), origin.isEmpty() ? fetchValue : origin);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getLyricsV2(LyricQuery query) {
    if (!hasMusicPathOrTitle(query)) {
        qDebug().noquote() << kApiServiceLyricsTag + QStringLiteral("getLyricsV2 缺少必要参数（需要 musicPath、title 或 songId）");
        co_return std::nullopt;
    }
    auto reply = co_await deviceFeatureRequest(QStringLiteral("getLyricsV2"), QByteArrayLiteral("GET"),
                                               QStringLiteral("/music/getLyrics/v2/json"), lyricParams(query), false,
                                               35'000);
    if (reply) normalizeFetchOriginSourceFields(*reply);
    co_return reply;
}

QCoro::Task<std::optional<QJsonObject>> ApiService::searchLyricsByAi(LyricQuery query) {
    if (!hasMusicPathOrTitle(query)) {
        qDebug().noquote() << kApiServiceLyricsTag + QStringLiteral("searchLyricsByAi 缺少必要参数（需要 musicPath、title 或 songId）");
        co_return std::nullopt;
    }
    FeatureParams params = lyricParams(query);
    params.append({QStringLiteral("force_web_search"), true});
    co_return co_await deviceFeatureRequest(QStringLiteral("searchLyricsByAi"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/searchLyricsByAi/json"), params, true, 60'000);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::clearCurrentLyricCache(LyricQuery query) {
    co_return co_await deviceFeatureRequest(QStringLiteral("clearCurrentLyricCache"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/clearCurrentLyricCache/json"), lyricParams(query),
                                            true);
}

namespace {
// The song a manual lyric search starts from.
ApiService::LyricQuery manualLyricQuery(const QString& artist, const QString& musicPath, const QString& title, int trackId) {
    ApiService::LyricQuery query;
    query.artist = artist;
    query.musicPath = musicPath;
    query.title = title;
    query.trackId = trackId;
    return query;
}
}  // namespace

QCoro::Task<std::optional<QJsonObject>> ApiService::getManualLyricSearchSeed(QString artist, QString musicPath,
                                                                             QString title, int trackId) {
    const LyricQuery seed = manualLyricQuery(artist, musicPath, title, trackId);
    co_return co_await deviceFeatureRequest(
        QStringLiteral("getManualLyricSearchSeed"), QByteArrayLiteral("GET"), QStringLiteral("/music/getManualLyricSearchSeed/json"),
        lyricParams(seed), false);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::searchManualLyricCandidates(QString artist, QString musicPath,
                                                                                QString title, int trackId) {
    const LyricQuery seed = manualLyricQuery(artist, musicPath, title, trackId);
    co_return co_await deviceFeatureRequest(
        QStringLiteral("searchManualLyricCandidates"), QByteArrayLiteral("GET"), QStringLiteral("/music/searchManualLyricCandidates/json"),
        lyricParams(seed), false);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::applyManualLyricCandidate(QJsonObject candidate,
                                                                              QString musicPath, int trackId) {
    if (!musicPath.isEmpty() && !candidate.contains(QStringLiteral("music_path")))
        candidate.insert(QStringLiteral("music_path"), withLyricTrackSuffix(musicPath, trackId));
    completeManualBody(candidate, trackId);
    co_return co_await deviceFeatureRequest(QStringLiteral("applyManualLyricCandidate"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/applyManualLyricCandidate/json"),
                                            paramsOf(candidate), true);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::searchManualLyricsByAi(QJsonObject request, int trackId) {
    completeManualBody(request, trackId);
    co_return co_await deviceFeatureRequest(QStringLiteral("searchManualLyricsByAi"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/searchManualLyricsByAi/json"), paramsOf(request),
                                            true, 60'000);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::getLyricSettings() {
    co_return co_await deviceFeatureRequest(QStringLiteral("getLyricSettings"), QByteArrayLiteral("GET"),
                                            QStringLiteral("/music/getLyricSettings/json"), {}, false);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::updateLyricSettings(bool localEnabled, bool networkEnabled,
                                                                        bool aiEnabled, bool aiDisableAutoScroll) {
    FeatureParams params;
    params.append({QStringLiteral("local_enabled"), localEnabled});
    params.append({QStringLiteral("network_enabled"), networkEnabled});
    params.append({QStringLiteral("ai_enabled"), aiEnabled});
    params.append({QStringLiteral("ai_disable_auto_scroll"), aiDisableAutoScroll});
    co_return co_await deviceFeatureRequest(QStringLiteral("updateLyricSettings"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/updateLyricSettings/json"),
                                            params,
                                            true);
}

QCoro::Task<std::optional<QJsonObject>> ApiService::clearAllLyricCache() {
    co_return co_await deviceFeatureRequest(QStringLiteral("clearAllLyricCache"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/clearAllLyricCache/json"), {}, true);
}
