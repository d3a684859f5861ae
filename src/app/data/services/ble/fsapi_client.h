#pragma once
#include "app_export.h"
#include "data/services/ble/ble_setup_error.h"
#include "data/services/ble/fsapi_reply.h"
#include <QHash>
#include <QObject>
#include <QSet>
#include <QCoroTask>
#include <functional>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;

// Request and reply over the one-way Bluetooth pipe: sends a finished frame,
// waits up to 10 s after the write for the reply with its frame id, puts GET
// replies that the DAC splits over several notifications back together, and
// passes notifications (frame id 0) on.
class APP_EXPORT FsapiClient : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kReplyTimeoutMs = 10'000;
    using SendOperation = std::function<QCoro::Task<BleOutcome<BleDone>>(QByteArray)>;

    explicit FsapiClient(Clock& clock, QObject* parent = nullptr);
    ~FsapiClient() override;

    void setSendOperation(SendOperation send) { m_send = std::move(send); }
    QCoro::Task<BleOutcome<FsapiReply>> sendRequest(QByteArray frame);
    // One notified value from the link; never fails.
    void handleResponse(const QByteArray& bytes);
    // Fails every waiting request with "连接已断开".
    void clearPendingRequests();
    void dispose();
    int pendingCount() const { return int(m_pending.size()); }

signals:
    void notification(const FsapiReply& reply);

private:
    struct ReplySlot;
    struct GetResponseBuffer {
        int frameId = 0;
        QByteArray data;
        qsizetype filled = 0;
    };

    BleOutcome<std::optional<QByteArray>> collectGetResponse(const QByteArray& chunk);
    bool isSeparateResponse(const QByteArray& chunk, int partialFrameId) const;
    QCoro::Task<BleOutcome<FsapiReply>> awaitReply(int frameId, std::shared_ptr<ReplySlot> slot, QByteArray frame);

    Clock& m_clock;
    SendOperation m_send;
    QHash<int, std::shared_ptr<ReplySlot>> m_pending;
    std::optional<GetResponseBuffer> m_partial;
    QSet<int> m_longReads;
    bool m_disposed = false;
};
