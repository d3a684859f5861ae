#pragma once
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/latest_wins_execution_context.h"
#include <QCoroTask>
#include <QDebug>
#include <QTimer>
#include <exception>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include "core/log/log_categories.h"

// Runs commands one at a time and only ever the newest of those that arrive
// meanwhile (a quickly dragged volume slider sends one command at a time and
// ends on its last value). Commands equal to the running or waiting one are
// dropped. The state is shared with the drain loop, so destroying the
// scheduler while a command runs is safe.
template <typename T>
class LatestWinsAsyncScheduler {
public:
    using Execute = std::function<QCoro::Task<>(T, std::shared_ptr<LatestWinsExecutionContext>)>;
    using IsSame = std::function<bool(const T&, const T&)>;
    using OnError = std::function<void(std::exception_ptr)>;

    // A debounce of 0 opens the gate on the next turn of the event loop.
    LatestWinsAsyncScheduler(Clock& clock, qint64 debounceMs, Execute execute, IsSame isSame, OnError onError = {})
        : m_state(std::make_shared<State>(clock, debounceMs, std::move(execute), std::move(isSame),
                                          std::move(onError))) {}
    ~LatestWinsAsyncScheduler() { dispose(); }
    LatestWinsAsyncScheduler(const LatestWinsAsyncScheduler&) = delete;
    LatestWinsAsyncScheduler& operator=(const LatestWinsAsyncScheduler&) = delete;

    void add(T command) {
        State& s = *m_state;
        if (s.disposed) return;
        if (s.running && !s.hasPending && s.isSame(*s.running, command)) return;
        if (s.hasPending && s.isSame(*s.pending, command)) return;
        if (s.running && !s.isSame(*s.running, command) && s.runningContext) s.runningContext->complete();
        s.pending = std::move(command);
        s.hasPending = true;
        if (!s.idleSignal) s.idleSignal = AsyncLatch::create();
        resetGate(m_state);
        if (!s.draining && !s.disposed) {
            s.draining = true;
            drain(m_state);
        }
    }

    // Completes when nothing runs or waits.
    QCoro::Task<> idle() {
        State& s = *m_state;
        if (!s.draining && !s.hasPending) co_return;
        if (!s.idleSignal) s.idleSignal = AsyncLatch::create();
        co_await AsyncLatch::wait(s.idleSignal, s.clock, -1);
    }

    bool isIdle() const { return !m_state->draining && !m_state->hasPending; }

    void dispose() {
        State& s = *m_state;
        if (s.disposed) return;
        s.disposed = true;
        s.pending.reset();
        s.hasPending = false;
        s.timer.reset();
        if (const auto gate = std::exchange(s.gate, nullptr)) gate->open();
        if (s.runningContext) s.runningContext->complete();
        if (!s.draining && s.idleSignal) {
            s.idleSignal->open();
            s.idleSignal.reset();
        }
    }

private:
    struct State {
        State(Clock& c, qint64 d, Execute e, IsSame i, OnError o)
            : clock(c), debounceMs(d), execute(std::move(e)), isSame(std::move(i)), onError(std::move(o)) {}
        Clock& clock;
        qint64 debounceMs;
        Execute execute;
        IsSame isSame;
        OnError onError;
        std::unique_ptr<ClockTimer> timer;
        std::shared_ptr<AsyncLatch> gate;
        std::shared_ptr<AsyncLatch> idleSignal;
        std::optional<T> pending;
        std::optional<T> running;
        std::shared_ptr<LatestWinsExecutionContext> runningContext;
        bool hasPending = false;
        bool draining = false;
        bool disposed = false;
    };

    static void resetGate(const std::shared_ptr<State>& state) {
        State& s = *state;
        s.timer.reset();
        const auto previous = std::exchange(s.gate, AsyncLatch::create());
        AsyncLatch* gate = s.gate.get();
        std::weak_ptr<State> weak = state;
        auto openIfCurrent = [weak, gate] {
            if (const auto st = weak.lock(); st && st->gate.get() == gate) gate->open();
        };
        if (s.debounceMs <= 0) {
            QTimer::singleShot(0, gate, openIfCurrent);
        } else {
            s.timer = s.clock.createTimer();
            s.timer->setSingleShot(true);
            QObject::connect(s.timer.get(), &ClockTimer::timeout, gate, openIfCurrent);
            s.timer->start(s.debounceMs);
        }
        // Opened last: a drain loop waiting on it may resume right here and
        // must already see the new gate.
        if (previous) previous->open();
    }

    static QCoro::Task<> drain(std::shared_ptr<State> state) {
        State& s = *state;
        bool handlerFailed = false;
        while (!s.disposed && s.hasPending) {
            if (s.gate) {
                const auto gate = s.gate;
                co_await AsyncLatch::wait(gate, s.clock, -1);
                if (s.disposed) break;
                if (gate != s.gate) continue;  // a newer add replaced the gate
            }
            T command = std::move(*s.pending);
            s.pending.reset();
            s.hasPending = false;
            s.timer.reset();
            s.gate.reset();
            const auto context = std::make_shared<LatestWinsExecutionContext>();
            s.running = command;
            s.runningContext = context;
            std::exception_ptr error;
            try {
                co_await s.execute(std::move(command), context);
            } catch (...) {
                error = std::current_exception();
            }
            if (error) {
                try {
                    if (s.onError) s.onError(error);
                } catch (...) {
                    handlerFailed = true;
                    qCWarning(lcCore).noquote() << "[LatestWinsAsyncScheduler] the error handler failed";
                }
            }
            context->complete();
            if (s.runningContext == context) {
                s.running.reset();
                s.runningContext.reset();
            }
            if (handlerFailed) break;
        }
        s.draining = false;
        if (s.disposed || !s.hasPending) {
            if (s.idleSignal) s.idleSignal->open();
            s.idleSignal.reset();
        } else {
            s.draining = true;  // a command arrived while the loop was finishing
            drain(state);
        }
    }

    std::shared_ptr<State> m_state;
};
