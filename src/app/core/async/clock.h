#pragma once
#include "app_export.h"
#include <QDateTime>
#include <QObject>
#include <QCoroTask>
#include <memory>

// A timer created by a Clock. Production timers are QTimers; the test clock
// fires its timers only when the test advances time.
class APP_EXPORT ClockTimer : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void start(qint64 intervalMs) = 0;
    virtual void stop() = 0;
    virtual bool isActive() const = 0;
    virtual void setSingleShot(bool singleShot) = 0;
    virtual qint64 intervalMs() const = 0;

signals:
    void timeout();
};

// The one source of time for guard windows, back-offs, debounces and
// time-outs, so tests can run them instantly and deterministically.
class APP_EXPORT Clock {
public:
    virtual ~Clock();

    // Monotonic milliseconds; only differences are meaningful.
    virtual qint64 nowMs() const = 0;
    // Local wall-clock time, for what is shown or stored.
    virtual QDateTime now() const = 0;
    virtual std::unique_ptr<ClockTimer> createTimer(QObject* parent = nullptr) = 0;
    // Wall-clock microseconds since the epoch (the system clock has real
    // microseconds; other clocks may only have milliseconds).
    virtual qint64 wallMicros() const { return now().toMSecsSinceEpoch() * 1000; }
    // A wall-clock microsecond stamp for ids: strictly increasing across the
    // whole process, so two ids made within one microsecond still differ.
    qint64 uniqueWallMicros() const;

    // Resumes after `ms` on this clock. The caller checks its own liveness
    // (QPointer, generation) after the await as after any other.
    QCoro::Task<> sleep(qint64 ms);
    // Runs `fn` once after `ms`; the call is dropped when `context` dies first.
    void singleShot(qint64 ms, QObject* context, std::function<void()> fn);

    // The real clock of the process.
    static Clock& system();
};
