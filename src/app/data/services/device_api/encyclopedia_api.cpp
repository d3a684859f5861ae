// AI encyclopedia routes; the search can answer as newline-delimited JSON,
// which is read line by line as it arrives.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/encyclopedia_api.h"
#include "data/services/device_api/api_record_of.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_family_results.h"
#include "data/services/device_api/lyrics_api.h"
#include "data/services/device_api/ndjson_line_reader.h"
#include "core/log/log_categories.h"
#include <QJsonDocument>
#include <QPointer>

namespace {

// A plain (non-stream) reply is one small object; more than this is refused.
constexpr qint64 kPlainReplyCap = 4LL * 1024 * 1024;
constexpr int kStreamReceiveTimeoutMs = 60'000;
const QString kStreamUnfinished = QStringLiteral("AI百科流式响应未正常结束");

ApiService::FeatureParams encyclopediaParams(const QString& artist, const QString& title, bool forceWebSearch) {
    ApiService::FeatureParams p;
    if (!title.trimmed().isEmpty()) p.append({QStringLiteral("title"), title.trimmed()});
    if (!artist.trimmed().isEmpty()) p.append({QStringLiteral("artist"), artist.trimmed()});
    if (forceWebSearch) p.append({QStringLiteral("force_web_search"), true});
    return p;
}

QJsonObject madeUpDoneEvent(int code, const QString& message) {
    return {{QStringLiteral("code"), code},          {QStringLiteral("message"), message},
            {QStringLiteral("content"), QString()},  {QStringLiteral("hasData"), false},
            {QStringLiteral("event"), QStringLiteral("done")}, {QStringLiteral("done"), true}};
}

}  // namespace

EncyclopediaApi::EncyclopediaApi(ApiService& api, StreamLimits limits) : m_api(api), m_limits(limits) {}


bool EncyclopediaApi::isAiEncyclopediaTerminalEvent(const QJsonObject& event) {
    const QJsonValue done = event.value(QStringLiteral("done"));
    if (done.isBool() && done.toBool()) return true;
    if (done.isDouble() && done.toDouble() != 0) return true;
    if (done.isString()) {
        const QString t = done.toString().trimmed().toLower();
        if (t == u"true" || t == u"1") return true;
    }
    const QJsonValue name = event.value(QStringLiteral("event"));
    return !name.isUndefined() && !name.isNull() &&
           ApiCallHelpers::queryText(name).trimmed().toLower() == u"done";
}

QCoro::Task<ApiResult<EncyclopediaArticle>> EncyclopediaApi::getEncyclopedia(QString artist, QString title) {
    co_return apiRecordOf<EncyclopediaArticle>(co_await ApiFamilyResults::featureRequest(
        m_api, QStringLiteral("getEncyclopedia"), QByteArrayLiteral("GET"), QStringLiteral("/music/getEncyclopedia/json"),
        encyclopediaParams(artist, title, false), false));
}

QCoro::Task<ApiResult<QJsonObject>> EncyclopediaApi::searchEncyclopediaByAi(QString artist, QString title,
                                                                       bool forceWebSearch, CancelToken token,
                                                                       QString deviceIp) {
    using Result = ApiResult<QJsonObject>;
    const ApiError cancelled = ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消"));
    const std::optional<QString> ip = m_api.resolveTargetDeviceIp(deviceIp);
    if (token.isCancelled()) co_return Result::failure(cancelled);
    ApiResult<QJsonObject> reply = co_await ApiFamilyResults::featureRequest(
        m_api, QStringLiteral("searchEncyclopediaByAi"), QByteArrayLiteral("POST"),
        QStringLiteral("/music/searchEncyclopediaByAi/json"), encyclopediaParams(artist, title, forceWebSearch), false,
        60'000, token, ip.value_or(QString()));
    if (reply.error.kind == ApiError::Kind::Cancelled || token.isCancelled()) co_return Result::failure(cancelled);
    if (reply.ok()) LyricsApi::normalizeFetchOriginSourceFields(*reply.value);
    co_return reply;
}

QCoro::Task<ApiResult<AiEncyclopediaSettings>> EncyclopediaApi::getAiEncyclopediaSettings() {
    co_return apiRecordOf<AiEncyclopediaSettings>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("getAiEncyclopediaSettings"), QByteArrayLiteral("GET"),
                                                        QStringLiteral("/music/getAiEncyclopediaSettings/json"), {}, false));
}

