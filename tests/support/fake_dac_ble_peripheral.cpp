/*
 * Plays the DAC's end of the set-up protocol on top of the fake central. Acknowledged pieces are
 * joined into frames, logged, and answered by operation: a GET from a value table, a LIST from
 * item lists, a SET with a status and, for some nodes, a side effect. Replies and notifications
 * leave through send(), which queues them on the event loop. The peripheral must be registered
 * with the central before construction and still be there at destruction.
 */
#include "fake_dac_ble_peripheral.h"
#include "data/services/ble/fsapi_protocol.h"
#include "fake_ble_central.h"
#include <QTimer>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

// Frees the OpenSSL key with its last holder; peripherals of the same key size share one through
// keyOf().
struct FakeDacBlePeripheral::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace {
quint8 byteAt(const QByteArray& b, qsizetype i) {
    return quint8(b.at(i));
}
quint32 beU32(const QByteArray& b, qsizetype at) {
    return (quint32(byteAt(b, at)) << 24) | (quint32(byteAt(b, at + 1)) << 16) | (quint32(byteAt(b, at + 2)) << 8) |
           quint32(byteAt(b, at + 3));
}
// Big-endian, the inverse of beU32(): 0x10103000 becomes the bytes 10 10 30 00.
QByteArray u32(quint32 v) {
    QByteArray out;
    out.append(char(v >> 24)).append(char((v >> 16) & 0xFF)).append(char((v >> 8) & 0xFF)).append(char(v & 0xFF));
    return out;
}
quint32 address(const QString& node) {
    return FsapiProtocol::nodeAddressMap().value(node);
}
// Searches the map backwards by value. An address it lacks comes out as eight padded hex digits:
// 0x1F reads "0x0000001f".
QString nodeName(quint32 addr) {
    if (addr == 0x10103000) return QStringLiteral("netRemote.sys.info.deviceId");
    const auto& map = FsapiProtocol::nodeAddressMap();
    for (auto it = map.begin(); it != map.end(); ++it)
        if (it.value() == addr) return it.key();
    return QStringLiteral("0x%1").arg(addr, 8, 16, QLatin1Char('0'));
}
// Keys are costly to make under the sanitizers: one per size for the whole run.
std::shared_ptr<FakeDacBlePeripheral::Key> keyOf(int bits) {
    // Keyed by bit count, so two peripherals of equal size also publish the same public key.
    static QHash<int, std::shared_ptr<FakeDacBlePeripheral::Key>> keys;
    if (auto k = keys.value(bits)) return k;
    auto k = std::make_shared<FakeDacBlePeripheral::Key>();
    k->pkey = EVP_RSA_gen(unsigned(bits));
    keys.insert(bits, k);
    return k;
}
}  // namespace

FakeDacBlePeripheral::FakeDacBlePeripheral(FakeBleCentral& central, const QString& id, int keyBits)
    : m_central(central), m_id(id), m_key(keyOf(keyBits)) {
    auto& p = central.peripheral(id);
    // The receiver captures `this`, which is why the destructor has to clear it.
    p.receive = [this](const QByteArray& piece) { receive(piece); };
    setNumber(QStringLiteral("netRemote.sys.setup.state"), 1);
    setNumber(QStringLiteral("netRemote.sys.rsa.status"), 1);
    setValue(QStringLiteral("netRemote.sys.setup.keyconfirm"), "OK");
    setNumber(QStringLiteral("netRemote.sys.net.wlan.scan"), 0);
    setNumber(QStringLiteral("netRemote.sys.net.wlan.connectionstatus"), 0);
    setNumber(QStringLiteral("netRemote.sys.net.wlan.ip"), 0, 4);
    setValue(QStringLiteral("netRemote.sys.rsa.publicKey"), publicKeyText().toLatin1());
    validModes = {{{"IR", {}, "Internet radio"}}, {{"WIFI", {}, "Wi-Fi"}}, {{"SETUP", {}, "Setup"}}};
}

FakeDacBlePeripheral::~FakeDacBlePeripheral() {
    m_central.peripheral(m_id).receive = nullptr;
}

// Gives "exponent:modulus" in hex, so the usual exponent 65537 reads "010001:" before the modulus.
// OpenSSL allocates both numbers and both strings here, and each has its own matching free call.
QString FakeDacBlePeripheral::publicKeyText() const {
    BIGNUM* n = nullptr;
    BIGNUM* e = nullptr;
    EVP_PKEY_get_bn_param(m_key->pkey, OSSL_PKEY_PARAM_RSA_N, &n);
    EVP_PKEY_get_bn_param(m_key->pkey, OSSL_PKEY_PARAM_RSA_E, &e);
    char* nh = BN_bn2hex(n);
    char* eh = BN_bn2hex(e);
    const QString text = QString::fromLatin1(eh) + QLatin1Char(':') + QString::fromLatin1(nh);
    OPENSSL_free(nh);
    OPENSSL_free(eh);
    BN_free(n);
    BN_free(e);
    return text;
}

