/*
 * Builds and reads binary FSAPI frames; sending them is left to others. Each frame starts with a
 * zero byte, the frame id and a kind byte, and addresses and lengths are big-endian. The builders
 * look up node addresses in one table and draw ids from one counter shared by the whole process,
 * which has no lock. parseResponse branches on the kind byte and frame size, and falls back to a
 * typed value or a single byte when no branch fits.
 */
#include "data/services/ble/fsapi_protocol.h"

namespace {
quint8 g_lastFrameId = 0;

void putU16(QByteArray& out, quint16 v) {
    out.append(char(v >> 8)).append(char(v & 0xFF));
}
void putU32(QByteArray& out, quint32 v) {
    out.append(char(v >> 24)).append(char((v >> 16) & 0xFF)).append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
}
quint8 byteAt(const QByteArray& b, qsizetype i) {
    return quint8(b.at(i));
}
quint32 beU32(const QByteArray& b, qsizetype at) {
    return (quint32(byteAt(b, at)) << 24) | (quint32(byteAt(b, at + 1)) << 16) | (quint32(byteAt(b, at + 2)) << 8) |
           quint32(byteAt(b, at + 3));
}
// Typed values are little-endian, unlike the rest of the frame: 01 00 00 00 is 1 here but 16777216
// in beU32.
quint32 leU32(const QByteArray& b) {
    return quint32(byteAt(b, 0)) | (quint32(byteAt(b, 1)) << 8) | (quint32(byteAt(b, 2)) << 16) |
           (quint32(byteAt(b, 3)) << 24);
}

// A GET reply names no type, so the size decides: one or four bytes are a number, as 00 00 00 2A
// is 42. Other sizes are text if they are valid UTF-8, else plain bytes. Empty data gives an
// invalid QVariant.
QVariant rawValue(const QByteArray& data) {
    if (data.isEmpty()) return {};
    if (data.size() == 1) return qint64(byteAt(data, 0));
    if (data.size() == 4) return qint64(beU32(data, 0));
    if (auto text = FsapiReply::strictUtf8(data)) return *text;
    return data;
}

BleOutcome<QVariant> typedValue(const QByteArray& d, const QString& type) {
    using R = BleOutcome<QVariant>;
    if (d.isEmpty()) return R::success({});
    if (type == u"u8" || type == u"e8") {
        // In the four-byte form the value is in the last byte: 00 00 00 05 gives 5. Two or three
        // bytes give no value.
        if (d.size() >= 4) return R::success(qint64(byteAt(d, 3)));
        if (d.size() == 1) return R::success(qint64(byteAt(d, 0)));
        return R::success({});
    }
    if (type == u"u32") return R::success(d.size() >= 4 ? QVariant(qint64(leU32(d))) : QVariant());
    // The cast to qint32 comes before the widening to keep the sign: FF FF FF FF becomes -1, not
    // 4294967295.
    if (type == u"s32") return R::success(d.size() >= 4 ? QVariant(qint64(qint32(leU32(d)))) : QVariant());
    if (type == u"c8") {
        // The long form needs its length byte; a peer's short value has none.
        if (d.size() >= 4 && d.size() >= byteAt(d, 2) + 3) return R::success(FsapiReply::utf8OrLatin1(d.mid(3, byteAt(d, 2))));
        // Here the first byte is the length: 03 41 42 43 gives "ABC". If it does not fit, as in 41
        // 42, all bytes are taken as text, "AB".
        if (byteAt(d, 0) < d.size()) {
            auto text = FsapiReply::strictUtf8(d.mid(1, byteAt(d, 0)));
            if (!text) return R::failure(BleSetupError::format(QStringLiteral("Invalid UTF-8 byte")));
            return R::success(*text);
        }
        return R::success(FsapiReply::utf8OrLatin1(d));
    }
    return R::success(d);
}

QString typeName(int code) {
    switch (code) {
    case 1: return QStringLiteral("u8");
    case 2: return QStringLiteral("e8");
    case 3: return QStringLiteral("u32");
    case 4: return QStringLiteral("s32");
    case 5: return QStringLiteral("c8");
    case 6: return QStringLiteral("array");
    default: return QStringLiteral("unknown");
    }
}

BleOutcome<FsapiReply> parseList(const QByteArray& f, FsapiReply r) {
    using R = BleOutcome<FsapiReply>;
    r.status = byteAt(f, 3);
    r.fields = QVariantList{};
    // A bare status without key or entries; the key is set to the list's start and the fields stay
    // an empty list.
    if (f.size() == 4) {
        r.key = FsapiProtocol::kListFromStart;
        return R::success(r);
    }
    if (f.size() < 9)
        return R::failure(BleSetupError::format(
            QStringLiteral("Invalid LIST_GET_NEXT response: incomplete (%1 bytes, expected ≥9)").arg(f.size())));
    r.key = beU32(f, 4);
    // Status 1 returns the key with an empty list, and the count byte is not read.
    if (r.status == 1) return R::success(r);
    const int count = byteAt(f, 8);
    qsizetype at = 9;
    // Each entry is a two-byte length and its data, so 00 01 05 adds the number 5. A cut-off entry
    // ends the loop and the entries before it are kept, so there may be fewer than count.
    for (int i = 0; i < count; ++i) {
        if (at + 2 > f.size()) break;
        const int len = (byteAt(f, at) << 8) | byteAt(f, at + 1);
        at += 2;
        if (at + len > f.size()) break;
        const QByteArray data = f.mid(at, len);
        at += len;
        r.fields->append(len == 1 ? QVariant(qint64(byteAt(data, 0))) : QVariant(data));
    }
    return R::success(r);
}
}  // namespace

