#pragma once
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/timed_task.h"
#include <QCoroTask>
#include <QString>
#include <functional>

// The session's realtime link as a one-off send asks for it: the link stays
// closed while HTTP works, so a frame the app must send over it (no HTTP
// form, or the HTTP road failed) opens it, waits a short budget, sends, and
// lets it go after unless someone else held it already.
struct RealtimeLinkOnDemand {
    std::function<bool()> held;
    std::function<QCoro::Task<bool>(QString reason)> open;
    std::function<void(const QString& reason)> release;

    // How long a send waits for the link before it gives up unsent.
    static constexpr qint64 kBudgetMs = 3'000;

    bool available() const { return bool(open); }

    // Opens the link, then calls `send` once `up` says it is up (both are
    // asked after the wait, so they check their owner's lifetime). True when
    // `send` went out. A frame the player answers keeps the link `lingerMs`
    // longer, so the answer can arrive; the caller does not wait for that.
    // Takes its link by value: the owner may go meanwhile.
    static QCoro::Task<bool> sendOver(RealtimeLinkOnDemand link, Clock& clock, QString reason, std::function<bool()> up,
                                      std::function<bool()> send, qint64 lingerMs = 0) {
        if (!link.open) co_return false;
        const bool heldBefore = link.held && link.held();
        const std::optional<bool> opened = co_await Async::withTimeout(link.open(reason), clock, kBudgetMs);
        const bool sent = opened.value_or(false) && up() && send();
        if (heldBefore || !link.release) co_return sent;
        if (sent && lingerMs > 0) {
            Async::startDetached(releaseAfter(std::move(link), clock, std::move(reason), lingerMs), "realtime link linger");
            co_return sent;
        }
        link.release(reason);
        co_return sent;
    }

private:
    static QCoro::Task<> releaseAfter(RealtimeLinkOnDemand link, Clock& clock, QString reason, qint64 ms) {
        co_await clock.sleep(ms);
        link.release(reason);
    }
};