// The operation is in byte 2. The node address starts at byte 4 in a GET or SET but at byte 3 in a
// LIST; a SET's value starts at byte 10. Frames that are too short or of another operation are
// shown as raw hex.
QString FakeDacBlePeripheral::describe(const QByteArray& f) {
    if (f.size() < 8) return QStringLiteral("? ") + QString::fromLatin1(f.toHex(' '));
    switch (byteAt(f, 2)) {
    case 0x00: return QStringLiteral("GET ") + nodeName(beU32(f, 4));
    case 0x04: return QStringLiteral("SET ") + nodeName(beU32(f, 4)) + QLatin1Char(' ') + QString::fromLatin1(f.mid(10).toHex());
    case 0x02: return QStringLiteral("LIST ") + nodeName(beU32(f, 3)) + QLatin1Char(' ') + QString::fromLatin1(f.mid(7, 4).toHex());
    default: return QStringLiteral("? ") + QString::fromLatin1(f.toHex(' '));
    }
}

QStringList FakeDacBlePeripheral::log() const {
    QStringList out;
    for (const QByteArray& f : frames) {
        QString line = describe(f);
        // PKCS #1 v1.5 encryption pads at random, so the encrypted value differs from run to run
        // and could not be compared with a fixed line.
        if (line.startsWith(u"SET netRemote.sys.net.wlan.setPassphrase")) line = QStringLiteral("SET netRemote.sys.net.wlan.setPassphrase");
        out << line;
    }
    return out;
}

void FakeDacBlePeripheral::setValue(const QString& node, const QByteArray& value) {
    m_values.insert(address(node), value);
}

void FakeDacBlePeripheral::setNumber(const QString& node, quint32 value, int bytes) {
    // Keeps the low-order bytes: 2 is stored as 02 in one byte and as 00 00 00 02 in four.
    setValue(node, u32(value).right(bytes));
}

void FakeDacBlePeripheral::notifyValue(const QString& node, const QByteArray& value) {
    send(QByteArray::fromHex("0000c6") + u32(address(node)) + value);
}

void FakeDacBlePeripheral::pressKey() {
    // The stored value changes too, so a GET after the notification agrees with it.
    setNumber(QStringLiteral("netRemote.sys.setup.state"), 2);
    notifyValue(QStringLiteral("netRemote.sys.setup.state"), QByteArray(1, 2));
}

void FakeDacBlePeripheral::addNetwork(const QByteArray& name, const QByteArray& privacy, const QByteArray& wps) {
    scanList.append({{name, privacy, wps}});
}

// A piece may hold part of a frame or several frames. Incomplete bytes stay in the buffer for the
// next piece, and the loop goes on while at least 8 bytes, the length of a whole GET, remain.
void FakeDacBlePeripheral::receive(const QByteArray& piece) {
    m_buffer.append(piece);
    while (m_buffer.size() >= 8) {
        qsizetype length = 0;
        switch (byteAt(m_buffer, 2)) {
        case 0x00: length = 8; break;
        case 0x04:
            if (m_buffer.size() < 10) return;
            // Bytes 8 and 9 hold the value's length: 00 05 makes a frame of 15 bytes.
            length = 10 + ((byteAt(m_buffer, 8) << 8) | byteAt(m_buffer, 9));
            break;
        case 0x02:
            if (m_buffer.size() < 12) return;
            length = 14 + byteAt(m_buffer, 11);
            break;
        // An unknown operation gives no length to go by, so everything buffered is taken as one
        // frame.
        default: length = m_buffer.size();
        }
        if (m_buffer.size() < length) return;
        const QByteArray frame = m_buffer.left(length);
        m_buffer.remove(0, length);
        frames.append(frame);
        answer(frame);
    }
}

