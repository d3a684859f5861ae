#pragma once
#include "app_export.h"
#include <QObject>
#include <QCoroTask>
#include <memory>

class Clock;

// A one-way gate a coroutine can wait on, with a time-out on the injected
// clock: the handshake of a socket, a reply that may never come. Made through
// create(): waiters share ownership and the object is deleted late, so a
// waiter resumed by its signal never outlives it.
class APP_EXPORT AsyncLatch : public QObject {
    Q_OBJECT
public:
    static std::shared_ptr<AsyncLatch> create();

    bool isOpen() const { return m_open; }
    // Opens once; later calls do nothing.
    void open() { openWith(0); }
    // Opens with an outcome; the first opener's is kept, so one latch tells a
    // waiter which of several signals came first.
    void openWith(int outcome);
    // The outcome the latch was opened with; -1 while closed.
    int outcome() const { return m_outcome; }
    // True when the latch is (or gets) open before `timeoutMs` passes on
    // `clock`; a negative time-out waits without limit. The wait holds its
    // own reference, so the owner may drop the latch meanwhile.
    static QCoro::Task<bool> wait(std::shared_ptr<AsyncLatch> latch, Clock& clock, qint64 timeoutMs);

signals:
    void wake();

private:
    AsyncLatch() = default;
    bool m_open = false;
    int m_outcome = -1;
};
