#include "data/services/ble/rsa_encryption_service.h"
#include "platform/rsa_crypto.h"
#include <QStringList>

namespace {
bool isHex(const QString& s) {
    if (s.isEmpty()) return false;
    for (QChar c : s)
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) return false;
    return true;
}

// The unsigned big-endian bytes of a hexadecimal number, without leading zero bytes; none when it is not one.
std::optional<QByteArray> parseHex(const QString& s) {
    if (!isHex(s)) return std::nullopt;
    QByteArray bytes = QByteArray::fromHex((s.size() % 2 ? QStringLiteral("0") + s : s).toLatin1());
    qsizetype zeros = 0;
    while (zeros < bytes.size() && bytes.at(zeros) == '\0') ++zeros;
    return bytes.mid(zeros);
}

int bitCount(const QByteArray& number) {
    if (number.isEmpty()) return 0;
    int top = 0;
    for (auto first = quint8(number.at(0)); first; first >>= 1) ++top;
    return int(number.size() - 1) * 8 + top;
}
}  // namespace

bool RsaEncryptionService::isValidPublicKey(const QString& text) {
    const QStringList parts = text.split(QLatin1Char(':'));
    if (parts.size() != 2) return false;
    const auto e = parseHex(parts.at(0));
    const auto n = parseHex(parts.at(1));
    if (!e || !n) return false;
    const bool exponentAboveTwo = bitCount(*e) > 2 || (bitCount(*e) == 2 && quint8(e->back()) == 3);
    return bitCount(*n) >= kMinimumModulusBits && (quint8(n->back()) & 1) && exponentAboveTwo;
}

BleOutcome<QString> RsaEncryptionService::encryptPassword(const QString& keyText, const QString& password) {
    using R = BleOutcome<QString>;
    const QStringList parts = keyText.split(QLatin1Char(':'));
    if (parts.size() != 2) return R::failure(BleSetupError::platform(QStringLiteral("公钥格式错误，应为 \"exponent:modulus\"")));
    const auto e = parseHex(parts.at(0));
    const auto n = parseHex(parts.at(1));
    if (!e || !n) return R::failure(BleSetupError::format(QStringLiteral("Invalid radix-16 number")));

    // One byte per UTF-16 unit: printable ASCII passes unchanged.
    QByteArray message;
    message.reserve(password.size());
    for (QChar c : password) message.append(char(c.unicode() & 0xFF));

    QString why;
    const std::optional<QByteArray> cipher = RsaCrypto::encrypt(*n, *e, message, &why);
    if (!cipher) return R::failure(BleSetupError::platform(why));
    return R::success(QString::fromLatin1(cipher->toHex()));
}
