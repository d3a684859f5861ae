#pragma once
#include "app_export.h"
#include <QList>
#include <QtGlobal>

// Delays of successive reconnect attempts; past the end of the list the last
// delay repeats.
class APP_EXPORT CappedReconnectBackoff {
public:
    explicit CappedReconnectBackoff(QList<qint64> delaysMs) : m_delaysMs(std::move(delaysMs)) {}
    // The delay of the next attempt; the attempt index moves on.
    qint64 nextDelayMs();
    void reset() { m_attempt = 0; }
    int attempt() const { return m_attempt; }

private:
    QList<qint64> m_delaysMs;
    int m_attempt = 0;
};
