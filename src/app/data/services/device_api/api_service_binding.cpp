// Device binding and connection registration of ApiService.
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/api_call_helpers.h"
#include "core/json/json_reader.h"
#include "core/json/ordered_json.h"
#include <QJsonDocument>
#include "core/net/normalize_device_identifier.h"
#include "data/services/device_api/api_transport.h"
#include <QNetworkAccessManager>
#include "core/log/log_categories.h"

namespace {

// Keeps a secondary device slot next to the session's current player, works out which address and
// port a command goes to, and registers with devices or probes them over HTTP. The current player
// is read through boundDevice() and wins over the slot when a target is chosen. A registration
// call first finds this computer's address toward the device, sends it as "ip", then runs the
// reply through handleResponse() and readConnectionResponse(). The probes turn replies into
// available, unsupported or failed, so a device lacking the route is told apart from one that
// could not be asked.
constexpr auto kApiServiceBindingTag = "[ApiService] ";

// A port below 1 means unset: 0 gives "5000", 8080 gives "8080".
QString portText(int port) { return QString::number(port > 0 ? port : ApiService::kDefaultDevicePort); }

QString rewriteLocalHostName(const QString& address) {
    if (!address.contains(QStringLiteral(".local."))) return address;
    QString out = address;
    out.remove(QStringLiteral(".local."));
    out.replace(u'-', u'.');
    return out;
}

}  // namespace

// Fills both halves of the secondary slot, the device and its URL, from the rewritten address.
// They must change together, as clearBonsoirDevice() drops them together.
void ApiService::setBonsoirDevice(const Device& device) {
    Device bound = device;
    const QString rewritten = rewriteLocalHostName(device.address);
    if (rewritten != device.address) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("转换Bonsoir地址: ") + device.address + QStringLiteral(" -> ") +
                                  rewritten;
        bound.address = rewritten;
    }
    m_bonsoirDevice = bound;
    // Its own endpoint: it serves only while no current device is bound.
    m_secondaryBaseUrl = QStringLiteral("http://") + bound.address.trimmed() + QStringLiteral(":5000");
    qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("设置Bonsoir设备: ") + bound.name + QStringLiteral(" at ") +
                              bound.address + QStringLiteral(":5000");
}

// Empties only the secondary slot; the current player belongs to the source and stays bound.
void ApiService::clearBonsoirDevice() {
    m_bonsoirDevice.reset();
    m_secondaryBaseUrl.clear();
}

// One of the three is enough: a non-blank base URL, a filled secondary slot or a current player.
bool ApiService::hasActiveDeviceEndpoint() const {
    return !baseUrl().trimmed().isEmpty() || m_bonsoirDevice.has_value() || boundDevice().has_value();
}

// Trimmed and upper-cased so that serials compare equal however they were written: " ab12 " gives
// "AB12". Empty without a current player or when it has no serial.
QString ApiService::currentDeviceSn() const {
    const auto device = boundDevice();
    if (!device) return {};
    return device->serial.value_or(QString()).trimmed().toUpper();
}

std::optional<QString> ApiService::resolveTargetDeviceIp(const QString& deviceIp) const {
    // A blank argument counts as not given, so "  " falls through to the bound devices.
    if (!deviceIp.trimmed().isEmpty()) return deviceIp.trimmed();
    // The current device first: the secondary slot must not take its commands.
    if (const auto device = boundDevice(); device && !device->address.trimmed().isEmpty())
        return device->address.trimmed();
    if (m_bonsoirDevice) {
        // Rewriting again does no harm: an address already rewritten has lost ".local." and passes
        // unchanged. A blank result is treated as no device.
        const QString address = rewriteLocalHostName(m_bonsoirDevice->address).trimmed();
        if (!address.isEmpty()) return address;
    }
    // No device: nothing to send to (never this computer's own address).
    return std::nullopt;
}

