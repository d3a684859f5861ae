#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// RSA (PKCS#1 v1.5) and AES-256-GCM for the services' key exchanges and
// signatures. OpenSSL's libcrypto is a library of its own
// (features/rsa_crypto/openssl, libVessanyRsaCrypto.so) loaded by the first
// call, so the first frame neither maps it nor binds its symbols. Numbers are
// unsigned big-endian bytes. Every call fails (null, none) when the library
// is missing. Safe from any thread.
namespace RsaCrypto {
class Key;  // an RSA key held by libcrypto
using KeyHandle = std::shared_ptr<const Key>;

// A fresh key pair (exponent 65537).
APP_EXPORT KeyHandle generate(int bits);
// A PKCS#1 RSAPrivateKey in DER.
APP_EXPORT KeyHandle privateKeyFromPkcs1Der(const QByteArray& der);
// The public half, each part without leading zero bytes (at least one byte).
APP_EXPORT QByteArray modulus(const KeyHandle& key);
APP_EXPORT QByteArray publicExponent(const KeyHandle& key);
// One block opened with the private half.
APP_EXPORT std::optional<QByteArray> decrypt(const KeyHandle& key, const QByteArray& cipher);
// One block sealed to (modulus, exponent); the failure's text when it fails.
APP_EXPORT std::optional<QByteArray> encrypt(const QByteArray& modulus, const QByteArray& exponent,
                                             const QByteArray& message, QString* error);
// RSA over SHA-256 of `data`.
APP_EXPORT std::optional<QByteArray> signSha256(const KeyHandle& key, const QByteArray& data);
// `ciphertext` under a 32-byte key when the 16-byte `tag` authenticates it.
APP_EXPORT std::optional<QByteArray> openAes256Gcm(const QByteArray& key, const QByteArray& iv,
                                                   const QByteArray& ciphertext, const QByteArray& tag);
}  // namespace RsaCrypto
