/*
 * Decides whether a preview may be requested and whether two request contexts still match.
 * Equivalence uses the endpoint's device comparison rather than its ==, so an endpoint that merely
 * lacks a serial still matches.
 */
#include "data/models/library/folder_continuation_preview_request_context.h"
#include "core/net/normalize_device_identifier.h"

bool FolderContinuationPreviewRequestContext::Endpoint::isDifferentDeviceFrom(const Endpoint& other) const {
    if (transport != other.transport || host != other.host || port != other.port) return true;
    const auto mine = serial ? normalizeDeviceIdentifier(*serial) : std::nullopt;
    const auto theirs = other.serial ? normalizeDeviceIdentifier(*other.serial) : std::nullopt;
    // A serial unknown on either side counts as the same device. The relation is therefore not
    // transitive: serials "a" and "b" each match an endpoint without a serial, but not each other.
    return mine && theirs && *mine != *theirs;
}

QString FolderContinuationPreviewRequestContext::ineligibleReason() const {
    // The first reason that applies is reported, so a missing endpoint hides a non-local source.
    if (!endpointIdentity) return QStringLiteral("endpoint_unavailable");
    if (!isLocalSource) return QStringLiteral("non_local_source");
    if (!trackIdentity.isConcrete()) return QStringLiteral("non_physical_path");
    return QStringLiteral("eligible");
}

bool FolderContinuationPreviewRequestContext::isEquivalentTo(const FolderContinuationPreviewRequestContext& other) const {
    // Equal presence is settled first; the next line relies on it when it dereferences the other
    // endpoint.
    if (endpointIdentity.has_value() != other.endpointIdentity.has_value()) return false;
    if (endpointIdentity && endpointIdentity->isDifferentDeviceFrom(*other.endpointIdentity)) return false;
    return trackIdentity == other.trackIdentity && controlContextId == other.controlContextId
           && playMode == other.playMode && isLocalSource == other.isLocalSource;
}
