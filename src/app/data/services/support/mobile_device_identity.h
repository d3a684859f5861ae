#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The player a report is about: its serial number in normal form, never empty.
struct APP_EXPORT MobileDeviceIdentity {
    QString deviceIdentifier;
    static std::optional<MobileDeviceIdentity> fromStoredValue(const QString& value);
};
