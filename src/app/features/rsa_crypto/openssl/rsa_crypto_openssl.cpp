// The app's RSA and AES-GCM on libcrypto, in a library of its own that the
// App loads with the first key it makes or reads (platform/rsa_crypto), so
// the App library binds none of libcrypto's symbols at start. Keys cross as
// opaque pointers, numbers as unsigned big-endian bytes.
#include <QByteArray>
#include <QString>
#include <algorithm>
#include <memory>
#include <openssl/bn.h>
#include <openssl/core_names.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/param_build.h>
#include <openssl/rsa.h>
#include <openssl/x509.h>

namespace {
using Bytes = QByteArray;
// `data()` detaches a shared array, and a resize may move the buffer, so take this pointer after
// the resize and not before.
unsigned char* out(Bytes& b) { return reinterpret_cast<unsigned char*>(b.data()); }
const unsigned char* in(const Bytes& b) { return reinterpret_cast<const unsigned char*>(b.constData()); }

struct BnFree {
    void operator()(BIGNUM* b) const { BN_free(b); }
};
using Bn = std::unique_ptr<BIGNUM, BnFree>;

// The bytes 01 00 01 become 65537; leading zero bytes do not change the value. The result is null
// when libcrypto cannot allocate the number.
Bn bignum(const Bytes& bytes) { return Bn(BN_bin2bn(in(bytes), int(bytes.size()), nullptr)); }

// Reads one number of a key in its shortest form, without leading zeros: 65537 gives three bytes.
// An empty result means the key has no such number, while the value zero gives a single 0 byte.
Bytes param(EVP_PKEY* pkey, const char* name) {
    // Must start as null: libcrypto then allocates the number, and it has to be freed here.
    BIGNUM* bn = nullptr;
    if (EVP_PKEY_get_bn_param(pkey, name, &bn) != 1 || !bn) return {};
    Bytes bytes(std::max(1, BN_num_bytes(bn)), '\0');
    if (BN_num_bytes(bn) > 0) BN_bn2bin(bn, out(bytes));
    BN_free(bn);
    return bytes;
}

// Takes the oldest entry off the calling thread's libcrypto error queue, so a second call gives
// the next entry or, with the queue empty, the fallback text.
QString lastError() {
    const unsigned long code = ERR_get_error();
    if (code == 0) return QStringLiteral("RSA encryption failed");
    char buf[256];
    ERR_error_string_n(code, buf, sizeof buf);
    return QString::fromLatin1(buf);
}
}  // namespace

// A fresh key of `bits` with exponent 65537; null when it cannot be made.
extern "C" Q_DECL_EXPORT void* vsnRsaGenerate(int bits) {
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr);
    if (!ctx) return nullptr;
    EVP_PKEY* pkey = nullptr;
    Bn e(BN_new());
    // The chain stops at the first step that fails, and each step needs the one before it.
    // Libcrypto copies the exponent, so `e` still frees its own number.
    const bool made = e && BN_set_word(e.get(), 65537) == 1 && EVP_PKEY_keygen_init(ctx) == 1 &&
                      EVP_PKEY_CTX_set_rsa_keygen_bits(ctx, bits) == 1 &&
                      EVP_PKEY_CTX_set1_rsa_keygen_pubexp(ctx, e.get()) == 1 && EVP_PKEY_generate(ctx, &pkey) == 1;
    EVP_PKEY_CTX_free(ctx);
    if (!made) {
        // `pkey` may still be null here, which `EVP_PKEY_free` accepts.
        EVP_PKEY_free(pkey);
        return nullptr;
    }
    // The caller owns the key from here on and gives it back through `vsnRsaFree`.
    return pkey;
}

extern "C" Q_DECL_EXPORT void vsnRsaFree(void* key) { EVP_PKEY_free(static_cast<EVP_PKEY*>(key)); }

