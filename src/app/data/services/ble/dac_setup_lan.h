#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include "data/services/ble/ble_central.h"
#include <QCoroTask>
#include <QString>
#include <functional>
#include <optional>

class BleCentral;
class Clock;
class DacDeviceStateStore;
class DacNetRemoteClient;
class DacUndokDiscoveryService;

// The DAC once it has left set-up mode and joined the user's network: where
// it answers on the LAN, and its record as a configured DAC.
namespace DacSetupLan {
// The model a set-up falls back on when nothing names one.
inline const QString kDefaultModelName = QStringLiteral("DAC-X1");
// "Control Vessany X" and "Control DAC-X" are named by the text after "Control".
QString normalizeName(const QString& name);
bool matchesName(const ServiceInfo& entry, const QString& wantedName);
bool isLikelyDac(const ServiceInfo& entry);
// The readiness wait's order of what discovery found: the known address first,
// then names that match, then the rest, each in discovery order; unchanged
// when neither an address nor a name is known. `wantedName` is normalised and lower-cased.
QList<ServiceInfo> prioritize(QList<ServiceInfo> found, const QString& knownHost, const QString& wantedName);
// The model the set-up was started with, else the one the Bluetooth name suggests.
QString resolveModel(const QString& bleName, const QString& modelHint);
// The registrar's pick among what discovery found; none when it cannot tell.
std::optional<ServiceInfo> pickDiscovered(const QList<ServiceInfo>& found, const QString& model, const QString& bleName);
}  // namespace DacSetupLan

// Waits until the freshly joined DAC answers a NetRemote session request,
// looking for it by mDNS and on the address it reported over Bluetooth.
class APP_EXPORT DacWifiFsapiReadyService {
public:
    struct Result {
        QString host;
        int port = 0;
        QString scheme;
    };
    static constexpr qint64 kDeadlineMs = 20'000;
    static constexpr qint64 kPauseMs = 2'000;
    static constexpr qint64 kDiscoveryTimeoutMs = 1'800;
    static constexpr int kProbePort = 80;

    DacWifiFsapiReadyService(const DacNetRemoteClient& client, const DacUndokDiscoveryService& discovery, Clock& clock);
    QCoro::Task<std::optional<Result>> waitUntilReady(std::optional<QString> ipAddress, QString bleName) const;

private:
    QCoro::Task<std::optional<Result>> tryCreateSession(QString host, int port) const;

    const DacNetRemoteClient& m_client;
    const DacUndokDiscoveryService& m_discovery;
    Clock& m_clock;
};

// Stores the set-up DAC as a configured DAC and answers its device entry.
class APP_EXPORT DacSetupDeviceRegistrar {
public:
    static constexpr qint64 kDiscoveryTimeoutMs = 8'000;
    static constexpr int kDefaultPort = 443;

    DacSetupDeviceRegistrar(const DacDeviceStateStore& store, const DacUndokDiscoveryService& discovery,
                            const BleCentral& central, Clock& clock);
    // None when no usable address is known; nothing is stored then.
    QCoro::Task<std::optional<ServiceInfo>> registerDevice(BleDevice device, std::optional<QString> address,
                                                           QString modelHint, std::optional<int> port,
                                                           std::optional<QString> scheme, QString ssid) const;

private:
    const DacDeviceStateStore& m_store;
    const DacUndokDiscoveryService& m_discovery;
    const BleCentral& m_central;
    Clock& m_clock;
};
