#pragma once
#include <QMetaObject>
#include <QObject>
#include <QPointer>
#include <coroutine>
#include <memory>
#include <utility>

namespace Async {

// Awaits the next emission of a signal, resumed through a queued call (never
// inside the emit). Two emissions can be queued before the first is delivered
// (a time-out and a finish in one turn, two steps ending together): the
// waiting handle is shared with the connection and cleared by the first, so
// the second finds nothing to resume. A plain qCoro(sender, signal) resumes
// its freed awaiter there. A waiter destroyed while suspended clears it too;
// a sender already gone resumes at once.
template <typename Sender, typename Signal>
class NextSignal {
public:
    NextSignal(Sender* sender, Signal signal) : m_sender(sender), m_signal(signal) {}
    NextSignal(const NextSignal&) = delete;
    NextSignal& operator=(const NextSignal&) = delete;
    ~NextSignal() {
        if (m_handle) *m_handle = {};
        QObject::disconnect(m_connection);
    }

    bool await_ready() const noexcept { return m_sender.isNull(); }
    void await_suspend(std::coroutine_handle<> awaiting) {
        m_handle = std::make_shared<std::coroutine_handle<>>(awaiting);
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
    std::shared_ptr<std::coroutine_handle<>> m_handle;
    QMetaObject::Connection m_connection;
};

template <typename Sender, typename Signal>
NextSignal<Sender, Signal> nextSignal(Sender* sender, Signal signal) {
    return {sender, signal};
}

}  // namespace Async
