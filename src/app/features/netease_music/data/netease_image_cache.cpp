/*
 * Keeps fetched pictures in memory by address, within a limit on entries and on total bytes, and
 * drops the least recently used first. Callers asking for an address already being fetched share
 * that one fetch through a Pending entry. The fetch runs detached, so it can outlast both the
 * caller's wait and the cache itself; the shared alive flag tells it whether members may still be
 * touched.
 */
#include "features/netease_music/data/netease_image_cache.h"
#include "core/async/async_latch.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"

// Held by shared pointer, so waiters can still read the result after the map entry or the cache is
// gone.
struct NetEaseImageCache::Pending {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    std::optional<QByteArray> bytes;
};

NetEaseImageCache::NetEaseImageCache(Fetch fetch, Clock& clock) : m_fetch(std::move(fetch)), m_clock(clock) {}

NetEaseImageCache::~NetEaseImageCache() { *m_alive = false; }

QCoro::Task<std::optional<QByteArray>> NetEaseImageCache::load(QString address) {
    if (const auto hit = m_bytes.constFind(address); hit != m_bytes.cend() && !hit->isEmpty()) {
        touch(address);
        co_return *hit;
    }
    if (const auto joined = m_pending.value(address)) {
        co_await AsyncLatch::wait(joined->done, m_clock, -1);
        std::optional<QByteArray> bytes = joined->bytes;
        co_return bytes;
    }
    auto pending = std::make_shared<Pending>();
    // Must come before the fetch starts: a fetch that finishes at once removes its entry, and an
    // entry added afterwards would stay behind.
    m_pending.insert(address, pending);
    Async::startDetached(runFetch(address, pending), "NetEase cover fetch");
    // Only this caller gives up when the time is over. The fetch goes on and can still fill the
    // cache for a later load.
    if (!pending->done->isOpen() && !co_await AsyncLatch::wait(pending->done, m_clock, kFirstWaitMs)) {
        qCDebug(lcUi).noquote() << "[NetEaseNativeImage] native fetch timeout: " + address;
        co_return std::nullopt;
    }
    std::optional<QByteArray> bytes = pending->bytes;
    co_return bytes;
}

QCoro::Task<std::optional<QByteArray>> NetEaseImageCache::loadFirst(QStringList candidates) {
    std::shared_ptr<bool> alive = m_alive;
    for (const QString& candidate : candidates) {
        std::optional<QByteArray> bytes = co_await load(candidate);
        // The cache may have been destroyed during the wait, and the next load would use its
        // members.
        if (!*alive) co_return std::nullopt;
        if (bytes && !bytes->isEmpty()) co_return bytes;
    }
    co_return std::nullopt;
}

QCoro::Task<> NetEaseImageCache::runFetch(QString address, std::shared_ptr<Pending> pending) {
    std::shared_ptr<bool> alive = m_alive;
    std::optional<QByteArray> bytes = co_await m_fetch(address);
    if (bytes && bytes->isEmpty()) bytes.reset();
    // The result must be in place before the latch opens, since waiters read it as soon as they
    // wake.
    pending->bytes = bytes;
    if (*alive) {
        // After clear() a newer load may have its own entry under this address; the comparison
        // keeps that one in place.
        if (m_pending.value(address) == pending) m_pending.remove(address);
        if (bytes) put(address, *bytes);
    }
    pending->done->open();
}

void NetEaseImageCache::put(const QString& address, const QByteArray& bytes) {
    if (bytes.isEmpty()) return;
    const auto old = m_bytes.constFind(address);
    if (bytes.size() > kMaxEntryBytes) {
        // Handed to its caller, never kept; a smaller picture of the address goes with it.
        if (old != m_bytes.cend()) {
            m_total -= old->size();
            m_bytes.remove(address);
            m_order.removeAll(address);
        }
        return;
    }
    if (old != m_bytes.cend()) {
        m_total -= old->size();
        // Moving the address to the end first keeps the new picture out of reach of the loop
        // below, which evicts from the front.
        touch(address);
        m_bytes.insert(address, bytes);
        m_total += bytes.size();
        // A replacement keeps the count; only the bytes can be over.
        while (m_total > kMaxTotalBytes && m_order.size() > 1) {
            const QString oldest = m_order.takeFirst();
            m_total -= m_bytes.take(oldest).size();
        }
        return;
    }
    trimForIncoming(bytes.size());
    m_bytes.insert(address, bytes);
    m_order.append(address);
    m_total += bytes.size();
}

void NetEaseImageCache::trimForIncoming(qint64 incoming) {
    // Stopping below kMaxEntries leaves room for the one entry about to be added.
    while (!m_order.isEmpty() && (m_order.size() >= kMaxEntries || m_total + incoming > kMaxTotalBytes)) {
        const QString oldest = m_order.takeFirst();
        m_total -= m_bytes.take(oldest).size();
    }
}

// Order A, B, C becomes B, C, A after touching A. An unknown address would be appended too, so
// call this only for one that is stored.
void NetEaseImageCache::touch(const QString& address) {
    m_order.removeAll(address);
    m_order.append(address);
}

// Running fetches are not stopped, and their waiters still get their bytes; a new load of the same
// address starts a fetch of its own.
void NetEaseImageCache::clear() {
    m_bytes.clear();
    m_order.clear();
    m_pending.clear();
    m_total = 0;
}
