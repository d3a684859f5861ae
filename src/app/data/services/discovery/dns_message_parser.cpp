/*
 * Turns the bytes of one datagram into a DnsMessage. parse() reads the header, then walks the
 * questions and the three record sections with one running offset. readRecord() decodes a single
 * record and hands back nextOffset, where parse() goes on; readName() expands compressed names for
 * both. The first record that cannot be read ends the walk, and what was read before it is
 * returned with truncated set.
 */
#include "data/services/discovery/dns_message_parser.h"

namespace {

// Big-endian: bytes 0x01 0x2C give 300. The quint8 casts keep bytes from 0x80 up from being
// sign-extended where char is signed. Callers check the bounds first.
quint16 u16(const QByteArray& d, int at) {
    return quint16((quint8(d[at]) << 8) | quint8(d[at + 1]));
}

// The high half is widened before the shift, since a quint16 would be promoted to a signed int and
// could overflow.
quint32 u32(const QByteArray& d, int at) { return (quint32(u16(d, at)) << 16) | u16(d, at + 2); }

}  // namespace

// Two positions are kept: `pos` follows the pointers, while `after` stays where the name ends in
// its own place.
std::optional<QString> DnsMessageParser::readName(const QByteArray& data, int offset, int* next) {
    const int size = data.size();
    QStringList labels;
    int length = 0;
    int pos = offset;
    int after = -1;  // position after the first pointer
    int jumps = 0;
    int lowestTarget = offset;  // pointers must lead strictly backwards
    while (true) {
        if (pos >= size) {
            // Ran off the datagram without the closing zero byte.
            if (next) *next = after >= 0 ? after : size;
            return labels.join(QLatin1Char('.'));
        }
        const int b = quint8(data[pos]);
        if (b == 0) {
            if (next) *next = after >= 0 ? after : pos + 1;
            return labels.join(QLatin1Char('.'));
        }
        if (b >= 0xC0) {
            if (pos + 1 >= size) return std::nullopt;
            // The low 14 bits are an offset from the start of the message: 0xC0 0x0C leads to 12,
            // the first byte after the header.
            const int target = ((b & 0x3F) << 8) | quint8(data[pos + 1]);
            if (after < 0) after = pos + 2;
            // Each target must lie below the one before, so a name at 40 may jump to 12 but not to
            // 40, and no loop can form.
            if (++jumps > kMaxPointerJumps || target >= lowestTarget) return std::nullopt;
            lowestTarget = target;
            pos = target;
            continue;
        }
        if (b > 63) return std::nullopt;  // 0x40 and 0x80 label types are not in use
        if (pos + 1 + b > size) return std::nullopt;
        // Each label counts with its length byte, so a label of 7 bytes adds 8.
        length += b + 1;
        if (length > kMaxNameLength) return std::nullopt;
        labels << QString::fromUtf8(data.constData() + pos + 1, b);  // mDNS names are UTF-8
        pos += 1 + b;
    }
}

// Works without readName(), so parse() can step over a question whose name is unreadable and keep
// it with an empty name. The result may lie past the end of the data; parse() checks that before
// it reads on.
int DnsMessageParser::skipQuestionName(const QByteArray& data, int offset) {
    int pos = offset;
    while (pos < data.size()) {
        const int b = quint8(data[pos]);
        if (b == 0) return pos + 1;
        if ((b & 0xC0) == 0xC0) return pos + 2;
        pos += b + 1;
    }
    return pos;
}