// Built on first use and kept until the program ends, so the reference stays valid. A node has to
// be listed before a GET or SET can be built for it. FsapiClient::sendRequest compares the public
// key's address as raw bytes, so a change to that entry must be made there too.
const QHash<QString, quint32>& FsapiProtocol::nodeAddressMap() {
    static const QHash<QString, quint32> map{
        {QStringLiteral("netRemote.sys.info.friendlyName"), 0x10101000},
        {QStringLiteral("netRemote.sys.info.version"), 0x10102000},
        {QStringLiteral("netRemote.sys.info.deviceId"), 0x10103000},
        {QStringLiteral("netRemote.sys.power"), 0x10103000},
        {QStringLiteral("netRemote.sys.mode"), 0x10104000},
        {QStringLiteral("netRemote.sys.caps.validModes"), 0x10102100},
        {QStringLiteral("netRemote.sys.setup.state"), 0x10115010},
        {QStringLiteral("netRemote.sys.setup.keyconfirm"), 0x10115020},
        {QStringLiteral("netRemote.sys.rsa.status"), 0x1010A100},
        {QStringLiteral("netRemote.sys.rsa.publicKey"), 0x1010A200},
        {QStringLiteral("netRemote.sys.net.wlan.scan"), 0x10106204},
        {QStringLiteral("netRemote.sys.net.wlan.scanlist"), 0x10106205},
        {QStringLiteral("netRemote.sys.net.wlan.ssid"), 0x10106208},
        {QStringLiteral("netRemote.sys.net.wlan.setSSID"), 0x10106209},
        {QStringLiteral("netRemote.sys.net.wlan.setPassphrase"), 0x10106206},
        {QStringLiteral("netRemote.sys.net.wlan.connectionstatus"), 0x10106221},
        {QStringLiteral("netRemote.sys.net.wlan.rssi"), 0x10106223},
        {QStringLiteral("netRemote.sys.net.wlan.ip"), 0x10106222},
        {QStringLiteral("netRemote.sys.net.wlan.interfaceEnable"), 0x10106201},
        {QStringLiteral("netRemote.sys.net.commitChanges"), 0x10106500},
        {QStringLiteral("netRemote.play.status"), 0x10301000},
        {QStringLiteral("netRemote.play.control"), 0x10301001},
        {QStringLiteral("netRemote.bluetooth.discoverableState"), 0x10C01000},
    };
    return map;
}

