/*
 * Forwards each key and cipher operation to a function resolved by name from the crypto library.
 * Native keys cross over as void pointers, which adopt() wraps in a shared KeyHandle; the last
 * handle to go frees the key through the library. Byte results come back through out parameters,
 * and a missing function or a false return becomes an empty handle, empty bytes or nullopt.
 */
#include "platform/rsa_crypto.h"
#include "core/common/loaded_library.h"

namespace RsaCrypto {
namespace {
// Built on first use; C++ makes the initialisation of a local static thread-safe, so two first
// callers still share one instance.
LoadedLibrary& cryptoLibrary() {
    static LoadedLibrary library(QStringLiteral("libVessanyRsaCrypto.so"));
    return library;
}

// The cast checks nothing: F must match the exported function's signature exactly, or calling it
// is undefined behaviour.
template <typename F>
F symbol(const char* name) {
    return reinterpret_cast<F>(cryptoLibrary().resolve(name));
}
}  // namespace

// Sole owner of one raw key. Copying is deleted because two owners would free the same pointer
// twice; sharing goes through KeyHandle instead.
class Key {
public:
    explicit Key(void* raw) : m_raw(raw) {}
    ~Key() {
        using Free = void (*)(void*);
        static const auto free = symbol<Free>("vsnRsaFree");
        if (free) free(m_raw);
    }
    Key(const Key&) = delete;
    Key& operator=(const Key&) = delete;
    void* raw() const { return m_raw; }

private:
    void* m_raw;
};

namespace {
// Null from the library stays an empty handle, so callers test only the handle and a Key made here
// never wraps null.
KeyHandle adopt(void* raw) { return raw ? std::make_shared<const Key>(raw) : KeyHandle(); }

// An empty handle or a missing function gives two empty arrays. modulus() and publicExponent()
// each run the whole call and keep one half.
std::pair<QByteArray, QByteArray> publicParts(const KeyHandle& key) {
    using Parts = void (*)(void*, QByteArray*, QByteArray*);
    static const auto parts = symbol<Parts>("vsnRsaPublicParts");
    QByteArray n, e;
    if (key && parts) parts(key->raw(), &n, &e);
    return {n, e};
}
}  // namespace

KeyHandle generate(int bits) {
    using Generate = void* (*)(int);
    static const auto make = symbol<Generate>("vsnRsaGenerate");
    return make ? adopt(make(bits)) : KeyHandle();
}

KeyHandle privateKeyFromPkcs1Der(const QByteArray& der) {
    using Read = void* (*)(const QByteArray&);
    static const auto read = symbol<Read>("vsnRsaPrivateFromDer");
    return read ? adopt(read(der)) : KeyHandle();
}

QByteArray modulus(const KeyHandle& key) { return publicParts(key).first; }
QByteArray publicExponent(const KeyHandle& key) { return publicParts(key).second; }

std::optional<QByteArray> decrypt(const KeyHandle& key, const QByteArray& cipher) {
    using Decrypt = bool (*)(void*, const QByteArray&, QByteArray*);
    static const auto open = symbol<Decrypt>("vsnRsaDecrypt");
    QByteArray plain;
    // The order matters: the handle is tested before key->raw() follows it. A successful empty
    // plaintext is an engaged optional, distinct from nullopt.
    if (!key || !open || !open(key->raw(), cipher, &plain)) return std::nullopt;
    return plain;
}

std::optional<QByteArray> encrypt(const QByteArray& modulus, const QByteArray& exponent, const QByteArray& message,
                                  QString* error) {
    using Encrypt = bool (*)(const QByteArray&, const QByteArray&, const QByteArray&, QByteArray*, QString*);
    static const auto seal = symbol<Encrypt>("vsnRsaEncrypt");
    QByteArray cipher;
    QString why;
    if (seal && seal(modulus, exponent, message, &cipher, &why)) return cipher;
    // Without the function nothing filled why, so a fixed text is reported. On success *error is
    // left untouched.
    if (error) *error = seal ? why : QStringLiteral("RSA encryption failed (no crypto library)");
    return std::nullopt;
}

std::optional<QByteArray> signSha256(const KeyHandle& key, const QByteArray& data) {
    using Sign = bool (*)(void*, const QByteArray&, QByteArray*);
    static const auto sign = symbol<Sign>("vsnRsaSignSha256");
    QByteArray signature;
    if (!key || !sign || !sign(key->raw(), data, &signature)) return std::nullopt;
    return signature;
}

std::optional<QByteArray> openAes256Gcm(const QByteArray& key, const QByteArray& iv, const QByteArray& ciphertext,
                                        const QByteArray& tag) {
    using Open = bool (*)(const QByteArray&, const QByteArray&, const QByteArray&, QByteArray, QByteArray*);
    static const auto open = symbol<Open>("vsnAes256GcmOpen");
    QByteArray plain;
    // plain is returned only after a true result, so bytes left behind by a failed open never
    // reach the caller.
    if (!open || !open(key, iv, ciphertext, tag, &plain)) return std::nullopt;
    return plain;
}
}  // namespace RsaCrypto
