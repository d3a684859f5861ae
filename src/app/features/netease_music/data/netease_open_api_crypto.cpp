#include "features/netease_music/data/netease_open_api_crypto.h"
#include "core/async/off_thread.h"
#include <QJsonDocument>
#include <QMutex>
#include <QSharedPointer>
#include <algorithm>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

struct NetEaseOpenApiCrypto::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace NetEaseOpenApiCrypto {
namespace {
using Text = Expected<QString, QString>;
QString formatFailure(const QString& m) { return QStringLiteral("FormatException: ") + m; }
QString generalFailure(const QString& m) { return QStringLiteral("Exception: ") + m; }

KeyHandle adopt(EVP_PKEY* pkey) {
    if (!pkey) return {};
    auto key = std::make_shared<Key>();
    key->pkey = pkey;
    return key;
}

QByteArray bignumBytes(EVP_PKEY* pkey, const char* name) {
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(pkey, name, &bn) != 1 || !bn) return {};
    QByteArray bytes(std::max(1, BN_num_bytes(bn)), '\0');
    if (BN_num_bytes(bn) > 0) BN_bn2bin(bn, reinterpret_cast<unsigned char*>(bytes.data()));
    BN_free(bn);
    return bytes;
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
            error = formatFailure(QStringLiteral("Unexpected DER tag: expected 0x%1, got 0x%2")
                                      .arg(QString::number(tag, 16), QString::number(got, 16)));
            return {};
        }
        const qint64 length = readLength();
        if (error) return {};
        if (m_pos + length > m_bytes.size()) {
            error = formatFailure(QStringLiteral("Invalid DER length"));
            return {};
        }
        const QByteArray content = m_bytes.mid(m_pos, length);
        m_pos += length;
        return content;
    }

private:
    int readByte() {
        if (m_pos >= m_bytes.size()) {
            error = formatFailure(QStringLiteral("Unexpected DER EOF"));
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
            error = formatFailure(QStringLiteral("Unsupported DER length"));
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
            making = QtConcurrent::run([] { return adopt(EVP_RSA_gen(2048)); });
    }
    QFuture<KeyHandle> shared = making;
    co_return co_await shared;
}

QByteArray clientPublicKeyJson(const KeyHandle& key) {
    const auto url = [](const QByteArray& b) {
        return QString::fromLatin1(b.toBase64(QByteArray::Base64UrlEncoding | QByteArray::OmitTrailingEquals));
    };
    const QByteArray n = key ? bignumBytes(key->pkey, OSSL_PKEY_PARAM_RSA_N) : QByteArray();
    const QByteArray e = key ? bignumBytes(key->pkey, OSSL_PKEY_PARAM_RSA_E) : QByteArray();
    return QByteArrayLiteral("{\"modulus\":\"") + url(n).toLatin1() + QByteArrayLiteral("\",\"exponent\":\"") +
           url(e).toLatin1() + QByteArrayLiteral("\"}");
}