int ApiService::devicePortFor(const QString& address) const {
    const QString host = address.trimmed();
    if (const auto device = boundDevice(); device && device->address.trimmed() == host)
        return portText(device->port).toInt();
    return kDefaultDevicePort;
}

// The lookup reports "no address" as empty text; here it becomes nullopt, so callers cannot send a
// blank "ip" by mistake.
std::optional<QString> ApiService::localIpToward(const QString& host) const {
    const QString address = m_localAddress(host).trimmed();
    if (address.isEmpty()) return std::nullopt;
    return address;
}

std::optional<QString> ApiService::localIp() const {
    const QString base = baseUrl().trimmed();
    if (base.isEmpty()) return std::nullopt;
    const auto address = localIpToward(QUrl(base).host());
    if (!address) qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("获取本地IP失败: no LAN address toward ") + QUrl(base).host();
    return address;
}

// The network manager and the transport are cleared separately, because the transport keeps its
// own pools per device host. Clearing one alone would leave old connections in the other.
void ApiService::resetHttpClient() {
    m_network->clearConnectionCache();
    m_transport->clearConnectionCaches();
    qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("HttpClient已完全重置");
}

namespace {
// A 2xx reply read as the registration record; otherwise the failure that stopped it.
ApiResult<ConnectionResponse> readConnectionResponse(const ApiResult<QJsonValue>& body) {
    using Result = ApiResult<ConnectionResponse>;
    // The incoming error is passed on as it is, so its kind and status survive. This test must
    // come first, since the body may be read only on success.
    if (!body.ok()) return Result::failure(body.error);
    if (!body->isObject()) return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")));
    QString error;
    // A record that cannot be read leaves its reason in `error`, which becomes the text of the
    // Format failure.
    const auto response = ConnectionResponse::tryFromJson(body->toObject(), &error);
    if (!response) return Result::failure(ApiError::make(ApiError::Kind::Format, error));
    return Result::success(*response);
}

void logConnectionFailure(const QString& line, const ApiError& error) {
    qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + line + error.toString();
    qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("错误类型: ") + error.kindName();
}
}  // namespace

// Works on the given device, not the bound one, and changes no binding. `device` and `token` are
// taken by value so that they outlive the suspension at send().
QCoro::Task<ApiResult<ConnectionResponse>> ApiService::connectToMdnsDevice(Device device, CancelToken token) {
    using Result = ApiResult<ConnectionResponse>;
    const auto cancelled = [](const QString& reason) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("mDNS设备连接已取消: ") + reason;
        return Result::failure(ApiError::make(ApiError::Kind::Cancelled, reason));
    };
    // Logs the error, then answers a success that carries the default response. The caller
    // therefore sees a failed result only for a cancellation, and must look at the code to learn
    // whether registration worked.
    const auto failed = [](const ApiError& error) {
        logConnectionFailure(QStringLiteral("连接mDNS设备失败: "), error);
        return Result::success(ConnectionResponse::defaultValue());
    };
    if (token.isCancelled()) co_return cancelled(token.reason());
    const auto local = localIpToward(device.address.trimmed());
    // Tested again before the missing address is judged, so a cancellation during the lookup is
    // reported as such and not as a failed connection.
    if (token.isCancelled()) co_return cancelled(token.reason());
    if (!local) co_return failed(ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址")));
    ApiRequest request;
    // An absolute URL, because the device being registered need not be the current player that
    // relative paths resolve to.
    request.path = QStringLiteral("http://") + device.address.trimmed() + u':' + portText(device.port) +
                   QStringLiteral("/service/connection");
    request.query.set(QStringLiteral("ip"), *local);
    request.cancelToken = token;
    const ApiReply reply = co_await send(request);
    // Must be checked on the raw reply, before the general failure path, which would turn the
    // cancellation into a default response.
    if (reply.error.kind == ApiError::Kind::Cancelled) co_return cancelled(reply.error.message);
    const auto response = readConnectionResponse(handleResponse(request, reply));
    if (!response.ok()) co_return failed(response.error);
    // The player answers every registration; only codes 1 and 200 accept it.
    const bool accepted = response->code == 1 || response->code == 200;
    qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag +
                                          (accepted ? QStringLiteral("mDNS设备连接成功，响应: ")
                                                    : QStringLiteral("mDNS设备拒绝连接: code=") +
                                                          QString::number(response->code) + QStringLiteral(", 响应: ")) +
                                          compactPreview(QString::fromUtf8(reply.body));
    // A refusal is also returned as a success with the device's own code; `accepted` only picks
    // the log text.
    co_return response;
}

