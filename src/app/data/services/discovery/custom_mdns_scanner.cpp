/*
 * Asks the local network for one DNS-SD service type over multicast and turns the replies into a
 * device list. Starting binds a socket, joins the group on the interfaces and arms three timers;
 * from then on datagrams run from readPending through handleDatagram to addDevice, while
 * checkTimeouts ages the entries. Each start and stop raises m_generation, and callbacks carry the
 * number they were made with, so a late one from an ended scan does nothing. m_devices, m_heardAt
 * and m_heardFrom are parallel lists: one index means the same device in all three, so they must
 * grow and shrink together.
 */
#include "data/services/discovery/custom_mdns_scanner.h"
#include <utility>
#include "core/async/clock.h"
#include "data/services/discovery/dns_message_parser.h"
#include "data/services/discovery/mdns_txt_attributes.h"
#include "core/net/network_interface_info.h"
#include "core/net/network_utils.h"
#include <QPointer>
#include <QTimer>
#include "core/log/log_categories.h"

namespace {
const QHostAddress kMdnsGroup(QStringLiteral("224.0.0.251"));
constexpr quint16 kMdnsPort = 5353;
const QString kCustomMdnsScannerTag = QStringLiteral("[CustomMdnsScanner] ");
}  // namespace

QByteArray buildMdnsPtrQuery(const QString& serviceName) {
    // The 12 zero bytes are the DNS header; byte 5 is the low half of the big-endian question
    // count. Each label then goes in behind its length, and a zero byte ends the name:
    // "_a._tcp.local" becomes 2 "_a", 4 "_tcp", 5 "local", 0. Empty parts are skipped, so a
    // trailing dot in the name gives the same question.
    QByteArray q(12, '\0');
    q[5] = 1;  // QDCOUNT
    for (const QString& label : serviceName.split(QLatin1Char('.'), Qt::SkipEmptyParts)) {
        q.append(char(label.size()));
        for (QChar c : label) q.append(char(c.unicode() & 0xFF));
    }
    q.append('\0');
    q.append('\0').append(char(12));          // QTYPE PTR
    // The class field is 0x8001: the low bits say IN, the top bit asks the responder to reply
    // straight to the sender.
    q.append(char(0x80)).append(char(0x01));  // QCLASS IN, unicast response wanted
    return q;
}

CustomMdnsScanner::CustomMdnsScanner(QString serviceName, DiscoveryEnvironment env, QObject* parent)
    : MdnsScanner(parent),
      m_serviceName(std::move(serviceName)),
      m_clock(env.clock),
      m_transportFactory(env.transportFactory ? env.transportFactory : [] { return DatagramTransport::createUdp(); }),
      m_interfaces(env.interfaces) {
    // PTR names in replies are matched against this shortened type, so it must lose its domain
    // whether or not the name was given with a final dot.
    m_serviceType = m_serviceName;
    if (m_serviceType.endsWith(u".local")) m_serviceType.chop(6);
    if (m_serviceType.endsWith(u".local.")) m_serviceType.chop(7);
    // An interface source from the environment is only borrowed; without one the scanner creates
    // and owns a system source. m_interfaces points at whichever applies and is never null after
    // this.
    if (!m_interfaces) {
        m_ownInterfaces = NetworkInterfaceSource::createSystem();
        m_interfaces = m_ownInterfaces.get();
    }
    connect(m_interfaces, &NetworkInterfaceSource::changed, this, &CustomMdnsScanner::onInterfacesChanged);
}

CustomMdnsScanner::~CustomMdnsScanner() { stopNow(); }

// Empties the three parallel lists and the records kept beside them in one go. Emits nothing, so
// listeners are not told that the list became empty.
void CustomMdnsScanner::reset() {
    m_devices.clear();
    m_heardAt.clear();
    m_heardFrom.clear();
    m_floodLogged.clear();
    m_lastSeen.clear();
}

QList<NetworkInterfaceInfo> CustomMdnsScanner::multicastInterfaces() const {
    QList<NetworkInterfaceInfo> out;
    for (const auto& nif : m_interfaces->interfaces())
        if (nif.carriesIpv4Multicast()) out << nif;
    return out;
}

