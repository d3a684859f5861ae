// AI encyclopedia routes; the search can answer as newline-delimited JSON,
// which is read line by line as it arrives.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/api_request_run.h"
#include "data/services/device_api/encyclopedia_api.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/lyrics_api.h"
#include "data/services/device_api/ndjson_line_reader.h"
#include <QCoroSignal>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include "core/log/log_categories.h"

namespace {

const QString kApiServiceEncyclopediaTag = QStringLiteral("[ApiService] ");
// A plain (non-stream) reply is one small object; more than this is refused.
constexpr qint64 kPlainReplyCap = 4LL * 1024 * 1024;
constexpr int kStreamReceiveTimeoutMs = 60'000;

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

ApiError encyclopediaFormatError(const QString& message) { return ApiError::make(ApiError::Kind::Format, message); }

ApiError::Kind kindOfNetworkError(QNetworkReply::NetworkError error) {
    switch (error) {
    case QNetworkReply::OperationCanceledError: return ApiError::Kind::Cancelled;
    case QNetworkReply::TimeoutError: return ApiError::Kind::ReceiveTimeout;
    case QNetworkReply::SslHandshakeFailedError: return ApiError::Kind::BadCertificate;
    case QNetworkReply::UnknownNetworkError: return ApiError::Kind::Unknown;
    default: return ApiError::Kind::Connection;
    }
}

}  // namespace

EncyclopediaApi::EncyclopediaApi(ApiService& api) : m_api(api) {}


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

QCoro::Task<std::optional<QJsonObject>> EncyclopediaApi::getEncyclopedia(QString artist, QString title) {
    auto reply = co_await m_api.deviceFeatureRequest(QStringLiteral("getEncyclopedia"), QByteArrayLiteral("GET"),
                                               QStringLiteral("/music/getEncyclopedia/json"),
                                               encyclopediaParams(artist, title, false), false);
    if (reply) LyricsApi::normalizeFetchOriginSourceFields(*reply);
    co_return reply;
}

QCoro::Task<ApiResult<QJsonObject>> EncyclopediaApi::searchEncyclopediaByAi(QString artist, QString title,
                                                                       bool forceWebSearch, CancelToken token,
                                                                       QString deviceIp) {
    using Result = ApiResult<QJsonObject>;
    const ApiError cancelled = ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消"));
    const std::optional<QString> ip = m_api.resolveTargetDeviceIp(deviceIp);
    if (token.isCancelled()) co_return Result::failure(cancelled);
    ApiError failure;
    auto reply = co_await m_api.deviceFeatureRequest(QStringLiteral("searchEncyclopediaByAi"), QByteArrayLiteral("POST"),
                                               QStringLiteral("/music/searchEncyclopediaByAi/json"),
                                               encyclopediaParams(artist, title, forceWebSearch), false, 60'000,
                                               token, ip.value_or(QString()), &failure);
    if (failure.kind == ApiError::Kind::Cancelled || token.isCancelled()) co_return Result::failure(cancelled);
    if (!reply) co_return Result::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("none")));
    LyricsApi::normalizeFetchOriginSourceFields(*reply);
    co_return Result::success(*reply);
}

QCoro::Task<std::optional<QJsonObject>> EncyclopediaApi::getAiEncyclopediaSettings() {
    co_return co_await m_api.deviceFeatureRequest(QStringLiteral("getAiEncyclopediaSettings"), QByteArrayLiteral("GET"),
                                            QStringLiteral("/music/getAiEncyclopediaSettings/json"), {}, false);
}

QCoro::Task<std::optional<QJsonObject>> EncyclopediaApi::updateAiEncyclopediaSettings(bool autoParseEnabled) {
    ApiService::FeatureParams params;
    params.append({QStringLiteral("auto_parse_enabled"), autoParseEnabled});
    co_return co_await m_api.deviceFeatureRequest(QStringLiteral("updateAiEncyclopediaSettings"), QByteArrayLiteral("POST"),
                                            QStringLiteral("/music/updateAiEncyclopediaSettings/json"), params, false);
}

