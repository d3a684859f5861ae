#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QString>

class Clock;
class QObject;
class QNetworkAccessManager;

// The two reachability tests the WebSocket client runs before a reconnect:
// does a TCP port accept, and does the device's HTTP service answer as a
// healthy device. Time-outs run on the injected clock; nothing throws.
// `owner` holds the clock (and the manager): once it dies, a pending probe
// answers false without touching either.
class APP_EXPORT DeviceReachabilityProbe {
public:
    static QCoro::Task<bool> isTcpReachable(const QObject* owner, Clock& clock, QString host, int port, qint64 timeoutMs);
    // NetworkUtils' health paths in turn, with its health rule, each within
    // `timeoutMs` and all within twice that, on the injected clock.
    static QCoro::Task<bool> isDeviceHttpServiceHealthy(const QObject* owner, Clock& clock,
                                                        QNetworkAccessManager& network, QString host, int port,
                                                        qint64 timeoutMs);
};
