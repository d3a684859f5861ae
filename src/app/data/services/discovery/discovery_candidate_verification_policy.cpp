/*
 * Decides in two steps how much proof a candidate owes: routeFor judges where its address lies
 * relative to ours, and proofFor combines that route with how the candidate became known. It keeps
 * no state and sends nothing.
 */
#include "data/services/discovery/discovery_candidate_verification_policy.h"
#include "core/net/network_utils.h"

DiscoveryCandidateRoute DiscoveryCandidateVerificationPolicy::routeFor(const QString& deviceAddress,
                                                                       const std::optional<QString>& localAddress) {
    if (!localAddress || localAddress->isEmpty()) return DiscoveryCandidateRoute::rejected;
    if (!NetworkUtils::isLocalScopeIPv4(deviceAddress)) return DiscoveryCandidateRoute::rejected;
    // Tested before the private check, since two private addresses in one subnet would pass both
    // and the nearer route asks for less proof.
    if (NetworkUtils::isSameSubnet24(*localAddress, deviceAddress)) return DiscoveryCandidateRoute::sameSubnet;
    if (NetworkUtils::isPrivateIPv4(*localAddress) && NetworkUtils::isPrivateIPv4(deviceAddress))
        return DiscoveryCandidateRoute::routedPrivate;
    return DiscoveryCandidateRoute::rejected;
}

DiscoveryIdentityProof DiscoveryCandidateVerificationPolicy::proofFor(const std::optional<QString>& serial,
                                                                      DiscoveryCandidateOrigin origin,
                                                                      DiscoveryCandidateRoute route) {
    if (route == DiscoveryCandidateRoute::rejected) return DiscoveryIdentityProof::rejected;
    // A remembered candidate without a serial has nothing to compare a reply with, so it is
    // rejected even in our own subnet.
    if (origin == DiscoveryCandidateOrigin::persistedHistory)
        return serial && !serial->trimmed().isEmpty() ? DiscoveryIdentityProof::httpSerialRequired
                                                      : DiscoveryIdentityProof::rejected;
    return route == DiscoveryCandidateRoute::routedPrivate ? DiscoveryIdentityProof::httpSerialRequired
                                                           : DiscoveryIdentityProof::httpHealth;
}

// Two blank serials also match, so callers must rule out blanks first.
bool DiscoveryCandidateVerificationPolicy::serialMatches(const QString& a, const QString& b) {
    return a.trimmed().toUpper() == b.trimmed().toUpper();
}
