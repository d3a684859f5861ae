#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QString>

class Clock;
class QNetworkAccessManager;

// The two reachability tests the WebSocket client runs before a reconnect:
// does a TCP port accept, and does the device's HTTP service answer as a
// healthy device. Time-outs run on the injected clock; nothing throws.
class APP_EXPORT DeviceReachabilityProbe {
public:
    static QCoro::Task<bool> isTcpReachable(Clock& clock, QString host, int port, qint64 timeoutMs);
    // Tries "/service/ping", "/service/capabilities" and
    // "/music/current_playlist/current_playing" in turn, each within
    // `timeoutMs` and all within twice that.
    static QCoro::Task<bool> isDeviceHttpServiceHealthy(Clock& clock, QNetworkAccessManager& network, QString host,
                                                        int port, qint64 timeoutMs);
    // The health rule for one reply body of `path` (status already 2xx).
    static bool isHealthyReply(const QString& path, const QByteArray& body);
};
