#pragma once
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <memory>
#include <utility>
#include <vector>

// Resumptions one owner can drop at once. Its teardown drops them, so a wake
// already queued when the owner goes resumes nothing: the coroutine stays
// parked instead of running into objects freed meanwhile.
// Header only: a new source would reshuffle the library's unity batches.
class QueuedResumptions {
public:
    using Handle = std::shared_ptr<std::coroutine_handle<>>;
    void add(const Handle& handle) {
        std::erase_if(m_handles, [](const auto& weak) { return weak.expired(); });
        m_handles.push_back(handle);
    }
    void dropAll() {
        for (const auto& weak : m_handles)
            if (const Handle handle = weak.lock()) *handle = {};
        m_handles.clear();
    }

private:
    std::vector<std::weak_ptr<std::coroutine_handle<>>> m_handles;
};

// Suspends until `sender` emits `signal`, resumed through a queued call
// (never inside the emitter). The handle is shared with the connection, whose
// context is the sender, and cleared on the first wake: a second queued wake
// (a time-out and an answer in one turn) finds nothing to resume, a waiter
// destroyed while suspended clears it, and a deleted sender takes its queued
// wakes with it. With `owner`, the owner's dropAll() clears it too.
template <typename Sender, typename Signal>
class QueuedSignalWait {
public:
    QueuedSignalWait(Sender* sender, Signal signal, QueuedResumptions* owner = nullptr)
        : m_sender(sender), m_signal(signal), m_owner(owner) {}
    QueuedSignalWait(const QueuedSignalWait&) = delete;
    QueuedSignalWait& operator=(const QueuedSignalWait&) = delete;
    ~QueuedSignalWait() {
        if (m_handle) *m_handle = {};
        QObject::disconnect(m_connection);
    }
    // A sender already gone has nothing to wait for.
    bool await_ready() const noexcept { return m_sender.isNull(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        m_handle = std::make_shared<std::coroutine_handle<>>(awaiting);
        if (m_owner) m_owner->add(m_handle);
        m_connection = QObject::connect(
            m_sender.data(), m_signal, m_sender.data(),
            [handle = m_handle](auto&&...) {
                if (*handle) std::exchange(*handle, {}).resume();
            },
            Qt::QueuedConnection);
    }
    void await_resume() { QObject::disconnect(m_connection); }

private:
    QPointer<Sender> m_sender;
    Signal m_signal;
    QueuedResumptions* m_owner;
    QueuedResumptions::Handle m_handle;
    QMetaObject::Connection m_connection;
};