QCoro::Task<QString> CustomMdnsScanner::startScanning() {
    // A second start returns the same empty string as a successful one and leaves the running scan
    // as it is.
    if (m_isScanning || m_starting) co_return QString();
    const quint64 g = ++m_generation;
    // m_isScanning has to be true already here because joinInterfaces and sendQueryOn refuse to
    // work without it. m_starting keeps onInterfacesChanged out until the first joins, the first
    // question and the timers are done.
    m_starting = true;
    m_isScanning = true;
    reset();

    // Bound to the any-address so replies arriving on any interface reach us;
    // the question goes out of each interface on its own below.
    auto socket = m_transportFactory();
    // Port 0 lets the system choose a free port, so the scan does not need 5353 for itself;
    // replies are expected at the chosen port.
    if (auto error = socket->bind(QHostAddress::AnyIPv4, 0)) {
        qCWarning(lcDiscovery).noquote() << "[CustomMdnsScanner] 启动自定义mDNS扫描失败: " + error->message;
        socket->close();
        // If the generation moved on meanwhile, the flags and lists belong to someone else and
        // must not be touched.
        if (m_generation != g) co_return QString();
        m_isScanning = m_starting = false;
        ++m_generation;
        reset();
        co_return std::as_const(error->message);
    }
    m_socket = std::move(socket);
    qCDebug(lcDiscovery).noquote() << kCustomMdnsScannerTag + "socket已绑定 " + m_socket->localAddress().toString() + ":" +
                              QString::number(m_socket->localPort()) + "，响应模式=" + "QU单播";

    const QList<NetworkInterfaceInfo> interfaces = multicastInterfaces();
    int joined = joinInterfaces(interfaces, g);
    // Reached with no multicast interface at all, or when every join failed. The group is then
    // joined on the system's default interface, and only if that fails too does the start fail.
    // This join is not noted in m_joined, so a later interface change sees every listed interface
    // as new.
    if (joined == 0) {
        if (auto error = m_socket->joinMulticastGroup(kMdnsGroup, nullptr)) {
            qCWarning(lcDiscovery).noquote() << kCustomMdnsScannerTag + "默认接口加入组播失败: " + error->message;
            const QString failure = QStringLiteral("无法加入mDNS组播组");
            qCWarning(lcDiscovery).noquote() << "[CustomMdnsScanner] 启动自定义mDNS扫描失败: " + failure;
            m_socket->close();
            m_socket.reset();
            m_isScanning = m_starting = false;
            ++m_generation;
            reset();
            co_return failure;
        }
    }

    // Connected before the first question goes out, so that even a very quick reply finds a
    // reader.
    connect(m_socket.get(), &DatagramTransport::readyRead, this, [this, g] { readPending(g); });

    // The first question is sent now; waiting for the timer would leave the list empty for a whole
    // interval.
    sendQuery(g);
    m_queryTimer = startScanTimer(m_clock, kQueryIntervalMs, true, this, [this, g] {
        if (m_isScanning && m_generation == g) sendQuery(g);
        else if (m_queryTimer) m_queryTimer->stop();
    });
    m_timeoutTimer = startScanTimer(m_clock, kTimeoutCheckMs, true, this, [this, g] {
        if (m_isScanning && m_generation == g) checkTimeouts();
        else if (m_timeoutTimer) m_timeoutTimer->stop();
    });
    m_autoStopTimer = startScanTimer(m_clock, kAutoStopMs, false, this, [this, g] {
        if (m_isScanning && m_generation == g) stopNow();
    });

    m_starting = false;
    co_return QString();
}

// Joins the group on each interface and returns how many joins worked. A failure skips just that
// interface and keeps it out of m_joined, so the next interface change counts it as new and tries
// again. The scan's state is checked before each join, so a scan that ended stops the loop.
int CustomMdnsScanner::joinInterfaces(const QList<NetworkInterfaceInfo>& interfaces, quint64 generation) {
    int joined = 0;
    for (const auto& nif : interfaces) {
        if (!m_isScanning || m_generation != generation || !m_socket) break;
        if (auto error = m_socket->joinMulticastGroup(kMdnsGroup, &nif)) {
            qCWarning(lcDiscovery).noquote() << kCustomMdnsScannerTag + "在接口 " + nif.name + " 上加入组播失败: " + error->message;
            continue;
        }
        m_joined << nif;
        ++joined;
    }
    return joined;
}

