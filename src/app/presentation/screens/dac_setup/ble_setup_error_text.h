#pragma once
#include "app_export.h"
#include "data/services/ble/ble_setup_error.h"
#include <QString>

class S;

// What the Wi-Fi set-up pages show for a failed step: the catalogue's text
// when the message names a known failure, else the message itself.
class APP_EXPORT BleSetupErrorText {
public:
    static QString localize(const BleSetupError& error, const S& s);
    // A set-up failure's message, or any error's text without its leading
    // "SomethingException: ".
    static QString messageOf(const BleSetupError& error);
    static QString localizeMessage(const QString& message, const S& s);
};
