/*
 * Runs tunnel queries one at a time and pairs each with the notification that answers it. exchange
 * queues a query and waits, runQueue takes queries in turn, and runExchange registers the pending
 * one, writes it and waits on its latch. Incoming reports reach that latch through tryComplete or
 * discardStale, and invalidate opens it without an answer. Since the owner may be destroyed during
 * any wait, coroutines check a QPointer before touching members again, and results live in shared
 * storage.
 */
#include "data/services/dac/dac_tunnel_transactions.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_tunnel_bytes.h"
#include <QPointer>

// State of the one query in flight, shared between the waiting coroutine and the notification
// side. An open latch means it is over; whether it succeeded shows only in the answer, which stays
// empty after a cancel or discard.
struct DacTunnelTransactions::Pending {
    int id = 0;
    int command = -1;
    Stamp stamp;
    int notifyCount = 0;
    int sourceRevision = 0;
    std::optional<int> sourceId;
    bool sent = false;
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    std::optional<Answer> answer;
};

DacTunnelTransactions::DacTunnelTransactions(Clock& clock, std::function<Stamp()> current, Write write, QObject* parent)
    : QObject(parent), m_clock(clock), m_current(std::move(current)), m_write(std::move(write)) {}

DacTunnelTransactions::~DacTunnelTransactions() {
    invalidate(QStringLiteral("释放DAC设备状态"));
    // Queued exchanges end with none rather than waiting for ever.
    for (auto* queue : {&m_priority, &m_ordinary})
        for (const Queued& q : *queue) q.done->open();
}

QCoro::Task<std::optional<DacTunnelTransactions::Answer>> DacTunnelTransactions::exchange(Query query) {
    auto done = AsyncLatch::create();
    auto result = std::make_shared<std::optional<Answer>>();
    // Audio format queries (100) get their own queue and overtake waiting ones, though not the
    // exchange already running. This must be read before the query is moved below.
    const bool priority = query.bytes.value(0, -1) == 100;
    (priority ? m_priority : m_ordinary).push_back(Queued{std::move(query), done, result});
    Async::startDetached(runQueue(), "DAC tunnel queue");
    co_await AsyncLatch::wait(done, m_clock, -1);
    // Reads only the shared result, not members, because this object may be gone by the time the
    // latch opens.
    co_return *result;
}

QCoro::Task<> DacTunnelTransactions::runQueue() {
    // One runner serves both queues; further calls return at once, and their entries are picked up
    // by the running loop.
    if (m_running) co_return;
    m_running = true;
    QPointer<DacTunnelTransactions> self(this);
    while (!m_priority.empty() || !m_ordinary.empty()) {
        // Chosen anew each round, so a format query that arrives during an exchange runs next.
        auto& queue = m_priority.empty() ? m_ordinary : m_priority;
        // Copied out of the queue, so the result and latch stay valid even if the object is
        // destroyed during the exchange.
        const Queued next = queue.front();
        queue.pop_front();
        *next.result = co_await runExchange(next.query);
        // Opened after the result is stored, since the waiter reads it as soon as it resumes.
        next.done->open();
        if (!self) co_return;
    }
    m_running = false;
}

QCoro::Task<std::optional<DacTunnelTransactions::Answer>> DacTunnelTransactions::runExchange(Query query) {
    QPointer<DacTunnelTransactions> self(this);
    // Taken when the exchange starts, not when it was queued, so a query that waited through a
    // reconnect runs under the new stamp unless its own isCurrent refuses.
    const Stamp stamp = m_current();
    // The order matters: self is tested first, because m_current belongs to this object.
    const auto current = [&] { return self && m_current() == stamp && (!query.isCurrent || query.isCurrent()); };
    const int command = query.bytes.value(0, -1);
    const QString commandText = DacTunnelBytes::hex(command);
    if (!current()) co_return std::nullopt;
    if (query.beforeQuery) {
        const auto before = co_await query.beforeQuery();
        if (!self) co_return std::nullopt;
        if (!before) {
            qCWarning(lcSession).noquote() << "[DAC] DAC协议 查询前设置失败 命令=" + commandText + " 错误=" + before.error().message;
            co_return std::nullopt;
        }
        // The preparation may have taken long enough for the connection or the request to change,
        // so currency is checked again before anything is registered.
        if (!current()) co_return std::nullopt;
    }
    auto pending = std::make_shared<Pending>();
    pending->id = ++m_counter;
    pending->command = command;
    pending->stamp = stamp;
    // Only notifications numbered above this count can answer: with 7 stored here, number 7 is too
    // old and 8 is accepted.
    pending->notifyCount = m_notifyCount;
    pending->sourceRevision = query.sourceRevision;
    pending->sourceId = query.sourceId;
    m_pending = pending;
    const QString id = QString::number(pending->id);
    qCDebug(lcSession).noquote() << QStringLiteral("[DAC] DAC协议 查询开始 编号=%1 原因=%2 节点=%3 命令=%4 连接代次=%5")
                                        .arg(id, query.reason, DacTunnelMessage::kNode, commandText)
                                        .arg(stamp.generation);
    // Set before the write is awaited, so a notification that arrives while the write is still
    // under way already counts as the answer.
    pending->sent = true;
    const auto written = co_await m_write(query.bytes, kQueryTimeoutMs);
    if (!self) co_return std::nullopt;
    std::optional<Answer> answer;
    if (!written) {
        qCWarning(lcSession).noquote() << "[DAC] DAC协议 查询失败 编号=" + id + " 命令=" + commandText + " 错误=" + written.error().message;
    } else if (!*written || !current()) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 查询丢弃 编号=" + id + " 原因=连接、模式或设置请求已变化";
    } else {
        const bool settled = co_await AsyncLatch::wait(pending->latch, m_clock, kQueryTimeoutMs);
        if (!self) co_return std::nullopt;
        if (!settled) {
            qCDebug(lcSession).noquote() << "[DAC] DAC协议 查询通知超时 编号=" + id + " 命令=" + commandText + " 保留上次确认状态";
        } else if (current() && pending->answer) {
            answer = pending->answer;
            qCDebug(lcSession).noquote() << "[DAC] DAC协议 查询确认 编号=" + id + " 命令=" + commandText +
                                                " 来源=通知 字节=" + answer->message.byteLabel();
        }
    }
    // invalidate may already have detached this entry, so it is cleared only if it is still the
    // registered one.
    if (m_pending == pending) m_pending.reset();
    co_return answer;
}