QCoro::Task<> CustomMdnsScanner::stopScanning() {
    stopNow();
    co_return;
}

// The one way a running scan ends, shared by stopScanning, the auto-stop timer, a lost network and
// the destructor. The flags and generation change first, so any callback still on its way sees an
// ended scan. It may be called when nothing runs. The device list is emptied too, so
// discoveredDevices() returns nothing after a stop.
void CustomMdnsScanner::stopNow() {
    m_isScanning = false;
    m_starting = false;
    ++m_generation;
    m_queryTimer.reset();
    m_timeoutTimer.reset();
    m_autoStopTimer.reset();
    if (m_socket) {
        // Disconnected before closing, so nothing the socket emits while it shuts down reaches
        // this object.
        m_socket->disconnect(this);
        m_socket->close();
        m_socket.reset();
    }
    m_joined.clear();
    reset();
}

// Compares the interfaces there now with those joined, leaves the ones that went and joins the
// ones that came. During a start it does nothing, since startScanning is doing its own joins.
void CustomMdnsScanner::onInterfacesChanged() {
    if (!m_isScanning || m_starting || !m_socket) return;
    const QList<NetworkInterfaceInfo> now = multicastInterfaces();
    QList<NetworkInterfaceInfo> added;
    for (const auto& nif : now) {
        const bool known = std::any_of(m_joined.begin(), m_joined.end(), [&](const auto& j) { return j == nif; });
        if (!known) added << nif;
    }
    // Walks from the back because removeAt shifts later entries down; going forward would skip the
    // entry after each removed one.
    for (qsizetype i = m_joined.size() - 1; i >= 0; --i) {
        const bool still = std::any_of(now.begin(), now.end(), [&](const auto& n) { return n == m_joined[i]; });
        if (!still) {
            m_socket->leaveMulticastGroup(kMdnsGroup, m_joined[i]);
            m_joined.removeAt(i);
        }
    }
    // When interfaces only went away there is nothing to join or ask.
    if (added.isEmpty()) return;
    // A fresh interface (or a changed address on one) is joined and asked at
    // once rather than at the next 5 s tick.
    for (const auto& nif : added) m_socket->leaveMulticastGroup(kMdnsGroup, nif);
    const quint64 g = m_generation;
    joinInterfaces(added, g);
    qCDebug(lcDiscovery).noquote() << kCustomMdnsScannerTag + "网络接口变化，已重新加入组播: " + QString::number(added.size());
    sendQueryOn(added, g);
}

void CustomMdnsScanner::sendQuery(quint64 generation) { sendQueryOn(multicastInterfaces(), generation); }

// Sends the same question out of each interface, or once by the default route when the list is
// empty. One failing interface does not keep the others from being asked.
void CustomMdnsScanner::sendQueryOn(const QList<NetworkInterfaceInfo>& interfaces, quint64 generation) {
    if (!m_socket || !m_isScanning || m_generation != generation) return;
    const QByteArray query = buildMdnsPtrQuery(m_serviceName);
    int sent = 0, gone = 0;
    const auto sendOne = [&](const NetworkInterfaceInfo* nif) {
        if (auto error = m_socket->sendTo(query, kMdnsGroup, kMdnsPort, nif)) {
            qCWarning(lcDiscovery).noquote() << kCustomMdnsScannerTag + "Socket异常 - " + error->message;
            if (error->networkGone) ++gone;
        } else {
            ++sent;
        }
    };
    if (interfaces.isEmpty()) {
        sendOne(nullptr);
    } else {
        for (const auto& nif : interfaces) sendOne(&nif);
    }
    // Only a scanner that can reach no network at all gives up.
    if (sent == 0 && gone > 0) {
        QPointer<CustomMdnsScanner> self(this);
        // The stop waits for the event loop because the caller may be startScanning, which still
        // has timers to create after its first question; stopping right here would pull the socket
        // away beneath it. The generation check spares a newer scan started in between.
        QTimer::singleShot(0, this, [self, generation] {
            if (self && self->m_generation == generation) self->stopNow();
        });
    }
}

void CustomMdnsScanner::readPending(quint64 generation) {
    // One readyRead may stand for several datagrams, so it reads until none is left. The
    // conditions are tested again on each pass because handling a datagram emits signals, and a
    // listener may stop the scan.
    while (m_isScanning && m_generation == generation && m_socket) {
        const auto datagram = m_socket->receive();
        if (!datagram) return;
        handleDatagram(datagram->data, datagram->sender.toString());
    }
}

