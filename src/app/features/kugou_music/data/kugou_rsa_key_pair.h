#pragma once
#include "app_export.h"
#include "platform/rsa_crypto.h"
#include <QByteArray>
#include <QString>
#include <memory>
#include <optional>

// A fresh RSA-2048 key pair (exponent 65537) for one credentials exchange:
// the player encrypts the credentials to its public half. Made off the GUI
// thread; lives for one exchange only.
class APP_EXPORT KugouRsaKeyPair {
public:
    // None when the key could not be made.
    static std::optional<KugouRsaKeyPair> generate();
    // Lower-case hex without prefix, a leading "0" when the digit count is odd.
    QString modulusHex() const { return m_modulusHex; }
    QString exponentHex() const { return m_exponentHex; }
    // One PKCS#1 v1.5 block; none when it does not decrypt.
    std::optional<QByteArray> decrypt(const QByteArray& cipher) const;

    static QString evenHex(QString hex);

private:
    RsaCrypto::KeyHandle m_key;
    QString m_modulusHex;
    QString m_exponentHex;
};
