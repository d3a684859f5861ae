#pragma once
#include "app_export.h"
#include <QString>
#include <QVariantMap>

// A player as the grouping sheet and the group card show it.
struct APP_EXPORT MultiRoomPrototypeDevice {
    QString id;  // for peers the host's deviceId
    QString name;
    int volumeDb = 0;
    QString ipAddress;
    bool isReady = false;

    QVariantMap toVariantMap() const;
    bool operator==(const MultiRoomPrototypeDevice&) const = default;
};