void CustomMdnsScanner::handleDatagram(const QByteArray& datagram, const QString& sourceAddress) {
    // Anything shorter than the 12-byte DNS header cannot be a message. Questions, and responses
    // without answers, are dropped next.
    if (datagram.size() < 12) return;
    const auto message = DnsMessageParser::parse(datagram);
    if (!message || !message->isResponse() || message->answerCount == 0) return;

    // One reply may carry several instances (a responder answering for more
    // than one player): each keeps its own SRV, TXT and address records.
    QStringList instances;
    for (const auto& r : message->answers) {
        // The name only has to contain the type, so it matches with or without its domain. A
        // target repeated in several PTR records counts once.
        if (r.type != DnsResourceRecord::PTR || !r.name.contains(m_serviceType) || r.target.isEmpty()) continue;
        if (!instances.contains(r.target)) instances << r.target;
    }
    for (const QString& instance : std::as_const(instances)) {
        // Responders put the SRV record in the answer or in the additional
        // section; the one for our instance wins over any other, and another
        // instance's never counts when the reply names more than one.
        std::optional<qint64> port;
        std::optional<qint64> instancePort;
        QString srvTarget;
        for (const auto* section : {&message->answers, &message->additionals}) {
            for (const auto& r : *section) {
                if (r.type != DnsResourceRecord::SRV) continue;
                // instancePort comes from an SRV record named exactly like the instance, in either
                // section. port is the fallback: an SRV under another name, taken only from the
                // answers and only when the reply has a single instance.
                if (r.name == instance) {
                    instancePort = r.srvValid ? std::optional<qint64>(r.port) : std::nullopt;
                    if (r.srvValid) srvTarget = r.target;
                } else if (section == &message->answers && instances.size() == 1) {
                    port = r.srvValid ? std::optional<qint64>(r.port) : std::nullopt;
                }
            }
        }
        // Starts as the sender's address. An A record replaces it only if it belongs to the host
        // this instance's SRV record names and lies in a local range, so a reply cannot point the
        // entry at an address outside those ranges.
        QString heard = sourceAddress;
        for (const auto* section : {&message->answers, &message->additionals})
            for (const auto& r : *section)
                if (r.type == DnsResourceRecord::A && !srvTarget.isEmpty() &&
                    r.name.compare(srvTarget, Qt::CaseInsensitive) == 0 &&
                    NetworkUtils::isLocalScopeIPv4(r.address.toString()))
                    heard = r.address.toString();
        // With the instance's own SRV at 9000 and another in the answers at 8080, the result is
        // 9000; with only the latter, 8080; with neither valid, the default HTTP port.
        const qint64 finalPort = instancePort.value_or(port.value_or(ServiceInfo::kDefaultHttpPort));
        const QString name = instance.section(QLatin1Char('.'), 0, 0);
        addDevice(heard, name, finalPort, *message, instance, sourceAddress);
    }
}

