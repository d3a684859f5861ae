#pragma once
#include "app_export.h"
#include <QString>
#include <QtGlobal>
#include <optional>

// What a failed heartbeat means for the HTTP main connection.
enum class HttpHeartbeatFailureDecision { retry, keepOnline, markUnavailable };
APP_EXPORT QString heartbeatDecisionText(HttpHeartbeatFailureDecision decision);

// Judges runs of heartbeat failures and lets business traffic stand in for
// heartbeats. Times are monotonic milliseconds from the caller's clock, so the
// policy stays pure and tests drive it with plain numbers.
class APP_EXPORT HttpHeartbeatFailurePolicy {
public:
    static constexpr int kFailuresBeforeUnavailable = 3;
    static constexpr qint64 kSilenceBeforeUnavailableMs = 15'000;
    static constexpr qint64 kRecentBusinessSuccessMs = 5'000;
    static constexpr qint64 kBusinessInFlightMs = 10'000;

    void recordSuccess(qint64 nowMs);
    void recordBusinessSuccess(qint64 nowMs);
    void reset();
    // A failure seen by a beat that started under `generation`.
    HttpHeartbeatFailureDecision recordFailure(quint64 generation, qint64 nowMs);
    bool hasRecentBusinessSuccess(qint64 nowMs) const;
    // `oldestInFlightStartMs`: start of the oldest business request still running, or none.
    bool shouldSuppressForBusinessRequestInFlight(std::optional<qint64> oldestInFlightStartMs, qint64 nowMs);

    int consecutiveFailures() const { return m_consecutiveFailures; }
    quint64 generation() const { return m_generation; }
    std::optional<qint64> lastSuccessAtMs() const { return m_lastSuccessAtMs; }

private:
    int m_consecutiveFailures = 0;
    std::optional<qint64> m_lastSuccessAtMs;
    std::optional<qint64> m_lastBusinessSuccessAtMs;
    std::optional<qint64> m_businessInFlightSinceMs;
    std::optional<qint64> m_firstFailureAtMs;
    quint64 m_generation = 0;
};
