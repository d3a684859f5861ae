/*
 * Pairs replies with requests by the frame id in byte 1. sendRequest registers a slot, writes the
 * frame and waits on the slot's latch; handleResponse joins split replies, parses them and
 * completes the slot, or emits a notification for id 0. Both paths share the pending slots, the
 * partial buffer and the set of long reads without a lock, so they belong on one thread. The send
 * operation has to be set before the first request.
 */
#include "data/services/ble/fsapi_client.h"
#include <utility>
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "data/services/ble/app_logger.h"
#include "data/services/ble/fsapi_protocol.h"
#include <QPointer>

namespace {
const QString kTag = QStringLiteral("FsapiClient");

quint8 frameByteAt(const QByteArray& b, qsizetype i) {
    return quint8(b.at(i));
}
}  // namespace

// The meeting point of one request and its reply, owned jointly by the waiting coroutine and
// m_pending, so it survives when either lets go. The first result wins and later ones are ignored.
// The result is stored before the latch opens, so the woken waiter finds it.
struct FsapiClient::ReplySlot {
    std::shared_ptr<AsyncLatch> latch = AsyncLatch::create();
    std::optional<BleOutcome<FsapiReply>> result;
    bool completed() const { return result.has_value(); }
    void complete(BleOutcome<FsapiReply> r) {
        if (result) return;
        result = std::move(r);
        latch->open();
    }
};

FsapiClient::FsapiClient(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}
FsapiClient::~FsapiClient() = default;

QCoro::Task<BleOutcome<FsapiReply>> FsapiClient::sendRequest(QByteArray frame) {
    using R = BleOutcome<FsapiReply>;
    if (!m_send) co_return R::failure(BleSetupError::fsapi(QStringLiteral("发送回调未设置")));
    const int id = frame.size() > 1 ? frameByteAt(frame, 1) : 0;
    // Ids must be unique among waiting requests: the insert below replaces an earlier slot with
    // the same id, and a reply can then no longer reach it.
    if (m_pending.contains(id)) AppLogger::warning(QStringLiteral("frameId %1 已存在，可能存在并发问题").arg(id), kTag);
    auto slot = std::make_shared<ReplySlot>();
    // Registered before the write, so a reply that arrives before the write has finished still
    // finds its slot.
    m_pending.insert(id, slot);
    // Recognises the GET for the RSA public key, whose address is 0x1010A200, and marks its id so
    // that isSeparateResponse lets other frames pass between its pieces.
    if (frame.size() == 8 && frameByteAt(frame, 2) == 0x00 && frame.mid(4, 4) == QByteArray::fromHex("1010a200"))
        m_longReads.insert(id);
    AppLogger::debug(QStringLiteral("发送请求 frameId=%1 (%2 bytes): %3").arg(id).arg(frame.size()).arg(FsapiReply::hex(frame)),
                     kTag);
    co_return co_await awaitReply(id, slot, std::move(frame));
}

QCoro::Task<BleOutcome<FsapiReply>> FsapiClient::awaitReply(int id, std::shared_ptr<ReplySlot> slot, QByteArray frame) {
    using R = BleOutcome<FsapiReply>;
    // The client may be destroyed while this coroutine is suspended, so self is checked after each
    // wait before a member is touched.
    QPointer<FsapiClient> self(this);
    std::optional<BleSetupError> failure;
    const auto sent = co_await m_send(frame);
    if (!self) co_return R::failure(BleSetupError::fsapi(QStringLiteral("发送请求失败")));
    if (!sent) {
        failure = sent.error();
    } else if (!co_await AsyncLatch::wait(slot->latch, m_clock, kReplyTimeoutMs)) {
        // The 10 s count from the end of the write.
        if (!self) co_return R::failure(BleSetupError::fsapi(QStringLiteral("发送请求失败")));
        // With the slot gone, a late reply is logged as unmatched.
        m_pending.remove(id);
        if (m_partial && m_partial->frameId == id) m_partial.reset();
        const QString message = QStringLiteral("请求超时 frameId=%1").arg(id);
        AppLogger::error(message, kTag);
        failure = BleSetupError::timeout(message, kReplyTimeoutMs);
    } else if (!self) {
        co_return R::failure(BleSetupError::fsapi(QStringLiteral("发送请求失败")));
    } else if (!slot->result->ok()) {
        failure = slot->result->error();
    }
    if (!failure) {
        const FsapiReply& reply = **slot->result;
        AppLogger::debug(QStringLiteral("收到响应 frameId=%1, status=%2").arg(id).arg(reply.status), kTag);
        m_longReads.remove(id);
        co_return std::as_const(*slot->result);
    }
    // Closes the slot, so nothing can complete it afterwards.
    slot->complete(R::failure(*failure));
    // The slot is compared as well as the id, because a newer request may hold that id by now.
    if (m_pending.value(id) == slot) m_pending.remove(id);
    if (m_partial && m_partial->frameId == id) m_partial.reset();
    m_longReads.remove(id);
    // A time-out keeps its kind, because callers treat it differently. Other causes, a dropped
    // connection included, become one general Fsapi error.
    if (failure->isTimeout()) co_return R::failure(*failure);
    co_return R::failure(BleSetupError::fsapi(QStringLiteral("发送请求失败")));
}