// A player is one entry per instance and port, whether or not a reply
// carries its TXT record: a later TXT record fills in the serial, model and
// preferred address of that entry instead of adding a second one, so the
// merged list re-keys the player rather than listing it twice. Two players
// heard from one address stay two entries, each with its own name, and an
// instance name another sender announces too is that sender's own entry.
void CustomMdnsScanner::addDevice(const QString& sourceAddress, const QString& name, qint64 port,
                                  const DnsMessage& message, const QString& instance, const QString& sender) {
    std::optional<MdnsTxtAttributes> txt;
    for (const auto* section : {&message.answers, &message.additionals})
        for (const auto& r : *section)
            if (r.type == DnsResourceRecord::TXT && r.name == instance) txt = MdnsTxtAttributes::fromStrings(r.txt);

    const QDateTime now = m_clock.now();
    // Instance "Hall._a._tcp.local" on port 9000 gives "hall._a._tcp.local:9000@" plus the sender.
    // Lower case makes spellings that differ only in case one entry. The sender is used, not the
    // address from the A record, so a changed A record does not create a second device.
    const QString heardAt = instance.toLower() + QLatin1Char(':') + QString::number(port) + QLatin1Char('@') + sender;
    const qsizetype known = m_heardAt.indexOf(heardAt);
    // The bound applies to new keys only: a host at its limit still refreshes the entries it has.
    // The warning is logged once per sender until the next reset.
    if (known < 0 && m_heardFrom.count(sender) >= kMaxInstancesPerHost) {
        if (!m_floodLogged.contains(sender)) {
            m_floodLogged.insert(sender);
            qCWarning(lcDiscovery).noquote() << kCustomMdnsScannerTag + "主机宣告的实例过多，其余忽略: " + sender +
                                                    " (上限 " + QString::number(kMaxInstancesPerHost) + ")";
        }
        return;
    }
    // Set after the bound check, so ignored instances leave no trace. checkTimeouts reads this
    // time and not the entry's own lastSeen, which changes only when a device comes back online.
    m_lastSeen.insert(heardAt, now);
    if (const qsizetype i = known; i >= 0) {
        ServiceInfo& d = m_devices[i];
        bool changed = false;
        // A reply without TXT leaves the serial, model, attributes and address as they were.
        if (txt) {
            const QString address = txt->preferredAddress(sourceAddress);
            changed = d.address != address || d.sn != txt->serial() || d.model != txt->model() || d.attributes != txt->attributes;
            d.address = address;
            d.hostName = address + QStringLiteral(".local");
            d.sn = txt->serial();
            d.model = txt->model();
            d.attributes = txt->attributes;
        }
        if (!d.isOnline) {
            d.isOnline = true;
            d.lastSeen = now;
            changed = true;
            qCDebug(lcDiscovery).noquote() << kCustomMdnsScannerTag + "设备重新上线: " + d.name;
        }
        // Repeated identical replies arrive with every question; listeners hear only of real
        // changes.
        if (changed) emit devicesChanged(m_devices);
        return;
    }
    const QString address = txt ? txt->preferredAddress(sourceAddress) : sourceAddress;
    ServiceInfo d(txt ? txt->attributes : QMap<QString, QString>(), name, m_serviceType, address + QStringLiteral(".local"),
                  address, port, txt ? txt->model() : std::nullopt, txt ? txt->serial() : std::nullopt, now, true);
    // All three lists grow before any signal, so a listener that calls back in finds matching
    // indexes. The signal below passes the local copy, which stays valid even if a listener
    // empties the list.
    m_devices << d;
    m_heardAt << heardAt;
    m_heardFrom << sender;
    qCDebug(lcDiscovery).noquote() << kCustomMdnsScannerTag + "发现新设备: " + name + " at " + address + ":" + QString::number(port);
    emit deviceFound(d);
    emit devicesChanged(m_devices);
}

void CustomMdnsScanner::checkTimeouts() {
    const QDateTime now = m_clock.now();
    QList<int> removal;
    for (int i = 0; i < m_devices.size(); ++i) {
        ServiceInfo& d = m_devices[i];
        const auto it = m_lastSeen.constFind(m_heardAt[i]);
        if (it == m_lastSeen.constEnd()) continue;
        const qint64 age = it.value().msecsTo(now);
        // A device last heard at 4 s is 26 s old at the 30 s check and stays; at 40 s it is 36 s
        // old and goes offline. The isOnline test makes deviceLost fire once per absence. The
        // entry stays in the list, marked offline.
        if (age > kOfflineAfterMs && d.isOnline) {
            d.isOnline = false;
            qCDebug(lcDiscovery).noquote() << kCustomMdnsScannerTag + "设备超时离线: " + d.name;
            emit deviceLost(d);
        }
        if (age > kRemoveAfterMs) removal << i;
    }
    if (removal.isEmpty()) return;
    // Highest index first, so the remaining ones stay right: for 1 and 3, entry 3 goes before
    // entry 1. The key taken from m_heardAt also clears the matching last-seen time.
    for (auto it = removal.crbegin(); it != removal.crend(); ++it) {
        const ServiceInfo d = m_devices.takeAt(*it);
        m_lastSeen.remove(m_heardAt.takeAt(*it));
        m_heardFrom.removeAt(*it);
        qCDebug(lcDiscovery).noquote() << kCustomMdnsScannerTag + "移除长时间离线的设备: " + d.name;
    }
    emit devicesChanged(m_devices);
}
#include "moc_custom_mdns_scanner.cpp"