QCoro::Task<ConnectionResponse> ApiService::connectToBonsoirDevice() {
    // With an empty slot the host is empty, which asks the lookup for any LAN address.
    const auto local = localIpToward(m_bonsoirDevice ? m_bonsoirDevice->address : QString());
    ApiError error;
    if (!local) {
        error = ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址"));
    } else {
        // Pinning the source address is not offered by QNetworkAccessManager;
        // the system picks the same address toward a LAN peer.
        qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("连接Bonsoir设备，使用本地IP: ") + *local;
        ApiRequest request;
        // A relative path, so send() resolves the target itself, unlike the mDNS calls, which name
        // the host.
        request.path = QStringLiteral("/service/connection");
        request.query.set(QStringLiteral("ip"), *local);
        const ApiReply reply = co_await send(request);
        const auto response = readConnectionResponse(handleResponse(request, reply));
        if (response.ok()) {
            const bool accepted = response->code == 1 || response->code == 200;
            qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag +
                                                  (accepted ? QStringLiteral("Bonsoir设备连接成功，响应: ")
                                                            : QStringLiteral("Bonsoir设备拒绝连接: code=") +
                                                                  QString::number(response->code) +
                                                                  QStringLiteral(", 响应: ")) +
                                                  compactPreview(QString::fromUtf8(reply.body));
            co_return *response;
        }
        error = response.error;
    }
    logConnectionFailure(QStringLiteral("连接Bonsoir设备失败详情: "), error);
    qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("连接失败，adapter 将自动清理失效连接");
    // Reached by a missing local address as well as by a failed request or an unreadable reply;
    // each has put its cause in `error` for the log above.
    co_return ConnectionResponse::defaultValue();
}

QCoro::Task<ConnectionResponse> ApiService::disconnectFromMdnsDevice(Device device) {
    ApiError error;
    const QString address = device.address.trimmed();
    // The lookup is skipped for a blank address, since an empty host would match any LAN address
    // and hide that the target is missing.
    const auto local = address.isEmpty() ? std::nullopt : localIpToward(address);
    if (address.isEmpty()) {
        error = ApiError::make(ApiError::Kind::Other, QStringLiteral("缺少要断开的设备地址"));
    } else if (!local) {
        error = ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址"));
    } else {
        qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("断开mDNS设备连接，使用本地IP: ") + *local;
        ApiRequest request;
        request.path = QStringLiteral("http://") + address + u':' + portText(device.port) + QStringLiteral("/service/disConnect");
        request.query.set(QStringLiteral("ip"), *local);
        const ApiReply reply = co_await send(request);
        const auto response = readConnectionResponse(handleResponse(request, reply));
        if (response.ok()) {
            qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("mDNS设备断开连接成功，响应: ") +
                                      compactPreview(QString::fromUtf8(reply.body));
            co_return *response;
        }
        error = response.error;
    }
    logConnectionFailure(QStringLiteral("断开mDNS设备连接失败详情: "), error);
    co_return ConnectionResponse::defaultValue();
}

// ---- capability probes -------------------------------------------------------------

