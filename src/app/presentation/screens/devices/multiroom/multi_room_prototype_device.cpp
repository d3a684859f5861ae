/*
 * Packs the device into a QVariantMap whose keys match the field names.
 */
#include "presentation/screens/devices/multiroom/multi_room_prototype_device.h"

QVariantMap MultiRoomPrototypeDevice::toVariantMap() const {
    return {{"id", id}, {"name", name}, {"volumeDb", volumeDb}, {"ipAddress", ipAddress}, {"isReady", isReady}};
}
