#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

enum class DiscoveryCandidateRoute { sameSubnet, routedPrivate, rejected };
enum class DiscoveryCandidateOrigin { freshMdns, persistedHistory };
enum class DiscoveryIdentityProof { httpHealth, httpSerialRequired, rejected };

// What HTTP evidence a discovery candidate needs before it is listed.
struct APP_EXPORT DiscoveryCandidateVerificationPolicy {
    // Rejected without a local address, and for any device address outside
    // the private, loopback and link-local ranges: nothing is sent there.
    static DiscoveryCandidateRoute routeFor(const QString& deviceAddress, const std::optional<QString>& localAddress);
    static DiscoveryIdentityProof proofFor(const std::optional<QString>& serial, DiscoveryCandidateOrigin origin,
                                           DiscoveryCandidateRoute route);
    static bool serialMatches(const QString& a, const QString& b);
};
