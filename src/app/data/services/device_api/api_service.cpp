#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_transport.h"
#include "core/log/secret_keys.h"
#include "data/services/device_api/api_request_run.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/json/json_reader.h"
#include "core/json/ordered_json.h"
#include "core/net/network_utils.h"
#include "data/models/device/service_info.h"
#include "data/services/session/current_device_source.h"
#include "data/services/device_api/api_call_helpers.h"
#include <QCoroSignal>
#include <QJsonDocument>
#include <QNetworkAccessManager>
#include <QNetworkRequest>
#include <QRegularExpression>
#include <cmath>
#include "core/log/log_categories.h"

namespace {

constexpr auto kApiServiceTag = "[ApiService] ";

QString systemLocalAddressToward(const QString& host) {
    return NetworkUtils::getLocalIPAddress(host.trimmed()).value_or(QString());
}

QString devicePort(int port) { return QString::number(port > 0 ? port : ApiService::kDefaultDevicePort); }

}  // namespace

// ---- construction ------------------------------------------------------------

ApiService::ApiService(QNetworkAccessManager* network, Clock& clock, LocalAddressLookup localAddress, QObject* parent)
    : QObject(parent),
      m_network(network ? network : new QNetworkAccessManager(this)),
      m_clock(&clock),
      m_transport(new ApiTransport(*m_clock, this)),
      m_localAddress(localAddress ? std::move(localAddress) : LocalAddressLookup(systemLocalAddressToward)) {
    // Redirects would carry a request to another host than the bound device.
    m_network->setRedirectPolicy(QNetworkRequest::ManualRedirectPolicy);
}

ApiService::~ApiService() = default;

void ApiService::close() { m_transport->close(); }

ApiService::Device ApiService::deviceFrom(const ServiceInfo& info) {
    return {info.name, info.address, static_cast<int>(info.port), info.sn.value_or(QString())};
}

std::optional<CurrentDevice> ApiService::boundDevice() const {
    if (!m_currentDeviceSource) return std::nullopt;
    CurrentDevice device = m_currentDeviceSource->currentDeviceValue();
    if (!device.isSet()) return std::nullopt;
    return device;
}

quint64 ApiService::deviceEndpointGeneration() const {
    return m_currentDeviceSource ? m_currentDeviceSource->currentDeviceValue().endpointGeneration : 0;
}

QString ApiService::baseUrl() const {
    // The secondary slot serves only while no current device is bound, so it
    // cannot redirect the current device's requests.
    if (const auto device = boundDevice())
        return QStringLiteral("http://") + device->address.trimmed() + u':' + devicePort(device->port);
    return m_secondaryBaseUrl;
}

qint64 ApiService::nowMicros() const { return m_clock->uniqueWallMicros(); }

// ---- transport -----------------------------------------------------------------

QUrl ApiService::resolveRequestUrl(const QString& path, const StrictUrlQuery& query) const {
    const QUrl given(path);
    QUrl url;
    if (given.isValid() && !given.scheme().isEmpty()) {
        url = given;
    } else {
        const QString base = baseUrl().trimmed();
        if (base.isEmpty()) return {};
        url = QUrl(base).resolved(QUrl(path));
    }
    return query.applyTo(url);
}

bool ApiService::hostMatchesCurrentDevice(const QUrl& url, const CurrentDevice& device) const {
    return url.host() == device.address.trimmed() && url.port(kDefaultDevicePort) == devicePort(device.port).toInt();
}

std::optional<quint64> ApiService::tagCurrentDeviceRequest(ApiRequest& request, const QUrl& url) {
    const auto device = boundDevice();
    if (!device) return std::nullopt;
    if (request.deviceEndpointGeneration && *request.deviceEndpointGeneration != device->endpointGeneration)
        return std::nullopt;  // belongs to an older endpoint
    if (!hostMatchesCurrentDevice(url, *device)) return std::nullopt;
    const quint64 generation = request.deviceEndpointGeneration.value_or(device->endpointGeneration);
    request.deviceEndpointGeneration = generation;
    const quint64 token = ++m_deviceRequestTokenSeed;
    m_activeDeviceHttpRequests.insert(token, {generation, m_clock->now()});
    return token;
}

