#pragma once
#include "app_export.h"
#include <QDateTime>
#include <QMap>
#include <QString>
#include <optional>

// One player on the LAN, whatever found it: either mDNS scanner, the saved
// history, a typed address or the session's current device. Values are kept
// exactly as given; code that builds an HTTP endpoint maps a port below 1 to
// 5000 itself.
struct APP_EXPORT ServiceInfo {
    static constexpr qint64 kDefaultHttpPort = 5000;

    QMap<QString, QString> attributes;  // DNS-SD TXT pairs
    QString name;
    QString type;
    QString hostName;
    QString address;
    qint64 port = 0;
    std::optional<QString> model;
    std::optional<QString> sn;
    // When it was last heard or connected to, on the finder's clock; invalid: not yet.
    QDateTime lastSeen;
    bool isOnline = true;

    ServiceInfo() = default;
    ServiceInfo(QMap<QString, QString> attributes, QString name, QString type, QString hostName,
                QString address, qint64 port, std::optional<QString> model = std::nullopt,
                std::optional<QString> sn = std::nullopt, QDateTime lastSeen = {}, bool isOnline = true);

    qint64 httpPort() const { return port < 1 ? kDefaultHttpPort : port; }
    QString toString() const;
};

// The text keys by which discovery finds, merges and deduplicates records.
namespace DiscoveryKeys {
// "sn:" + trimmed serial (case kept), else "ip:" + trimmed address, else empty.
APP_EXPORT QString mergeKey(const ServiceInfo& d);
// trimmed address ":" port as stored.
APP_EXPORT QString endpointKey(const ServiceInfo& d);
// "sn:" + upper-cased trimmed serial, else "endpoint:" + endpoint key.
APP_EXPORT QString identityKey(const ServiceInfo& d);
// identity key "|" endpoint key.
APP_EXPORT QString sessionKey(const ServiceInfo& d);
// The trimmed serial, or empty when absent or blank.
APP_EXPORT QString trimmedSerial(const ServiceInfo& d);
}  // namespace DiscoveryKeys
