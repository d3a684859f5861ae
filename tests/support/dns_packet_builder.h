#pragma once
#include <QByteArray>
#include <QHash>
#include <QString>
#include <QStringList>

// Builds DNS messages the way responders write them, with name compression,
// so tests can feed scanners captured-style packets.
class DnsPacketBuilder {
public:
    explicit DnsPacketBuilder(quint16 flags = 0x8400) : m_flags(flags) {}

    DnsPacketBuilder& question(const QString& name, quint16 type, quint16 cls = 1);
    DnsPacketBuilder& ptr(const QString& owner, const QString& target, bool additional = false);
    DnsPacketBuilder& srv(const QString& owner, quint16 port, const QString& target, bool additional = false);
    DnsPacketBuilder& txt(const QString& owner, const QStringList& strings, bool additional = false);
    DnsPacketBuilder& a(const QString& owner, const QString& ipv4, bool additional = false);
    DnsPacketBuilder& aaaa(const QString& owner, const QString& ipv6, bool additional = false);
    DnsPacketBuilder& raw(const QString& owner, quint16 type, const QByteArray& rdata, bool additional = false);

    QByteArray build() const;

private:
    struct Record {
        QString owner;
        quint16 type;
        QByteArray rdata;           // rdata without names
        QString nameInData;         // a name that ends the rdata (compressed), if any
        bool additional;
    };
    QByteArray writeName(QByteArray& out, const QString& name, QHash<QString, int>& offsets) const;

    quint16 m_flags;
    QList<QPair<QString, QPair<quint16, quint16>>> m_questions;
    QList<Record> m_records;
};