QCoro::Task<ApiResult<AiEncyclopediaSettings>> EncyclopediaApi::updateAiEncyclopediaSettings(bool autoParseEnabled) {
    ApiService::FeatureParams params;
    params.append({QStringLiteral("auto_parse_enabled"), autoParseEnabled});
    co_return apiRecordOf<AiEncyclopediaSettings>(co_await ApiFamilyResults::featureRequest(m_api, QStringLiteral("updateAiEncyclopediaSettings"), QByteArrayLiteral("POST"),
                                                        QStringLiteral("/music/updateAiEncyclopediaSettings/json"), params, false));
}

QCoro::Task<ApiDone> EncyclopediaApi::streamEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                             CancelToken token,
                                                             std::function<bool(const QJsonObject&)> onEvent) {
    const ApiError cancelled = ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消"));
    auto emitEvent = [&onEvent](QJsonObject event) {
        LyricsApi::normalizeFetchOriginSourceFields(event);
        return onEvent ? onEvent(event) : true;
    };

    const std::optional<QString> ip = m_api.resolveTargetDeviceIp();
    if (token.isCancelled()) co_return ApiDone::failure(cancelled);
    if (!ip || ip->isEmpty()) {
        emitEvent(madeUpDoneEvent(503, QStringLiteral("device_ip_unavailable")));
        co_return ApiFamilyResults::done();
    }

    ApiRequest request;
    request.method = "POST";
    request.path = QStringLiteral("/music/searchEncyclopediaByAi/stream");
    request.query.set(QStringLiteral("ip"), *ip);
    for (const auto& [key, value] : encyclopediaParams(artist, title, forceWebSearch))
        request.query.set(key, ApiCallHelpers::queryText(value));
    request.headers.append({QByteArrayLiteral("Accept"), QByteArrayLiteral("application/x-ndjson")});
    request.headers.append({QByteArrayLiteral("Accept-Encoding"), QByteArrayLiteral("identity")});
    request.receiveTimeoutMs = kStreamReceiveTimeoutMs;
    request.overallTimeoutMs = m_limits.durationMs;
    request.cancelToken = token;

    NdjsonLineReader lines(m_limits.lineBytes);
    QByteArray plainBody;
    bool ndjson = false;
    bool receivedAny = false;
    bool over = false;  // a terminal event came or the listener stopped
    std::optional<ApiError> ended;
    const ApiError unfinished = ApiFamilyResults::formatError(kStreamUnfinished);
    qint64 streamedBytes = 0;
    int eventCount = 0;
    // One line says which ceiling stopped the stream.
    auto stopAt = [&](const QString& what) {
        qCWarning(lcDeviceApi).noquote() << QStringLiteral("[EncyclopediaApi] stream stopped: %1 (%2 bytes, %3 events)")
                                                .arg(what)
                                                .arg(streamedBytes)
                                                .arg(eventCount);
        ended = unfinished;
    };

    // Counted line by line, so where the peer's chunks split makes no
    // difference; the line reader bounds what waits for its newline.
    auto handleLine = [&](const QByteArray& raw) {
        streamedBytes += raw.size() + 1;
        if (streamedBytes > m_limits.totalBytes) {
            stopAt(QStringLiteral("more than %1 bytes").arg(m_limits.totalBytes));
            return;
        }
        QString text;
        if (!NdjsonLineReader::decodeUtf8(raw, &text)) {
            ended = ApiFamilyResults::formatError(QStringLiteral("AI百科流式响应格式错误"));
            return;
        }
        text = text.trimmed();
        if (text.isEmpty()) return;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (!doc.isObject()) {
            ended = ApiFamilyResults::formatError(QStringLiteral("AI百科流式响应格式错误"));
            return;
        }
        if (++eventCount > m_limits.events) {
            stopAt(QStringLiteral("more than %1 events").arg(m_limits.events));
            return;
        }
        const QJsonObject event = doc.object();
        if (!emitEvent(event) || isAiEncyclopediaTerminalEvent(event)) over = true;
    };
    request.onHeaders = [&ndjson](const ApiReply& head) {
        ndjson = head.header("Content-Type").toLower().contains("application/x-ndjson");
    };
    // Returning false ends the request; `ended` or `over` says why.
    request.onChunk = [&](const QByteArray& chunk) {
        receivedAny = true;
        if (!ndjson) {
            plainBody += chunk;
            if (plainBody.size() > kPlainReplyCap) ended = ApiFamilyResults::formatError(QStringLiteral("AI百科响应格式错误"));
            return !ended;
        }
        for (const QByteArray& line : lines.feed(chunk)) {
            if (token.isCancelled()) {
                ended = cancelled;
                return false;
            }
            handleLine(line);
            if (ended || over) return false;
        }
        if (lines.hasError()) ended = ApiFamilyResults::formatError(QStringLiteral("AI百科流式响应格式错误"));
        return !ended;
    };

    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(std::move(request));
    if (!self) co_return ApiDone::failure(cancelled);
    if (ended) co_return ApiDone::failure(*ended);
    if (over) co_return token.isCancelled() ? ApiDone::failure(cancelled) : ApiFamilyResults::done();
    if (token.isCancelled()) co_return ApiDone::failure(cancelled);
    if (reply.error.kind == ApiError::Kind::Timeout) {
        stopAt(QStringLiteral("longer than %1 ms").arg(m_limits.durationMs));
        co_return ApiDone::failure(unfinished);
    }
    if (!reply.ok()) {
        if (reply.error.kind == ApiError::Kind::BadResponse)
            co_return ApiDone::failure(ApiError::make(ApiError::Kind::BadResponse,
                                                      QStringLiteral("HTTP错误: %1").arg(reply.error.status),
                                                      reply.error.status));
        co_return ApiDone::failure(reply.error);
    }

    // The body ended.
    if (!receivedAny) co_return ApiDone::failure(ApiFamilyResults::formatError(QStringLiteral("AI百科流式响应为空")));
    if (ndjson) {
        const QByteArray rest = lines.takeRest();
        if (!rest.isEmpty()) handleLine(rest);
        if (ended) co_return ApiDone::failure(*ended);
        if (token.isCancelled()) co_return ApiDone::failure(cancelled);
        if (over) co_return ApiFamilyResults::done();
        co_return ApiDone::failure(unfinished);
    }

    QString text;
    if (!NdjsonLineReader::decodeUtf8(plainBody, &text))
        co_return ApiDone::failure(ApiFamilyResults::formatError(QStringLiteral("AI百科响应格式错误")));
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) co_return ApiDone::failure(ApiFamilyResults::formatError(QStringLiteral("AI百科响应格式错误")));
    const QJsonObject object = doc.object();
    if (!ApiService::isUnknownRequestPathPayload(object)) {
        emitEvent(object);
        co_return ApiFamilyResults::done();
    }
    // Older firmware lacks the stream route: one terminal event from the plain search.
    const ApiResult<QJsonObject> fallback = co_await searchEncyclopediaByAi(artist, title, forceWebSearch, token, *ip);
    if (!self) co_return ApiDone::failure(cancelled);
    if (fallback.error.kind == ApiError::Kind::Cancelled) co_return ApiDone::failure(fallback.error);
    if (!fallback.ok()) {
        emitEvent(madeUpDoneEvent(500, QStringLiteral("ai_encyclopedia_search_failed")));
        co_return ApiFamilyResults::done();
    }
    QJsonObject done = *fallback;
    done.insert(QStringLiteral("event"), QStringLiteral("done"));
    done.insert(QStringLiteral("done"), true);
    emitEvent(done);
    co_return ApiFamilyResults::done();
}
