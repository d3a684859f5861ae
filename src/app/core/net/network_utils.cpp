#include "core/net/network_utils.h"
#include "core/net/ipv4_literal.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/json/json_reader.h"
#include <QElapsedTimer>
#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkProxy>
#include <QNetworkReply>
#include <QPointer>
#include <QTcpSocket>
#include "core/log/log_categories.h"

namespace {

NetworkUtils::InterfaceLister& interfaceLister() {
    static NetworkUtils::InterfaceLister lister;
    return lister;
}

// Four dotted parts, each parsing as a decimal integer; empty on failure.
// The shared strict reading: whole input, decimal parts, no blanks.
std::optional<QList<int>> ipv4Parts(const QString& address) {
    const auto parts = Ipv4Literal::parse(address);
    if (!parts) return std::nullopt;
    return QList<int>(parts->begin(), parts->end());
}

bool inByteRange(const QList<int>& parts) {
    for (int v : parts)
        if (v < 0 || v > 255) return false;
    return true;
}

// /24 comparison of the folded numbers; ranges are not checked here.
bool isSameSubnet(const QString& a, const QString& b) {
    const auto pa = ipv4Parts(a), pb = ipv4Parts(b);
    if (!pa || !pb) return false;
    qint64 na = 0, nb = 0;
    for (int i = 0; i < 4; ++i) {
        na = na * 256 + pa->at(i);
        nb = nb * 256 + pb->at(i);
    }
    return (na >> 8) == (nb >> 8);
}

// True when `signal` comes within `timeoutMs`. QCoro's timed waits queue the
// signal's wake yet resume on their time-out at once: an answer and a time-out
// in one turn then resume a coroutine frame already freed. A latch wakes once.
template <typename Sender, typename Signal>
QCoro::Task<bool> signalledWithin(Sender* sender, Signal signal, int timeoutMs) {
    auto latch = AsyncLatch::create();
    const QMetaObject::Connection link = QObject::connect(sender, signal, latch.get(), &AsyncLatch::open);
    const bool came = co_await AsyncLatch::wait(latch, Clock::system(), timeoutMs);
    QObject::disconnect(link);
    co_return came;
}

QString endpointKey(const QString& host, int port) { return host + QLatin1Char(':') + QString::number(port); }

QHash<QString, QNetworkAccessManager*>& deviceHealthClients() {
    static QHash<QString, QNetworkAccessManager*> clients;
    return clients;
}

QHash<QString, QString>& preferredDeviceHealthPath() {
    static QHash<QString, QString> paths;
    return paths;
}

// Device traffic never goes through a proxy from the environment.
QNetworkAccessManager* newDeviceClient() {
    auto* nam = new QNetworkAccessManager;
    nam->setProxy(QNetworkProxy::NoProxy);
    return nam;
}

QNetworkAccessManager* deviceHealthClient(const QString& key) {
    auto& clients = deviceHealthClients();
    auto it = clients.find(key);
    if (it == clients.end()) it = clients.insert(key, newDeviceClient());
    return it.value();
}

QNetworkRequest deviceRequestFor(const QString& host, int port, const QString& path) {
    QUrl url;
    url.setScheme(QStringLiteral("http"));
    url.setHost(host);
    url.setPort(port);
    url.setPath(path);
    QNetworkRequest request(url);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    return request;
}

}  // namespace

void NetworkUtils::setInterfaceListerForTesting(InterfaceLister lister) { interfaceLister() = std::move(lister); }

std::optional<QString> NetworkUtils::getLocalIPAddress(const QString& targetIp) {
    const auto& lister = interfaceLister();
    return localIPAddressFrom(lister ? lister() : NetworkInterfaceSource::systemInterfaces(), targetIp);
}