void ApiService::finishCurrentDeviceRequest(std::optional<quint64> token) {
    if (token) m_activeDeviceHttpRequests.remove(*token);
}

std::optional<QDateTime> ApiService::oldestActiveDeviceHttpRequestStartedAt() const {
    std::optional<QDateTime> oldest;
    const quint64 current = deviceEndpointGeneration();
    for (const auto& activity : m_activeDeviceHttpRequests)
        if (activity.deviceEndpointGeneration == current &&
            (!oldest || activity.startedAt < *oldest))
            oldest = activity.startedAt;
    return oldest;
}

void ApiService::notifyDeviceHttpSuccessIfValid(const ApiRequest& request, const ApiReply& reply) {
    if (reply.status < 200 || reply.status > 299) return;
    if (!isValidDeviceBusinessPayload(reply.url.path(), reply.json())) return;
    if (!request.deviceEndpointGeneration) return;
    const auto device = boundDevice();
    if (!device || *request.deviceEndpointGeneration != device->endpointGeneration) return;
    if (!hostMatchesCurrentDevice(reply.url, *device)) return;
    emit deviceHttpSuccess({reply.url.host(), reply.url.port(kDefaultDevicePort), reply.url.path(),
                            *request.deviceEndpointGeneration});
}

void ApiService::notifyMissingApiIfNeeded(const ApiRequest& request, int status) {
    if (request.suppressApiCompatibilityNotification) return;
    if (status != 404 && status != 405) return;
    emitApiCompatibilityEvent(QString::fromLatin1(request.method), request.path, status);
}

void ApiService::emitApiCompatibilityEvent(const QString& method, const QString& path, int status) {
    const QString upper = method.toUpper();
    const QString route = path.isEmpty() ? QStringLiteral("/") : path;
    const QString key = upper + u' ' + route;
    const qint64 now = m_clock->nowMs();
    const auto last = m_lastApiCompatibilityEventAtMs.constFind(key);
    if (last != m_lastApiCompatibilityEventAtMs.constEnd() && now - *last < kCompatibilityEventWindowMs) return;
    m_lastApiCompatibilityEventAtMs.insert(key, now);
    qCDebug(lcDeviceApi).noquote() << "[ApiCompatibility] missing api: " + key + " status=" +
                              (status > 0 ? QString::number(status) : QStringLiteral("-"));
    emit apiCompatibilityEvent({upper, route, status});
}

QCoro::Task<ApiReply> ApiService::send(ApiRequest request) {
    const QUrl url = resolveRequestUrl(request.path, request.query);
    if (!url.isValid() || url.host().isEmpty()) {
        ApiReply reply;
        reply.error = ApiError::make(ApiError::Kind::Connection,
                                     QStringLiteral("no device endpoint for ") + request.path);
        qCDebug(lcDeviceApi).noquote() << kApiServiceTag + QStringLiteral("请求错误: ") + reply.error.message;
        co_return reply;
    }
    if (request.cancelToken.isCancelled()) {
        ApiReply reply;
        reply.url = url;
        reply.error = ApiError::make(ApiError::Kind::Cancelled, request.cancelToken.reason());
        co_return reply;
    }

    if (const qint64 cap = ApiRequest::recordRouteBodyBytes(url.path()); cap > 0)
        request.maxBodyBytes = request.maxBodyBytes > 0 ? qMin(request.maxBodyBytes, cap) : cap;
    QNetworkRequest networkRequest(url);
    networkRequest.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    if (!request.contentType.isEmpty() && request.method.toUpper() != "GET")
        networkRequest.setHeader(QNetworkRequest::ContentTypeHeader, request.contentType);
    for (const auto& [name, value] : request.headers) networkRequest.setRawHeader(name, value);

    // Request hook: count the request as activity toward the current device.
    const std::optional<quint64> token = tagCurrentDeviceRequest(request, url);

    QPointer<ApiService> self(this);
    ApiReply reply = co_await m_transport->run(request, networkRequest);
    if (!self) co_return reply;

    if (reply.ok()) {
        // Response hook: success evidence, then untagging.
        notifyDeviceHttpSuccessIfValid(request, reply);
        finishCurrentDeviceRequest(token);
    } else {
        // Error hook: untagging, log, missing-route notice.
        finishCurrentDeviceRequest(token);
        qCDebug(lcDeviceApi).noquote() << kApiServiceTag + QStringLiteral("请求错误: ") + reply.error.toString() + QStringLiteral(" url=") +
                                  urlForLog(url);
        if (reply.error.kind == ApiError::Kind::BadResponse) notifyMissingApiIfNeeded(request, reply.error.status);
    }
    co_return reply;
}

