#include "features/netease_music/data/netease_open_api_crypto.h"
#include "core/async/off_thread.h"
#include "core/log/log_categories.h"
#include <QJsonDocument>
#include <QMutex>
#include <QSharedPointer>
#include <algorithm>

namespace NetEaseOpenApiCrypto {
namespace {
using Text = Outcome<QString>;
// The detail goes to the log; the caller gets the kind.
Failure cryptoFailure(OutcomeKind kind, const QString& detail) {
    qCWarning(lcStreaming).noquote() << QStringLiteral("[NetEaseOpenApiCrypto] ") + detail;
    return Failure{kind, {}, 0};
}

// Reads the DER the key file holds, with the errors a broken file gets.
class DerReader {
public:
    explicit DerReader(QByteArray bytes) : m_bytes(std::move(bytes)) {}
    std::optional<QString> error;

    QByteArray readElement(quint8 tag) {
        if (error) return {};
        const int got = readByte();
        if (error) return {};
        if (got != tag) {
            error = QStringLiteral("Unexpected DER tag: expected 0x%1, got 0x%2")
                                      .arg(QString::number(tag, 16), QString::number(got, 16));
            return {};
        }
        const qint64 length = readLength();
        if (error) return {};
        if (m_pos + length > m_bytes.size()) {
            error = QStringLiteral("Invalid DER length");
            return {};
        }
        const QByteArray content = m_bytes.mid(m_pos, length);
        m_pos += length;
        return content;
    }

private:
    int readByte() {
        if (m_pos >= m_bytes.size()) {
            error = QStringLiteral("Unexpected DER EOF");
            return -1;
        }
        return quint8(m_bytes.at(m_pos++));
    }
    qint64 readLength() {
        const int first = readByte();
        if (error) return 0;
        if (first < 0x80) return first;
        const int count = first & 0x7f;
        if (count == 0 || count > 4) {
            error = QStringLiteral("Unsupported DER length");
            return 0;
        }
        qint64 length = 0;
        for (int i = 0; i < count && !error; ++i) length = (length << 8) | readByte();
        return length;
    }
    QByteArray m_bytes;
    qint64 m_pos = 0;
};

// The PKCS#1 key: version, modulus, public and private exponent and the two primes must be there.
std::optional<QString> checkPkcs1(const QByteArray& der) {
    DerReader outer(der);
    DerReader inner(outer.readElement(0x30));
    if (outer.error) return outer.error;
    for (int i = 0; i < 6 && !inner.error; ++i) inner.readElement(0x02);
    return inner.error;
}
}  // namespace

QCoro::Task<KeyHandle> packageKeyPair() {
    // Made once per process and never on the GUI thread: RSA generation takes a while.
    static QMutex mutex;
    static QFuture<KeyHandle> making;
    {
        QMutexLocker lock(&mutex);
        if (!making.isValid())
            making = QtConcurrent::run([] { return RsaCrypto::generate(2048); });
    }
    QFuture<KeyHandle> shared = making;
    co_return co_await shared;
}

QByteArray clientPublicKeyJson(const KeyHandle& key) {
    const auto url = [](const QByteArray& b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QByteArray n = RsaCrypto::modulus(key);
    const QByteArray e = RsaCrypto::publicExponent(key);
    return QByteArrayLiteral("{\"modulus\":\"") + url(n).toLatin1() + QByteArrayLiteral("\",\"exponent\":\"") +
           url(e).toLatin1() + QByteArrayLiteral("\"}");
}

Outcome<QJsonObject> openSignPackage(const QJsonObject& package, const KeyHandle& key) {
    using R = Outcome<QJsonObject>;
    const QString algorithm = package.value(u"algorithm").toVariant().toString().trimmed();
    if (algorithm != u"RSA-PKCS1+A256GCM")
        return cryptoFailure(OutcomeKind::BadReply, QStringLiteral("unsupported sign package algorithm: ") + algorithm);
    const auto b64 = [&](const char* name) {
        return QByteArray::fromBase64(package.value(QLatin1String(name)).toString().toLatin1());
    };
    const QByteArray encryptedKey = b64("encryptedKey"), iv = b64("iv"), sealed = b64("ciphertext");
    if (!key || sealed.size() < 16 || iv.isEmpty()) return cryptoFailure(OutcomeKind::BadReply, QStringLiteral("invalid sign package"));

    const std::optional<QByteArray> aesKey = RsaCrypto::decrypt(key, encryptedKey);
    if (!aesKey || aesKey->size() != 32)
        return cryptoFailure(OutcomeKind::BadReply, QStringLiteral("sign package key unreadable"));
    const std::optional<QByteArray> plain =
        RsaCrypto::openAes256Gcm(*aesKey, iv, sealed.left(sealed.size() - 16), sealed.right(16));
    if (!plain) return cryptoFailure(OutcomeKind::BadReply, QStringLiteral("sign package authentication failed"));
    const QJsonDocument doc = QJsonDocument::fromJson(*plain);
    return doc.isObject() ? doc.object() : QJsonObject();
}

QString canonicalString(const QList<QPair<QString, QString>>& parameters) {
    QList<QPair<QString, QString>> kept;
    for (const auto& p : parameters)
        if (!p.second.trimmed().isEmpty()) kept.append(p);
    std::stable_sort(kept.begin(), kept.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList parts;
    for (const auto& p : kept) parts.append(p.first + u'=' + p.second);
    return parts.join(u'&');
}

Outcome<KeyHandle> parsePrivateKeyPem(const QByteArray& pem) {
    using R = Outcome<KeyHandle>;
    QByteArray base64;
    for (const QByteArray& raw : pem.split('\n')) {
        const QByteArray line = raw.trimmed();
        if (line.isEmpty() || line.startsWith("-----BEGIN") || line.startsWith("-----END")) continue;
        base64 += line;
    }
    QByteArray der = QByteArray::fromBase64(base64);
    if (!pem.contains("BEGIN RSA PRIVATE KEY")) {
        DerReader outer(der);
        DerReader inner(outer.readElement(0x30));
        inner.readElement(0x02);
        inner.readElement(0x30);
        const QByteArray pkcs1 = inner.readElement(0x04);
        if (const auto e = outer.error ? outer.error : inner.error) return cryptoFailure(OutcomeKind::NotConfigured, *e);
        der = pkcs1;
    }
    if (const auto e = checkPkcs1(der)) return cryptoFailure(OutcomeKind::NotConfigured, *e);
    KeyHandle key = RsaCrypto::privateKeyFromPkcs1Der(der);
    if (!key) return cryptoFailure(OutcomeKind::NotConfigured, QStringLiteral("invalid RSA private key"));
    return key;
}

Text signSha256(const QString& text, const KeyHandle& key) {
    if (!key) return cryptoFailure(OutcomeKind::NotConfigured, QStringLiteral("no signing key"));
    const std::optional<QByteArray> signature = RsaCrypto::signSha256(key, text.toUtf8());
    if (!signature) return cryptoFailure(OutcomeKind::Failed, QStringLiteral("RSA signature failed"));
    return Text(QString::fromLatin1(signature->toBase64()));
}
}  // namespace NetEaseOpenApiCrypto