QCoro::Task<ServiceCapabilitiesProbeResult> ApiService::probeServiceCapabilities() {
    ApiRequest request;
    request.path = QStringLiteral("/service/capabilities");
    const ApiReply reply = co_await send(request);
    const auto body = handleResponse(request, reply);
    if (body.ok()) {
        // A 2xx body that is no object counts as failed, not unsupported: the route exists but its
        // answer is unusable.
        if (body->isObject()) co_return ServiceCapabilitiesProbeResult::available(ServiceCapabilities::fromJson(body->toObject()));
        qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("service/capabilities 返回格式异常: ") +
                                  compactPreview(QString::fromUtf8(reply.body));
        co_return ServiceCapabilitiesProbeResult::failed();
    }
    const ApiError& error = body.error;
    // Only an HTTP status of 404, 405 or 501 proves the route is missing. Other errors, such as a
    // time-out or a 503, say nothing about support and end as failed.
    if (error.isTransport() && isRouteMissingStatus(error.status)) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("service/capabilities 不受支持: HTTP %1").arg(error.status);
        co_return ServiceCapabilitiesProbeResult::unsupported();
    }
    qCDebug(lcDeviceApi).noquote() << kApiServiceBindingTag + QStringLiteral("获取服务能力失败: ") + error.toString();
    co_return ServiceCapabilitiesProbeResult::failed();
}

namespace {
constexpr auto kApiServiceProbeTag = "[ApiService] ";

// Falls back to `b` only when `a` is absent or null. An empty string counts as present:
// {"message":"","msg":"x"} gives "". The result may still be undefined or null.
QJsonValue probeFirstNonNull(const QJsonObject& o, const char* a, const char* b) {
    QJsonValue v = o.value(QLatin1String(a));
    if (v.isUndefined() || v.isNull()) v = o.value(QLatin1String(b));
    return v;
}

// Absent and null both become empty text, which lets the caller put its own message in place.
QString probeFirstNonNullText(const QJsonObject& o, const char* a, const char* b) {
    const QJsonValue v = probeFirstNonNull(o, a, b);
    if (v.isUndefined() || v.isNull()) return {};
    return ApiCallHelpers::logText(v);
}
}  // namespace

// ---- capability probes ------------------------------------------------------------