std::optional<QString> NetworkUtils::localIPAddressFrom(const QList<NetworkInterfaceInfo>& interfaces,
                                                        const QString& targetIp) {
    std::optional<QString> preferred, ordinary;
    for (const auto& nif : interfaces) {
        if (nif.isLoopback) continue;
        const QString name = nif.name.toLower();
        const bool mobile = name.startsWith(u"rmnet") || name.contains(u"mobile") || name.contains(u"data");
        const bool wifiOrEthernet = name.startsWith(u"wlan") || name.startsWith(u"eth") || name.startsWith(u"en") ||
                                    name.startsWith(u"ap");
        for (const QHostAddress& a : nif.addresses) {
            if (a.isLoopback() || a.isLinkLocal()) continue;
            const QString address = a.toString();
            if (!isPrivateIPv4(address)) continue;
            if (!targetIp.isEmpty() && isSameSubnet(address, targetIp)) {
                qCDebug(lcCore).noquote() << "[NetworkUtils] 命中同网段IP: " + address + " (接口: " + nif.name +
                                          ", Target: " + targetIp + ")";
                return address;
            }
            if (wifiOrEthernet) {
                if (!preferred) preferred = address;
            } else if (!mobile && !ordinary) {
                ordinary = address;
            }
        }
    }
    if (preferred) {
        qCDebug(lcCore).noquote() << "[NetworkUtils] 使用Wi-Fi/以太网IP: " + *preferred;
        return preferred;
    }
    if (ordinary) {
        qCDebug(lcCore).noquote() << "[NetworkUtils] 使用普通局域网IP: " + *ordinary;
        return ordinary;
    }
    qCDebug(lcCore).noquote() << "[NetworkUtils] 未找到合适的局域网IP";
    return std::nullopt;
}

bool NetworkUtils::isValidIPv4(const QString& address) {
    const auto parts = ipv4Parts(address);
    return parts && inByteRange(*parts);
}

bool NetworkUtils::isPrivateIPv4(const QString& address) {
    const auto p = ipv4Parts(address);
    if (!p || !inByteRange(*p)) return false;
    return p->at(0) == 10 || (p->at(0) == 172 && p->at(1) >= 16 && p->at(1) <= 31) ||
           (p->at(0) == 192 && p->at(1) == 168);
}

bool NetworkUtils::isLocalScopeIPv4(const QString& address) {
    const auto p = ipv4Parts(address);
    if (!p || !inByteRange(*p)) return false;
    return isPrivateIPv4(address) || p->at(0) == 127 || (p->at(0) == 169 && p->at(1) == 254);
}

bool NetworkUtils::isSameSubnet24(const QString& a, const QString& b) {
    const QStringList pa = a.split(QLatin1Char('.')), pb = b.split(QLatin1Char('.'));
    if (!isValidIPv4(a) || !isValidIPv4(b)) return false;
    return pa.mid(0, 3) == pb.mid(0, 3);  // as written: "01" and "1" differ
}

bool NetworkUtils::acceptsAddressOverride(const QString& override, const QString& heardAddress) {
    if (!isValidIPv4(override)) return false;
    return isPrivateIPv4(override) || isSameSubnet24(override, heardAddress);
}

bool NetworkUtils::sameSubnetCheckAllows(const std::optional<QString>& localAddress, const QString& deviceAddress) {
    qCDebug(lcCore).noquote() << "[VevizOzuvivu] 开始网段检测: 设备地址=" + deviceAddress;
    if (!localAddress || localAddress->isEmpty()) {
        qCDebug(lcCore).noquote() << "[VevizOzuvivu] 无法获取本机IP，跳过网段检测（允许继续连接）";
        return true;
    }
    qCDebug(lcCore).noquote() << "[VevizOzuvivu] 本机IP: " + *localAddress;
    if (isSameSubnet24(*localAddress, deviceAddress)) {
        qCDebug(lcCore).noquote() << "[VevizOzuvivu] ✓ 网段匹配: 本机=" + *localAddress + ", 设备=" + deviceAddress;
        return true;
    }
    qCDebug(lcCore).noquote() << "[VevizOzuvivu] ❌ 网段不匹配: 本机=" + *localAddress + ", 设备=" + deviceAddress;
    return false;
}