Expected<QJsonObject, QString> openSignPackage(const QJsonObject& package, const KeyHandle& key) {
    using R = Expected<QJsonObject, QString>;
    const QString algorithm = package.value(u"algorithm").toVariant().toString().trimmed();
    if (algorithm != u"RSA-PKCS1+A256GCM")
        return R::failure(formatFailure(QStringLiteral("Unsupported NetEase sign package algorithm: ") + algorithm));
    const auto b64 = [&](const char* name) {
        return QByteArray::fromBase64(package.value(QLatin1String(name)).toString().toLatin1());
    };
    const QByteArray encryptedKey = b64("encryptedKey"), iv = b64("iv"), sealed = b64("ciphertext");
    if (!key || sealed.size() < 16 || iv.isEmpty()) return R::failure(formatFailure(QStringLiteral("Invalid NetEase sign package")));

    QByteArray aesKey(512, '\0');
    size_t aesLength = size_t(aesKey.size());
    EVP_PKEY_CTX* rsa = EVP_PKEY_CTX_new(key->pkey, nullptr);
    const bool unwrapped = rsa && EVP_PKEY_decrypt_init(rsa) == 1 &&
                           EVP_PKEY_CTX_set_rsa_padding(rsa, RSA_PKCS1_PADDING) == 1 &&
                           EVP_PKEY_decrypt(rsa, reinterpret_cast<unsigned char*>(aesKey.data()), &aesLength,
                                            reinterpret_cast<const unsigned char*>(encryptedKey.constData()),
                                            size_t(encryptedKey.size())) == 1;
    EVP_PKEY_CTX_free(rsa);
    if (!unwrapped || aesLength != 32) return R::failure(generalFailure(QStringLiteral("NetEase sign package key unreadable")));
    aesKey.resize(int(aesLength));

    const QByteArray ciphertext = sealed.left(sealed.size() - 16);
    QByteArray tag = sealed.right(16);
    QByteArray plain(ciphertext.size() + 16, '\0');
    int written = 0, tail = 0;
    EVP_CIPHER_CTX* gcm = EVP_CIPHER_CTX_new();
    const auto u = [](QByteArray& b) { return reinterpret_cast<unsigned char*>(b.data()); };
    const auto cu = [](const QByteArray& b) { return reinterpret_cast<const unsigned char*>(b.constData()); };
    const bool opened = gcm && EVP_DecryptInit_ex(gcm, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                        EVP_CIPHER_CTX_ctrl(gcm, EVP_CTRL_GCM_SET_IVLEN, int(iv.size()), nullptr) == 1 &&
                        EVP_DecryptInit_ex(gcm, nullptr, nullptr, cu(aesKey), cu(iv)) == 1 &&
                        EVP_DecryptUpdate(gcm, u(plain), &written, cu(ciphertext), int(ciphertext.size())) == 1 &&
                        EVP_CIPHER_CTX_ctrl(gcm, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1 &&
                        EVP_DecryptFinal_ex(gcm, u(plain) + written, &tail) == 1;
    EVP_CIPHER_CTX_free(gcm);
    if (!opened) return R::failure(generalFailure(QStringLiteral("NetEase sign package authentication failed")));
    plain.resize(written + tail);
    const QJsonDocument doc = QJsonDocument::fromJson(plain);
    return R::success(doc.isObject() ? doc.object() : QJsonObject());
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

Expected<KeyHandle, QString> parsePrivateKeyPem(const QByteArray& pem) {
    using R = Expected<KeyHandle, QString>;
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
        if (const auto e = outer.error ? outer.error : inner.error) return R::failure(*e);
        der = pkcs1;
    }
    if (const auto e = checkPkcs1(der)) return R::failure(*e);
    const unsigned char* p = reinterpret_cast<const unsigned char*>(der.constData());
    KeyHandle key = adopt(d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, long(der.size())));
    if (!key) return R::failure(formatFailure(QStringLiteral("Invalid RSA private key")));
    return R::success(key);
}

Text signSha256(const QString& text, const KeyHandle& key) {
    if (!key) return Text::failure(generalFailure(QStringLiteral("No signing key")));
    const QByteArray data = text.toUtf8();
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    size_t length = 0;
    QByteArray signature;
    bool ok = md && EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, key->pkey) == 1 &&
              EVP_DigestSign(md, nullptr, &length, reinterpret_cast<const unsigned char*>(data.constData()),
                             size_t(data.size())) == 1;
    if (ok) {
        signature.resize(int(length));
        ok = EVP_DigestSign(md, reinterpret_cast<unsigned char*>(signature.data()), &length,
                            reinterpret_cast<const unsigned char*>(data.constData()), size_t(data.size())) == 1;
        signature.resize(int(length));
    }
    EVP_MD_CTX_free(md);
    if (!ok) return Text::failure(generalFailure(QStringLiteral("RSA signature failed")));
    return Text::success(QString::fromLatin1(signature.toBase64()));
}
}  // namespace NetEaseOpenApiCrypto
