#pragma once
#include "app_export.h"
#include <QHostAddress>
#include <QSet>
#include <QString>
#include <QUrl>

// Which addresses a streaming platform's or a player's reply may send the app
// to (a cover, a picture, a page): the public web only. A reply must not make
// the app reach the user's own machine or LAN, nor carry a login in the
// address. These rules read the address as written; the picture loader
// checks the address a name resolves to as well (PictureAddressRule).
class APP_EXPORT PlatformAddressPolicy {
public:
    enum class Schemes { HttpOrHttps, HttpsOnly };
    static bool isPublicWebUrl(const QUrl& url, Schemes schemes = Schemes::HttpOrHttps);
    // A host (name or address literal) on this machine, the local link or a
    // private range; `ownNames`: this machine's names besides the usual ones
    // (its host name, the names of its hosts file), lower case.
    static bool isLocalHost(const QString& host, const QSet<QString>& ownNames = {});
    // An address on the public internet: not loopback, unspecified, link-local,
    // private, shared, multicast, reserved or documentation, also when an IPv6
    // form carries such an IPv4 address (mapped, compatible, NAT64, 6to4).
    static bool isPublicAddress(const QHostAddress& address);
    // `host` lower case, without brackets or trailing dots.
    static QString normalizedHost(const QString& host);
};
