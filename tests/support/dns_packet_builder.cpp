/*
 * Collects questions and records through chained calls, then turns them into the bytes of one DNS
 * message. Adding only queues an entry; nothing is encoded as a packet until build(), because a
 * compressed name depends on where earlier names landed. That is why a record keeps a name that
 * ends its data apart from its finished bytes.
 */
#include "dns_packet_builder.h"
#include <QHostAddress>

namespace {
void put16(QByteArray& out, quint16 v) {
    out.append(char(v >> 8)).append(char(v & 0xFF));
}
}  // namespace

DnsPacketBuilder& DnsPacketBuilder::question(const QString& name, quint16 type, quint16 cls) {
    m_questions.append({name, {type, cls}});
    return *this;
}

// The record data stays empty and the target waits in nameInData, so that build() can shorten it
// against names already written.
DnsPacketBuilder& DnsPacketBuilder::ptr(const QString& owner, const QString& target, bool additional) {
    m_records.append({owner, 12, {}, target, additional});
    return *this;
}

DnsPacketBuilder& DnsPacketBuilder::srv(const QString& owner, quint16 port, const QString& target, bool additional) {
    QByteArray d;
    put16(d, 0);
    put16(d, 0);
    put16(d, port);
    m_records.append({owner, 33, d, target, additional});
    return *this;
}

DnsPacketBuilder& DnsPacketBuilder::txt(const QString& owner, const QStringList& strings, bool additional) {
    QByteArray d;
    // Each string is preceded by one byte holding its UTF-8 length, not its character count: "a=1"
    // becomes 03 61 3D 31.
    for (const QString& s : strings) {
        const QByteArray b = s.toUtf8();
        d.append(char(b.size())).append(b);
    }
    m_records.append({owner, 16, d, {}, additional});
    return *this;
}

DnsPacketBuilder& DnsPacketBuilder::a(const QString& owner, const QString& ipv4, bool additional) {
    const quint32 v = QHostAddress(ipv4).toIPv4Address();
    QByteArray d;
    put16(d, quint16(v >> 16));
    put16(d, quint16(v & 0xFFFF));
    m_records.append({owner, 1, d, {}, additional});
    return *this;
}

DnsPacketBuilder& DnsPacketBuilder::aaaa(const QString& owner, const QString& ipv6, bool additional) {
    const Q_IPV6ADDR v = QHostAddress(ipv6).toIPv6Address();
    m_records.append({owner, 28, QByteArray(reinterpret_cast<const char*>(v.c), 16), {}, additional});
    return *this;
}

DnsPacketBuilder& DnsPacketBuilder::raw(const QString& owner, quint16 type, const QByteArray& rdata, bool additional) {
    m_records.append({owner, type, rdata, {}, additional});
    return *this;
}

// Offsets count from the start of `out`, so `out` must be the whole message from its header on.
// With "a.local" at 12, "local" is noted at 14, and a later "b.local" becomes 01 62 C0 0E.
QByteArray DnsPacketBuilder::writeName(QByteArray& out, const QString& name, QHash<QString, int>& offsets) const {
    QStringList labels = name.split(QLatin1Char('.'), Qt::SkipEmptyParts);
    QByteArray written;
    while (!labels.isEmpty()) {
        const QString suffix = labels.join(QLatin1Char('.'));
        if (const auto it = offsets.constFind(suffix); it != offsets.constEnd()) {
            written.append(char(0xC0 | (it.value() >> 8))).append(char(it.value() & 0xFF));
            out.append(written.right(2));
            return written;
        }
        // A pointer has 14 bits for the offset, so a suffix starting at 0x3FFF or later is not
        // noted and gets spelled out again.
        if (out.size() < 0x3FFF) offsets.insert(suffix, out.size());
        const QByteArray label = labels.takeFirst().toUtf8();
        out.append(char(label.size())).append(label);
        written.append(char(label.size())).append(label);
    }
    // Reached only when no pointer ended the name; an empty name is this zero byte alone.
    out.append('\0');
    return written;
}

QByteArray DnsPacketBuilder::build() const {
    QByteArray out;
    QHash<QString, int> offsets;
    int answers = 0, additionals = 0;
    for (const auto& r : m_records) (r.additional ? additionals : answers)++;
    put16(out, 0);
    put16(out, m_flags);
    put16(out, quint16(m_questions.size()));
    put16(out, quint16(answers));
    put16(out, 0);
    put16(out, quint16(additionals));
    for (const auto& q : m_questions) {
        writeName(out, q.first, offsets);
        put16(out, q.second.first);
        put16(out, q.second.second);
    }
    // Answers go out before additionals whatever order they were added in, since a reader tells
    // the sections apart only by the header's counts.
    for (bool additional : {false, true}) {
        for (const auto& r : m_records) {
            if (r.additional != additional) continue;
            writeName(out, r.owner, offsets);
            put16(out, r.type);
            put16(out, 0x8001);
            put16(out, 0);
            put16(out, 120);
            const int lengthAt = out.size();
            put16(out, 0);
            out.append(r.rdata);
            if (!r.nameInData.isEmpty()) writeName(out, r.nameInData, offsets);
            // The length is known only once the name is compressed, so two placeholder bytes are
            // filled in afterwards and not counted: from 40 to 46, the length is 4.
            const int length = out.size() - lengthAt - 2;
            out[lengthAt] = char(length >> 8);
            out[lengthAt + 1] = char(length & 0xFF);
        }
    }
    return out;
}
