/*
 * Pins the FSAPI wire format in both directions, byte by byte: built requests are compared with
 * whole frames, and frames written as hex are parsed into id, status and value. The builder takes
 * frame ids from a counter shared by the whole process, so tests that depend on an id set the
 * counter first. The parser has two ways to report trouble: frames it can't read give an error,
 * while a reply that is readable but incomplete or refused by the node parses well and carries a
 * status other than 0.
 */
#include "data/services/ble/fsapi_protocol.h"
#include <QTest>

namespace {
QByteArray protocolFrameBytes(const char* hex) {
    return QByteArray::fromHex(QByteArray(hex).replace(' ', ""));
}
}  // namespace

class TestFsapiProtocol : public QObject {
    Q_OBJECT
private slots:
    // A request frame takes the id after `lastId`: 4 leads to 05. Byte 2 tells the kind (00 get,
    // 04 set, 02 list); in get and set frames one byte and the four address bytes follow, and a
    // set then adds a 16-bit length and the value.
    void buildsRequestFrames_data() {
        QTest::addColumn<int>("lastId");
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("node");
        QTest::addColumn<QVariant>("value");
        QTest::addColumn<QString>("type");
        QTest::addColumn<QByteArray>("frame");
        QTest::newRow("GET sys.mode") << 4 << "get" << "netRemote.sys.mode" << QVariant() << ""
                                      << protocolFrameBytes("00 05 00 01 10 10 40 00");
        QTest::newRow("SET commitChanges u8") << 8 << "set" << "netRemote.sys.net.commitChanges" << QVariant(1) << "u8"
                                              << protocolFrameBytes("00 09 04 01 10 10 65 00 00 01 01");
        // 300 is 0x012c; only 2c fits the single byte and the rest is lost without an error.
        QTest::newRow("SET u8 keeps the low byte") << 8 << "set" << "netRemote.sys.net.wlan.scan" << QVariant(300) << "u8"
                                                   << protocolFrameBytes("00 09 04 01 10 10 62 04 00 01 2c");
        // The value is passed as qint64 because 0xFFFFFFFF doesn't fit a signed 32-bit int.
        QTest::newRow("SET u32 big-endian") << 1 << "set" << "netRemote.sys.mode" << QVariant(qint64(0xFFFFFFFF)) << "u32"
                                            << protocolFrameBytes("00 02 04 01 10 10 40 00 00 04 ff ff ff ff");
        // An empty string is a valid value: length 0 and no bytes after it.
        QTest::newRow("SET empty c8") << 1 << "set" << "netRemote.sys.net.wlan.setSSID" << QVariant(QString()) << "c8"
                                      << protocolFrameBytes("00 02 04 01 10 10 62 09 00 00");
        // The length counts bytes and not characters: "Hé" has two characters but encodes to 48 c3
        // a9.
        QTest::newRow("SET c8 as UTF-8") << 1 << "set" << "netRemote.sys.net.wlan.setSSID" << QVariant(QString("Hé")) << "c8"
                                         << protocolFrameBytes("00 02 04 01 10 10 62 09 00 03 48 c3 a9");
        QTest::newRow("scan list from the start") << 6 << "list" << "" << QVariant() << ""
                                                  << protocolFrameBytes("00 07 02 10 10 62 05 ff ff ff ff 03 01 02 03 00 00");
        // The counter skips 0 when it wraps, since a c6 frame with id 0 is read as a notification.
        QTest::newRow("id after 255 is 1") << 255 << "get" << "netRemote.sys.mode" << QVariant() << ""
                                           << protocolFrameBytes("00 01 00 01 10 10 40 00");
    }
    void buildsRequestFrames() {
        QFETCH(int, lastId);
        QFETCH(QString, kind);
        QFETCH(QString, node);
        QFETCH(QVariant, value);
        QFETCH(QString, type);
        QFETCH(QByteArray, frame);
        // The counter outlives a row and a test, so each row has to set its own starting point.
        FsapiProtocol::setLastFrameId(quint8(lastId));
        QByteArray built;
        if (kind == "list") {
            built = FsapiProtocol::buildGetListRequest(FsapiProtocol::kListFromStart);
        } else {
            const auto r = kind == "get" ? FsapiProtocol::buildGetRequest(node) : FsapiProtocol::buildSetRequest(node, value, type);
            QVERIFY(r.ok());
            built = *r;
        }
        // Compared as hex text, so that a failure shows readable bytes.
        QCOMPARE(built.toHex(' '), frame.toHex(' '));
    }