QCoro::Task<SearchPlayCapabilitiesProbeResult> ApiService::probeSearchPlayCapabilities() {
    using Status = SearchPlayCapabilitiesProbeStatus;
    const auto failedWith = [](const ApiError& e) {
        qCDebug(lcDeviceApi).noquote() << kApiServiceProbeTag + QStringLiteral("查询搜索点播能力失败: ") + e.toString();
        return SearchPlayCapabilitiesProbeResult{Status::failed, std::nullopt,
                                                 QStringLiteral("查询设备能力异常: ") + e.toString()};
    };
    const auto unsupported = SearchPlayCapabilitiesProbeResult{Status::unsupported, std::nullopt,
                                                               QStringLiteral("当前设备不支持保留队列点播")};
    ApiRequest request;
    request.path = QStringLiteral("/music/search/capabilities");
    request.sendTimeoutMs = 5'000;
    request.receiveTimeoutMs = 8'000;
    // Two layers of failure: the outer result fails without a device or when the device changed
    // meanwhile, so one player's answer is not credited to another. The inner reply can still hold
    // an HTTP error, handled next.
    const ApiResult<ApiReply> fenced = co_await sendFenced(request);
    if (!fenced.ok()) co_return failedWith(fenced.error);
    const ApiReply& reply = *fenced;

    if (!reply.ok()) {
        if (!reply.error.isTransport()) co_return failedWith(reply.error);
        // The error body is parsed through a temporary ApiReply to reuse json(). A body that is no
        // object becomes an empty one, so the message lookup below simply finds nothing.
        const QJsonObject body = normalizeMapResponse(ApiReply{reply.status, reply.error.body}.json(),
                                                      QStringLiteral("probeSearchPlayCapabilities"))
                                     .value_or(QJsonObject());
        const int status = reply.error.status;
        // A device may signal a missing route by status or by message text, so either is enough
        // for unsupported.
        if (ApiService::isRouteMissingStatus(status) ||
            isUnknownRequestPathMessage(probeFirstNonNull(body, "message", "msg")))
            co_return unsupported;
        qCDebug(lcDeviceApi).noquote() << kApiServiceProbeTag + QStringLiteral("查询搜索点播能力失败: ") + reply.error.toString();
        QString message;
        // The time-out is tested first because the status alone would pick another text. After
        // that 403 gives the network hint and 503 the device error; 404 and 501 have already left
        // as unsupported.
        if (reply.error.isTimeout()) message = QStringLiteral("查询设备能力超时，请检查设备连接并重试");
        else if (status < 500) message = QStringLiteral("查询设备能力失败，请检查网络和设备状态");
        else message = QStringLiteral("设备服务异常 (HTTP %1)，查询设备能力失败").arg(status);
        co_return SearchPlayCapabilitiesProbeResult{Status::failed, std::nullopt, message};
    }
    const QJsonValue body = reply.json();
    if (!body.isObject())
        co_return SearchPlayCapabilitiesProbeResult{Status::failed, std::nullopt,
                                                    QStringLiteral("设备返回了无效的搜索点播能力响应")};
    const QJsonObject o = body.toObject();
    // A reply that succeeded over HTTP can still report failure in its body, including an unknown
    // path, which again means unsupported. Otherwise the device's own text is shown, if it has
    // any.
    if (!isSuccessfulCommandResponse(o)) {
        const QJsonValue message = probeFirstNonNull(o, "message", "msg");
        if (isUnknownRequestPathMessage(message)) co_return unsupported;
        const QString text = probeFirstNonNullText(o, "message", "msg");
        co_return SearchPlayCapabilitiesProbeResult{
            Status::failed, std::nullopt, text.isEmpty() ? QStringLiteral("设备返回了失败的搜索点播能力响应") : text};
    }
    // toObject() gives an empty object for any other type, so reading `data` before the type test
    // is harmless. `accepted` must be the boolean true; 1 or "true" is refused.
    const QJsonObject data = o.value(QStringLiteral("data")).toObject();
    if (!o.value(QStringLiteral("data")).isObject() || data.value(QStringLiteral("accepted")) != QJsonValue(true))
        co_return SearchPlayCapabilitiesProbeResult{Status::failed, std::nullopt,
                                                    QStringLiteral("设备未接受搜索点播能力查询")};
    SearchPlayCapabilities caps;
    // A version that yields no whole number becomes 0 and does not fail the probe.
    caps.version = static_cast<int>(JsonReader::wholeNumber(data.value(QStringLiteral("version"))).value_or(0));
    QJsonValue sources = data.value(QStringLiteral("sources"));
    // The list may arrive as an array or as a string holding one, such as "[\"a\",\"b\"]". Text
    // that does not parse to an array becomes null and fails the test below, while an empty array
    // passes and leaves no sources.
    if (sources.isString()) {
        const QJsonDocument doc = QJsonDocument::fromJson(sources.toString().toUtf8());
        sources = doc.isArray() ? QJsonValue(doc.array()) : QJsonValue();
    }
    if (!sources.isArray())
        co_return SearchPlayCapabilitiesProbeResult{Status::failed, std::nullopt,
                                                    QStringLiteral("设备搜索点播能力来源列表解析失败")};
    for (const QJsonValue& s : sources.toArray()) {
        // Names are trimmed, so " a " is stored as "a"; null and blank entries are skipped without
        // failing the probe.
        const QString name = ApiCallHelpers::logText(s).trimmed();
        if (!name.isEmpty() && !s.isNull()) caps.sources.insert(name);
    }
    // Only the boolean true turns this on; a missing flag or the text "true" leaves it false.
    caps.searchPlayMessengerConfirmationV1 =
        data.value(QStringLiteral("searchPlayMessengerConfirmationV1")) == QJsonValue(true);
    co_return SearchPlayCapabilitiesProbeResult{Status::available, caps, std::nullopt};
}
