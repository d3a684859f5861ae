#include "features/kugou_music/data/kugou_rsa_key_pair.h"
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/evp.h>
#include <openssl/rsa.h>

struct KugouRsaKeyPair::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

namespace {
QString hexOf(EVP_PKEY* pkey, const char* name) {
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(pkey, name, &bn) != 1 || !bn) return {};
    char* hex = BN_bn2hex(bn);
    const QString out = QString::fromLatin1(hex).toLower();
    OPENSSL_free(hex);
    BN_free(bn);
    return out;
}
}  // namespace

QString KugouRsaKeyPair::evenHex(QString hex) {
    hex = hex.toLower();
    return hex.size() % 2 ? QStringLiteral("0") + hex : hex;
}

std::optional<KugouRsaKeyPair> KugouRsaKeyPair::generate() {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    if (!ctx) return std::nullopt;
    EVP_PKEY* pkey = nullptr;
    BIGNUM* e = BN_new();
    BN_set_word(e, 65537);
    const bool made = EVP_PKEY_keygen_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, 2048) == 1 &&
                      EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, e) == 1 && EVP_PKEY_generate(ctx, &pkey) == 1;
    BN_free(e);
    EVP_PKEY_CTX_free(ctx);
    if (!made || !pkey) return std::nullopt;
    KugouRsaKeyPair pair;
    pair.m_key = std::make_shared<Key>();
    pair.m_key->pkey = pkey;
    // BN_bn2hex writes upper case and may drop a leading zero nibble.
    pair.m_modulusHex = evenHex(hexOf(pkey, OSSL_PKEY_PARAM_RSA_N));
    pair.m_exponentHex = evenHex(hexOf(pkey, OSSL_PKEY_PARAM_RSA_E));
    if (pair.m_modulusHex.isEmpty() || pair.m_exponentHex.isEmpty()) return std::nullopt;
    return pair;
}

std::optional<QByteArray> KugouRsaKeyPair::decrypt(const QByteArray& cipher) const {
    if (!m_key || cipher.isEmpty()) return std::nullopt;
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(m_key->pkey, nullptr);
    if (!ctx) return std::nullopt;
    std::optional<QByteArray> out;
    size_t length = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(cipher.constData());
    if (EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
        EVP_PKEY_decrypt(ctx, nullptr, &length, in, size_t(cipher.size())) == 1) {
        QByteArray plain(qsizetype(length), Qt::Uninitialized);
        if (EVP_PKEY_decrypt(ctx, reinterpret_cast<unsigned char*>(plain.data()), &length, in, size_t(cipher.size())) == 1) {
            plain.truncate(qsizetype(length));
            out = plain;
        }
    }
    EVP_PKEY_CTX_free(ctx);
    return out;
}
