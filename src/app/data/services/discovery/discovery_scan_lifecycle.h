/*
 * Holds the state of one scan at a time: whether it runs, its operation number, its lease and the
 * network generation it belongs to. The accessors read that state, and since the fields are
 * private, callers can change it only through the non-const methods.
 */
#pragma once
#include "app_export.h"
#include <QtGlobal>
#include <optional>

struct APP_EXPORT DiscoveryScanStart {
    qint64 operation = 0;
    qint64 leaseId = 0;
    qint64 networkGeneration = 0;
};

struct APP_EXPORT DiscoveryScanStop {
    qint64 operation = 0;
};

// Counts scan starts and stops so a late start or stop of an older scan is
// recognised and ignored.
class APP_EXPORT DiscoveryScanLifecycle {
public:
    bool isActive() const { return m_isActive; }
    qint64 operation() const { return m_operation; }
    qint64 leaseId() const { return m_leaseId; }
    // Handed out as stored, without a look at m_isActive, unlike activeLeaseId().
    std::optional<qint64> activeNetworkGeneration() const { return m_networkGeneration; }
    std::optional<qint64> activeLeaseId() const { return m_isActive ? std::optional<qint64>(m_leaseId) : std::nullopt; }
    // An empty m_networkGeneration equals no number, not even 0.
    bool isActiveForNetwork(qint64 network) const { return m_isActive && m_networkGeneration == network; }

    std::optional<DiscoveryScanStart> beginStart(qint64 networkGeneration);
    std::optional<DiscoveryScanStop> beginStop(std::optional<qint64> expectedLeaseId = std::nullopt);
    bool markStartFailed(qint64 operation);
    std::optional<qint64> claimActiveLease();
    void invalidate();

private:
    void idle();

    bool m_isActive = false;
    qint64 m_operation = 0;
    qint64 m_leaseId = 0;
    std::optional<qint64> m_networkGeneration;
};