// A PKCS#1 RSAPrivateKey in DER; null when it is not one.
extern "C" Q_DECL_EXPORT void* vsnRsaPrivateFromDer(const Bytes& der) {
    // `d2i_PrivateKey` advances the pointer it is given, so it gets a local one. The new key
    // belongs to the caller, as with `vsnRsaGenerate`.
    const unsigned char* p = in(der);
    return d2i_PrivateKey(EVP_PKEY_RSA, nullptr, &p, long(der.size()));
}

extern "C" Q_DECL_EXPORT void vsnRsaPublicParts(void* key, Bytes* modulus, Bytes* exponent) {
    auto* pkey = static_cast<EVP_PKEY*>(key);
    *modulus = param(pkey, OSSL_PKEY_PARAM_RSA_N);
    *exponent = param(pkey, OSSL_PKEY_PARAM_RSA_E);
}

// One PKCS#1 v1.5 block opened with the private key.
extern "C" Q_DECL_EXPORT bool vsnRsaDecrypt(void* key, const Bytes& cipher, Bytes* plain) {
    // Decrypts in two calls: the first, without a buffer, asks for the largest possible length,
    // the second writes the message and its true length. With a 2048-bit key the buffer may start
    // at 256 bytes and be cut to 32 for a 32-byte message. `plain` is resized before the second
    // call, so go by the returned value and not by its size.
    EVP_PKEY_CTX* ctx = EVP_PKEY_CTX_new(static_cast<EVP_PKEY*>(key), nullptr);
    if (!ctx) return false;
    size_t length = 0;
    bool ok = EVP_PKEY_decrypt_init(ctx) == 1 && EVP_PKEY_CTX_set_rsa_padding(ctx, RSA_PKCS1_PADDING) == 1 &&
              EVP_PKEY_decrypt(ctx, nullptr, &length, in(cipher), size_t(cipher.size())) == 1;
    if (ok) {
        plain->resize(qsizetype(length));
        ok = EVP_PKEY_decrypt(ctx, out(*plain), &length, in(cipher), size_t(cipher.size())) == 1;
        plain->truncate(qsizetype(length));
    }
    EVP_PKEY_CTX_free(ctx);
    return ok;
}

// One PKCS#1 v1.5 block sealed to the public key (modulus, exponent); false with `error` set.
extern "C" Q_DECL_EXPORT bool vsnRsaEncrypt(const Bytes& modulus, const Bytes& exponent, const Bytes& message,
                                            Bytes* cipher, QString* error) {
    // The key is rebuilt for each call from its two numbers: builder, parameter list, key, then
    // encryption context. The smart pointers free whatever exists at any early return.
    const Bn n = bignum(modulus), e = bignum(exponent);
    std::unique_ptr<OSSL_PARAM_BLD, decltype(&OSSL_PARAM_BLD_free)> bld(OSSL_PARAM_BLD_new(), OSSL_PARAM_BLD_free);
    // The builder only refers to `n` and `e`, so both must live until `OSSL_PARAM_BLD_to_param`
    // has run. The comma in the return stores the error text first and then yields false.
    if (!n || !e || !bld || !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_N, n.get()) ||
        !OSSL_PARAM_BLD_push_BN(bld.get(), OSSL_PKEY_PARAM_RSA_E, e.get()))
        return *error = lastError(), false;
    std::unique_ptr<OSSL_PARAM, decltype(&OSSL_PARAM_free)> params(OSSL_PARAM_BLD_to_param(bld.get()), OSSL_PARAM_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> fromCtx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr),
                                                                        EVP_PKEY_CTX_free);
    EVP_PKEY* rawKey = nullptr;
    // Selecting the public key is what lets the import succeed with modulus and exponent alone.
    if (!params || !fromCtx || EVP_PKEY_fromdata_init(fromCtx.get()) <= 0 ||
        EVP_PKEY_fromdata(fromCtx.get(), &rawKey, EVP_PKEY_PUBLIC_KEY, params.get()) <= 0)
        return *error = lastError(), false;
    // Takes ownership of the raw pointer at once, so the later returns cannot leak it.
    std::unique_ptr<EVP_PKEY, decltype(&EVP_PKEY_free)> key(rawKey, EVP_PKEY_free);
    std::unique_ptr<EVP_PKEY_CTX, decltype(&EVP_PKEY_CTX_free)> ctx(EVP_PKEY_CTX_new_from_pkey(nullptr, key.get(), nullptr),
                                                                    EVP_PKEY_CTX_free);
    size_t length = 0;
    // The call without a buffer only reports the room needed, which is the modulus size. Padding
    // takes at least 11 bytes, so a 2048-bit key seals at most 245 bytes of message; a longer one
    // ends in an error. The padding is random, so sealing the same message twice gives different
    // blocks.
    if (!ctx || EVP_PKEY_encrypt_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_padding(ctx.get(), RSA_PKCS1_PADDING) <= 0 ||
        EVP_PKEY_encrypt(ctx.get(), nullptr, &length, in(message), size_t(message.size())) <= 0)
        return *error = lastError(), false;
    cipher->resize(qsizetype(length));
    if (EVP_PKEY_encrypt(ctx.get(), out(*cipher), &length, in(message), size_t(message.size())) <= 0)
        return *error = lastError(), false;
    cipher->resize(qsizetype(length));
    return true;
}

