#pragma once
#include "app_export.h"
#include "core/net/network_interface_info.h"
#include <QCoroTask>
#include <QNetworkRequest>
#include <QString>
#include <functional>
#include <optional>

// Static network tests shared by discovery, the session, the device API
// client and the WebSocket reconnection. Nothing here throws: failures
// become false or none after a "NetworkUtils: " log line.
class QNetworkReply;

class APP_EXPORT NetworkUtils {
public:
    using InterfaceLister = std::function<QList<NetworkInterfaceInfo>()>;

    // This computer's private LAN IPv4 address, preferably the one in the
    // same /24 as `targetIp`.
    static std::optional<QString> getLocalIPAddress(const QString& targetIp = {});
    static std::optional<QString> localIPAddressFrom(const QList<NetworkInterfaceInfo>& interfaces,
                                                     const QString& targetIp = {});
    // Tests replace the system's interface list; an empty function restores it.
    static void setInterfaceListerForTesting(InterfaceLister lister);

    static bool isPrivateIPv4(const QString& address);
    static bool isSameSubnet24(const QString& a, const QString& b);
    // Private ranges, loopback and link-local: addresses that stay on this
    // machine or its LAN. Nothing is ever sent to an address outside them.
    static bool isLocalScopeIPv4(const QString& address);
    // A dotted quad with every part 0 to 255.
    static bool isValidIPv4(const QString& address);
    // Whether a device's TXT "commonIp" may replace the address it was heard
    // at: a valid IPv4 address in a private range or in the same /24.
    static bool acceptsAddressOverride(const QString& override, const QString& heardAddress);

    static QCoro::Task<bool> isTcpReachable(QString host, int port, int timeoutMs);
    static QCoro::Task<bool> isDeviceHttpServiceHealthy(QString host, int port, int timeoutMs);
    static QCoro::Task<std::optional<QString>> getDeviceHttpSerialNumber(QString host, int port, int timeoutMs);
    // Who answers "/service/ping" at host:port; none when it gives no successful JSON reply.
    struct DeviceHttpIdentity {
        QString serial;  // empty when the reply names none
        QString name;
        bool healthy = false;  // the reply carried a success code, as the health rule asks of this path
    };
    static QCoro::Task<std::optional<DeviceHttpIdentity>> getDeviceHttpIdentity(QString host, int port, int timeoutMs);
    // One read of "/service/ping": the identity when it is one, and whether the host stayed silent (it sent no byte
    // for `firstByteMs`, having accepted the connection or not); the whole read ends by `wholeMs`.
    struct DeviceHttpRead {
        std::optional<DeviceHttpIdentity> identity;
        bool silent = false;
    };
    static QCoro::Task<DeviceHttpRead> readDeviceHttpIdentity(QString host, int port, int firstByteMs, int wholeMs);
    static QCoro::Task<bool> isSavedDeviceHttpServiceHealthy(QString address, QString savedSerial,
                                                            std::optional<QString> localAddress, int port);
    // After a confirmed network change: forget pooled clients and preferred paths.
    static void resetDeviceHttpHealthClients();

    // The same-/24 test run before a WebSocket reconnect: true when the
    // connection may go ahead (also when this computer has no LAN address).
    static bool sameSubnetCheckAllows(const std::optional<QString>& localAddress, const QString& deviceAddress);

    static const QStringList& healthPaths();
    // The request of a device probe: plain http to host:port, redirects not followed.
    static QNetworkRequest deviceHttpRequest(const QString& host, int port, const QString& path);
    // The health rule for one finished probe reply, logged either way.
    static bool judgeDeviceHealthReply(QNetworkReply& reply, const QString& path, const QString& elapsed);

private:
    static QCoro::Task<std::optional<QString>> findFirstHealthyDeviceEndpoint(QString host, int port, int timeoutMs,
                                                                             QString skipPath);
    static QCoro::Task<bool> probeDeviceHealthEndpoint(QString host, int port, QString path, int timeoutMs);
    static QCoro::Task<std::optional<QString>> readDeviceSerialNumberEndpoint(QString host, int port, QString path,
                                                                             int timeoutMs);
    static QCoro::Task<std::optional<DeviceHttpIdentity>> readDeviceIdentityEndpoint(QString host, int port,
                                                                                    QString path, int timeoutMs);
    static QCoro::Task<DeviceHttpRead> readDeviceIdentityFrom(QString host, int port, QString path, int firstByteMs,
                                                              int wholeMs, bool sharedClient);
};