QCoro::Task<ApiError> EncyclopediaApi::streamEncyclopediaByAi(QString artist, QString title, bool forceWebSearch,
                                                         CancelToken token,
                                                         std::function<bool(const QJsonObject&)> onEvent) {
    const ApiError cancelled = ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消"));
    auto emitEvent = [&onEvent](QJsonObject event) {
        LyricsApi::normalizeFetchOriginSourceFields(event);
        return onEvent ? onEvent(event) : true;
    };

    const std::optional<QString> ip = m_api.resolveTargetDeviceIp();
    if (token.isCancelled()) co_return cancelled;
    if (!ip || ip->isEmpty()) {
        emitEvent(madeUpDoneEvent(503, QStringLiteral("device_ip_unavailable")));
        co_return ApiError{};
    }

    StrictUrlQuery query;
    query.set(QStringLiteral("ip"), *ip);
    for (const auto& [key, value] : encyclopediaParams(artist, title, forceWebSearch))
        query.set(key, ApiCallHelpers::queryText(value));
    const QString path = QStringLiteral("/music/searchEncyclopediaByAi/stream");
    const QUrl url = m_api.resolveRequestUrl(path, query);
    if (!url.isValid() || url.host().isEmpty())
        co_return ApiError::make(ApiError::Kind::Connection, QStringLiteral("no device endpoint for ") + path);

    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setHeader(QNetworkRequest::ContentTypeHeader, QByteArrayLiteral("application/json"));
    request.setRawHeader("Accept", "application/x-ndjson");
    request.setRawHeader("Accept-Encoding", "identity");
    request.setTransferTimeout(kStreamReceiveTimeoutMs);
    QPointer<ApiService> self(&m_api);
    QPointer<QNetworkReply> reply = m_api.network().post(request, QByteArray());
    // The reply goes when this call ends, however it ends.
    struct ReplyGuard {
        QPointer<QNetworkReply> reply;
        ~ReplyGuard() {
            if (!reply) return;
            reply->disconnect();
            reply->abort();
            reply->deleteLater();
        }
    } guard{reply};

    NdjsonLineReader lines(kEncyclopediaLineCap);
    QByteArray plainBody;
    bool headersSeen = false;
    bool ndjson = false;
    bool receivedAny = false;

    // Handles one complete line; true when the stream is over (terminal event or listener stop).
    bool over = false;
    std::optional<ApiError> ended;
    auto handleLine = [&](const QByteArray& raw) {
        QString text;
        if (!NdjsonLineReader::decodeUtf8(raw, &text)) {
            ended = encyclopediaFormatError(QStringLiteral("AI百科流式响应格式错误"));
            return;
        }
        text = text.trimmed();
        if (text.isEmpty()) return;
        const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
        if (!doc.isObject()) {
            ended = encyclopediaFormatError(QStringLiteral("AI百科流式响应格式错误"));
            return;
        }
        const QJsonObject event = doc.object();
        if (!emitEvent(event) || isAiEncyclopediaTerminalEvent(event)) over = true;
    };

    while (!ended && !over) {
        if (token.isCancelled()) co_return cancelled;
        if (!reply) co_return ApiError::make(ApiError::Kind::Connection, QStringLiteral("reply lost"));
        if (!headersSeen && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid()) {
            headersSeen = true;
            const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
            if (status < 200 || status > 299) {
                ApiRequest asSent;
                asSent.method = "POST";
                asSent.path = path;
                m_api.notifyMissingApiIfNeeded(asSent, status);
                co_return ApiError::make(ApiError::Kind::BadResponse, QStringLiteral("HTTP错误: %1").arg(status),
                                         status);
            }
            ndjson = reply->header(QNetworkRequest::ContentTypeHeader)
                         .toString()
                         .toLower()
                         .contains(QStringLiteral("application/x-ndjson"));
        }
        if (headersSeen) {
            const QByteArray chunk = reply->readAll();
            receivedAny = receivedAny || !chunk.isEmpty();
            if (ndjson) {
                for (const QByteArray& line : lines.feed(chunk)) {
                    if (token.isCancelled()) co_return cancelled;
                    handleLine(line);
                    if (ended || over) break;
                }
                if (lines.hasError()) ended = encyclopediaFormatError(QStringLiteral("AI百科流式响应格式错误"));
            } else {
                plainBody += chunk;
                if (plainBody.size() > kPlainReplyCap) ended = encyclopediaFormatError(QStringLiteral("AI百科响应格式错误"));
            }
            if (ended || over) break;
        }
        if (reply->isFinished()) {
            if (!headersSeen || (reply->error() != QNetworkReply::NoError && reply->error() < 200)) {
                const ApiError e = ApiError::make(kindOfNetworkError(reply->error()), reply->errorString());
                qCDebug(lcDeviceApi).noquote() << kApiServiceEncyclopediaTag + QStringLiteral("请求错误: ") + ApiService::withoutUrlQueries(e.toString());
                co_return e;
            }
            break;
        }
        ApiWaitRace race;
        QObject::connect(reply, &QNetworkReply::readyRead, &race, [&race] { race.settle(0); });
        QObject::connect(reply, &QNetworkReply::metaDataChanged, &race, [&race] { race.settle(0); });
        QObject::connect(reply, &QNetworkReply::finished, &race, [&race] { race.settle(1); });
        QObject::connect(token.notifier(), &CancelTokenState::cancelledNow, &race, [&race] { race.settle(2); });
        co_await qCoro(&race, &ApiWaitRace::settled);
        if (!self) co_return cancelled;
    }
    if (ended) co_return *ended;
    if (over) {
        if (token.isCancelled()) co_return cancelled;
        co_return ApiError{};
    }

    // The body ended.
    if (!receivedAny) co_return encyclopediaFormatError(QStringLiteral("AI百科流式响应为空"));
    if (ndjson) {
        const QByteArray rest = lines.takeRest();
        if (!rest.isEmpty()) handleLine(rest);
        if (ended) co_return *ended;
        if (token.isCancelled()) co_return cancelled;
        if (over) co_return ApiError{};
        co_return encyclopediaFormatError(QStringLiteral("AI百科流式响应未正常结束"));
    }

    QString text;
    if (!NdjsonLineReader::decodeUtf8(plainBody, &text)) co_return encyclopediaFormatError(QStringLiteral("AI百科响应格式错误"));
    if (token.isCancelled()) co_return cancelled;
    const QJsonDocument doc = QJsonDocument::fromJson(text.toUtf8());
    if (!doc.isObject()) co_return encyclopediaFormatError(QStringLiteral("AI百科响应格式错误"));
    const QJsonObject object = doc.object();
    if (!ApiService::isUnknownRequestPathPayload(object)) {
        emitEvent(object);
        co_return ApiError{};
    }
    // Older firmware lacks the stream route: one terminal event from the plain search.
    const ApiResult<QJsonObject> fallback = co_await searchEncyclopediaByAi(artist, title, forceWebSearch, token, *ip);
    if (!self) co_return cancelled;
    if (fallback.error.kind == ApiError::Kind::Cancelled) co_return fallback.error;
    if (!fallback.ok()) {
        emitEvent(madeUpDoneEvent(500, QStringLiteral("ai_encyclopedia_search_failed")));
        co_return ApiError{};
    }
    QJsonObject done = *fallback;
    done.insert(QStringLiteral("event"), QStringLiteral("done"));
    done.insert(QStringLiteral("done"), true);
    emitEvent(done);
    co_return ApiError{};
}