ApiResult<QJsonValue> ApiService::handleResponse(const ApiRequest& request, const ApiReply& reply) {
    if (!reply.ok()) return ApiResult<QJsonValue>::failure(reply.error);
    if (reply.status >= 200 && reply.status <= 299) return ApiResult<QJsonValue>::success(reply.json());
    notifyMissingApiIfNeeded(request, reply.status);
    ApiError e = ApiError::make(ApiError::Kind::BadResponse, QStringLiteral("HTTP错误: %1").arg(reply.status),
                                reply.status);
    e.body = reply.body;
    return ApiResult<QJsonValue>::failure(e);
}

QString ApiService::errorText(const ApiError& error) {
    switch (error.kind) {
    case ApiError::Kind::ConnectTimeout:
    case ApiError::Kind::SendTimeout:
    case ApiError::Kind::ReceiveTimeout:
        return QStringLiteral("连接超时");
    case ApiError::Kind::BadResponse:
        return QStringLiteral("HTTP错误: %1").arg(error.status);
    case ApiError::Kind::Connection:
        return QStringLiteral("连接错误: ") + error.message;
    case ApiError::Kind::Cancelled:
        return QStringLiteral("请求被取消");
    case ApiError::Kind::BadCertificate:
        return QStringLiteral("证书错误: ") + error.message;
    case ApiError::Kind::Unknown:
        return QStringLiteral("未知错误: ") + error.message;
    default:
        return error.message;
    }
}

QString ApiService::handleError(const ApiError& error) {
    qCDebug(lcDeviceApi).noquote() << kApiServiceTag + QStringLiteral("网络错误: ") + error.kindName() + QStringLiteral(" - ") +
                              error.message;
    if (error.hasReply()) qCDebug(lcDeviceApi).noquote() << kApiServiceTag + QStringLiteral("响应状态码: %1").arg(error.status);
    return errorText(error);
}

QCoro::Task<ApiResult<QJsonValue>> ApiService::get(const QString& path, const StrictUrlQuery& query) {
    ApiRequest request;
    request.path = path;
    request.query = query;
    const ApiReply reply = co_await send(request);
    ApiResult<QJsonValue> result = handleResponse(request, reply);
    if (!result.ok() && result.error.isTransport()) result.error.message = handleError(result.error);
    co_return result;
}

// ---- library-load coordination -------------------------------------------------

void ApiService::endCurrentPlayingRequest() {
    m_currentPlayingRequestRunning = false;
    emit currentPlayingRequestFinished();
}

ApiService::MusicListLoadScope::MusicListLoadScope(ApiService* service) : m_service(service) {
    ++m_service->m_activeMusicListRequestCount;
}

ApiService::MusicListLoadScope::~MusicListLoadScope() {
    if (m_service) --m_service->m_activeMusicListRequestCount;
}

