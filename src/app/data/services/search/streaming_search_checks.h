#pragma once
#include "app_export.h"
#include "core/async/serial_task_queue.h"
#include "core/async/timed_task.h"
#include "core/result/expected.h"
#include "core/log/log_categories.h"
#include <QCoroTask>
#include <QString>
#include <functional>

class Clock;

// The one queue the streaming services' search checks (sign-ins, tokens, and
// requests a service wants alone) wait on, so they reach the player one at a
// time; the searches themselves run side by side once their check has passed.
class APP_EXPORT StreamingSearchChecks {
public:
    explicit StreamingSearchChecks(Clock& clock) : m_clock(clock) {}
    StreamingSearchChecks(const StreamingSearchChecks&) = delete;
    StreamingSearchChecks& operator=(const StreamingSearchChecks&) = delete;

    Clock& clock() const { return m_clock; }

    template <class T>
    QCoro::Task<T> run(QString label, std::function<QCoro::Task<T>()> operation) {
        SerialTaskQueue::Turn turn = m_queue.enter();
        co_await turn.wait(m_clock);
        log(QStringLiteral("streaming auth started source=") + label);
        co_return co_await operation();
    }

    // A request of a service's client under a time limit; running out is a failure with its text.
    template <class T>
    QCoro::Task<Expected<T, QString>> timed(QCoro::Task<Expected<T, QString>> task, qint64 ms) {
        auto answer = co_await Async::withTimeout(std::move(task), m_clock, ms);
        if (!answer) co_return Expected<T, QString>::failure(QStringLiteral("timed out after %1 ms").arg(ms));
        co_return std::move(*answer);
    }

    // The search's diagnostic line.
    static void log(const QString& line) { qCDebug(lcLibrary).noquote() << QStringLiteral("[SearchProvider] ") + line; }

private:
    Clock& m_clock;
    SerialTaskQueue m_queue;
};
