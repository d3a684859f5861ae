#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

struct ServiceInfo;

// Whether two records are the same player, and whether a command reply still
// belongs to the connection it was sent on. Serials are compared in their
// normalised form everywhere, so "aa:bb..." and "AA:BB..." are one player.
struct APP_EXPORT DeviceIdentityPolicy {
    // Both serials known: equal serials. Else a missing name on either side is
    // no match; with both models known, equal names and models; else equal names.
    static bool isSameIdentity(const ServiceInfo& a, const ServiceInfo& b);
    // Both serials known and different after normalisation.
    static bool serialsConflict(const std::optional<QString>& a, const std::optional<QString>& b);
    // True when both serials normalise to the same identifier.
    static bool serialsMatch(const std::optional<QString>& a, const std::optional<QString>& b);
};

// The connection a command reply is fenced against.
struct APP_EXPORT ConnectionRequestGuard {
    struct Target {
        QString address;
        quint64 connectionGeneration = 0;
        qint64 port = 0;
        std::optional<QString> sn;
    };
    static bool isCurrent(const Target& current, bool connected, const Target& captured);
};
