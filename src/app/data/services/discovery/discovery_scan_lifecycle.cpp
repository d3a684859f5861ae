/*
 * Tracks whether a scan is active and numbers its operations and leases, so outdated requests can
 * be recognised. Starting and going idle raise both numbers, which makes a late failure report
 * from an earlier start a no-op.
 */
#include "data/services/discovery/discovery_scan_lifecycle.h"

void DiscoveryScanLifecycle::idle() {
    m_isActive = false;
    ++m_operation;
    ++m_leaseId;
    m_networkGeneration.reset();
}

std::optional<DiscoveryScanStart> DiscoveryScanLifecycle::beginStart(qint64 networkGeneration) {
    if (m_isActive) return std::nullopt;
    m_isActive = true;
    ++m_operation;
    ++m_leaseId;
    m_networkGeneration = networkGeneration;
    return DiscoveryScanStart{m_operation, m_leaseId, networkGeneration};
}

std::optional<DiscoveryScanStop> DiscoveryScanLifecycle::beginStop(std::optional<qint64> expectedLeaseId) {
    if (!m_isActive || (expectedLeaseId && *expectedLeaseId != m_leaseId)) return std::nullopt;
    idle();
    return DiscoveryScanStop{m_operation};
}

bool DiscoveryScanLifecycle::markStartFailed(qint64 operation) {
    if (!m_isActive || operation != m_operation) return false;
    idle();
    return true;
}

std::optional<qint64> DiscoveryScanLifecycle::claimActiveLease() {
    if (!m_isActive) return std::nullopt;
    // Raises just the lease: after a start with lease 5, a claim returns 6 and beginStop(5) is
    // refused.
    return ++m_leaseId;
}

void DiscoveryScanLifecycle::invalidate() { idle(); }
