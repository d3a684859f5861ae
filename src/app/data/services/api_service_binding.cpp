// Device binding and connection registration of ApiService.
#include "api_service.h"
#include "normalize_device_identifier.h"
#include <QNetworkAccessManager>

namespace {

constexpr auto kApiServiceBindingTag = "[ApiService] ";

QString portText(int port) { return QString::number(port > 0 ? port : ApiService::kDefaultDevicePort); }

QString rewriteLocalHostName(const QString& address) {
    if (!address.contains(QStringLiteral(".local."))) return address;
    QString out = address;
    out.remove(QStringLiteral(".local."));
    out.replace(u'-', u'.');
    return out;
}

}  // namespace

void ApiService::setMdnsDevice(const Device& device) {
    ++m_deviceEndpointGeneration;
    m_mdnsDevice = device;
    m_baseUrl = QStringLiteral("http://") + device.address.trimmed() + u':' + portText(device.port);
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("设置mDNS设备: ") + device.name + QStringLiteral(" at ") +
                              device.address + u':' + portText(device.port);
}

void ApiService::clearMdnsDevice() {
    ++m_deviceEndpointGeneration;
    m_mdnsDevice.reset();
    m_baseUrl.clear();
}

void ApiService::setBonsoirDevice(const Device& device) {
    Device bound = device;
    const QString rewritten = rewriteLocalHostName(device.address);
    if (rewritten != device.address) {
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("转换Bonsoir地址: ") + device.address + QStringLiteral(" -> ") +
                                  rewritten;
        bound.address = rewritten;
    }
    m_bonsoirDevice = bound;
    // Its own endpoint: it serves only while no current device is bound.
    m_secondaryBaseUrl = QStringLiteral("http://") + bound.address.trimmed() + QStringLiteral(":5000");
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("设置Bonsoir设备: ") + bound.name + QStringLiteral(" at ") +
                              bound.address + QStringLiteral(":5000");
}

void ApiService::clearBonsoirDevice() {
    m_bonsoirDevice.reset();
    m_secondaryBaseUrl.clear();
}

bool ApiService::hasActiveDeviceEndpoint() const {
    return !baseUrl().trimmed().isEmpty() || m_bonsoirDevice.has_value() || m_mdnsDevice.has_value();
}

QString ApiService::currentDeviceSn() const {
    if (!m_mdnsDevice) return {};
    return m_mdnsDevice->sn.trimmed().toUpper();
}

std::optional<QString> ApiService::resolveTargetDeviceIp(const QString& deviceIp) const {
    if (!deviceIp.trimmed().isEmpty()) return deviceIp.trimmed();
    // The current device first: the secondary slot must not take its commands.
    if (m_mdnsDevice && !m_mdnsDevice->address.trimmed().isEmpty()) return m_mdnsDevice->address.trimmed();
    if (m_bonsoirDevice) {
        const QString address = rewriteLocalHostName(m_bonsoirDevice->address).trimmed();
        if (!address.isEmpty()) return address;
    }
    // No device: nothing to send to (never this computer's own address).
    return std::nullopt;
}

std::optional<QString> ApiService::localIpToward(const QString& host) const {
    const QString address = m_localAddress(host).trimmed();
    if (address.isEmpty()) return std::nullopt;
    return address;
}

std::optional<QString> ApiService::localIp() const {
    const QString base = baseUrl().trimmed();
    if (base.isEmpty()) return std::nullopt;
    const auto address = localIpToward(QUrl(base).host());
    if (!address) qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("获取本地IP失败: no LAN address toward ") + QUrl(base).host();
    return address;
}

void ApiService::resetHttpClient() {
    m_network->clearConnectionCache();
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("HttpClient已完全重置");
}