    void refusesUnknownNodesAndTypes() {
        FsapiProtocol::setLastFrameId(10);
        const auto unknown = FsapiProtocol::buildGetRequest("netRemote.sys.nothing");
        QVERIFY(!unknown.ok());
        // More text follows after the line break, so only the start is compared.
        QVERIFY(unknown.error().message.startsWith("未知的节点路径: netRemote.sys.nothing\n"));
        QCOMPARE(FsapiProtocol::nextFrameId(), quint8(12));  // the failed build used id 11
        const auto type = FsapiProtocol::buildSetRequest("netRemote.sys.mode", 1, "s16");
        QCOMPARE(type.error().message, QString("Unsupported data type: s16"));
        // Two paths share one address, so an address can't be turned back into a single path.
        QCOMPARE(*FsapiProtocol::nodeAddress("netRemote.sys.power"), *FsapiProtocol::nodeAddress("netRemote.sys.info.deviceId"));
        QCOMPARE(FsapiProtocol::nodeAddressMap().size(), 23);
    }

    // A value its 16-bit length field cannot declare is refused, not sent with a wrapped length.
    void refusesValuesTheLengthFieldCannotHold_data() {
        QTest::addColumn<int>("size");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("largest") << 65'535 << true;
        QTest::newRow("one more") << 65'536 << false;
        // 70,000 - 65,536 = 4,464 is what a cut-off length would declare, leaving the other bytes
        // of the value outside the frame's own count.
        QTest::newRow("wraps to 4464") << 70'000 << false;
    }
    void refusesValuesTheLengthFieldCannotHold() {
        QFETCH(int, size);
        QFETCH(bool, accepted);
        // "a" takes one byte in UTF-8, so characters and bytes are equal in number here.
        const auto r = FsapiProtocol::buildSetRequest("netRemote.sys.net.wlan.setSSID", QString(size, u'a'), "c8");
        QCOMPARE(r.ok(), accepted);
        if (accepted) {
            // The length sits in bytes 8 and 9, right behind the 8 header bytes, which makes the
            // whole frame 10 bytes longer than the value.
            QCOMPARE(r->mid(8, 2).toHex(), QByteArray("ffff"));
            QCOMPARE(r->size(), 10 + size);
        } else {
            QCOMPARE(r.error().kind, BleSetupError::Kind::Format);
            QVERIFY2(r.error().message.contains(QString::number(size) + " bytes"), qPrintable(r.error().message));
        }
    }

