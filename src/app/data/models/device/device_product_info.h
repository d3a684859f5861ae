#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The device's answer to "get_device_product_info": which screen-mirroring
// sender platform it is, its receiver latency profile and its mirroring
// protocol version. `raw` keeps the whole reply.
struct APP_EXPORT DeviceProductInfo {
    QJsonObject raw;
    QString senderPlatform;          // trimmed, lower-cased, not empty
    QString receiverLatencyProfile;  // trimmed, lower-cased, not empty
    int protocolVersion = 0;         // above 0

    // The request frame, keys in the order the device expects.
    static QString requestFrame(const QString& requestId);
    // An accepted reply, or none for any other frame.
    static std::optional<DeviceProductInfo> fromFrame(const QString& frame);
};