QNetworkRequest NetworkUtils::deviceHttpRequest(const QString& host, int port, const QString& path) {
    return deviceRequestFor(host, port, path);
}

bool NetworkUtils::judgeDeviceHealthReply(QNetworkReply& reply, const QString& path, const QString& elapsed) {
    const int status = reply.attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (reply.error() != QNetworkReply::NoError && status == 0) {
        qCWarning(lcCore).noquote() << "[NetworkUtils] device health " + path + " failed: " + reply.errorString() + " (" +
                                    elapsed + ")";
        return false;
    }
    if (status < 200 || status > 299) {
        qCWarning(lcCore).noquote() << "[NetworkUtils] device health " + path + " HTTP " + QString::number(status) + " (" +
                                    elapsed + ")";
        return false;
    }
    QJsonParseError parseError;
    const QJsonDocument doc = QJsonDocument::fromJson(reply.readAll(), &parseError);
    if (parseError.error != QJsonParseError::NoError) {
        qCWarning(lcCore).noquote() << "[NetworkUtils] device health " + path + " failed: " + parseError.errorString() +
                                    " (" + elapsed + ")";
        return false;
    }
    if (!doc.isObject()) {
        qCWarning(lcCore).noquote() << "[NetworkUtils] device health " + path + " invalid payload (" + elapsed + ")";
        return false;
    }
    const QJsonObject o = doc.object();
    bool healthy = false;
    if (o.contains(u"code") && !o.value(u"code").isNull()) {
        healthy = JsonReader::isSuccessCode(o.value(u"code"));
    } else if (path == u"/service/capabilities") {
        healthy = o.contains(u"protocolVersion") || o.contains(u"features");
    } else if (path == u"/music/current_playlist/current_playing") {
        healthy = o.contains(u"data") || o.contains(u"currentIndex") || o.contains(u"isPlaying");
    }
    const QString line = "NetworkUtils: device health " + path + " " +
                         (healthy ? QStringLiteral("success") : QStringLiteral("business failure")) + " (" + elapsed +
                         ")";
    if (healthy)
        qCInfo(lcCore).noquote() << line;
    else
        qCWarning(lcCore).noquote() << line;
    return healthy;
}

const QStringList& NetworkUtils::healthPaths() {
    static const QStringList paths{QStringLiteral("/service/ping"), QStringLiteral("/service/capabilities"),
                                   QStringLiteral("/music/current_playlist/current_playing")};
    return paths;
}

QCoro::Task<bool> NetworkUtils::isTcpReachable(QString host, int port, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    QTcpSocket socket;
    socket.setProxy(QNetworkProxy::NoProxy);
    // A refusal ends the wait too: the state below tells the two apart.
    auto settled = AsyncLatch::create();
    QObject::connect(&socket, &QTcpSocket::connected, settled.get(), &AsyncLatch::open);
    QObject::connect(&socket, &QTcpSocket::errorOccurred, settled.get(), &AsyncLatch::open);
    socket.connectToHost(host, quint16(port));
    co_await AsyncLatch::wait(settled, Clock::system(), timeoutMs);
    QObject::disconnect(&socket, nullptr, settled.get(), nullptr);
    const bool connected = socket.state() == QAbstractSocket::ConnectedState;
    if (connected) {
        qCInfo(lcCore).noquote() << "[NetworkUtils] TCP reachable " + host + ":" + QString::number(port) + " " +
                                 QString::number(elapsed.elapsed()) + "ms";
        socket.abort();
        co_return true;
    }
    const QString error = socket.state() == QAbstractSocket::ConnectedState ? QString() : socket.errorString();
    qCWarning(lcCore).noquote() << "[NetworkUtils] TCP unreachable " + host + ":" + QString::number(port) + " " +
                                (error.isEmpty() || socket.error() == QAbstractSocket::UnknownSocketError
                                     ? QStringLiteral("timeout")
                                     : error);
    socket.abort();
    co_return false;
}

