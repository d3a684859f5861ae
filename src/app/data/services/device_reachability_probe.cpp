#include "device_reachability_probe.h"
#include "async_latch.h"
#include "clock.h"
#include <QDebug>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QTcpSocket>

QCoro::Task<bool> DeviceReachabilityProbe::isTcpReachable(Clock& clock, QString host, int port, qint64 timeoutMs) {
    const qint64 startedAt = clock.nowMs();
    auto socket = std::make_unique<QTcpSocket>();
    auto latch = AsyncLatch::create();
    QObject::connect(socket.get(), &QTcpSocket::connected, latch.get(), &AsyncLatch::open);
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, latch.get(), &AsyncLatch::open);
    socket->connectToHost(host, static_cast<quint16>(port));
    co_await AsyncLatch::wait(latch, clock, timeoutMs);
    const bool reachable = socket->state() == QAbstractSocket::ConnectedState;
    if (reachable) {
        qInfo().noquote() << "NetworkUtils: TCP reachable " + host + ":" + QString::number(port) + " "
                                 + QString::number(clock.nowMs() - startedAt) + "ms";
    } else {
        const QString error = socket->error() == QAbstractSocket::UnknownSocketError ? QStringLiteral("timed out")
                                                                                      : socket->errorString();
        qWarning().noquote() << "NetworkUtils: TCP unreachable " + host + ":" + QString::number(port) + " " + error;
    }
    QObject::disconnect(socket.get(), nullptr, latch.get(), nullptr);
    socket->abort();
    co_return reachable;
}

bool DeviceReachabilityProbe::isHealthyReply(const QString& path, const QByteArray& body) {
    const QJsonDocument doc = QJsonDocument::fromJson(body);
    if (!doc.isObject()) return false;
    const QJsonObject o = doc.object();
    const QJsonValue code = o.value(QStringLiteral("code"));
    if (!code.isUndefined() && !code.isNull()) {
        if (code.isDouble()) return code.toDouble() == 1 || code.toDouble() == 200;
        return code.toString() == u"1" || code.toString() == u"200";
    }
    if (path == u"/service/capabilities")
        return o.contains(QStringLiteral("protocolVersion")) || o.contains(QStringLiteral("features"));
    if (path == u"/music/current_playlist/current_playing")
        return o.contains(QStringLiteral("data")) || o.contains(QStringLiteral("currentIndex"))
               || o.contains(QStringLiteral("isPlaying"));
    return false;
}

QCoro::Task<bool> DeviceReachabilityProbe::isDeviceHttpServiceHealthy(Clock& clock, QNetworkAccessManager& network,
                                                                      QString host, int port, qint64 timeoutMs) {
    static const QStringList kPaths = {QStringLiteral("/service/ping"), QStringLiteral("/service/capabilities"),
                                       QStringLiteral("/music/current_playlist/current_playing")};
    const qint64 startedAt = clock.nowMs();
    for (const QString& path : kPaths) {
        const qint64 budget = 2 * timeoutMs - (clock.nowMs() - startedAt);
        if (budget <= 0) break;
        QUrl url;
        url.setScheme(QStringLiteral("http"));
        url.setHost(host);
        url.setPort(port);
        url.setPath(path);
        QNetworkRequest request(url);
        request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
        std::unique_ptr<QNetworkReply, void (*)(QNetworkReply*)> reply(network.get(request),
                                                                      [](QNetworkReply* r) { r->deleteLater(); });
        auto latch = AsyncLatch::create();
        QObject::connect(reply.get(), &QNetworkReply::finished, latch.get(), &AsyncLatch::open);
        const qint64 began = clock.nowMs();
        const bool finished = co_await AsyncLatch::wait(latch, clock, qMin(timeoutMs, budget));
        QObject::disconnect(reply.get(), nullptr, latch.get(), nullptr);
        const QString elapsed = QString::number(clock.nowMs() - began) + "ms";
        if (!finished) {
            reply->abort();
            qWarning().noquote() << "NetworkUtils: device health " + path + " failed: 设备健康检查超时 (" + elapsed + ")";
            continue;
        }
        const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
        if (reply->error() != QNetworkReply::NoError && status == 0) {
            qWarning().noquote() << "NetworkUtils: device health " + path + " failed: " + reply->errorString() + " ("
                                        + elapsed + ")";
            continue;
        }
        if (status < 200 || status > 299) {
            qWarning().noquote() << "NetworkUtils: device health " + path + " HTTP " + QString::number(status) + " ("
                                        + elapsed + ")";
            continue;
        }
        const bool healthy = isHealthyReply(path, reply->readAll());
        if (healthy) {
            qInfo().noquote() << "NetworkUtils: device health " + path + " success (" + elapsed + ")";
            co_return true;
        }
        qWarning().noquote() << "NetworkUtils: device health " + path + " business failure (" + elapsed + ")";
    }
    co_return false;
}
