#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QVariantMap>
#include <functional>
#include <optional>

class Clock;
class ConnectivityPlugin;

// One check of the network diagnostic, as the dialog shows it.
struct APP_EXPORT NetworkDiagnosticResult {
    bool success = false;
    QString step;
    QString message;
    QVariantMap data;
    QString toString() const;
};

// The fixed sequence of checks from this computer towards a player; stops at
// the first check that fails. Keeps nothing between runs.
class APP_EXPORT NetworkDiagnosticService {
public:
    static constexpr int kAttempts = 3;
    static constexpr qint64 kAttemptPauseMs = 500;
    static constexpr int kAttemptTimeoutMs = 2'000;
    static constexpr int kPortTimeoutMs = 3'000;

    struct Probes {
        std::function<std::optional<QString>()> localAddress;
        // Milliseconds the TCP connection took to open, or none.
        std::function<QCoro::Task<std::optional<qint64>>(QString host, int port, int timeoutMs)> timedConnect;
        std::function<QCoro::Task<bool>(QString host, int port, int timeoutMs)> tcpReachable;
    };

    NetworkDiagnosticService(Clock& clock, ConnectivityPlugin* connectivity, Probes probes = {});

    QCoro::Task<QList<NetworkDiagnosticResult>> runFullDiagnostic(ServiceInfo device);
    NetworkDiagnosticResult checkLocalNetwork();
    QCoro::Task<NetworkDiagnosticResult> checkIpConnectivity(QString ip, int port);
    QCoro::Task<NetworkDiagnosticResult> checkPortAndProtocol(QString ip, int port);

private:
    Clock& m_clock;
    ConnectivityPlugin* m_connectivity = nullptr;
    Probes m_probes;
};