namespace {
constexpr qint64 kMusicListWaitMs = 15'000;
}  // namespace

QCoro::Task<ApiError> ApiService::waitForCurrentPlayingRequestBeforeMusicList(CancelToken token) {
    if (!m_currentPlayingRequestRunning) co_return ApiError{};
    qCDebug(lcDeviceApi).noquote() << "[MusicList] 等待已发起的当前播放请求结束";
    enum Outcome { Finished, Cancelled };
    const auto latch = AsyncLatch::create();
    connect(this, &ApiService::currentPlayingRequestFinished, latch.get(), [raw = latch.get()] { raw->openWith(Finished); });
    connect(token.notifier(), &CancelTokenState::cancelledNow, latch.get(), [raw = latch.get()] { raw->openWith(Cancelled); });
    if (token.isCancelled()) latch->openWith(Cancelled);
    const bool settled = co_await AsyncLatch::wait(latch, *m_clock, kMusicListWaitMs);
    const int outcome = settled ? latch->outcome() : -1;
    if (outcome == Cancelled) co_return ApiError::make(ApiError::Kind::Cancelled, token.reason());
    if (!settled) qCDebug(lcDeviceApi).noquote() << "[MusicList] 当前播放请求等待超时，继续加载单曲列表";
    co_return ApiError{};
}

// ---- endpoint fence -------------------------------------------------------------

ApiResult<ApiService::DeviceEndpointSnapshot> ApiService::captureDeviceEndpoint(const QString& path) const {
    const QString base = baseUrl().trimmed();
    const QUrl parsed(base, QUrl::StrictMode);
    if (base.isEmpty() || !parsed.isValid() || parsed.isRelative() || parsed.host().isEmpty())
        return ApiResult<DeviceEndpointSnapshot>::failure(ApiError::make(
            ApiError::Kind::EndpointUnavailable, QStringLiteral("device_endpoint_unavailable(") + path + u')'));
    return ApiResult<DeviceEndpointSnapshot>::success({base, parsed.resolved(QUrl(path)), deviceEndpointGeneration()});
}

ApiError ApiService::ensureDeviceEndpointCurrent(const DeviceEndpointSnapshot& snapshot) const {
    if (snapshot.deviceEndpointGeneration == deviceEndpointGeneration() && snapshot.baseUrl == baseUrl().trimmed())
        return {};
    return ApiError::make(ApiError::Kind::StaleEndpoint,
                          QStringLiteral("stale_device_endpoint(") + snapshot.uri.path() + u')');
}

QCoro::Task<ApiResult<ApiReply>> ApiService::sendFenced(ApiRequest request) {
    using Result = ApiResult<ApiReply>;
    const ApiResult<DeviceEndpointSnapshot> snapshot = captureDeviceEndpoint(request.path);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    request.path = snapshot->uri.toString();
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    QPointer<ApiService> self(this);
    ApiReply reply = co_await send(std::move(request));
    if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("service gone")));
    if (ApiError stale = ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    co_return Result::success(std::move(reply));
}

bool ApiService::isRouteMissingStatus(int status) { return status == 404 || status == 405 || status == 501; }

// ---- reply helpers ----------------------------------------------------------------

bool ApiService::isSuccessfulCommandResponse(const QJsonObject& reply) {
    return JsonReader::isSuccessCode(reply.value(QStringLiteral("code")));
}

bool ApiService::isTruthyDataFlag(const QJsonValue& value) {
    if (value.isBool()) return value.toBool();
    if (value.isDouble()) return value.toDouble() == 1.0;
    if (value.isString()) return value.toString() == u"1" || value.toString() == u"true";
    return false;
}

