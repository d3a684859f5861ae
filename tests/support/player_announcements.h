#pragma once
#include "data/services/session/device_session.h"
#include "dns_packet_builder.h"
#include <QByteArray>
#include <QStringList>

// One instance of the player's service as a responder announces it, with its TXT record when given.
inline QByteArray playerAnnouncement(const QString& instance, const QStringList& txt = {}) {
    const QString service = QStringLiteral("_vsnctrl._tcp.local");
    const QString owner = instance + "." + service;
    DnsPacketBuilder b;
    b.ptr(service, owner).srv(owner, 5000, "h.local", true);
    if (!txt.isEmpty()) b.txt(owner, txt, true);
    return b.build();
}

// What the session lists in Add Device, as "name@address#serial".
inline QStringList listedDevices(const DeviceSession& session) {
    QStringList out;
    for (const ServiceInfo& d : session.discoveredDevices()) out << d.name + "@" + d.address + "#" + d.sn.value_or(QString());
    return out;
}