QCoro::Task<bool> NetworkUtils::isDeviceHttpServiceHealthy(QString host, int port, int timeoutMs) {
    const QString key = endpointKey(host, port);
    QString tried;
    if (const QString preferred = preferredDeviceHealthPath().value(key); !preferred.isEmpty()) {
        if (co_await probeDeviceHealthEndpoint(host, port, preferred, timeoutMs)) co_return true;
        preferredDeviceHealthPath().remove(key);
        tried = preferred;
    }
    const auto found = co_await findFirstHealthyDeviceEndpoint(host, port, timeoutMs, tried);
    if (!found) co_return false;
    preferredDeviceHealthPath().insert(key, *found);
    co_return true;
}

QCoro::Task<std::optional<QString>> NetworkUtils::findFirstHealthyDeviceEndpoint(QString host, int port,
                                                                                int timeoutMs, QString skipPath) {
    QElapsedTimer elapsed;
    elapsed.start();
    for (const QString& path : healthPaths()) {
        if (path == skipPath) continue;
        const qint64 budget = 2LL * timeoutMs - elapsed.elapsed();
        if (budget <= 0) co_return std::nullopt;
        if (co_await probeDeviceHealthEndpoint(host, port, path, int(qMin<qint64>(timeoutMs, budget))))
            co_return path;
    }
    co_return std::nullopt;
}

QCoro::Task<bool> NetworkUtils::probeDeviceHealthEndpoint(QString host, int port, QString path, int timeoutMs) {
    QElapsedTimer elapsed;
    elapsed.start();
    const auto ms = [&] { return QString::number(elapsed.elapsed()) + "ms"; };
    QNetworkAccessManager* client = deviceHealthClient(endpointKey(host, port));
    QPointer<QNetworkReply> reply = client->get(deviceRequestFor(host, port, path));
    const bool finished =
        reply->isFinished() || co_await signalledWithin(reply.data(), &QNetworkReply::finished, timeoutMs);
    if (!reply) co_return false;  // the pool was reset meanwhile
    std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> guard(reply.data(),
                                                                   [](QNetworkReply* r) { r->deleteLater(); });
    if (!finished) {
        reply->abort();
        qCWarning(lcCore).noquote() << "[NetworkUtils] device health " + path + " failed: 设备健康检查超时 (" + ms() + ")";
        co_return false;
    }
    co_return judgeDeviceHealthReply(*reply, path, ms());
}

QCoro::Task<std::optional<QString>> NetworkUtils::getDeviceHttpSerialNumber(QString host, int port, int timeoutMs) {
    for (const QString path : {QStringLiteral("/service/capabilities"), QStringLiteral("/service/ping")}) {
        if (auto sn = co_await readDeviceSerialNumberEndpoint(host, port, path, timeoutMs)) co_return sn;
    }
    co_return std::nullopt;
}

QCoro::Task<std::optional<NetworkUtils::DeviceHttpIdentity>> NetworkUtils::getDeviceHttpIdentity(QString host, int port,
                                                                                            int timeoutMs) {
    co_return co_await readDeviceIdentityEndpoint(host, port, QStringLiteral("/service/ping"), timeoutMs);
}

QCoro::Task<std::optional<QString>> NetworkUtils::readDeviceSerialNumberEndpoint(QString host, int port, QString path,
                                                                                int timeoutMs) {
    const auto identity = co_await readDeviceIdentityEndpoint(host, port, path, timeoutMs);
    if (!identity || identity->serial.isEmpty()) co_return std::nullopt;
    co_return std::optional<QString>(identity->serial);
}

QCoro::Task<std::optional<NetworkUtils::DeviceHttpIdentity>> NetworkUtils::readDeviceIdentityEndpoint(
    QString host, int port, QString path, int timeoutMs) {
    // Head and body each get their own time-out; together at most twice it.
    co_return (co_await readDeviceIdentityFrom(host, port, path, timeoutMs, 2 * timeoutMs, false)).identity;
}

