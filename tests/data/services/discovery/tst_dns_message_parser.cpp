/*
 * Tests the mDNS query that is sent and the parser that reads the replies. Good replies come from
 * DnsPacketBuilder or are put together byte by byte with header and fixed, which allows damage at
 * a chosen offset. The parser returns no message for a datagram shorter than a header. For a
 * packet that breaks off or contradicts itself later, it returns the records before the fault and
 * sets truncated, so callers can still use the readable part.
 */
#include "data/services/discovery/custom_mdns_scanner.h"
#include "data/services/discovery/dns_message_parser.h"
#include "dns_packet_builder.h"
#include <QTest>

namespace {
const QString kParsedService = QStringLiteral("_vsnctrl._tcp.local");
const QString kInstance = QStringLiteral("Living room._vsnctrl._tcp.local");
const QString kHost = QStringLiteral("vsn-a1.local");

QByteArray header(quint16 flags, quint16 qd, quint16 an, quint16 ns = 0, quint16 ar = 0) {
    QByteArray h;
    // Writes the 12-byte header as six words, high byte first: id, flags and the four section
    // counts. The counts are only promises; nothing here checks them against the records that
    // follow.
    for (quint16 v : {quint16(0), flags, qd, an, ns, ar}) h.append(char(v >> 8)).append(char(v & 0xFF));
    return h;
}

// The ten bytes between a record's owner name and its data: type, class, a lifetime of 120 seconds
// and the data length. fixed(12, 2) gives 000c 8001 00000078 0002; the padding to four digits
// keeps each field two bytes wide.
QByteArray fixed(quint16 type, quint16 rdLength) {
    return QByteArray::fromHex(QByteArray::number(type, 16).rightJustified(4, '0') + "8001" + "00000078" +
                               QByteArray::number(rdLength, 16).rightJustified(4, '0'));
}
}  // namespace

class TestDnsMessageParser : public QObject {
    Q_OBJECT
private slots:
    void buildsThePtrQuestion() {
        const QByteArray q = buildMdnsPtrQuery(kParsedService);
        // 37 bytes are 12 of header, 21 of name (8, 4 and 5 letters, three length bytes and the
        // closing zero) and 4 of type and class.
        QCOMPARE(q.size(), 37);
        QCOMPARE(q.left(12), QByteArray::fromHex("000000000001000000000000"));
        // The explicit length keeps the closing zero byte, which a plain string literal would
        // lose.
        QCOMPARE(q.mid(12, 21), QByteArray("\x08_vsnctrl\x04_tcp\x05local\x00", 21));
        QCOMPARE(q.right(4), QByteArray::fromHex("000c8001"));
        QCOMPARE(buildMdnsPtrQuery(kParsedService + "."), q);  // a trailing dot adds no empty label
    }

    void readsAFullAnswerSetWithCompressedNames() {
        const QByteArray packet = DnsPacketBuilder()
                                      .question(kParsedService, 12, 0x8001)
                                      .ptr(kParsedService, kInstance)
                                      .srv(kInstance, 5000, kHost, true)
                                      .txt(kInstance, {"device_model=X1", "sn=AB12", "commonIp=192.168.1.20"}, true)
                                      .a(kHost, "192.168.1.20", true)
                                      .aaaa(kHost, "fe80::1", true)
                                      .build();
        const auto m = DnsMessageParser::parse(packet);
        QVERIFY(m);
        QVERIFY(m->isResponse());
        QVERIFY(!m->truncated);
        QCOMPARE(m->questions.size(), 1);
        QCOMPARE(m->questions[0].name, kParsedService);
        QCOMPARE(m->answers.size(), 1);
        QCOMPARE(m->answers[0].target, kInstance);
        // The records built with the flag true are read back here in the order they were added,
        // which the indexes 0 to 3 below rely on.
        QCOMPARE(m->additionals.size(), 4);
        const auto& srv = m->additionals[0];
        QVERIFY(srv.srvValid);
        QCOMPARE(srv.name, kInstance);  // owner written as a pointer into the PTR data
        QCOMPARE(srv.port, quint16(5000));
        QCOMPARE(srv.target, kHost);
        QCOMPARE(srv.recordClass, quint16(0x8001));
        QCOMPARE(m->additionals[1].txt, (QList<QByteArray>{"device_model=X1", "sn=AB12", "commonIp=192.168.1.20"}));
        QCOMPARE(m->additionals[2].address, QHostAddress("192.168.1.20"));
        QCOMPARE(m->additionals[3].address, QHostAddress("fe80::1"));
        // Compression must really have happened for this to prove anything.
        QVERIFY(packet.count("_vsnctrl") == 1);
    }