bool ApiService::isValidDeviceBusinessPayload(const QString& path, const QJsonValue& body) {
    if (!body.isObject()) return false;
    const QJsonObject o = body.toObject();
    const QJsonValue code = o.value(QStringLiteral("code"));
    if (!code.isUndefined() && !code.isNull()) return isSuccessfulCommandResponse(o);
    auto has = [&o](const char* key) { return o.contains(QLatin1String(key)); };
    if (path == u"/service/capabilities") return has("protocolVersion") || has("features");
    if (path == u"/music/current_playlist/current_playing") return has("data") || has("currentIndex") || has("isPlaying");
    if (path == u"/music/progress")
        return has("hasActivePlayback") && (has("current") || has("playPosition")) && has("duration");
    if (path == u"/music/now_playing/v2") return has("serviceInstanceId") && has("snapshotRevision");
    return false;
}

bool ApiService::isUnknownRequestPathPayload(const QJsonObject& reply) {
    const QString text =
        JsonReader::textForm(JsonReader::first(reply, {QStringLiteral("message"), QStringLiteral("msg"), QStringLiteral("error")}))
            .value_or(QString())
            .trimmed()
            .toLower();
    return text == u"unknown request path" || text.startsWith(u"unknown request path:");
}

bool ApiService::isUnknownRequestPathMessage(const QJsonValue& value) {
    if (value.isUndefined() || value.isNull()) return false;
    const QString text = JsonReader::textForm(value).value_or(QString()).trimmed().toLower();
    return text.contains(u"unknown request path") || text.contains(u"no handler");
}

std::optional<QJsonObject> ApiService::normalizeMapResponse(const QJsonValue& body, const QString& label) {
    return normalizeMapResult(body, label).value;
}

ApiResult<QJsonObject> ApiService::normalizeMapResult(const QJsonValue& body, const QString& label) {
    using Result = ApiResult<QJsonObject>;
    const auto fail = [&label](const QString& what) {
        qCDebug(lcDeviceApi).noquote() << u'[' + label + QStringLiteral("] ") + what;
        return Result::failure(ApiError::make(ApiError::Kind::Format, label + u' ' + what));
    };
    if (body.isObject()) return Result::success(body.toObject());
    if (body.isString() && !body.toString().isEmpty()) {
        QJsonParseError error;
        const QJsonDocument doc = QJsonDocument::fromJson(body.toString().toUtf8(), &error);
        if (error.error != QJsonParseError::NoError) return fail(QStringLiteral("解析响应失败: ") + error.errorString());
        if (doc.isObject()) return Result::success(doc.object());
        return fail(QStringLiteral("响应格式异常: List"));
    }
    return fail(QStringLiteral("响应格式异常: ") + ApiCallHelpers::typeName(body));
}

ApiResult<QJsonObject> ApiService::decodeJsonObjectFromText(const QByteArray& text, const QString& label) {
    QJsonParseError error;
    const QJsonDocument doc = QJsonDocument::fromJson(text, &error);
    if (error.error != QJsonParseError::NoError)
        return ApiResult<QJsonObject>::failure(
            ApiError::make(ApiError::Kind::Format, label + QStringLiteral("解析失败: ") + error.errorString()));
    if (!doc.isObject())
        return ApiResult<QJsonObject>::failure(
            ApiError::make(ApiError::Kind::Format, label + QStringLiteral("响应不是JSON对象: List")));
    return ApiResult<QJsonObject>::success(doc.object());
}

