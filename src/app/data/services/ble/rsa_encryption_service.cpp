#include "data/services/ble/rsa_encryption_service.h"
#include <QStringList>
#include <memory>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>

namespace {
struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

bool isHex(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

Bn parseHex(const QString& s) {
    if (!isHex(s)) return {};
    BIGNUM* out = nullptr;
    const QByteArray latin = s.toLatin1();
    if (BN_hex2bn(&out, latin.constData()) != latin.size()) {
        BN_free(out);
        return {};
    }
    return Bn(out);
}

QString openSslError() {
    const unsigned long code = ERR_get_error();
    if (code == 0) return QStringLiteral("RSA encryption failed");
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return QString::fromLatin1(buf);
}
}  // namespace

bool RsaEncryptionService::isValidPublicKey(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) return false;
    const Bn e = parseHex(parts.at(0));
    const Bn n = parseHex(parts.at(1));
    if (!e || !n) return false;
    return BN_num_bits(n.get()) >= kMinimumModulusBits && BN_is_odd(n.get()) && BN_cmp(e.get(), BN_value_one()) > 0 &&
           !BN_is_word(e.get(), 2);
}

BleOutcome<QString> RsaEncryptionService::encryptPassword(const QString& keyText, const QString& password) {
    using R = BleOutcome<QString>;
    const QStringList parts = keyText.split(QLatin1Char(':'));
    if (parts.size() != 2) return R::failure(BleSetupError::platform(QStringLiteral("公钥格式错误，应为 \"exponent:modulus\"")));
    const Bn e = parseHex(parts.at(0));
    const Bn n = parseHex(parts.at(1));
    if (!e || !n) return R::failure(BleSetupError::platform(QStringLiteral("FormatException: Invalid radix-16 number")));

    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    if (!bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
        return R::failure(BleSetupError::platform(openSslError()));
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(bld.get()), OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> fromCtx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr),
                                                                        EVP_PKEY_CTX_free);
    EVP_PKEY* rawKey = nullptr;
    if (!params || !fromCtx || EVP_PKEY_fromdata_init(fromCtx.get()) <= 0 ||
        EVP_PKEY_fromdata(fromCtx.get(), &rawKey, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return R::failure(BleSetupError::platform(openSslError()));
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(rawKey, EVP_PKEY_free);

    // One byte per UTF-16 unit: printable ASCII passes unchanged.
    QByteArray message;
    message.reserve(password.size());
    for (QChar c : password) message.append(char(c.unicode() & 0xFF));

    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr),
                                                                    EVP_PKEY_CTX_free);
    size_t outLen = 0;
    const auto* in = reinterpret_cast<const unsigned char*>(message.constData());
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &outLen, in, size_t(message.size())) <= 0)
        return R::failure(BleSetupError::platform(openSslError()));
    QByteArray cipher(qsizetype(outLen), '\0');
    if (EVP_PKEY_encrypt(ctx.get(), reinterpret_cast<unsigned char*>(cipher.data()), &outLen, in, size_t(message.size())) <= 0)
        return R::failure(BleSetupError::platform(openSslError()));
    cipher.resize(qsizetype(outLen));
    return R::success(QString::fromLatin1(cipher.toHex()));
}