    void questionNameEndingInAPointerIsFollowedByTypeAndClass() {
        QByteArray p = header(0x8400, 2, 1);
        p += QByteArray("\x08_vsnctrl\x04_tcp\x05local\x00", 21) + QByteArray::fromHex("000c0001");
        // c00c points to offset 12, the name of the first question. Reading must go on right after
        // these two bytes; going on from where the pointed-to name ends would take the wrong bytes
        // for type and class.
        p += QByteArray::fromHex("c00c") + QByteArray::fromHex("000c0001");  // second question: pointer only
        p += QByteArray::fromHex("c00c") + fixed(12, 2) + QByteArray::fromHex("c00c");
        const auto m = DnsMessageParser::parse(p);
        QVERIFY(m && !m->truncated);
        QCOMPARE(m->questions.size(), 2);
        QCOMPARE(m->questions[1].type, quint16(12));
        QCOMPARE(m->answers.size(), 1);
        QCOMPARE(m->answers[0].target, kParsedService);
    }

    void badPacketsKeepOnlyTheRecordsBeforeTheFault_data() {
        QTest::addColumn<QByteArray>("packet");
        QTest::addColumn<int>("readableAnswers");
        const QByteArray ptr = QByteArray("\x08_vsnctrl\x04_tcp\x05local\x00", 21) + fixed(12, 2) +
                               QByteArray::fromHex("c00c");
        // The header promises two answers and this holds one whole record, 45 bytes in all. Rows
        // built on it add a broken second record, so one answer must remain.
        const QByteArray good = header(0x8400, 0, 2) + ptr;

        QTest::newRow("truncated inside the second record's data")
            << QByteArray(good + QByteArray::fromHex("c00c") + fixed(16, 20) + "\x05sn=1") << 1;
        // The label announces 8 bytes and only 4 follow.
        QTest::newRow("truncated inside a label") << QByteArray(header(0x8400, 0, 1) + "\x08_vsn") << 0;
        QTest::newRow("header only, records promised") << header(0x8400, 0, 3) << 0;
        // Owner name of the second record points at itself.
        const int selfAt = good.size();
        // selfAt is 45, so the pointer is c0 2d and leads back to its own first byte.
        QTest::newRow("pointer to itself")
            << QByteArray(good + QByteArray(1, char(0xC0 | (selfAt >> 8))) + QByteArray(1, char(selfAt & 0xFF)) +
                          fixed(12, 0))
            << 1;
        // Two pointers leading to each other.
        const int loopAt = good.size();
        QByteArray loop = good;
        // The pointer at 45 leads to 47 and the one at 47 back to 45, so a check against
        // self-reference alone would loop for good.
        loop += QByteArray(1, char(0xC0)) + QByteArray(1, char(loopAt + 2));
        loop += QByteArray(1, char(0xC0)) + QByteArray(1, char(loopAt));
        QTest::newRow("two pointers to each other") << QByteArray(loop + fixed(12, 0)) << 1;
        // Offset 255 lies beyond the end of this 57-byte packet.
        QTest::newRow("pointer leading forwards")
            << QByteArray(good + QByteArray::fromHex("c0ff") + fixed(12, 0)) << 1;
        // A TXT string claiming 200 bytes inside a 10-byte record.
        QTest::newRow("oversized TXT string")
            << QByteArray(good + QByteArray::fromHex("c00c") + fixed(16, 10) + QByteArray(1, char(200)) +
                          QByteArray(9, 'x'))
            << 1;
        // The three bytes are all present, so only the rule that an IPv4 address takes four can
        // catch this one.
        QTest::newRow("A record of the wrong length")
            << QByteArray(good + QByteArray::fromHex("c00c") + fixed(1, 3) + QByteArray(3, '\1')) << 1;
    }
    void badPacketsKeepOnlyTheRecordsBeforeTheFault() {
        QFETCH(QByteArray, packet);
        QFETCH(int, readableAnswers);
        const auto m = DnsMessageParser::parse(packet);
        QVERIFY(m);
        QVERIFY(m->truncated);
        QCOMPARE(m->answers.size(), readableAnswers);
    }

    void rejectsOverlongNames() {
        QByteArray name;
        // Each label has the longest allowed length, 63, but five of them with length bytes and
        // the closing zero make 321 bytes, over the limit of 255 for a name. The zero matters:
        // without it the name could fail just for running off the end.
        for (int i = 0; i < 5; ++i) name += char(63) + QByteArray(63, 'a');
        name += '\0';
        int next = 0;
        QVERIFY(!DnsMessageParser::readName(header(0, 0, 0) + name, 12, &next));
    }

    // One byte less than a header gives no message at all, unlike the row above with a whole
    // header and no records.
    void shortDatagramIsNoMessage() { QVERIFY(!DnsMessageParser::parse(QByteArray(11, '\0'))); }
};

QTEST_GUILESS_MAIN(TestDnsMessageParser)
#include "tst_dns_message_parser.moc"