BleOutcome<quint32> FsapiProtocol::nodeAddress(const QString& node) {
    const auto& map = nodeAddressMap();
    if (auto it = map.constFind(node); it != map.constEnd()) return BleOutcome<quint32>::success(*it);
    return BleOutcome<quint32>::failure(BleSetupError::format(
        QStringLiteral("未知的节点路径: ") + node +
        QStringLiteral("\n请将此节点添加到NODE_ADDRESS_MAP中。\n可以通过查看设备日志或FSAPI文档获取节点地址。")));
}

quint8 FsapiProtocol::nextFrameId() {
    g_lastFrameId = quint8(g_lastFrameId + 1);
    // Id 0 marks notifications, so the counter goes from 255 to 1.
    if (g_lastFrameId == 0) g_lastFrameId = 1;
    return g_lastFrameId;
}

// Sets the last id used, not the next one: after 4 the next frame gets 5, and after 255 it gets 1.
void FsapiProtocol::setLastFrameId(quint8 id) {
    g_lastFrameId = id;
}

// The id is used up even if the node is unknown. The public key with id 5 gives 00 05 00 01 10 10
// A2 00, the 8-byte form the client recognises as a long read.
BleOutcome<QByteArray> FsapiProtocol::buildGetRequest(const QString& node) {
    const quint8 id = nextFrameId();
    const auto address = nodeAddress(node);
    if (!address) return BleOutcome<QByteArray>::failure(address.error());
    QByteArray frame;
    frame.append(char(0x00)).append(char(id)).append(char(0x00)).append(char(0x01));
    putU32(frame, *address);
    return BleOutcome<QByteArray>::success(frame);
}

BleOutcome<QByteArray> FsapiProtocol::buildSetRequest(const QString& node, const QVariant& value, const QString& type) {
    const quint8 id = nextFrameId();
    const auto address = nodeAddress(node);
    if (!address) return BleOutcome<QByteArray>::failure(address.error());
    // Encoding comes first because the length field precedes the value in the frame. A one-byte
    // value makes a frame of 11 bytes: 4 of header, 4 of address, 2 of length and the value.
    const auto data = encodeValueData(value, type);
    if (!data) return data;
    // The frame's length field has 16 bits: a longer value would go out with a wrapped length.
    if (data->size() > kMaxSetValueBytes)
        return BleOutcome<QByteArray>::failure(BleSetupError::format(
            QStringLiteral("Value too long for an FSAPI frame: %1 bytes (at most %2)").arg(data->size()).arg(kMaxSetValueBytes)));
    QByteArray frame;
    frame.append(char(0x00)).append(char(id)).append(char(0x04)).append(char(0x01));
    putU32(frame, *address);
    putU16(frame, quint16(data->size()));
    frame.append(*data);
    return BleOutcome<QByteArray>::success(frame);
}

QByteArray FsapiProtocol::buildGetListRequest(quint32 key) {
    return buildListRequest(nextFrameId(), nodeAddressMap().value(QStringLiteral("netRemote.sys.net.wlan.scanlist")), key, 3);
}

// List frames have no 01 after the kind byte, unlike GET and SET. The fields are numbered from 1,
// so three of them are sent as 03 01 02 03 and the frame is 17 bytes long.
QByteArray FsapiProtocol::buildListRequest(quint8 frameId, quint32 listAddress, quint32 key, int fieldCount) {
    QByteArray frame;
    frame.append(char(0x00)).append(char(frameId)).append(char(0x02));
    putU32(frame, listAddress);
    putU32(frame, key);
    frame.append(char(fieldCount));
    for (int i = 1; i <= fieldCount; ++i) frame.append(char(i));
    frame.append(char(0x00)).append(char(0x00));
    return frame;
}

