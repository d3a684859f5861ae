/*
 * Compares player records by serial, falling back to name and model, and checks whether a captured
 * connection target is still the current one. An unknown serial is never evidence by itself,
 * neither for a match nor for a conflict.
 */
#include "domain/device/device_identity_policy.h"
#include "core/net/normalize_device_identifier.h"
#include "data/models/device/service_info.h"

namespace {
std::optional<QString> normalisedSerialOf(const std::optional<QString>& sn) {
    return sn ? normalizeDeviceIdentifier(*sn) : std::nullopt;
}
std::optional<QString> upperTrimmedSerial(const std::optional<QString>& sn) {
    if (!sn) return std::nullopt;
    const QString text = sn->trimmed().toUpper();
    return text.isEmpty() ? std::nullopt : std::optional<QString>(text);
}
}  // namespace

bool DeviceIdentityPolicy::serialsMatch(const std::optional<QString>& a, const std::optional<QString>& b) {
    const auto na = normalisedSerialOf(a);
    const auto nb = normalisedSerialOf(b);
    // With either serial unknown this is false, and so is serialsConflict, so one is not the
    // negation of the other.
    return na && nb && na->compare(*nb, Qt::CaseInsensitive) == 0;
}

bool DeviceIdentityPolicy::serialsConflict(const std::optional<QString>& a, const std::optional<QString>& b) {
    const auto na = normalisedSerialOf(a);
    const auto nb = normalisedSerialOf(b);
    return na && nb && na->compare(*nb, Qt::CaseInsensitive) != 0;
}

bool DeviceIdentityPolicy::isSameIdentity(const ServiceInfo& a, const ServiceInfo& b) {
    const auto sa = normalisedSerialOf(a.sn);
    const auto sb = normalisedSerialOf(b.sn);
    // Two known serials settle it alone: a renamed player still matches, and equal names cannot
    // join different serials.
    if (sa && sb) return sa->compare(*sb, Qt::CaseInsensitive) == 0;
    const QString nameA = a.name.trimmed();
    const QString nameB = b.name.trimmed();
    if (nameA.isEmpty() || nameB.isEmpty()) return false;
    const QString modelA = a.model.value_or(QString()).trimmed();
    const QString modelB = b.model.value_or(QString()).trimmed();
    // Models count only when both are known, so "Hall" with model X1 matches "Hall" without a
    // model.
    if (!modelA.isEmpty() && !modelB.isEmpty()) return nameA == nameB && modelA == modelB;
    return nameA == nameB;
}

bool ConnectionRequestGuard::isCurrent(const Target& current, bool connected, const Target& captured) {
    if (current.address.isEmpty() || captured.address.isEmpty()) return false;
    // A different generation rejects the captured target even when address and port are unchanged.
    if (current.connectionGeneration != captured.connectionGeneration) return false;
    if (current.address != captured.address || current.port != captured.port) return false;
    const auto a = upperTrimmedSerial(current.sn);
    const auto b = upperTrimmedSerial(captured.sn);
    // A serial missing on one side does not reject, so a target captured before its serial was
    // known can still be current.
    if (a && b && *a != *b) return false;
    return connected;
}
