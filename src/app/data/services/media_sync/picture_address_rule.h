#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QHostAddress>
#include <QList>
#include <QNetworkRequest>
#include <QSet>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

// Where a picture that a peer's or platform's reply names may be fetched from:
// the public internet only, checked on the address the connection is made to.
// The name is resolved first and every address it gives must be public and
// none of this machine's; the request then goes to that address (the name
// stays in the Host header and the certificate check), so a second lookup
// cannot lead elsewhere. The player's own cover route is not asked here: it
// goes through the device artwork service.
class APP_EXPORT PictureAddressRule {
public:
    static constexpr int kLookupTimeoutMs = 5'000;

    // This machine as a picture must not reach it: its names (lower case)
    // and the addresses of its interfaces.
    struct Machine {
        QSet<QString> names;
        QList<QHostAddress> addresses;
    };
    // The addresses of a name; empty when it does not resolve.
    using Resolver = std::function<QCoro::Task<QList<QHostAddress>>(QString host)>;
    using MachineSource = std::function<QCoro::Task<Machine>()>;

    PictureAddressRule(Resolver resolver, MachineSource machine);
    // The system's resolver, and this machine read once off the GUI thread.
    static PictureAddressRule system();
    // The host name, the names of `hostsFile` and the interfaces' addresses.
    static Machine readMachine(const QString& hostsFile = QStringLiteral("/etc/hosts"));

    // The address to connect to for `url` (http or https, no login): the first
    // one its host resolves to; none when the host or any of its addresses is
    // local, private or this machine's.
    QCoro::Task<std::optional<QHostAddress>> connectAddress(QUrl url) const;
    // `request` sent to `address` in place of its host name: the Host header
    // and the name the certificate must carry stay the URL's; no redirect is
    // followed (it could lead past the rule) and HTTP/2, which names its host
    // itself, is not offered.
    static QNetworkRequest pinned(QNetworkRequest request, const QHostAddress& address);

private:
    Resolver m_resolver;
    MachineSource m_machine;
};