// Errors end in the log, not with the caller. A frame that cannot be parsed completes no slot, so
// its request goes on waiting until another reply or the time-out.
void FsapiClient::handleResponse(const QByteArray& bytes) {
    if (bytes.isEmpty()) {
        AppLogger::warning(QStringLiteral("收到空数据，忽略"), kTag);
        return;
    }
    AppLogger::debug(QStringLiteral("收到原始数据 (%1 bytes): %2").arg(bytes.size()).arg(FsapiReply::hex(bytes)), kTag);
    const auto collected = collectGetResponse(bytes);
    std::optional<BleSetupError> error;
    if (!collected) {
        error = collected.error();
    } else if (collected->has_value()) {
        const auto parsed = FsapiProtocol::parseResponse(**collected);
        if (!parsed) {
            error = parsed.error();
        } else {
            const FsapiReply& reply = *parsed;
            AppLogger::debug(QStringLiteral("解析响应: frameId=%1, status=%2").arg(reply.frameId).arg(reply.status), kTag);
            if (reply.frameId != 0) {
                // Taking the slot out means a second reply with the same id counts as unmatched.
                const auto slot = m_pending.take(reply.frameId);
                if (!slot || slot->completed())
                    AppLogger::warning(QStringLiteral("未找到对应的请求: frameId=%1").arg(reply.frameId), kTag);
                else
                    slot->complete(BleOutcome<FsapiReply>::success(reply));
            } else if (!m_disposed) {
                AppLogger::debug(QStringLiteral("收到通知消息: ") + reply.toString(), kTag);
                emit notification(reply);
            }
        }
    }
    if (error) {
        AppLogger::error(QStringLiteral("解析响应失败"), kTag, error->text());
        AppLogger::debug(QStringLiteral("原始数据: ") + FsapiReply::hex(bytes), kTag);
    }
}

// Success with bytes is a frame ready to parse, success without a value means more pieces are due,
// and a failure means the pieces do not fit together.
BleOutcome<std::optional<QByteArray>> FsapiClient::collectGetResponse(const QByteArray& chunk) {
    using R = BleOutcome<std::optional<QByteArray>>;
    // Later pieces have no header of their own, so a chunk not recognised as a separate frame is
    // appended as it is.
    if (m_partial && !isSeparateResponse(chunk, m_partial->frameId)) {
        GetResponseBuffer& p = *m_partial;
        if (p.filled + chunk.size() > p.data.size()) {
            m_partial.reset();
            return R::failure(BleSetupError::format(QStringLiteral("读取响应分段长度超过报文声明长度")));
        }
        p.data.replace(p.filled, chunk.size(), chunk);
        p.filled += chunk.size();
        if (p.filled < p.data.size()) return R::success(std::nullopt);
        QByteArray whole = std::move(p.data);
        m_partial.reset();
        return R::success(std::move(whole));
    }
    const bool opensPartial = chunk.size() >= 7 && frameByteAt(chunk, 0) == 0x00 && frameByteAt(chunk, 2) == 0x80 &&
                              frameByteAt(chunk, 3) == 0x01 && frameByteAt(chunk, 4) == 0x00 && m_pending.contains(frameByteAt(chunk, 1));
    if (!opensPartial) return R::success(chunk);
    // The 7 header bytes come on top of the declared length: 01 26 means 294 bytes of data and 301
    // in total, so a first chunk of 20 leaves 281 to come.
    const qsizetype total = 7 + ((frameByteAt(chunk, 5) << 8) | frameByteAt(chunk, 6));
    if (chunk.size() >= total) return R::success(chunk);
    // There is one buffer, so a second split reply is refused and the first one keeps its place.
    if (m_partial) return R::failure(BleSetupError::format(QStringLiteral("收到交错的不完整读取响应")));
    GetResponseBuffer p;
    p.frameId = frameByteAt(chunk, 1);
    p.data = QByteArray(total, '\0');
    p.data.replace(0, chunk.size(), chunk);
    p.filled = chunk.size();
    m_partial = std::move(p);
    return R::success(std::nullopt);
}

bool FsapiClient::isSeparateResponse(const QByteArray& chunk, int partialFrameId) const {
    // Only a long read (the RSA key) lets other frames interleave with its pieces.
    if (!m_longReads.contains(partialFrameId)) return false;
    if (chunk.size() < 3 || frameByteAt(chunk, 0) != 0x00) return false;
    if (frameByteAt(chunk, 1) == 0 && frameByteAt(chunk, 2) == 0xC6 && chunk.size() > 7) return true;
    // The same id means a continuation; another frame must belong to a waiting request and have a
    // reply kind.
    if (frameByteAt(chunk, 1) == partialFrameId) return false;
    if (!m_pending.contains(frameByteAt(chunk, 1))) return false;
    const int kind = frameByteAt(chunk, 2);
    return kind == 0x80 || kind == 0x81 || kind == 0x84 || kind == 0x87;
}

void FsapiClient::clearPendingRequests() {
    m_partial.reset();
    m_longReads.clear();
    AppLogger::info(QStringLiteral("清理 %1 个待处理请求").arg(m_pending.size()), kTag);
    // The map is emptied before any slot completes, so a waiter that resumes and sends again does
    // not change the container being walked.
    const auto pending = std::exchange(m_pending, {});
    for (const auto& slot : pending)
        if (!slot->completed()) slot->complete(BleOutcome<FsapiReply>::failure(BleSetupError::fsapi(QStringLiteral("连接已断开"))));
}

void FsapiClient::dispose() {
    clearPendingRequests();
    m_disposed = true;
    AppLogger::info(QStringLiteral("FsapiClient 已释放"), kTag);
}
#include "moc_fsapi_client.cpp"
