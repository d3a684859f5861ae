/*
 * Decides whether failed heartbeats mean the connection is lost. The caller notes generation()
 * when a beat starts and hands it back with the failure. Each success or reset starts a new
 * generation and ends the failure run. Business successes also count as heartbeat successes and
 * open the time windows the last two methods test.
 */
#include "domain/device/http_heartbeat_failure_policy.h"

QString heartbeatDecisionText(HttpHeartbeatFailureDecision decision) {
    switch (decision) {
    case HttpHeartbeatFailureDecision::retry: return QStringLiteral("HttpHeartbeatFailureDecision.retry");
    case HttpHeartbeatFailureDecision::keepOnline: return QStringLiteral("HttpHeartbeatFailureDecision.keepOnline");
    case HttpHeartbeatFailureDecision::markUnavailable:
        return QStringLiteral("HttpHeartbeatFailureDecision.markUnavailable");
    }
    return {};
}

void HttpHeartbeatFailurePolicy::recordSuccess(qint64 nowMs) {
    ++m_generation;
    m_consecutiveFailures = 0;
    m_firstFailureAtMs.reset();
    m_lastSuccessAtMs = nowMs;
}

void HttpHeartbeatFailurePolicy::recordBusinessSuccess(qint64 nowMs) {
    recordSuccess(nowMs);
    m_lastBusinessSuccessAtMs = nowMs;
}

void HttpHeartbeatFailurePolicy::reset() {
    // Advanced, not zeroed, so a beat begun before the reset cannot match afterwards.
    ++m_generation;
    m_consecutiveFailures = 0;
    m_firstFailureAtMs.reset();
    m_lastSuccessAtMs.reset();
    m_lastBusinessSuccessAtMs.reset();
    m_businessInFlightSinceMs.reset();
}

HttpHeartbeatFailureDecision HttpHeartbeatFailurePolicy::recordFailure(quint64 generation, qint64 nowMs) {
    // A success or reset came after this beat started, so its failure says nothing about the
    // present state.
    if (generation != m_generation) return HttpHeartbeatFailureDecision::keepOnline;
    if (!m_firstFailureAtMs) m_firstFailureAtMs = nowMs;
    if (m_consecutiveFailures < kFailuresBeforeUnavailable) ++m_consecutiveFailures;
    if (m_consecutiveFailures < kFailuresBeforeUnavailable) return HttpHeartbeatFailureDecision::retry;
    // Three failures are not enough without 15 s of silence. With a success at 0 and failures at
    // 5000, 8000 and 12000 the answers are retry, retry, keepOnline; another at 16000 gives
    // markUnavailable.
    const qint64 since = m_lastSuccessAtMs.value_or(*m_firstFailureAtMs);
    return nowMs - since >= kSilenceBeforeUnavailableMs ? HttpHeartbeatFailureDecision::markUnavailable
                                                        : HttpHeartbeatFailureDecision::keepOnline;
}

bool HttpHeartbeatFailurePolicy::hasRecentBusinessSuccess(qint64 nowMs) const {
    if (!m_lastBusinessSuccessAtMs) return false;
    const qint64 age = nowMs - *m_lastBusinessSuccessAtMs;
    return age >= 0 && age < kRecentBusinessSuccessMs;
}

bool HttpHeartbeatFailurePolicy::shouldSuppressForBusinessRequestInFlight(std::optional<qint64> oldestInFlightStartMs,
                                                                         qint64 nowMs) {
    if (!oldestInFlightStartMs) {
        m_businessInFlightSinceMs.reset();
        return false;
    }
    std::optional<qint64> reference = m_lastBusinessSuccessAtMs;
    if (!reference) {
        // The first start seen is kept while requests overlap, so a chain of them cannot keep
        // extending the 10 s window.
        if (!m_businessInFlightSinceMs) m_businessInFlightSinceMs = *oldestInFlightStartMs;
        reference = m_businessInFlightSinceMs;
    }
    const qint64 age = nowMs - *reference;
    return age >= 0 && age < kBusinessInFlightMs;
}