    void parsesReplies_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<int>("frameId");
        QTest::addColumn<int>("status");
        QTest::addColumn<QVariant>("value");
        // A GET value of one or four bytes is read as a number, high byte first; other lengths are
        // tried as text.
        QTest::newRow("GET 4 bytes is a number") << protocolFrameBytes("00 05 80 01 00 00 04 01 02 03 04") << 5 << 0 << QVariant(qint64(0x01020304));
        QTest::newRow("GET one byte") << protocolFrameBytes("00 05 80 01 00 00 01 07") << 5 << 0 << QVariant(qint64(7));
        // The declared length of 3 decides; the ff behind it is not part of the value.
        QTest::newRow("GET text") << protocolFrameBytes("00 05 80 01 00 00 03 61 62 63 ff") << 5 << 0 << QVariant(QString("abc"));
        // ff fe is not valid UTF-8, so the value stays raw bytes instead of becoming damaged text.
        QTest::newRow("GET bytes not UTF-8") << protocolFrameBytes("00 05 80 01 00 00 02 ff fe") << 5 << 0 << QVariant(protocolFrameBytes("ff fe"));
        // Nine bytes are declared and two are there: parsing succeeds, but status 128 and an empty
        // value mark the reply as unusable. A reply with a node count of 0 ends the same way
        // below.
        QTest::newRow("GET longer than sent") << protocolFrameBytes("00 05 80 01 00 00 09 01 02") << 5 << 128 << QVariant();
        QTest::newRow("GET node status") << protocolFrameBytes("00 05 80 01 02 00 00") << 5 << 2 << QVariant();
        QTest::newRow("GET no node") << protocolFrameBytes("00 05 80 00 00 00 00") << 5 << 128 << QVariant();
        QTest::newRow("notification, one byte") << protocolFrameBytes("00 00 c6 10 11 50 10 02") << 0 << 0 << QVariant(qint64(2));
        QTest::newRow("notification, four bytes") << protocolFrameBytes("00 00 c6 10 11 50 10 00 00 01 00") << 0 << 0 << QVariant(qint64(256));
        // In notifications only one or four bytes become a number; two stay raw.
        QTest::newRow("notification, two bytes") << protocolFrameBytes("00 00 c6 10 11 50 10 01 02") << 0 << 0 << QVariant(protocolFrameBytes("01 02"));
        // The same c6 byte with an id other than 0 is an answer to a request: 01 is then the type
        // of the value and not the start of an address.
        QTest::newRow("c6 with an id is typed") << protocolFrameBytes("00 03 c6 01 00 00 00 09") << 3 << 0 << QVariant(qint64(9));
        // Typed values have the low byte first, unlike those of GET replies: 01 00 00 00 is 1.
        QTest::newRow("typed u32 little-endian") << protocolFrameBytes("00 03 10 03 01 00 00 00") << 3 << 0x10 << QVariant(qint64(1));
        QTest::newRow("typed s32") << protocolFrameBytes("00 03 10 04 ff ff ff ff") << 3 << 0x10 << QVariant(qint64(-1));
        QTest::newRow("typed c8 with length") << protocolFrameBytes("00 03 10 05 00 00 02 68 69") << 3 << 0x10 << QVariant(QString("hi"));
        QTest::newRow("typed c8, two bytes") << protocolFrameBytes("00 03 10 05 01 68") << 3 << 0x10 << QVariant(QString("h"));
        QTest::newRow("short form") << protocolFrameBytes("00 03 10 2a") << 3 << 0x10 << QVariant(qint64(42));
        // Three bytes are the shortest frame accepted; there is no value, and byte 2 is reported
        // as the status.
        QTest::newRow("three bytes") << protocolFrameBytes("00 03 10") << 3 << 0x10 << QVariant();
    }
    void parsesReplies() {
        QFETCH(QByteArray, frame);
        QFETCH(int, frameId);
        QFETCH(int, status);
        QFETCH(QVariant, value);
        const auto r = FsapiProtocol::parseResponse(frame);
        // The error is read only if parsing failed, as the message argument may be evaluated for a
        // good result too.
        QVERIFY2(r.ok(), qPrintable(r.ok() ? QString() : r.error().message));
        QCOMPARE(r->frameId, frameId);
        QCOMPARE(r->status, status);
        QCOMPARE(r->value, value);
    }

    void readsNotificationAddressAndSetStatuses() {
        const auto n = FsapiProtocol::parseResponse(protocolFrameBytes("00 00 c6 10 11 50 10 02"));
        QCOMPARE(*n->addr, quint32(0x10115010));
        // Only the value, without the header and the address.
        QCOMPARE(*n->rawData, protocolFrameBytes("02"));
        const auto set = FsapiProtocol::parseResponse(protocolFrameBytes("00 09 84 02 00 03"));
        // A SET reply has one status per node; the overall status is the 3, so a failure isn't
        // hidden by the success before it. With no statuses at all it is 0.
        QCOMPARE(set->status, 3);
        QCOMPARE(set->statuses, QList<int>({0, 3}));
        const auto none = FsapiProtocol::parseResponse(protocolFrameBytes("00 09 84 00"));
        QCOMPARE(none->status, 0);
        QVERIFY(none->statuses.isEmpty());
    }

    void readsListReplies() {
        const auto end = FsapiProtocol::parseResponse(protocolFrameBytes("00 07 81 01"));
        // The frame ends after its status and has no key; the parser fills in 0xFFFFFFFF, the same
        // key that asks for a list from its start.
        QCOMPARE(*end->key, quint32(0xFFFFFFFF));
        QVERIFY(end->fields->isEmpty());
        QCOMPARE(end->status, 1);
        // The second field claims 9 bytes where 2 remain: only the first is kept.
        const auto cut = FsapiProtocol::parseResponse(protocolFrameBytes("00 07 81 00 00 00 00 05 03 00 03 41 42 43 00 09 01 02"));
        // The key is read from bytes 4 to 7, high byte first.
        QCOMPARE(*cut->key, quint32(5));
        QCOMPARE(*cut->fields, QVariantList{protocolFrameBytes("41 42 43")});
        // Fields of 2, 1 and 0 bytes: one byte becomes a number, others stay bytes, and an empty
        // field keeps its place so that later ones don't move up.
        const auto items = FsapiProtocol::parseResponse(protocolFrameBytes("00 07 81 00 00 00 00 06 03 00 02 41 42 00 01 01 00 00"));
        QCOMPARE(*items->fields, (QVariantList{protocolFrameBytes("41 42"), qint64(1), QByteArray()}));
    }

    void refusesBrokenFrames_data() {
        QTest::addColumn<QByteArray>("frame");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << QByteArray() << "Invalid FSAPI frame: empty data";
        QTest::newRow("start byte") << protocolFrameBytes("01 05 80") << "Invalid FSAPI frame: wrong start byte (expected 0x0, got 0x1)";
        QTest::newRow("too short") << protocolFrameBytes("00 05") << "Invalid FSAPI frame: too short (2 bytes)";
        // A list reply with status 0 needs at least 9 bytes, because the key and one more byte
        // follow the status; the 4-byte end of a list above passes since its status is 1.
        QTest::newRow("list of 6") << protocolFrameBytes("00 05 81 00 00 00")
                                   << "Invalid LIST_GET_NEXT response: incomplete (6 bytes, expected ≥9)";
    }
    void refusesBrokenFrames() {
        QFETCH(QByteArray, frame);
        QFETCH(QString, message);
        const auto r = FsapiProtocol::parseResponse(frame);
        QVERIFY(!r.ok());
        QCOMPARE(r.error().message, message);
    }
};

QTEST_GUILESS_MAIN(TestFsapiProtocol)
#include "tst_fsapi_protocol.moc"
