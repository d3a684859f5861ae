#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QObject>
#include <functional>

class Clock;

// Waits, at most 5 s on the injected clock, until the playback state shows
// that a play request took effect. Checks again on every change notification
// of the state; a request that is no longer the screen's latest ends the wait.
class APP_EXPORT PlaybackConfirmationWaiter {
public:
    static constexpr qint64 kTimeoutMs = 5'000;
    using Listen = std::function<QMetaObject::Connection(std::function<void()>)>;

    explicit PlaybackConfirmationWaiter(Clock& clock) : m_clock(clock) {}

    template <typename State, typename Signal>
    QCoro::Task<bool> wait(std::function<bool()> stillCurrent, std::function<bool()> confirmed, State* playbackState,
                           Signal changed) {
        return waitWith(std::move(stillCurrent), std::move(confirmed),
                        [playbackState, changed](std::function<void()> check) {
                            return QObject::connect(playbackState, changed, playbackState, std::move(check));
                        });
    }

    QCoro::Task<bool> waitWith(std::function<bool()> stillCurrent, std::function<bool()> confirmed, Listen listen);

private:
    Clock& m_clock;
};
