#pragma once
#include "app_export.h"
#include <QStringView>

// The one set of keys whose values never reach the log in clear. The log
// redactor, the JSON body masking and the client's URL masking all ask here,
// so a key added once is masked everywhere.
//
// Keys are compared lower-cased with "_", "-", "." and blanks dropped, so
// "folder_pwd", "folderPwd" and "FOLDER-PWD" are one key.
namespace SecretKeys {
// Passwords, tokens, keys, cookies, sessions, Wi-Fi passphrases.
APP_EXPORT bool isSecretKey(QStringView key);
// Password keys that may stand before their value with only a blank
// between ("password hunter2").
APP_EXPORT bool secretKeyTakesBareValue(QStringView key);
// "code" and its kin: an OAuth authorization code when the value looks like
// one (see LogRedactor), an ordinary status code otherwise.
APP_EXPORT bool isAuthorizationCodeKey(QStringView key);
// Device serial numbers ("sn", "serialNumber", "S/N", "序列号", ...).
APP_EXPORT bool isSerialKey(QStringView key);
// Serial keys that may stand before their value with only a blank between
// ("serial 123"); every other key needs ":" or "=".
APP_EXPORT bool serialKeyTakesBareValue(QStringView key);
}  // namespace SecretKeys
