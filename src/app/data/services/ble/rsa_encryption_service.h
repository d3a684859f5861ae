#pragma once
#include "app_export.h"
#include "data/services/ble/ble_setup_error.h"
#include <QString>

// The DAC's RSA public key as it sends it ("exponent:modulus", both in hex)
// and the passphrase encrypted under it (PKCS #1 v1.5, one block, lower-case hex).
class APP_EXPORT RsaEncryptionService {
public:
    static constexpr int kMinimumModulusBits = 1024;

    // Two hexadecimal parts, and a key that could be real: a modulus of at
    // least 1024 bits that is odd and an exponent of at least 3. Anything
    // weaker would hand the passphrase to whoever offered it.
    static bool isValidPublicKey(const QString& text);
    static BleOutcome<QString> encryptPassword(const QString& keyText, const QString& password);
};
