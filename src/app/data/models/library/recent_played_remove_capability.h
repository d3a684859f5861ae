#pragma once
#include "app_export.h"
#include <QJsonObject>

// Whether the device removes recent-play entries by their record id.
struct APP_EXPORT RecentPlayedRemoveCapability {
    bool removeByRecordId = false;

    // Anything but a complete answer under the mutation contract, with
    // identity check version 1, reads as not supported.
    static RecentPlayedRemoveCapability fromResponseJson(const QJsonObject& json);
    bool operator==(const RecentPlayedRemoveCapability&) const = default;
};
