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
// "sk": a streaming service's session key.
constexpr std::array<const char16_t*, 21> kExactSecretKeys = {
    u"pass", u"pin", u"key", u"pkey", u"auth", u"authcode", u"authkey", u"authorization",
    u"proxyauthorization", u"cookie", u"setcookie", u"session", u"sid", u"signkey", u"wifikey", u"userid", u"sk",
    // a sealed sign package of a streaming service: its wrapped key and ciphertext
    u"encryptedkey", u"ciphertext",
    // a streaming service's partner credentials as the player hands them over, sealed
    u"encryptedpayload",
    // a streaming service's partner id, kept in memory with its key
    u"pid"};
// Any key ending so: "folder_pwd", "wifiPwd", "client_secret", "secret_key",
// "refresh-token", "userPassword". "tokenCount" ends otherwise and is kept.
// Signed URLs of object stores: "Signature", "X-Amz-Signature", "X-Amz-Credential",
// "OSSAccessKeyId"; a DAC's Wi-Fi key is its "wpaKey".
constexpr std::array<const char16_t*, 19> kSecretKeyEndings = {
    u"token", u"password", u"passwd", u"pwd", u"secret", u"secretkey", u"privatekey", u"apikey",
    u"accesskey", u"passphrase", u"psk", u"sessionid", u"pincode", u"密码", u"signature", u"credential",
    u"accesskeyid", u"wpakey", u"wepkey"};
// Keys whose value may follow after a blank alone ("password hunter2").
constexpr std::array<const char16_t*, 4> kBareValueSecretKeys = {u"password", u"passwd", u"passphrase", u"密码"};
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

bool secretKeyTakesBareValue(QStringView key) { return secretKeyIn(normalizedSecretKey(key), kBareValueSecretKeys); }

bool isAuthorizationCodeKey(QStringView key) {
    const QString k = normalizedSecretKey(key);
    return k == u"code" || k == u"oauthcode" || k == u"authorizationcode";
}

bool serialKeyTakesBareValue(QStringView key) {
    const QString k = normalizedSecretKey(key);
    return k.startsWith(u"serial") || k == u"devicesn" || k == u"设备sn码" || k == u"序列号" || k == u"设备序列号";
}
}  // namespace SecretKeys
