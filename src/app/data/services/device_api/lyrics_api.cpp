// Lyric routes and the call pattern the device feature routes share.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/lyrics_api.h"
#include "data/services/device_api/api_record_of.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_family_results.h"
#include "core/json/ordered_json.h"
#include <QRegularExpression>
#include "core/log/log_categories.h"

namespace {

const QString kApiServiceLyricsTag = QStringLiteral("[ApiService] ");

ApiService::FeatureParams lyricParams(const LyricsApi::LyricQuery& q) {
    ApiService::FeatureParams p;
    if (!q.musicPath.isEmpty())
        p.append({QStringLiteral("music_path"), LyricsApi::withLyricTrackSuffix(q.musicPath, q.trackId)});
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

bool hasMusicPathOrTitle(const LyricsApi::LyricQuery& q) {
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
    if (!path.isEmpty()) body.insert(QStringLiteral("music_path"), LyricsApi::withLyricTrackSuffix(path, trackId));
    if (!body.contains(QStringLiteral("track_id"))) body.insert(QStringLiteral("track_id"), trackId);
    if (!body.contains(QStringLiteral("cue_track_id"))) body.insert(QStringLiteral("cue_track_id"), trackId);
}

}  // namespace

LyricsApi::LyricsApi(ApiService& api) : m_api(api) {}



QString LyricsApi::withLyricTrackSuffix(const QString& path, int trackId) {
    if (trackId < 1) return path;
    static const QRegularExpression marker(QStringLiteral("(?:#|%23)(?:track(?:=|%3D)?)?\\d+$"),
                                           QRegularExpression::CaseInsensitiveOption);
    const QString trimmed = path.trimmed();
    if (trimmed.isEmpty() || marker.match(trimmed).hasMatch()) return path;
    return trimmed + QStringLiteral("#track=") + QString::number(trackId);
}

void LyricsApi::normalizeFetchOriginSourceFields(QJsonObject& reply) {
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

QCoro::Task<ApiResult<LyricsReply>> LyricsApi::getLyricsV2(LyricQuery query) {
    if (!hasMusicPathOrTitle(query)) {
        const QString missing = QStringLiteral("getLyricsV2 缺少必要参数（需要 musicPath、title 或 songId）");
        qCDebug(lcDeviceApi).noquote() << kApiServiceLyricsTag + missing;
        co_return ApiResult<LyricsReply>::failure(ApiError::make(ApiError::Kind::Other, missing));
    }
    auto reply = co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("getLyricsV2"), QByteArrayLiteral("GET"),
                                                           QStringLiteral("/music/getLyrics/v2/json"), lyricParams(query), false,
                                                           35'000);
    if (reply.ok()) normalizeFetchOriginSourceFields(*reply.value);
    co_return apiRecordOf<LyricsReply>(reply);
}

QCoro::Task<ApiResult<LyricDeepSearchReply>> LyricsApi::searchLyricsByAi(LyricQuery query) {
    if (!hasMusicPathOrTitle(query)) {
        const QString missing = QStringLiteral("searchLyricsByAi 缺少必要参数（需要 musicPath、title 或 songId）");
        qCDebug(lcDeviceApi).noquote() << kApiServiceLyricsTag + missing;
        co_return ApiResult<LyricDeepSearchReply>::failure(ApiError::make(ApiError::Kind::Other, missing));
    }
    ApiService::FeatureParams params = lyricParams(query);
    params.append({QStringLiteral("force_web_search"), true});
    co_return apiRecordOf<LyricDeepSearchReply>(co_await ApiFamilyResults::featureRequest(
        m_api, QStringLiteral("searchLyricsByAi"), QByteArrayLiteral("POST"), QStringLiteral("/music/searchLyricsByAi/json"),
        params, true, 60'000));
}

QCoro::Task<ApiResult<LyricsAck>> LyricsApi::clearCurrentLyricCache(LyricQuery query) {
    co_return apiRecordOf<LyricsAck>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("clearCurrentLyricCache"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/clearCurrentLyricCache/json"), lyricParams(query),
                                                        true));
}

namespace {
// The song a manual lyric search starts from.
LyricsApi::LyricQuery manualLyricQuery(const QString& artist, const QString& musicPath, const QString& title, int trackId) {
    LyricsApi::LyricQuery query;
    query.artist = artist;
    query.musicPath = musicPath;
    query.title = title;
    query.trackId = trackId;
    return query;
}
}  // namespace

QCoro::Task<ApiResult<LyricSearchSeed>> LyricsApi::getManualLyricSearchSeed(QString artist, QString musicPath,
                                                                        QString title, int trackId) {
    const LyricQuery seed = manualLyricQuery(artist, musicPath, title, trackId);
    co_return apiRecordOf<LyricSearchSeed>(co_await ApiFamilyResults::featureRequest(
        m_api, QStringLiteral("getManualLyricSearchSeed"), QByteArrayLiteral("GET"), QStringLiteral("/music/getManualLyricSearchSeed/json"),
        lyricParams(seed), false));
}

QCoro::Task<ApiResult<LyricCandidateList>> LyricsApi::searchManualLyricCandidates(QString artist, QString musicPath,
                                                                           QString title, int trackId) {
    const LyricQuery seed = manualLyricQuery(artist, musicPath, title, trackId);
    co_return apiRecordOf<LyricCandidateList>(co_await ApiFamilyResults::featureRequest(
        m_api, QStringLiteral("searchManualLyricCandidates"), QByteArrayLiteral("GET"), QStringLiteral("/music/searchManualLyricCandidates/json"),
        lyricParams(seed), false));
}

QCoro::Task<ApiResult<LyricApplyReply>> LyricsApi::applyManualLyricCandidate(QJsonObject candidate,
                                                                         QString musicPath, int trackId) {
    if (!musicPath.isEmpty() && !candidate.contains(QStringLiteral("music_path")))
        candidate.insert(QStringLiteral("music_path"), withLyricTrackSuffix(musicPath, trackId));
    completeManualBody(candidate, trackId);
    co_return apiRecordOf<LyricApplyReply>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("applyManualLyricCandidate"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/applyManualLyricCandidate/json"),
                                                        paramsOf(candidate), true));
}

QCoro::Task<ApiResult<LyricAiAnswer>> LyricsApi::searchManualLyricsByAi(QJsonObject request, int trackId) {
    completeManualBody(request, trackId);
    co_return apiRecordOf<LyricAiAnswer>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("searchManualLyricsByAi"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/searchManualLyricsByAi/json"), paramsOf(request),
                                                        true, 60'000));
}

QCoro::Task<ApiResult<LyricSettingsReply>> LyricsApi::getLyricSettings() {
    co_return apiRecordOf<LyricSettingsReply>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("getLyricSettings"), QByteArrayLiteral("GET"),
                                                        QStringLiteral("/music/getLyricSettings/json"), {}, false));
}

QCoro::Task<ApiResult<LyricsAck>> LyricsApi::updateLyricSettings(std::optional<bool> localEnabled,
                                                                   std::optional<bool> networkEnabled,
                                                                   std::optional<bool> aiEnabled,
                                                                   std::optional<bool> aiDisableAutoScroll) {
    // A value left out keeps the player's own.
    ApiService::FeatureParams params;
    if (localEnabled) params.append({QStringLiteral("local_enabled"), *localEnabled});
    if (networkEnabled) params.append({QStringLiteral("network_enabled"), *networkEnabled});
    if (aiEnabled) params.append({QStringLiteral("ai_enabled"), *aiEnabled});
    if (aiDisableAutoScroll) params.append({QStringLiteral("ai_disable_auto_scroll"), *aiDisableAutoScroll});
    co_return apiRecordOf<LyricsAck>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("updateLyricSettings"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/updateLyricSettings/json"),
                                                        params,
                                                        true));
}

QCoro::Task<ApiResult<LyricsAck>> LyricsApi::clearAllLyricCache() {
    co_return apiRecordOf<LyricsAck>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("clearAllLyricCache"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/clearAllLyricCache/json"), {}, true));
}
