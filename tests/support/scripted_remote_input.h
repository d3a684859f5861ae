/*
 * Scripts the player's side of remote input and wires a real controller to it. A test queues poll
 * answers, sets the claim and submit results, and can hold polls or submits behind a latch;
 * ScriptedRemoteInput notes each request in `calls`. RemoteInputRig puts controller, session,
 * store and player on one fake clock.
 */
#pragma once
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "fake_clock.h"
#include "fake_foreground_poll_session.h"
#include "platform/preferences_plugin.h"
#include "data/services/session/foreground_device_poll.h"
#include "presentation/app/remote_input_controller.h"
#include <QCoroTask>
#include <QStringList>

// Remote input answers and events for tests.
template <class T>
inline QCoro::Task<T> readyAnswer(T value) {
    co_return value;
}

// Takes the latch and the answer by value so that they live in the coroutine while it waits; the
// clock is a reference and has to outlive it. A null gate answers without waiting.
inline QCoro::Task<std::optional<RemoteInputPollResult>> heldPollAnswer(std::shared_ptr<AsyncLatch> gate, Clock& clock,
                                                                 std::optional<RemoteInputPollResult> answer) {
    if (gate) co_await AsyncLatch::wait(gate, clock, -1);
    co_return answer;
}

inline QCoro::Task<bool> heldAnswer(std::shared_ptr<AsyncLatch> gate, Clock& clock, bool answer) {
    if (gate) co_await AsyncLatch::wait(gate, clock, -1);
    co_return answer;
}

// The token follows from the id, so id "e1" gives "tok-e1"; revision and current text are the same
// for every event.
inline RemoteInputEvent inputEvent(const QString& type, const QString& id) {
    RemoteInputEvent e;
    e.type = type;
    e.requestId = id;
    e.fieldToken = QStringLiteral("tok-") + id;
    e.fieldRevision = 4;
    e.currentText = QStringLiteral("before");
    return e;
}

inline RemoteInputPollResult pollAnswer(qint64 cursor, std::optional<RemoteInputEvent> event = std::nullopt) {
    RemoteInputPollResult r;
    r.code = 200;
    r.cursor = cursor;
    r.event = std::move(event);
    return r;
}

// The player's side of the remote input routes, scripted and recorded.
struct ScriptedRemoteInput : RemoteInputRequests {
    QStringList calls;
    QList<std::optional<RemoteInputPollResult>> pollAnswers;  // taken in order; then an empty answer
    bool claimOk = true;
    bool submitOk = true;
    // When set, poll answers (and submit answers) wait until it opens.
    std::shared_ptr<AsyncLatch> pollGate;
    std::shared_ptr<AsyncLatch> submitGate;
    // poll() and submit() dereference this even without a gate, so it must be set first, as
    // scriptedOn() does.
    Clock* clock = nullptr;

    QCoro::Task<std::optional<RemoteInputPollResult>> poll(QString clientId, qint64 cursor) override {
        calls << QStringLiteral("poll(%1,%2)").arg(clientId).arg(cursor);
        // The answer is taken when the call is made, not when the gate opens, so held polls keep
        // the order of their calls. An empty queue gives code 200 with the caller's own cursor and
        // no event; a queued std::nullopt is handed out as such.
        return heldPollAnswer(pollGate, *clock,
                              pollAnswers.isEmpty() ? std::optional(pollAnswer(cursor)) : pollAnswers.takeFirst());
    }
    QCoro::Task<bool> claim(QString, QString id) override {
        calls << QStringLiteral("claim(%1)").arg(id);
        return readyAnswer(claimOk);
    }
    QCoro::Task<bool> submit(QString, RemoteInputEvent event, QString text) override {
        // Submitting "hi" for inputEvent(type, "e1") logs "submit(e1,tok-e1,4,hi)". The entry is
        // made before the gate, so a test can see a submit that is still held.
        calls << QStringLiteral("submit(%1,%2,%3,%4)").arg(event.requestId, event.fieldToken).arg(event.fieldRevision).arg(text);
        return heldAnswer(submitGate, *clock, submitOk);
    }
    QCoro::Task<bool> cancel(QString, QString id) override {
        calls << QStringLiteral("cancel(%1)").arg(id);
        return readyAnswer(true);
    }
};

inline ScriptedRemoteInput scriptedOn(Clock& clock) {
    ScriptedRemoteInput player;
    player.clock = &clock;
    return player;
}

// A controller over a scripted player and session, stored client id "c1".
struct RemoteInputRig {
    // The order of these members matters: they are built from top to bottom, and the later ones
    // take references to the earlier ones. Destruction runs in reverse, so the controller goes
    // before what it uses.
    FakeClock clock;
    FakeForegroundPollSession session{clock};
    ForegroundDevicePoll poll{session, clock};
    PreferencesPlugin store;
    ScriptedRemoteInput player = scriptedOn(clock);
    RemoteInputController controller{poll, session, player, store, clock};

    RemoteInputRig() {
        session.features << "httpRemoteInput";
        store.setValue(RemoteInputController::kClientIdKey, "c1");
    }
    // The answer joins the end of the queue, so any left from before are handed out first.
    void pollOnce(std::optional<RemoteInputPollResult> answer) {
        player.pollAnswers << answer;
        QCoro::waitFor(controller.pollRemoteInputViaHttp("t"));
    }
};
