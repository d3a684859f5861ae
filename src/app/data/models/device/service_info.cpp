#include "data/models/device/service_info.h"

ServiceInfo::ServiceInfo(QMap<QString, QString> attributes_, QString name_, QString type_,
                         QString hostName_, QString address_, qint64 port_,
                         std::optional<QString> model_, std::optional<QString> sn_,
                         QDateTime lastSeen_, bool isOnline_)
    : attributes(std::move(attributes_)),
      name(std::move(name_)),
      type(std::move(type_)),
      hostName(std::move(hostName_)),
      address(std::move(address_)),
      port(port_),
      model(std::move(model_)),
      sn(std::move(sn_)),
      lastSeen(std::move(lastSeen_)),
      isOnline(isOnline_) {}

QString ServiceInfo::toString() const {
    const auto opt = [](const std::optional<QString>& v) { return v ? *v : QStringLiteral("null"); };
    return QStringLiteral("Name: %1, Type: %2, HostName: %3, Address: %4, Port: %5, Model: %6, Sn: %7, Online: %8")
        .arg(name, type, hostName, address, QString::number(port), opt(model), opt(sn),
             isOnline ? QStringLiteral("true") : QStringLiteral("false"));
}

namespace DiscoveryKeys {

QString trimmedSerial(const ServiceInfo& d) { return d.sn ? d.sn->trimmed() : QString(); }

QString mergeKey(const ServiceInfo& d) {
    if (const QString sn = trimmedSerial(d); !sn.isEmpty()) return QStringLiteral("sn:") + sn;
    if (const QString ip = d.address.trimmed(); !ip.isEmpty()) return QStringLiteral("ip:") + ip;
    return {};
}

QString endpointKey(const ServiceInfo& d) {
    return d.address.trimmed() + QLatin1Char(':') + QString::number(d.port);
}

QString identityKey(const ServiceInfo& d) {
    if (const QString sn = trimmedSerial(d); !sn.isEmpty()) return QStringLiteral("sn:") + sn.toUpper();
    return QStringLiteral("endpoint:") + endpointKey(d);
}

QString sessionKey(const ServiceInfo& d) { return identityKey(d) + QLatin1Char('|') + endpointKey(d); }

}  // namespace DiscoveryKeys