QCoro::Task<ApiResult<QJsonObject>> ApiService::connectToMdnsDevice(Device device, CancelToken token) {
    using Result = ApiResult<QJsonObject>;
    if (token.isCancelled()) {
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("mDNS设备连接已取消: ") + token.reason();
        co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    }
    const auto local = localIpToward(device.address.trimmed());
    if (token.isCancelled()) {
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("mDNS设备连接已取消: ") + token.reason();
        co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, token.reason()));
    }
    if (!local) {
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("连接mDNS设备失败: 无法获取本地局域网IP地址");
        co_return Result::failure(ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址")));
    }
    ApiRequest request;
    request.path = QStringLiteral("http://") + device.address.trimmed() + u':' + portText(device.port) +
                   QStringLiteral("/service/connection");
    request.query.set(QStringLiteral("ip"), *local);
    request.cancelToken = token;
    const ApiReply reply = co_await send(request);
    if (reply.error.kind == ApiError::Kind::Cancelled) {
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("mDNS设备连接已取消: ") + reply.error.message;
        co_return Result::failure(reply.error);
    }
    const auto body = handleResponse(request, reply);
    if (body.ok() && body->isObject()) {
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("mDNS设备连接成功，响应: ") +
                                  compactPreview(QString::fromUtf8(reply.body));
        co_return Result::success(body->toObject());
    }
    const ApiError error = body.ok() ? ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象"))
                                     : body.error;
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("连接mDNS设备失败: ") + error.toString();
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("错误类型: ") + error.kindName();
    co_return Result::failure(error);
}

QCoro::Task<ApiResult<QJsonObject>> ApiService::connectToBonsoirDevice() {
    using Result = ApiResult<QJsonObject>;
    const auto local = localIpToward(m_bonsoirDevice ? m_bonsoirDevice->address : QString());
    ApiError error;
    if (!local) {
        error = ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址"));
    } else {
        // Pinning the source address is not offered by QNetworkAccessManager;
        // the system picks the same address toward a LAN peer.
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("连接Bonsoir设备，使用本地IP: ") + *local;
        ApiRequest request;
        request.path = QStringLiteral("/service/connection");
        request.query.set(QStringLiteral("ip"), *local);
        const ApiReply reply = co_await send(request);
        const auto body = handleResponse(request, reply);
        if (body.ok() && body->isObject()) {
            qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("Bonsoir设备连接成功，响应: ") +
                                      compactPreview(QString::fromUtf8(reply.body));
            co_return Result::success(body->toObject());
        }
        error = body.ok() ? ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")) : body.error;
    }
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("连接Bonsoir设备失败详情: ") + error.toString();
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("错误类型: ") + error.kindName();
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("连接失败，adapter 将自动清理失效连接");
    co_return Result::failure(error);
}

QCoro::Task<ApiResult<QJsonObject>> ApiService::disconnectFromMdnsDevice(Device device) {
    using Result = ApiResult<QJsonObject>;
    ApiError error;
    const auto local = device.address.trimmed().isEmpty() ? std::nullopt : localIpToward(device.address.trimmed());
    if (device.address.trimmed().isEmpty()) {
        error = ApiError::make(ApiError::Kind::Other, QStringLiteral("缺少要断开的设备地址"));
    } else if (!local) {
        error = ApiError::make(ApiError::Kind::Other, QStringLiteral("无法获取本地局域网IP地址"));
    } else {
        qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("断开mDNS设备连接，使用本地IP: ") + *local;
        ApiRequest request;
        request.path = QStringLiteral("http://") + device.address.trimmed() + u':' + portText(device.port) +
                       QStringLiteral("/service/disConnect");
        request.query.set(QStringLiteral("ip"), *local);
        const ApiReply reply = co_await send(request);
        const auto body = handleResponse(request, reply);
        if (body.ok() && body->isObject()) {
            qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("mDNS设备断开连接成功，响应: ") +
                                      compactPreview(QString::fromUtf8(reply.body));
            co_return Result::success(body->toObject());
        }
        error = body.ok() ? ApiError::make(ApiError::Kind::Format, QStringLiteral("响应不是JSON对象")) : body.error;
    }
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("断开mDNS设备连接失败详情: ") + error.toString();
    qDebug().noquote() << kApiServiceBindingTag + QStringLiteral("错误类型: ") + error.kindName();
    co_return Result::failure(error);
}