bool DacTunnelTransactions::matches(const Pending& p, const DacTunnelMessage& message, int sequence) const {
    // Conditions shared by answering and discarding. The open-latch test makes the first outcome
    // final, so a second report cannot replace an answer.
    return !p.latch->isOpen() && p.sent && message.isValidReport() && message.command() == p.command &&
           p.notifyCount < sequence && p.stamp == m_current();
}

bool DacTunnelTransactions::tryComplete(const DacTunnelMessage& message, int sequence, std::optional<int> batchSourceId,
                                        int sourceRevision, bool sourceChangePending) {
    // This shared copy keeps the entry alive even if opening the latch leads to m_pending being
    // reset.
    const auto p = m_pending;
    if (!p || !matches(*p, message, sequence)) return false;
    // A format belongs to the input that was playing, so it must also match the source revision
    // and id of the query, with no switch under way. Other reports do not depend on the input.
    if (message.type() == DacTunnelCommandType::audioFormat &&
        (p->sourceRevision != sourceRevision || p->sourceId != batchSourceId || sourceChangePending))
        return false;
    const auto snapshot = DacTunnelSnapshot::fromMessage(message);
    if (!snapshot) return false;
    // Stored before the latch opens, so the waiter finds it on resuming.
    p->answer = Answer{message, *snapshot};
    p->latch->open();
    return true;
}

// Ends a format query that was overtaken by an input switch. True means the report itself should
// not be used either; false leaves it to the caller.
bool DacTunnelTransactions::discardStale(const DacTunnelMessage& message, int sequence, std::optional<int> batchSourceId,
                                         std::optional<int> batchSource, int sourceRevision, bool sourceChangePending) {
    const auto p = m_pending;
    if (!p || message.type() != DacTunnelCommandType::audioFormat || !matches(*p, message, sequence)) return false;
    // Source unchanged since the query, so it is not stale and stays pending.
    if (p->sourceRevision == sourceRevision && p->sourceId == batchSourceId) return false;
    // Asked about the input before a switch: it will get no answer of its own.
    p->latch->open();
    const auto number = [](std::optional<int> v) { return v ? QString::number(*v) : QStringLiteral("<空>"); };
    // The report is still usable when its own batch names the current source. For a query about
    // source 3 with source 5 now current, a batch naming 5 returns false and one naming no source
    // returns true.
    if (batchSourceId && batchSource == batchSourceId && !sourceChangePending) {
        qCDebug(lcSession).noquote() << "[DAC] DAC协议 旧格式查询已结束 同批格式按已确认模式接收 查询编号=" + QString::number(p->id) +
                                            " 当前输入源=" + number(batchSourceId);
        return false;
    }
    qCDebug(lcSession).noquote() << QStringLiteral(
                                        "[DAC] DAC协议 采样率报文暂不采用 原因=旧查询跨模式且缺少同批模式确认 查询编号=%1 查询版本=%2 "
                                        "查询输入源=%3 当前版本=%4 当前输入源=%5 字节=%6")
                                        .arg(p->id)
                                        .arg(p->sourceRevision)
                                        .arg(number(p->sourceId))
                                        .arg(sourceRevision)
                                        .arg(number(batchSourceId), message.byteLabel());
    return true;
}

// Cancels only the query in flight; queued ones stay and are judged when their turn comes.
void DacTunnelTransactions::invalidate(const QString& reason) {
    // Detached before the latch opens, so whatever runs as a result no longer finds this entry
    // registered.
    const auto p = std::exchange(m_pending, nullptr);
    if (!p || p->latch->isOpen()) return;
    p->latch->open();
    qCDebug(lcSession).noquote() << "[DAC] DAC协议 查询取消 编号=" + QString::number(p->id) + " 原因=" + reason;
}
#include "moc_dac_tunnel_transactions.cpp"