QByteArray FakeDacBlePeripheral::listReply(quint8 id, const QList<ListItem>& items, quint32 after) {
    // `after` is the key of the last item the client has, so 2 asks for the item at index 3.
    const qsizetype index = after == FsapiProtocol::kListFromStart ? 0 : qsizetype(after) + 1;
    QByteArray reply = QByteArray::fromHex("0000");
    reply[1] = char(id);
    // Past the end, or with an empty list, the reply carries 81 01 and no item, where an item's
    // reply starts with 81 00.
    if (index >= items.size()) return reply + QByteArray::fromHex("8101");
    reply += QByteArray::fromHex("8100") + u32(quint32(index));
    const auto& fields = items.at(index).fields;
    reply.append(char(fields.size()));
    for (const QByteArray& field : fields) reply.append(char(field.size() >> 8)).append(char(field.size() & 0xFF)).append(field);
    return reply;
}

void FakeDacBlePeripheral::answer(const QByteArray& f) {
    const quint8 id = byteAt(f, 1);
    const int op = byteAt(f, 2);
    const quint32 addr = op == 0x02 ? beU32(f, 3) : beU32(f, 4);
    const QString node = nodeName(addr);
    // The frame is already in the log by now; only the reply is withheld.
    if (silentNodes.contains(node)) return;
    QByteArray head = QByteArray::fromHex("00");
    head.append(char(id));
    if (op == 0x00) {
        if (!m_values.contains(addr)) {
            send(head + QByteArray::fromHex("8001020000"));
            return;
        }
        const QByteArray v = m_values.value(addr);
        send(head + QByteArray::fromHex("800100") + QByteArray(1, char(v.size() >> 8)) + QByteArray(1, char(v.size() & 0xFF)) + v);
        return;
    }
    if (op == 0x02) {
        const quint32 after = beU32(f, 7);
        // Counts the answers left before one request is dropped; a negative count never drops any.
        // Starting from 1, the first request is answered, the second gets no reply and takes the
        // count to -1, and later ones are answered again.
        if (node == u"netRemote.sys.net.wlan.scanlist" && scanListAnswers >= 0 && scanListAnswers-- == 0) return;
        send(listReply(id, node == u"netRemote.sys.caps.validModes" ? validModes : scanList, after));
        return;
    }
    // A SET does not write its value into the table, so a later GET still returns what setValue()
    // or setNumber() put there.
    const QByteArray value = f.mid(10);
    const int status = setStatus.value(node, 0);
    send(head + QByteArray::fromHex("8401") + QByteArray(1, char(status)));
    // A refused SET has no side effects.
    if (status != 0) return;
    if (node == u"netRemote.sys.net.wlan.scan" && byteAt(value, 0) == 1 && scanNotifies)
        notifyValue(node, QByteArray(1, 0));
    if (node == u"netRemote.sys.net.wlan.setSSID") ssid = QString::fromUtf8(value);
    if (node == u"netRemote.sys.net.wlan.setPassphrase") {
        cipherText = QString::fromLatin1(value);
        // The value arrives as hex text and has to become raw bytes before decryption.
        const QByteArray cipher = QByteArray::fromHex(value);
        EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_key->pkey, nullptr);
        size_t outLen = 0;
        const auto* in = reinterpret_cast<const unsigned char*>(cipher.constData());
        if (EVP_PKEY_decrypt_init(ctx) > 0 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) > 0 &&
            EVP_PKEY_decrypt(ctx, nullptr, &outLen, in, size_t(cipher.size())) > 0) {
            // The first decrypt call only reports the buffer size needed; the second sets the real
            // length, to which the text is cut. If any step fails, `passphrase` keeps its earlier
            // value.
            QByteArray plain(qsizetype(outLen), '\0');
            if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(plain.data()), &outLen, in, size_t(cipher.size())) > 0)
                passphrase = QString::fromLatin1(plain.left(qsizetype(outLen)));
        }
        EVP_PKEY_CTX_free(ctx);
    }
    // Joining shows only in these two values; no notification is sent, so a client learns of it by
    // a GET.
    if (node == u"netRemote.sys.net.commitChanges" && joinOnCommit) {
        setNumber(QStringLiteral("netRemote.sys.net.wlan.connectionstatus"), 2);
        setValue(QStringLiteral("netRemote.sys.net.wlan.ip"), ipBytes);
    }
}

void FakeDacBlePeripheral::send(const QByteArray& frame) {
    QList<QByteArray> pieces;
    // With a chunk of 20, a 45-byte frame goes out as 20, 20 and 5 bytes; zero or less sends it
    // whole.
    if (notifyChunk <= 0) pieces << frame;
    else
        for (qsizetype at = 0; at < frame.size(); at += notifyChunk) pieces << frame.mid(at, notifyChunk);
    for (const QByteArray& piece : pieces)
        QTimer::singleShot(0, this, [this, piece] { m_central.notify(m_id, piece); });
}
#include "moc_fake_dac_ble_peripheral.cpp"
