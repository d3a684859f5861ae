/*
 * Probes a device with one bare TCP connect or with a series of HTTP health requests, both as
 * coroutines. Each wait is on a latch that Qt signals open or the clock's time-out ends, and the
 * outcome is then read from the socket or the reply. Since the owner may be destroyed during a
 * wait, each method tests it straight after resuming, before it uses the clock again.
 */
#include "data/services/realtime/device_reachability_probe.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/net/network_utils.h"
#include <QDebug>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPointer>
#include <QScopeGuard>
#include <QTcpSocket>
#include "core/log/log_categories.h"

QCoro::Task<bool> DeviceReachabilityProbe::isTcpReachable(const QObject* owner, Clock& clock, QString host, int port,
                                                          qint64 timeoutMs) {
    const QPointer<const QObject> alive(owner);
    const qint64 startedAt = clock.nowMs();
    auto socket = std::make_unique<QTcpSocket>();
    auto latch = AsyncLatch::create();
    QObject::connect(socket.get(), &QTcpSocket::connected, latch.get(), &AsyncLatch::open);
    // Errors open the latch too, so a refused port answers at once instead of using up the
    // time-out.
    QObject::connect(socket.get(), &QTcpSocket::errorOccurred, latch.get(), &AsyncLatch::open);
    socket->connectToHost(host, static_cast<quint16>(port));
    co_await AsyncLatch::wait(latch, clock, timeoutMs);
    if (!alive) co_return false;  // the owner, and with it the clock, is gone
    const bool reachable = socket->state() == QAbstractSocket::ConnectedState;
    if (reachable) {
        qCInfo(lcRealtime).noquote() << "[NetworkUtils] TCP reachable " + host + ":" + QString::number(port) + " "
                                 + QString::number(clock.nowMs() - startedAt) + "ms";
    } else {
        // No error recorded means that neither signal came and the wait itself ran out.
        const QString error = socket->error() == QAbstractSocket::UnknownSocketError ? QStringLiteral("timed out")
                                                                                      : socket->errorString();
        qCWarning(lcRealtime).noquote() << "[NetworkUtils] TCP unreachable " + host + ":" + QString::number(port) + " " + error;
    }
    QObject::disconnect(socket.get(), nullptr, latch.get(), nullptr);
    socket->abort();
    co_return reachable;
}

QCoro::Task<bool> DeviceReachabilityProbe::isDeviceHttpServiceHealthy(const QObject* owner, Clock& clock,
                                                                      QNetworkAccessManager& network, QString host,
                                                                      int port, qint64 timeoutMs) {
    const QPointer<const QObject> alive(owner);
    const qint64 startedAt = clock.nowMs();
    for (const QString& path : NetworkUtils::healthPaths()) {
        // The paths share twice timeoutMs. With 3000, if two paths took 2500 and 3000, the third
        // has 6000 - 5500 = 500 left and waits 500, not 3000.
        const qint64 budget = 2 * timeoutMs - (clock.nowMs() - startedAt);
        if (budget <= 0) break;
        const QNetworkRequest request = NetworkUtils::deviceHttpRequest(host, port, path);
        // The manager owns its replies and may die with the owner meanwhile.
        const QPointer<QNetworkReply> reply = network.get(request);
        // Runs on each way out of this pass, continue and co_return included; the pointer is empty
        // if the manager has already deleted the reply.
        const auto release = qScopeGuard([reply] {
            if (reply) reply->deleteLater();
        });
        auto latch = AsyncLatch::create();
        QObject::connect(reply.data(), &QNetworkReply::finished, latch.get(), &AsyncLatch::open);
        const qint64 began = clock.nowMs();
        const bool finished = co_await AsyncLatch::wait(latch, clock, qMin(timeoutMs, budget));
        if (!alive || !reply) co_return false;
        // Cut before abort(), which makes the reply emit finished, so that the signal does not
        // reach the latch of a wait already over.
        QObject::disconnect(reply.data(), nullptr, latch.get(), nullptr);
        const QString elapsed = QString::number(clock.nowMs() - began) + "ms";
        if (!finished) {
            reply->abort();
            qCWarning(lcRealtime).noquote() << "[NetworkUtils] device health " + path + " failed: 设备健康检查超时 (" + elapsed + ")";
            continue;
        }
        // An unhealthy answer is no final verdict: the next path is still tried.
        if (NetworkUtils::judgeDeviceHealthReply(*reply, path, elapsed)) co_return true;
    }
    co_return false;
}
