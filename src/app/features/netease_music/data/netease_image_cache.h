#pragma once
#include "app_export.h"
#include <QByteArray>
#include <QCoroTask>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;

// The process's NetEase cover bytes: at most 18 pictures and 6 MiB, none over
// 768 KiB, the least recently used dropped first; one fetch per address at a
// time however many views ask. The view that starts a fetch waits 4 s for it
// (the fetch goes on and still fills the cache); a view that joins waits for
// the fetch's own limits.
class APP_EXPORT NetEaseImageCache {
public:
    static constexpr int kMaxEntries = 18;
    static constexpr qint64 kMaxTotalBytes = 6'291'456;
    static constexpr qint64 kMaxEntryBytes = 786'432;
    static constexpr qint64 kFirstWaitMs = 4'000;
    // The bytes of one address; none (or empty) for any failure, logged by the fetch.
    using Fetch = std::function<QCoro::Task<std::optional<QByteArray>>(QString address)>;

    NetEaseImageCache(Fetch fetch, Clock& clock);
    ~NetEaseImageCache();

    QCoro::Task<std::optional<QByteArray>> load(QString address);
    // The first of `candidates` that gives bytes.
    QCoro::Task<std::optional<QByteArray>> loadFirst(QStringList candidates);
    void clear();

    int count() const { return int(m_order.size()); }
    qint64 totalBytes() const { return m_total; }
    bool contains(const QString& address) const { return m_bytes.contains(address); }
    // The cached addresses, least recently used first.
    QStringList order() const { return m_order; }

private:
    struct Pending;
    QCoro::Task<> runFetch(QString address, std::shared_ptr<Pending> pending);
    void put(const QString& address, const QByteArray& bytes);
    void trimForIncoming(qint64 incoming);
    void touch(const QString& address);

    Fetch m_fetch;
    Clock& m_clock;
    QHash<QString, QByteArray> m_bytes;
    QStringList m_order;
    QHash<QString, std::shared_ptr<Pending>> m_pending;
    qint64 m_total = 0;
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
