/*
 * Builds an identity only from what normalizeDeviceIdentifier accepts; a refused value gives
 * nullopt.
 */
#include "data/services/support/mobile_device_identity.h"
#include "core/net/normalize_device_identifier.h"

std::optional<MobileDeviceIdentity> MobileDeviceIdentity::fromStoredValue(const QString& value) {
    const auto id = normalizeDeviceIdentifier(value);
    if (!id) return std::nullopt;
    return MobileDeviceIdentity{*id};
}