// RSA PKCS#1 v1.5 over SHA-256 of `data`.
extern "C" Q_DECL_EXPORT bool vsnRsaSignSha256(void* key, const Bytes& data, Bytes* signature) {
    EVP_MD_CTX* md = EVP_MD_CTX_new();
    size_t length = 0;
    // No key context is passed in, so the padding is libcrypto's default for RSA, PKCS#1 v1.5. The
    // call without a buffer gives the signature's length, 256 bytes for a 2048-bit key, and the
    // next call signs.
    bool ok = md && EVP_DigestSignInit(md, nullptr, EVP_sha256(), nullptr, static_cast<EVP_PKEY*>(key)) == 1 &&
              EVP_DigestSign(md, nullptr, &length, in(data), size_t(data.size())) == 1;
    if (ok) {
        signature->resize(qsizetype(length));
        ok = EVP_DigestSign(md, out(*signature), &length, in(data), size_t(data.size())) == 1;
        signature->resize(qsizetype(length));
    }
    // Accepts null, so the path on which the context could not be made ends here too.
    EVP_MD_CTX_free(md);
    return ok;
}

// AES-256-GCM: `ciphertext` opened under `key` and `iv` when `tag` authenticates it.
extern "C" Q_DECL_EXPORT bool vsnAes256GcmOpen(const Bytes& key, const Bytes& iv, const Bytes& ciphertext, Bytes tag,
                                               Bytes* plain) {
    if (key.size() != 32) return false;
    // GCM output is as long as its input; the 16 bytes more are spare room, cut off at the end.
    plain->resize(ciphertext.size() + 16);
    int written = 0, tail = 0;
    EVP_CIPHER_CTX* gcm = EVP_CIPHER_CTX_new();
    // The order is required: the cipher is chosen first, then the IV length, and only then are key
    // and IV loaded, because the IV is read at the length set before. The null cipher in the
    // second init keeps the one already chosen. The tag has to be set before the final call, which
    // compares it.
    const bool opened = gcm && EVP_DecryptInit_ex(gcm, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
                        EVP_CIPHER_CTX_ctrl(gcm, EVP_CTRL_GCM_SET_IVLEN, int(iv.size()), nullptr) == 1 &&
                        EVP_DecryptInit_ex(gcm, nullptr, nullptr, in(key), in(iv)) == 1 &&
                        EVP_DecryptUpdate(gcm, out(*plain), &written, in(ciphertext), int(ciphertext.size())) == 1 &&
                        EVP_CIPHER_CTX_ctrl(gcm, EVP_CTRL_GCM_SET_TAG, 16, tag.data()) == 1 &&
                        EVP_DecryptFinal_ex(gcm, out(*plain) + written, &tail) == 1;
    EVP_CIPHER_CTX_free(gcm);
    // The update step has already written decrypted bytes that nothing had authenticated yet.
    // Emptying `plain` on failure keeps them from the caller.
    plain->resize(opened ? written + tail : 0);
    return opened;
}
