#pragma once
#include "presentation/screens/devices/multiroom/multi_room_prototype_device.h"
#include <QList>
#include <QStringList>
#include <optional>

// The answer of a search for linkable players: a list with its preselection,
// or a message shown instead of a list.
struct MultiRoomPrototypeDiscoveryResult {
    QList<MultiRoomPrototypeDevice> devices;
    QStringList selectedDeviceIds;
    std::optional<QString> message;

    static MultiRoomPrototypeDiscoveryResult withMessage(const QString& text) { return {{}, {}, text}; }
    bool operator==(const MultiRoomPrototypeDiscoveryResult&) const = default;
};
