/*
 * Ranks waiting claims and limits how long a check may retry, without starting a check itself. The
 * caller passes in the waiting list and the start counts, so the ranking keeps no state between
 * calls.
 */
#include "data/services/discovery/discovery_check_turns.h"
#include "core/async/clock.h"
#include <tuple>

bool DiscoveryKnownPlayers::contains(const ServiceInfo& d) const {
    const QString serial = DiscoveryKeys::trimmedSerial(d);
    if (!serial.isEmpty())
        for (const QString& s : serials)
            if (s.trimmed().compare(serial, Qt::CaseInsensitive) == 0) return true;
    const QString address = d.address.trimmed();
    return !address.isEmpty() && addresses.contains(address);
}

qsizetype DiscoveryCheckTurns::next(const QList<DiscoveryTurn>& waiting, const QHash<QString, int>& startedPerHost) {
    qsizetype best = -1;
    std::tuple<bool, int, quint64> bestOrder{};
    for (qsizetype i = 0; i < waiting.size(); ++i) {
        const DiscoveryTurn& t = waiting[i];
        // Tuples compare left to right and false sorts before true: a known player with 3 starts
        // beats a stranger with 0, and of two strangers with 1 start each, the lower heard wins.
        const std::tuple<bool, int, quint64> order{!t.known, startedPerHost.value(t.host), t.heard};
        if (best < 0 || order < bestOrder) {
            best = i;
            bestOrder = order;
        }
    }
    return best;
}

DiscoveryCheckDeadline::DiscoveryCheckDeadline(Clock& clock) : m_clock(clock), m_startedMs(clock.nowMs()) {}

bool DiscoveryCheckDeadline::goesOn(DiscoveryProbeOutcome last) const {
    if (last == DiscoveryProbeOutcome::silent) return false;
    // At exactly 4000 ms the check ends.
    return m_clock.nowMs() - m_startedMs < kWholeCheckMs;
}