BleOutcome<QByteArray> FsapiProtocol::encodeValueData(const QVariant& value, const QString& type) {
    using R = BleOutcome<QByteArray>;
    // Only the low byte is sent, so 300 goes out as 44; callers must keep to 0–255.
    if (type == u"u8" || type == u"e8") return R::success(QByteArray(1, char(value.toLongLong() & 0xFF)));
    if (type == u"u32") {
        QByteArray out;
        putU32(out, quint32(value.toLongLong()));
        return R::success(out);
    }
    // Text has no length byte of its own, as the SET frame already carries the length.
    if (type == u"c8") return R::success(value.toString().toUtf8());
    return R::failure(BleSetupError::format(QStringLiteral("Unsupported data type: ") + type));
}

// A failure means the frame cannot be read. A refusal by the DAC is a success whose status is not
// 0, so callers have to check both.
BleOutcome<FsapiReply> FsapiProtocol::parseResponse(const QByteArray& f) {
    using R = BleOutcome<FsapiReply>;
    if (f.isEmpty()) return R::failure(BleSetupError::format(QStringLiteral("Invalid FSAPI frame: empty data")));
    if (byteAt(f, 0) != 0)
        return R::failure(BleSetupError::format(
            QStringLiteral("Invalid FSAPI frame: wrong start byte (expected 0x0, got 0x%1)").arg(byteAt(f, 0), 0, 16)));
    if (f.size() < 3)
        return R::failure(BleSetupError::format(QStringLiteral("Invalid FSAPI frame: too short (%1 bytes)").arg(f.size())));

    FsapiReply r;
    r.frameId = byteAt(f, 1);
    const int kind = byteAt(f, 2);
    // For a kind outside these four, the kind byte itself is reported as the status.
    r.status = (kind == 0x80 || kind == 0x81 || kind == 0x84 || kind == 0xC6) ? 0 : kind;

    if (kind == 0x81 && f.size() >= 4) return parseList(f, r);
    if (kind == 0x84 && f.size() >= 4) {
        const int n = byteAt(f, 3);
        // Stops at the declared count or the frame's end, whichever comes first. The overall
        // status is the first that is not 0: 02 00 05 gives the list 0, 5 and status 5.
        for (int i = 0; i < n && 4 + i < f.size(); ++i) r.statuses.append(byteAt(f, 4 + i));
        r.status = 0;
        for (int s : r.statuses)
            if (s != 0) {
                r.status = s;
                break;
            }
        return R::success(r);
    }
    if (kind == 0x80 && f.size() >= 7) {
        // Status 128 stands for a reply without a result here, and for data shorter than its
        // declared length below; neither sets a value.
        if (byteAt(f, 3) == 0) {
            r.status = 128;
            return R::success(r);
        }
        if (byteAt(f, 4) != 0) {
            r.status = byteAt(f, 4);
            return R::success(r);
        }
        const int len = (byteAt(f, 5) << 8) | byteAt(f, 6);
        if (f.size() < 7 + len) {
            r.status = 128;
            return R::success(r);
        }
        r.value = rawValue(f.mid(7, len));
        return R::success(r);
    }
    // Eight bytes guarantee at least one data byte after the address in bytes 3 to 6. Unlike in
    // rawValue, data of other sizes stays bytes even if it is text.
    if (r.frameId == 0 && kind == 0xC6 && f.size() >= 8) {
        r.addr = beU32(f, 3);
        r.rawData = f.mid(7);
        if (r.rawData->size() == 1) r.value = qint64(byteAt(*r.rawData, 0));
        else if (r.rawData->size() == 4) r.value = qint64(beU32(*r.rawData, 0));
        else r.value = *r.rawData;
        return R::success(r);
    }
    // Also reached by GET replies and notifications too short for their branches. Byte 3 is read
    // as a type code and the value starts at byte 4.
    if (f.size() >= 6) {
        r.dataType = typeName(byteAt(f, 3));
        auto value = typedValue(f.mid(4), r.dataType);
        if (!value) return R::failure(value.error());
        r.value = *value;
        return R::success(r);
    }
    // Frames of four or five bytes give byte 3 as a number; with three bytes the value stays
    // unset.
    if (f.size() > 3) r.value = qint64(byteAt(f, 3));
    return R::success(r);
}