QCoro::Task<NetworkUtils::DeviceHttpRead> NetworkUtils::readDeviceHttpIdentity(QString host, int port,
                                                                              int firstByteMs, int wholeMs) {
    co_return co_await readDeviceIdentityFrom(host, port, QStringLiteral("/service/ping"), firstByteMs, wholeMs, true);
}

QCoro::Task<NetworkUtils::DeviceHttpRead> NetworkUtils::readDeviceIdentityFrom(QString host, int port, QString path,
                                                                              int firstByteMs, int wholeMs,
                                                                              bool sharedClient) {
    // A serial check must not ride on a connection that belonged to another
    // device at that address: a client of its own, closed after the read. A
    // scan's many checks share one client instead (each client has a thread
    // of its own), each read on a connection closed after it.
    static QNetworkAccessManager* const scanClient = newDeviceClient();
    std::unique_ptr<QNetworkAccessManager> own(sharedClient ? nullptr : newDeviceClient());
    QNetworkAccessManager* client = sharedClient ? scanClient : own.get();
    QNetworkRequest request = deviceRequestFor(host, port, path);
    if (sharedClient) request.setRawHeader("Connection", "close");
    // No byte for this long (the first one included) ends the read.
    request.setTransferTimeout(firstByteMs);
    std::unique_ptr<QNetworkReply> reply(client->get(request));
    const bool finished =
        reply->isFinished() || co_await signalledWithin(reply.get(), &QNetworkReply::finished, wholeMs);
    DeviceHttpRead read;
    const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
    if (!finished) {
        reply->abort();
        read.silent = status == 0;
        co_return read;
    }
    // Ended by the time-out with no status line: the host said nothing. A refusal or a closed connection is an
    // answer of sorts, and quick.
    const auto error = reply->error();
    read.silent = status == 0 && (error == QNetworkReply::OperationCanceledError || error == QNetworkReply::TimeoutError);
    if (status < 200 || status > 299) co_return read;
    const QJsonDocument doc = QJsonDocument::fromJson(reply->readAll());
    if (!doc.isObject()) co_return read;
    QJsonObject o = doc.object();
    const bool coded = o.contains(u"code") && !o.value(u"code").isNull();
    if (coded && !JsonReader::isSuccessCode(o.value(u"code"))) co_return read;
    if (const QJsonValue data = o.value(u"data"); data.isObject()) {
        const QJsonObject inner = data.toObject();
        for (auto it = inner.begin(); it != inner.end(); ++it) o.insert(it.key(), it.value());
    }
    DeviceHttpIdentity identity;
    identity.healthy = coded;
    const auto first = [&o](std::initializer_list<const char*> keys) {
        for (const char* key : keys)
            if (const QString text = JsonReader::text(o.value(QLatin1String(key))).trimmed(); !text.isEmpty()) return text;
        return QString();
    };
    identity.serial = first({"sn", "device_sn", "deviceSn", "serialNumber"});
    identity.name = first({"deviceName", "device_name", "name"});
    read.identity = identity;
    co_return read;
}

QCoro::Task<bool> NetworkUtils::isSavedDeviceHttpServiceHealthy(QString address, QString savedSerial,
                                                               std::optional<QString> localAddress, int port) {
    if (!localAddress || localAddress->isEmpty()) co_return false;
    if (isSameSubnet24(*localAddress, address)) co_return co_await isDeviceHttpServiceHealthy(address, port, 1000);
    if (isPrivateIPv4(*localAddress) && isPrivateIPv4(address) && !savedSerial.trimmed().isEmpty()) {
        const auto sn = co_await getDeviceHttpSerialNumber(address, port, 1000);
        co_return sn && sn->compare(savedSerial.trimmed(), Qt::CaseInsensitive) == 0;
    }
    co_return false;
}

void NetworkUtils::resetDeviceHttpHealthClients() {
    for (QNetworkAccessManager* nam : std::as_const(deviceHealthClients())) {
        for (QNetworkReply* r : nam->findChildren<QNetworkReply*>()) r->abort();
        nam->deleteLater();
    }
    deviceHealthClients().clear();
    preferredDeviceHealthPath().clear();
}
