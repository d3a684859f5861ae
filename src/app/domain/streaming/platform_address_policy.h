#pragma once
#include "app_export.h"
#include <QUrl>

// Which addresses a streaming platform's reply may send the app to (a cover,
// a picture, a page): the public web only. A platform must not make the app
// reach the user's own machine or LAN, nor carry a login in the address.
// Host names are taken as they stand (not resolved); only names that stand
// for this machine or the local link are refused.
class APP_EXPORT PlatformAddressPolicy {
public:
    enum class Schemes { HttpOrHttps, HttpsOnly };
    static bool isPublicWebUrl(const QUrl& url, Schemes schemes = Schemes::HttpOrHttps);
    // A host (name or address literal) on this machine, the local link or a private range.
    static bool isLocalHost(const QString& host);
};
