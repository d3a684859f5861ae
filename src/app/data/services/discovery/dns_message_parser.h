#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QHostAddress>
#include <QList>
#include <QString>
#include <optional>

// One resource record of a DNS message; the data fields that apply to its type are set.
struct APP_EXPORT DnsResourceRecord {
    enum Type : quint16 { A = 1, PTR = 12, TXT = 16, AAAA = 28, SRV = 33 };

    QString name;
    quint16 type = 0;
    quint16 recordClass = 0;  // all 16 bits, cache-flush bit included
    quint32 ttl = 0;
    quint16 rdLength = 0;
    int nextOffset = 0;

    QString target;  // PTR target, or SRV target
    quint16 priority = 0, weight = 0, port = 0;
    bool srvValid = false;  // SRV values read together with a readable target
    QHostAddress address;   // A, AAAA
    QList<QByteArray> txt;  // TXT character-strings
};

struct APP_EXPORT DnsQuestion {
    QString name;
    quint16 type = 0;
    quint16 questionClass = 0;
};

struct APP_EXPORT DnsMessage {
    quint16 id = 0;
    quint16 flags = 0;
    quint16 questionCount = 0, answerCount = 0, authorityCount = 0, additionalCount = 0;
    QList<DnsQuestion> questions;
    QList<DnsResourceRecord> answers;
    QList<DnsResourceRecord> authorities;
    QList<DnsResourceRecord> additionals;
    // Set when reading stopped at a record that could not be read; the
    // records before it are kept.
    bool truncated = false;

    bool isResponse() const { return flags & 0x8000; }
};

// A DNS message reader for mDNS replies. Names follow compression pointers
// only backwards and at most a bounded number of times, so a pointer loop or
// a name running off the datagram makes its record unreadable, never a hang.
class APP_EXPORT DnsMessageParser {
public:
    static constexpr int kMaxNameLength = 255;
    static constexpr int kMaxPointerJumps = 64;

    // None when not even the 12-byte header is there.
    static std::optional<DnsMessage> parse(const QByteArray& datagram);

    // Reads the name at `offset`; none when it cannot be read. `next` gets
    // the offset after the name (after the first pointer when one was followed).
    static std::optional<QString> readName(const QByteArray& data, int offset, int* next);
    // Reads one resource record at `offset`; none when it cannot be read.
    static std::optional<DnsResourceRecord> readRecord(const QByteArray& data, int offset);
    // Skips a question's name the way mDNS browsers do: a pointer ends it.
    static int skipQuestionName(const QByteArray& data, int offset);
};
