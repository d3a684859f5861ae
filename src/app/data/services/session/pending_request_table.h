#pragma once
#include "app_export.h"
#include <QHash>
#include <QJsonObject>
#include <QString>
#include <optional>

class Clock;

// WebSocket requests waiting for their reply message, by request id. A reply
// names its request by id; a reply without one (older firmware) belongs to
// the only pending request of its kind. Entries expire after 30 s.
class APP_EXPORT PendingRequestTable {
public:
    static constexpr qint64 kExpiryMs = 30'000;

    explicit PendingRequestTable(Clock& clock) : m_clock(clock) {}

    void add(const QString& kind, const QString& requestId, const QJsonObject& payload = {});
    // The entry a reply of `kind` completes, removed from the table; none when
    // the id is unknown (or expired) or, without an id, when not exactly one is pending.
    std::optional<QJsonObject> take(const QString& kind, const std::optional<QString>& requestId);
    int pendingCount(const QString& kind);
    void clear() { m_entries.clear(); }

    // "requestId", else "request_id", as trimmed text; none when absent or blank.
    static std::optional<QString> responseRequestId(const QJsonObject& reply);

private:
    struct Entry {
        QString kind;
        QJsonObject payload;
        qint64 createdAtMs = 0;
    };
    void dropExpired();

    Clock& m_clock;
    QHash<QString, Entry> m_entries;
};
