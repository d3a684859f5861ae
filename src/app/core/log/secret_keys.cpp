#include "core/log/secret_keys.h"
#include <QString>
#include <array>

namespace {
QString normalizedSecretKey(QStringView key) {
    QString out;
    out.reserve(key.size());
    for (const QChar c : key) {
        if (c == u'_' || c == u'-' || c == u'.' || c.isSpace()) continue;
        out.append(c.toLower());
    }
    return out;
}

template <std::size_t N>
bool secretKeyIn(const QString& key, const std::array<const char16_t*, N>& list) {
    for (const char16_t* item : list)
        if (key == QStringView(item)) return true;
    return false;
}

template <std::size_t N>
bool secretKeyEndsWith(const QString& key, const std::array<const char16_t*, N>& list) {
    for (const char16_t* item : list)
        if (key.endsWith(QStringView(item))) return true;
    return false;
}

// Whole keys only: as endings these would catch "bypass", "spin" or "monkey".
// "userid": streaming-service account ids travel beside their tokens.
constexpr std::array<const char16_t*, 16> kExactSecretKeys = {
    u"pass", u"pin", u"key", u"pkey", u"auth", u"authcode", u"authkey", u"authorization",
    u"proxyauthorization", u"cookie", u"setcookie", u"session", u"sid", u"signkey", u"wifikey", u"userid"};
// Any key ending so: "folder_pwd", "wifiPwd", "client_secret", "secret_key",
// "refresh-token", "userPassword". "tokenCount" ends otherwise and is kept.
constexpr std::array<const char16_t*, 14> kSecretKeyEndings = {
    u"token", u"password", u"passwd", u"pwd", u"secret", u"secretkey", u"privatekey", u"apikey",
    u"accesskey", u"passphrase", u"psk", u"sessionid", u"pincode", u"密码"};
constexpr std::array<const char16_t*, 9> kExactSerialKeys = {
    u"sn", u"devicesn", u"s/n", u"序列号", u"设备sn码", u"设备序列号", u"serial", u"deviceserial", u"serialno"};
}  // namespace

namespace SecretKeys {
bool isSecretKey(QStringView key) {
    const QString k = normalizedSecretKey(key);
    if (k.isEmpty()) return false;
    return secretKeyIn(k, kExactSecretKeys) || secretKeyEndsWith(k, kSecretKeyEndings);
}

bool isSerialKey(QStringView key) {
    const QString k = normalizedSecretKey(key);
    return secretKeyIn(k, kExactSerialKeys) || k.startsWith(u"serial");
}

bool serialKeyTakesBareValue(QStringView key) {
    const QString k = normalizedSecretKey(key);
    return k.startsWith(u"serial") || k == u"devicesn" || k == u"设备sn码" || k == u"序列号" || k == u"设备序列号";
}
}  // namespace SecretKeys
