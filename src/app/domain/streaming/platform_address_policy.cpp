/*
 * Decides whether an address as written leads to the public web. isPublicWebUrl checks the form of
 * a URL first and then passes its host to isLocalHost, which normalizes it and judges a literal by
 * isPublicAddress and a name by the local name lists. No name is resolved here, and the lookups
 * share only constant tables. What cannot be classified as an address or is empty counts as not
 * public.
 */
#include "domain/streaming/platform_address_policy.h"

namespace {
bool inRange(const QHostAddress& address, const char* subnet) {
    return address.isInSubnet(QHostAddress::parseSubnet(QLatin1String(subnet)));
}

// The IPv4 address an IPv6 form carries in its bytes `from`..`from + 3`.
QHostAddress embeddedIpv4(const Q_IPV6ADDR& bytes, int from) {
    return QHostAddress(quint32(bytes[from]) << 24 | quint32(bytes[from + 1]) << 16 | quint32(bytes[from + 2]) << 8 |
                        quint32(bytes[from + 3]));
}

bool isPublicIpv4(const QHostAddress& address) {
    if (address.isLoopback() || address.isNull() || address.isMulticast() || address.isBroadcast()) return false;
    static const char* const kNotPublic[] = {"0.0.0.0/8",      "10.0.0.0/8",     "100.64.0.0/10",  "127.0.0.0/8",
                                             "169.254.0.0/16", "172.16.0.0/12",  "192.0.0.0/24",   "192.0.2.0/24",
                                             "192.88.99.0/24", "192.168.0.0/16", "198.18.0.0/15",  "198.51.100.0/24",
                                             "203.0.113.0/24", "224.0.0.0/4",    "240.0.0.0/4"};
    for (const char* range : kNotPublic)
        if (inRange(address, range)) return false;
    return true;
}

// Names that stand for this machine or its link on every system.
bool isLocalName(const QString& host) {
    static const QSet<QString> kNames{QStringLiteral("localhost"),     QStringLiteral("localhost.localdomain"),
                                      QStringLiteral("localhost4"),    QStringLiteral("localhost6"),
                                      QStringLiteral("localhost6.localdomain6"), QStringLiteral("ip6-localhost"),
                                      QStringLiteral("ip6-loopback"),  QStringLiteral("localdomain")};
    if (kNames.contains(host)) return true;
    // The leading dot makes a suffix match whole labels only: "nas.local" is local, "mylocal" is
    // not.
    static const char* const kSuffixes[] = {".localhost", ".local", ".localdomain", ".home.arpa", ".internal"};
    for (const char* suffix : kSuffixes)
        if (host.endsWith(QLatin1String(suffix))) return true;
    return false;
}
}  // namespace

QString PlatformAddressPolicy::normalizedHost(const QString& rawHost) {
    QString host = rawHost.trimmed().toLower();
    // QHostAddress parses an IPv6 literal without brackets, so "[::1]" has to become "::1" before
    // isLocalHost tries it as an address.
    if (host.startsWith(u'[') && host.endsWith(u']')) host = host.mid(1, host.size() - 2);
    while (host.endsWith(u'.')) host.chop(1);
    return host;
}

bool PlatformAddressPolicy::isPublicAddress(const QHostAddress& address) {
    if (address.protocol() == QAbstractSocket::IPv4Protocol) return isPublicIpv4(address);
    if (address.protocol() != QAbstractSocket::IPv6Protocol) return false;
    const Q_IPV6ADDR bytes = address.toIPv6Address();
    // ::a.b.c.d (compatible, long deprecated) and ::ffff:a.b.c.d (mapped).
    bool zeroPrefix = true;
    for (int i = 0; i < 10; ++i) zeroPrefix = zeroPrefix && bytes[i] == 0;
    // Covers "::" and "::1" too; a compatible form is refused whatever IPv4 address it carries.
    if (zeroPrefix && bytes[10] == 0 && bytes[11] == 0) return false;
    if (zeroPrefix && bytes[10] == 0xff && bytes[11] == 0xff) return isPublicIpv4(embeddedIpv4(bytes, 12));
    if (inRange(address, "64:ff9b::/96")) return isPublicIpv4(embeddedIpv4(bytes, 12));
    if (inRange(address, "2002::/16")) return isPublicIpv4(embeddedIpv4(bytes, 2));
    if (address.isLoopback() || address.isMulticast()) return false;
    static const char* const kNotPublic[] = {"100::/64", "2001:db8::/32", "fc00::/7", "fe80::/10", "fec0::/10",
                                             "ff00::/8"};
    for (const char* range : kNotPublic)
        if (inRange(address, range)) return false;
    return true;
}

bool PlatformAddressPolicy::isLocalHost(const QString& rawHost, const QSet<QString>& ownNames) {
    const QString host = normalizedHost(rawHost);
    if (host.isEmpty()) return true;
    QHostAddress address;
    // A literal is settled by its range alone; only text that does not parse as an address goes on
    // to the name lists.
    if (address.setAddress(host)) return !isPublicAddress(address);
    return isLocalName(host) || ownNames.contains(host);
}

bool PlatformAddressPolicy::isPublicWebUrl(const QUrl& url, Schemes schemes) {
    if (!url.isValid() || url.isRelative()) return false;
    const QString scheme = url.scheme().toLower();
    const bool https = scheme == u"https";
    if (!https && !(schemes == Schemes::HttpOrHttps && scheme == u"http")) return false;
    if (!url.userName().isEmpty() || !url.password().isEmpty()) return false;
    // A URL without a host is refused here, because isLocalHost answers true for an empty one.
    return !isLocalHost(url.host());
}
