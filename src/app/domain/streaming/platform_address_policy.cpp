#include "domain/streaming/platform_address_policy.h"
#include <QHostAddress>

namespace {
bool inRange(const QHostAddress& address, const char* subnet) {
    return address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet)));
}
}  // namespace

bool PlatformAddressPolicy::isLocalHost(const QString& rawHost) {
    QString host = rawHost.trimmed().toLower();
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    while (host.endsWith(u'.')) host.chop(1);
    if (host.isEmpty()) return true;
    if (host == u"localhost" || host.endsWith(u".localhost") || host.endsWith(u".local")) return true;
    QHostAddress address;
    if (!address.setAddress(host)) return false;
    bool mapped = false;
    const quint32 v4 = address.toIPv4Address(&mapped);
    if (mapped && address.protocol() == QAbstractSocket::IPv6Protocol) address = QHostAddress(v4);
    if (address.isLoopback() || address.isNull() || address.isMulticast() || address.isBroadcast()) return true;
    if (address == QHostAddress::AnyIPv4 || address == QHostAddress::AnyIPv6) return true;
    static const char* const kLocalRanges[] = {"0.0.0.0/8",     "10.0.0.0/8",   "100.64.0.0/10", "169.254.0.0/16",
                                               "172.16.0.0/12", "192.168.0.0/16", "fc00::/7",     "fe80::/10"};
    for (const char* range : kLocalRanges)
        if (inRange(address, range)) return true;
    return false;
}

bool PlatformAddressPolicy::isPublicWebUrl(const QUrl& url, Schemes schemes) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    const bool https = scheme == u"https";
    if (!https && !(schemes == Schemes::HttpOrHttps && scheme == u"http")) return false;
    if (!url.userName().isEmpty() || !url.password().isEmpty()) return false;
    return !isLocalHost(url.host());
}