std::optional<DnsResourceRecord> DnsMessageParser::readRecord(const QByteArray& data, int offset) {
    DnsResourceRecord r;
    int pos = 0;
    const auto owner = readName(data, offset, &pos);
    // Ten fixed bytes follow the name: type 2, class 2, TTL 4 and data length 2.
    if (!owner || pos + 10 > data.size()) return std::nullopt;
    r.name = *owner;
    r.type = u16(data, pos);
    r.recordClass = u16(data, pos + 2);
    r.ttl = u32(data, pos + 4);
    r.rdLength = u16(data, pos + 8);
    const int rdata = pos + 10;
    if (rdata + r.rdLength > data.size()) return std::nullopt;
    // Taken from the stated length, not from what the type's decoder consumed, so records of
    // unknown type are stepped over too.
    r.nextOffset = rdata + r.rdLength;
    // Names inside the data may point anywhere before it, but their own
    // labels must stay inside the record's data.
    const QByteArray upToEnd = data.left(r.nextOffset);
    switch (r.type) {
    case DnsResourceRecord::PTR:
        // An unreadable target leaves the field empty but keeps the record, as its end is known.
        if (auto target = readName(upToEnd, rdata, nullptr)) r.target = *target;
        break;
    case DnsResourceRecord::SRV:
        // Priority, weight and port take six bytes before the target.
        if (r.rdLength > 5) {
            if (auto target = readName(upToEnd, rdata + 6, nullptr)) {
                r.priority = u16(data, rdata);
                r.weight = u16(data, rdata + 2);
                r.port = u16(data, rdata + 4);
                r.target = *target;
                r.srvValid = true;
            }
        }
        break;
    case DnsResourceRecord::A:
        if (r.rdLength != 4) return std::nullopt;
        r.address = QHostAddress(u32(data, rdata));
        break;
    case DnsResourceRecord::AAAA: {
        if (r.rdLength != 16) return std::nullopt;
        Q_IPV6ADDR v6;
        memcpy(v6.c, data.constData() + rdata, 16);
        r.address = QHostAddress(v6);
        break;
    }
    case DnsResourceRecord::TXT: {
        int at = rdata;
        // Each string is a length byte and its content: length 3 moves `at` on by 4. Empty strings
        // are left out of the list.
        while (at < r.nextOffset) {
            const int len = quint8(data[at]);
            // A string that claims more than its record holds: the record is bad.
            if (at + 1 + len > r.nextOffset) return std::nullopt;
            if (len > 0) r.txt << data.mid(at + 1, len);
            at += 1 + len;
        }
        break;
    }
    default:
        break;
    }
    return r;
}

std::optional<DnsMessage> DnsMessageParser::parse(const QByteArray& datagram) {
    if (datagram.size() < 12) return std::nullopt;
    DnsMessage m;
    m.id = u16(datagram, 0);
    m.flags = u16(datagram, 2);
    m.questionCount = u16(datagram, 4);
    m.answerCount = u16(datagram, 6);
    m.authorityCount = u16(datagram, 8);
    m.additionalCount = u16(datagram, 10);
    int pos = 12;
    // The counts are only the sender's claim, so each turn checks that bytes are left; a count of
    // 65535 in a short datagram ends at the data's end.
    for (int i = 0; i < m.questionCount; ++i) {
        if (pos >= datagram.size()) {
            m.truncated = true;
            return m;
        }
        DnsQuestion q;
        int next = 0;
        q.name = readName(datagram, pos, &next).value_or(QString());
        pos = skipQuestionName(datagram, pos);
        if (pos + 4 > datagram.size()) {
            m.truncated = true;
            return m;
        }
        q.type = u16(datagram, pos);
        q.questionClass = u16(datagram, pos + 2);
        pos += 4;
        m.questions << q;
    }
    // Same order as the sections have in the message, matched by index with `counts`.
    QList<DnsResourceRecord>* sections[] = {&m.answers, &m.authorities, &m.additionals};
    const int counts[] = {m.answerCount, m.authorityCount, m.additionalCount};
    for (int s = 0; s < 3; ++s) {
        for (int i = 0; i < counts[s]; ++i) {
            if (pos >= datagram.size()) {
                m.truncated = true;
                return m;
            }
            auto record = readRecord(datagram, pos);
            if (!record) {
                m.truncated = true;
                return m;
            }
            pos = record->nextOffset;
            sections[s]->append(*record);
        }
    }
    return m;
}
