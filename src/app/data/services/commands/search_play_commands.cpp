/*
 * Sends one search play in stages: probe the device's capabilities, send the request and, where
 * the device confirms over the WebSocket, wait for the receipt. After each await the coroutine
 * checks that this object still exists and that the device is still the one it started with. The
 * coroutine and the receipt handler meet in a table of pending plays keyed by request id, where
 * the handler fills in a result and opens a latch.
 */
#include "data/services/commands/search_play_commands.h"
#include "core/async/async_latch.h"
#include "core/log/log_categories.h"
#include "data/models/playback/search_play_capabilities.h"
#include "data/services/commands/device_command_transport.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/device_api_clients.h"
#include "data/services/device_api/playback_api.h"
#include "data/services/realtime/realtime_message_router.h"
#include "data/services/session/current_device_source.h"
#include <QPointer>

namespace {
// Returned once the request has gone out; a switch noticed before that gets a text saying nothing
// was sent.
const QString kSearchPlaySwitchedReceipt = QStringLiteral("设备已切换，已忽略旧设备回执");

// The device a search play was meant for.
struct SearchPlayTarget {
    quint64 generation = 0;
    QString serial;
    QString address;
    int port = 5000;
};

// Copies the identity by value, so it can be compared after an await. With no current device the
// serial and address stay empty and the port is 5000.
SearchPlayTarget searchPlayTargetOf(const CurrentDeviceSource& session) {
    SearchPlayTarget t;
    t.generation = session.connectionGeneration();
    if (const auto device = session.currentDevice()) {
        t.serial = device->sn.value_or(QString()).trimmed();
        t.address = device->address;
        t.port = device->port > 0 ? device->port : 5000;
    }
    return t;
}
}  // namespace

// Shared by the table and the waiting coroutine, so the result stays readable after the handler
// has taken the entry out of the table.
struct SearchPlayCommands::Pending {
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    SearchPlayResult result;
};

SearchPlayCommands::SearchPlayCommands(DeviceCommandTransport& transport, ApiService& api, QObject* parent)
    : QObject(parent), m_transport(transport), m_api(api) {
    connect(&transport.router(), &RealtimeMessageRouter::searchPlayStateReceived, this,
            &SearchPlayCommands::handleSearchPlayState);
}

SearchPlayCommands::~SearchPlayCommands() {
    for (const auto& pending : std::as_const(m_pendingSearchPlayRequests)) {
        pending->result = SearchPlayResult::failure(QStringLiteral("provider_disposed"), QString());
        pending->latch->open();
    }
}

void SearchPlayCommands::handleSearchPlayState(const QString& requestId, const QJsonObject& message) {
    const QString id = requestId.trimmed();
    if (id.isEmpty()) return;
    // Taking the entry out means a second receipt with the same id finds nothing and is ignored.
    const auto pending = m_pendingSearchPlayRequests.take(id);
    if (!pending || pending->latch->isOpen()) return;
    // Only a JSON true counts as accepted; a missing field, 1 or "true" does not. The result is
    // stored before the latch opens, because the waiter reads it on waking.
    pending->result = SearchPlayResult::fromPayload(message, message.value(QStringLiteral("accepted")) == QJsonValue(true), id);
    pending->latch->open();
}

QCoro::Task<SearchPlayResult> SearchPlayCommands::playSearchSongKeepingQueue(QJsonObject item, QString requestId,
                                                                             QString source, QString operation) {
    QPointer<SearchPlayCommands> self(this);
    DeviceCommandTransport& t = m_transport;
    if (!t.isPrimaryControlAvailable())
        co_return SearchPlayResult::failure(QStringLiteral("device_not_connected"), QStringLiteral("设备未连接，当前队列未修改"));
    const SearchPlayTarget target = searchPlayTargetOf(t.session());
    const auto isCurrent = [&t, target] {
        if (t.session().connectionGeneration() != target.generation || !t.isPrimaryControlAvailable()) return false;
        const SearchPlayTarget now = searchPlayTargetOf(t.session());
        // The serial decides when it was known at the start, and address and port stand in for it
        // otherwise. Either way the connection generation must also be unchanged.
        return target.serial.isEmpty() ? now.address == target.address && now.port == target.port : now.serial == target.serial;
    };

    const SearchPlayCapabilitiesProbeResult probe = co_await m_api.probeSearchPlayCapabilities();
    if (!self || !isCurrent())
        co_return SearchPlayResult::failure(QStringLiteral("device_switched"), QStringLiteral("设备已切换，未发送搜索点播"));
    if (probe.status == SearchPlayCapabilitiesProbeStatus::unsupported)
        co_return SearchPlayResult::failure(QStringLiteral("unsupported"),
                                            probe.message.value_or(QStringLiteral("当前设备不支持保留队列点播")));
    // A probe without capabilities counts as failed too, which lets the next check dereference
    // them.
    if (probe.status == SearchPlayCapabilitiesProbeStatus::failed || !probe.capabilities)
        co_return SearchPlayResult::failure(QStringLiteral("capabilities_failed"),
                                            probe.message.value_or(QStringLiteral("获取设备播放能力失败，请重试")));
    if (!probe.capabilities->supports(source))
        co_return SearchPlayResult::failure(QStringLiteral("unsupported"), QStringLiteral("当前设备或音乐来源不支持保留队列点播"));

    std::shared_ptr<Pending> pending;
    if (probe.capabilities->searchPlayMessengerConfirmationV1 && t.isWebSocketConnected() && operation == kKeepQueueOperation) {
        // Registered before the request: the receipt may come before the reply.
        pending = std::make_shared<Pending>();
        m_pendingSearchPlayRequests.insert(requestId, pending);
    }
    const auto forget = [this, &requestId, &pending] {
        // A later play with the same id replaces the table entry, so the pointer is compared first
        // and an earlier play cannot remove the later one's entry. It touches members, so call it
        // only after self has been checked.
        if (pending && m_pendingSearchPlayRequests.value(requestId) == pending) m_pendingSearchPlayRequests.remove(requestId);
    };
    const SearchPlayResult reply = co_await t.clients().playback->playSearchSongKeepingQueue(item, operation, requestId, source);
    if (!self) co_return SearchPlayResult::failure(QStringLiteral("provider_disposed"), QString());
    if (!isCurrent()) {
        forget();
        co_return SearchPlayResult::failure(QStringLiteral("device_switched"), kSearchPlaySwitchedReceipt);
    }
    if (!pending || !reply.isPending()) {
        forget();
        co_return reply;
    }
    const bool received = co_await AsyncLatch::wait(pending->latch, t.clock(), kReceiptWaitMs);
    if (!self) co_return SearchPlayResult::failure(QStringLiteral("provider_disposed"), QString());
    forget();
    if (!isCurrent()) co_return SearchPlayResult::failure(QStringLiteral("device_switched"), kSearchPlaySwitchedReceipt);
    // After a timeout the caller gets the device's still pending reply, not a failure.
    co_return received ? pending->result : reply;
}
#include "moc_search_play_commands.cpp"
