#pragma once
#include "app_export.h"
#include "domain/device/device_status_message.h"
#include <QHashFunctions>
#include <QVariantMap>
#include <optional>

class S;

// One status message with its parameters ("count", "remainingSeconds", ...).
struct APP_EXPORT DeviceStatusMessageData {
    DeviceStatusMessage message = DeviceStatusMessage::scanningDevices;
    std::optional<QVariantMap> params;

    // The catalogue text, with the parameters filled in.
    QString toLocalizedString(const S& s) const;

    bool operator==(const DeviceStatusMessageData&) const = default;
};

// By the message alone, so equal values hash alike.
inline size_t qHash(const DeviceStatusMessageData& d, size_t seed = 0) noexcept {
    return ::qHash(static_cast<int>(d.message), seed);
}
