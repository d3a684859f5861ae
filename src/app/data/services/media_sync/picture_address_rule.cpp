/*
 * Decides whether a picture URL may be fetched and rewrites the request so that it goes to the
 * checked address. connectAddress() filters by scheme, login and host name, then resolves the host
 * and tests each address against the public-address policy and this machine's own interfaces. Its
 * result is meant for pinned(), which does no checking itself. The resolver and the machine
 * description are injected, and system() supplies the real ones.
 */
#include "data/services/media_sync/picture_address_rule.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "domain/streaming/platform_address_policy.h"
#include <QCoroFuture>
#include <QFile>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QRegularExpression>
#include <QtConcurrent/QtConcurrentRun>

namespace {
QCoro::Task<QList<QHostAddress>> lookUp(QString host) {
    auto latch = AsyncLatch::create();
    auto addresses = std::make_shared<QList<QHostAddress>>();
    // The callback shares ownership of the latch and the list, so an answer that comes after the
    // timeout still has somewhere to write, though nobody reads it any more.
    QHostInfo::lookupHost(host, latch.get(), [latch, addresses](const QHostInfo& info) {
        if (info.error() == QHostInfo::NoError) *addresses = info.addresses();
        latch->open();
    });
    const bool answered = co_await AsyncLatch::wait(latch, Clock::system(), PictureAddressRule::kLookupTimeoutMs);
    co_return answered ? *addresses : QList<QHostAddress>();
}
}  // namespace

PictureAddressRule::PictureAddressRule(Resolver resolver, MachineSource machine)
    : m_resolver(std::move(resolver)), m_machine(std::move(machine)) {}

PictureAddressRule PictureAddressRule::system() {
    return PictureAddressRule(&lookUp, []() -> QCoro::Task<Machine> {
        // Read once, on the thread pool: the hosts file and the interface list are I/O.
        static const QFuture<Machine> machine = QtConcurrent::run([] { return readMachine(); });
        co_return co_await machine;
    });
}

PictureAddressRule::Machine PictureAddressRule::readMachine(const QString& hostsFile) {
    Machine machine;
    const QString own = QHostInfo::localHostName().toLower();
    if (!own.isEmpty()) {
        machine.names.insert(own);
        // A host called box.lan is entered as both box.lan and box, since either may be used to
        // name it.
        machine.names.insert(own.section(u'.', 0, 0));
    }
    QFile hosts(hostsFile);
    if (hosts.open(QIODevice::ReadOnly)) {
        static const QRegularExpression blanks(QStringLiteral("\\s+"));
        // A hosts file is small; the cap keeps a strange one from growing the set.
        for (const QByteArray& line : hosts.read(256 * 1024).split('\n')) {
            // The text after # is cut off and field 0, the address, is skipped: "ADDRESS box
            // box.lan # note" adds box and box.lan.
            const QStringList fields =
                QString::fromUtf8(line).section(u'#', 0, 0).split(blanks, Qt::SkipEmptyParts);
            for (qsizetype i = 1; i < fields.size(); ++i) machine.names.insert(PlatformAddressPolicy::normalizedHost(fields[i]));
        }
    }
    machine.addresses = QNetworkInterface::allAddresses();
    return machine;
}

QCoro::Task<std::optional<QHostAddress>> PictureAddressRule::connectAddress(QUrl url) const {
    const QString scheme = url.scheme().toLower();
    if (!url.isValid() || (scheme != u"http" && scheme != u"https")) co_return std::nullopt;
    if (!url.userName().isEmpty() || !url.password().isEmpty()) co_return std::nullopt;
    const QString host = PlatformAddressPolicy::normalizedHost(url.host());
    const Machine machine = m_machine ? co_await m_machine() : Machine{};
    // Local names are refused before the lookup, so the resolver is not asked about them.
    if (PlatformAddressPolicy::isLocalHost(host, machine.names)) co_return std::nullopt;
    QHostAddress literal;
    // A host that is already an IP literal skips the resolver but goes through the same address
    // checks as a resolved one.
    const QList<QHostAddress> addresses =
        literal.setAddress(host) ? QList<QHostAddress>{literal} : m_resolver ? co_await m_resolver(host) : QList<QHostAddress>();
    if (addresses.isEmpty()) co_return std::nullopt;
    // One unacceptable address rejects the whole host, even when the others are public.
    for (const QHostAddress& address : addresses) {
        if (!PlatformAddressPolicy::isPublicAddress(address)) co_return std::nullopt;
        // The tolerant comparison also matches an IPv4 address written in its IPv6-mapped form.
        for (const QHostAddress& own : machine.addresses)
            if (address.isEqual(own, QHostAddress::TolerantConversion)) co_return std::nullopt;
    }
    co_return addresses.first();
}

QNetworkRequest PictureAddressRule::pinned(QNetworkRequest request, const QHostAddress& address) {
    QUrl url = request.url();
    const QString name = url.host();
    // Name and port are read before setHost() replaces the host. The port is added only when the
    // URL states one, so example.org with port 8080 gives example.org:8080.
    QByteArray hostHeader = url.host(QUrl::FullyEncoded).toLatin1();
    // host() returns an IPv6 literal without brackets, and its colons would otherwise run into the
    // port.
    if (hostHeader.contains(':')) hostHeader = '[' + hostHeader + ']';
    if (url.port() >= 0) hostHeader += ':' + QByteArray::number(url.port());
    url.setHost(address.toString());
    request.setUrl(url);
    request.setRawHeader("Host", hostHeader);
    request.setPeerVerifyName(name);
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::ManualRedirectPolicy);
    request.setAttribute(QNetworkRequest::Http2AllowedAttribute, false);
    return request;
}
