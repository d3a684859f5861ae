/*
 * Walks the delay list by attempt; an empty list gives 0 and leaves the attempt uncounted.
 */
#include "data/services/session/capped_reconnect_backoff.h"

qint64 CappedReconnectBackoff::nextDelayMs() {
    if (m_delaysMs.isEmpty()) return 0;
    const qint64 delay = m_delaysMs.at(qMin<qsizetype>(m_attempt, m_delaysMs.size() - 1));
    ++m_attempt;
    return delay;
}
