#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "data/services/dac/dac_net_remote_error.h"
#include "data/services/dac/dac_tunnel_message.h"
#include "data/services/dac/dac_tunnel_snapshot.h"
#include <QCoroTask>
#include <QObject>
#include <deque>
#include <functional>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;

// The DAC answers a tunnel query not in the reply to the write but later, as
// a change notification of the tunnel node. This turns that into exchanges:
// one tunnel operation at a time (audio format queries first), one query
// waiting for its report, and reports that were already on their way, belong
// to another command or to an earlier connection never answer it.
class APP_EXPORT DacTunnelTransactions : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kQueryTimeoutMs = 1200;

    // The connection a query belongs to; a report answers only a query of the current one.
    struct Stamp {
        quint64 generation = 0;
        std::optional<QString> deviceKey;
        std::optional<QString> sessionId;
        bool operator==(const Stamp&) const = default;
    };
    struct Answer {
        DacTunnelMessage message;
        DacTunnelSnapshot snapshot;
    };
    using Step = std::function<QCoro::Task<Expected<bool, DacNetRemoteError>>()>;
    // Writes query bytes to the tunnel node; false when the write was skipped as stale.
    using Write = std::function<QCoro::Task<Expected<bool, DacNetRemoteError>>(QList<int> bytes, qint64 timeoutMs)>;
    struct Query {
        QList<int> bytes;  // the first byte is the command
        QString reason;
        // The caller's own currency test (revisions, pending changes); none counts as current.
        std::function<bool()> isCurrent;
        // Run inside the same tunnel operation just before the query (a setting it confirms).
        Step beforeQuery;
        int sourceRevision = 0;
        std::optional<int> sourceId;
    };

    DacTunnelTransactions(Clock& clock, std::function<Stamp()> current, Write write, QObject* parent = nullptr);
    ~DacTunnelTransactions() override;

    // The report that answered, or none (stale, not written, no report in time, cancelled).
    QCoro::Task<std::optional<Answer>> exchange(Query query);
    // Counts one tunnel-node notification and gives its sequence number.
    int noteNotification() { return ++m_notifyCount; }
    // Whether the report answers the waiting query; an audio format report
    // only under the source the query was made for.
    bool tryComplete(const DacTunnelMessage& message, int sequence, std::optional<int> batchSourceId,
                     int sourceRevision, bool sourceChangePending);
    // An audio format report that answers a query asked under an earlier
    // input source: the query ends at once with none. True when the report
    // must be dropped as well, i.e. unless the same batch confirmed the source
    // now in force (`batchSource` equal to `batchSourceId`, no switch pending).
    bool discardStale(const DacTunnelMessage& message, int sequence, std::optional<int> batchSourceId,
                      std::optional<int> batchSource, int sourceRevision, bool sourceChangePending);
    // Ends the waiting query with none; the caller moves the connection on.
    void invalidate(const QString& reason);
    bool hasPendingQuery() const { return m_pending != nullptr; }

private:
    struct Pending;
    struct Queued {
        Query query;
        std::shared_ptr<AsyncLatch> done;
        std::shared_ptr<std::optional<Answer>> result;
    };
    QCoro::Task<> runQueue();
    QCoro::Task<std::optional<Answer>> runExchange(Query query);
    bool matches(const Pending& pending, const DacTunnelMessage& message, int sequence) const;

    Clock& m_clock;
    std::function<Stamp()> m_current;
    Write m_write;
    std::deque<Queued> m_priority, m_ordinary;
    bool m_running = false;
    int m_counter = 0;
    int m_notifyCount = 0;
    std::shared_ptr<Pending> m_pending;
};
