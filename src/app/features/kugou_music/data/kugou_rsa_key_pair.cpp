#include "features/kugou_music/data/kugou_rsa_key_pair.h"

QString KugouRsaKeyPair::evenHex(QString hex) {
    hex = hex.toLower();
    return hex.size() % 2 ? QStringLiteral("0") + hex : hex;
}

std::optional<KugouRsaKeyPair> KugouRsaKeyPair::generate() {
    KugouRsaKeyPair pair;
    pair.m_key = RsaCrypto::generate(2048);
    if (!pair.m_key) return std::nullopt;
    pair.m_modulusHex = evenHex(QString::fromLatin1(RsaCrypto::modulus(pair.m_key).toHex()));
    pair.m_exponentHex = evenHex(QString::fromLatin1(RsaCrypto::publicExponent(pair.m_key).toHex()));
    if (pair.m_modulusHex.isEmpty() || pair.m_exponentHex.isEmpty()) return std::nullopt;
    return pair;
}

std::optional<QByteArray> KugouRsaKeyPair::decrypt(const QByteArray& cipher) const {
    if (!m_key || cipher.isEmpty()) return std::nullopt;
    return RsaCrypto::decrypt(m_key, cipher);
}