QString ApiService::compactPreview(const QString& text) {
    static const QRegularExpression whitespace(QStringLiteral("\\s+"));
    static const QRegularExpression secret(
        QStringLiteral("(\"[^\"]*(?:pass|pwd|token|secret|auth|cookie)[^\"]*\"\\s*:\\s*)\"[^\"]*\""),
        QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(whitespace, QStringLiteral(" "));
    out.replace(secret, QStringLiteral("\\1\"***\""));
    out = out.trimmed();
    if (out.size() > 300) out = out.left(300) + QStringLiteral("...");
    return out;
}

qint64 ApiService::remainingRequestTimeout(qint64 elapsedMs, qint64 budgetMs) {
    const qint64 left = budgetMs - elapsedMs;
    return left < 1 ? 1 : left;
}

void ApiService::putStringIfNotEmpty(StrictUrlQuery& query, const QString& key, const QString& value) {
    if (!value.trimmed().isEmpty()) query.set(key, value.trimmed());
}

void ApiService::putStringIfNotEmpty(QJsonObject& object, const QString& key, const QString& value) {
    if (!value.trimmed().isEmpty()) object.insert(key, value.trimmed());
}

QString ApiService::newScanCommandId() const {
    return QStringLiteral("%1-%2").arg(nowMicros()).arg(ApiCallHelpers::secureRandomBelow(4294967296ULL));
}

QString ApiService::urlForLog(const QUrl& url) {
    QUrl shown = url;
    shown.setUserInfo({});
    const QString query = url.query(QUrl::FullyEncoded);
    if (query.isEmpty()) return shown.toString(QUrl::FullyEncoded);
    QStringList parts;
    for (const QString& pair : query.split(u'&')) {
        const int eq = pair.indexOf(u'=');
        const QString key = QUrl::fromPercentEncoding((eq < 0 ? pair : pair.left(eq)).toUtf8());
        parts << (eq >= 0 && SecretKeys::isSecretKey(key) ? pair.left(eq) + QStringLiteral("=***") : pair);
    }
    shown.setQuery(parts.join(u'&'), QUrl::StrictMode);
    return QUrl::fromPercentEncoding(shown.toString(QUrl::FullyEncoded).toUtf8());
}

// ---- device feature routes ------------------------------------------------------

QCoro::Task<ApiResult<QJsonObject>> ApiService::deviceFeatureCall(QString method, QByteArray httpMethod, QString path,
                                                                  FeatureParams params, bool paramsInBody,
                                                                  int receiveTimeoutMs, CancelToken token,
                                                                  QString deviceIp) {
    co_return co_await runDeviceFeature(std::move(method), std::move(httpMethod), std::move(path), std::move(params),
                                        paramsInBody, receiveTimeoutMs, std::move(token), std::move(deviceIp), nullptr);
}

QCoro::Task<ApiResult<QJsonObject>> ApiService::runDeviceFeature(QString method, QByteArray httpMethod, QString path,
                                                                 FeatureParams params, bool paramsInBody,
                                                                 int receiveTimeoutMs, CancelToken token,
                                                                 QString deviceIp, ApiError* transportFailure) {
    using Result = ApiResult<QJsonObject>;
    const std::optional<QString> ip = resolveTargetDeviceIp(deviceIp);
    if (!ip || ip->isEmpty()) {
        const QString line = method + QStringLiteral(" 无法获取设备IP地址");
        qCDebug(lcDeviceApi).noquote() << kApiServiceTag + line;
        co_return Result::failure(ApiError::make(ApiError::Kind::EndpointUnavailable, line));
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
        if (transportFailure) *transportFailure = body.error;
        qCDebug(lcDeviceApi).noquote() << kApiServiceTag + method + QStringLiteral(" 失败: ") + withoutUrlQueries(errorText(body.error));
        co_return Result::failure(body.error);
    }
    co_return normalizeMapResult(*body, method);
}

QString ApiService::withoutUrlQueries(const QString& text) {
    static const QRegularExpression urlQuery(QStringLiteral("(\\b[A-Za-z][A-Za-z0-9+.-]*://[^\\s?#]*)\\?[^\\s#]*"));
    static const QRegularExpression secretPair(QStringLiteral("\\b(\\w*(?:pwd|pass|password|token|secret)\\w*)=[^&\\s]*"),
                                               QRegularExpression::CaseInsensitiveOption);
    QString out = text;
    out.replace(urlQuery, QStringLiteral("\\1"));
    out.replace(secretPair, QStringLiteral("\\1=***"));
    return out;
}
#include "moc_api_service.cpp"
