#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "platform/rsa_crypto.h"
#include <QByteArray>
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QPair>
#include <QString>
#include <memory>

// The cryptography of NetEase Cloud Music's signed queries: the key pair the
// player encrypts its sign packages to, opening a package, and the app's own
// RSA-SHA256 signature where the player has no sign route. A package that
// does not open is a bad reply, a key file that does not read a missing setting.
namespace NetEaseOpenApiCrypto {
using KeyHandle = RsaCrypto::KeyHandle;

// The process's one package key pair (RSA-2048, 65537), made off the GUI
// thread on first use; later callers share it.
APP_EXPORT QCoro::Task<KeyHandle> packageKeyPair();
// {"modulus","exponent"} of the key's public half, each its minimal unsigned
// big-endian bytes in Base64url without padding, as one JSON text.
APP_EXPORT QByteArray clientPublicKeyJson(const KeyHandle& key);
// The package content a player sealed for `key` (RSA-PKCS1+A256GCM).
APP_EXPORT Outcome<QJsonObject> openSignPackage(const QJsonObject& package, const KeyHandle& key);

// The parameters whose trimmed value is not empty, sorted by key (UTF-16),
// as key=value joined with "&", values unchanged.
APP_EXPORT QString canonicalString(const QList<QPair<QString, QString>>& parameters);
// A PEM RSA private key (PKCS#1 or PKCS#8).
APP_EXPORT Outcome<KeyHandle> parsePrivateKeyPem(const QByteArray& pem);
// RSA PKCS#1 v1.5 over SHA-256 of the UTF-8 text, standard Base64.
APP_EXPORT Outcome<QString> signSha256(const QString& text, const KeyHandle& key);
}  // namespace NetEaseOpenApiCrypto
