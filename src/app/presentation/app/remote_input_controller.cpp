/*
 * Runs the remote input exchange: a poll asks the player for events, a request is claimed before
 * its dialog opens, and the user's answer is submitted or cancelled. A route number ties each
 * answer to the dialog it came from, since another dialog may open while a call is awaited. The
 * controller can be destroyed during a wait, so a QPointer is checked before members are used
 * again.
 */
#include "presentation/app/remote_input_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include "data/services/session/foreground_device_poll.h"
#include "data/services/session/foreground_poll_session.h"
#include <QPointer>
#include <QRandomGenerator>
#include <exception>

namespace {
const QString kRemoteInputControllerTag = QStringLiteral("[RemoteInput] ");


bool sameRemoteInputRequest(const std::optional<RemoteInputEvent>& event, const QString& requestId) {
    // With no event the result is false, even for an empty id.
    return event && event->requestId == requestId;
}
}  // namespace

RemoteInputController::RemoteInputController(ForegroundDevicePoll& poll, ForegroundPollSession& session,
                                             RemoteInputRequests& requests, PreferencesPlugin& store, Clock& clock,
                                             QObject* parent)
    : QObject(parent), m_poll(poll), m_session(session), m_requests(requests), m_store(store), m_clock(clock) {
    m_poll.setRemoteInputHalf([this](QString reason) { return pollRemoteInputViaHttp(std::move(reason)); });
}

RemoteInputController* RemoteInputController::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::remoteInput);
}

QString RemoteInputController::ensureRemoteInputClientId() {
    // Tried in order: the cached id, the stored one, a new one. A clock value of 255 and a random
    // number of 16 would give "ff-10".
    if (!m_clientId.isEmpty()) return m_clientId;
    QString stored = m_store.value(kClientIdKey).toString();
    if (stored.isEmpty()) {
        const quint32 random = QRandomGenerator::system()->bounded(2147483647u);
        stored = QString::number(m_clock.wallMicros(), 16) + u'-' + QString::number(random, 16);
        m_store.setValue(kClientIdKey, stored);
    }
    m_clientId = stored;
    return m_clientId;
}

QCoro::Task<> RemoteInputController::pollRemoteInputViaHttp(QString reason) {
    // The flag is set below with no co_await in between, so two polls cannot both get past this
    // check.
    if (m_isRemoteInputPollRunning || !m_poll.shouldPollForegroundDeviceState()) co_return;
    const std::optional<ServiceCapabilities> capabilities = m_session.serviceCapabilities();
    if (!capabilities || !capabilities->supportsHttpRemoteInput()) co_return;
    const std::optional<QString> key = m_poll.currentDmpDeviceKey();
    if (!key) co_return;
    // The cursor belongs to one player.
    if (key != m_deviceKey) {
        m_deviceKey = key;
        m_cursor = 0;
        // A dialog still open belongs to the previous player. The first poll also comes through
        // here, as m_deviceKey starts empty.
        dismissRemoteInputDialog();
    }
    m_isRemoteInputPollRunning = true;
    QPointer<RemoteInputController> self(this);
    QString failure;
    // Exceptions are caught so that the running flag is cleared after a failure too; otherwise one
    // failed poll would block all later ones.
    try {
        co_await runRemoteInputPoll(reason, *key);
    } catch (const std::exception& e) {
        failure = QString::fromUtf8(e.what());
    } catch (...) {
        failure = QStringLiteral("unknown error");
    }
    if (!self) co_return;
    m_isRemoteInputPollRunning = false;
    // Tests for null, not empty, so an exception with an empty message is still logged.
    if (!failure.isNull())
        qCWarning(lcApp).noquote() << kRemoteInputControllerTag + QStringLiteral("foreground poll failed(") + reason +
                                          QStringLiteral("): ") + failure;
}

QCoro::Task<> RemoteInputController::runRemoteInputPoll(QString reason, QString key) {
    Q_UNUSED(reason);
    QPointer<RemoteInputController> self(this);
    const QString clientId = ensureRemoteInputClientId();
    if (!m_poll.shouldPollForegroundDeviceState()) co_return;
    std::optional<RemoteInputPollResult> answer = co_await m_requests.poll(clientId, m_cursor);
    // The player may have changed during the wait, and an old player's answer must not move the
    // new one's cursor.
    if (!self || !answer || !m_poll.isCurrentDmpDevice(key)) co_return;
    if (answer->needsConnectionRegistration()) {
        const bool registered =
            co_await m_session.ensureHttpMainConnectionRegistration(QStringLiteral("remote_input_poll"), true);
        if (!self || !registered || !m_poll.shouldPollForegroundDeviceState() || !m_poll.isCurrentDmpDevice(key)) co_return;
        qCInfo(lcApp).noquote() << kRemoteInputControllerTag + QStringLiteral("HTTP逻辑连接已恢复，立即重试轮询");
        // One retry per cycle, with the same cursor; the second answer does not trigger another
        // registration.
        answer = co_await m_requests.poll(clientId, m_cursor);
        if (!self) co_return;
    }
    if (!answer || !answer->isAccepted() || !m_poll.isCurrentDmpDevice(key)) co_return;
    // Advances before the event is handled: if the answer carries 9, the next poll sends 9 even
    // when the claim below fails.
    m_cursor = answer->cursor;
    if (!answer->event || answer->event->requestId.isEmpty()) co_return;
    const RemoteInputEvent event = *answer->event;
    if (event.isClose()) {
        // Only the request on screen is closed by its own close event.
        if (sameRemoteInputRequest(m_activeEvent, event.requestId)) dismissRemoteInputDialog();
        co_return;
    }
    if (event.isRequest()) co_await showRemoteInputRequest(event, clientId);
}

QCoro::Task<> RemoteInputController::showRemoteInputRequest(RemoteInputEvent event, QString clientId) {
    if (!m_poll.isAppResumed()) co_return;
    // Already on screen: not claimed again.
    if (sameRemoteInputRequest(m_activeEvent, event.requestId) && m_dialogRoute) co_return;
    QPointer<RemoteInputController> self(this);
    const bool claimed = co_await m_requests.claim(clientId, event.requestId);
    // The app may have left the foreground during the claim; then no dialog opens.
    if (!self || !claimed || !m_poll.isAppResumed()) co_return;
    // Comes after the claim, so a failed claim leaves a dialog already on screen untouched.
    dismissRemoteInputDialog();
    m_activeEvent = event;
    m_dialogEvent = event;
    m_dialogClientId = clientId;
    // The first dialog gets route 1, the next 2. Numbers are not reused, so a late answer for
    // route 1 cannot close dialog 2.
    m_dialogRoute = ++m_lastRoute;
    m_fieldChanged = false;
    emit dialogChanged();
    emit stateChanged();
}

QCoro::Task<bool> RemoteInputController::submitText(QString text) {
    if (!m_dialogRoute) co_return false;
    // Route and event are copied before the wait, because the members may describe another dialog
    // afterwards.
    const quint64 route = *m_dialogRoute;
    const RemoteInputEvent event = m_dialogEvent;
    QPointer<RemoteInputController> self(this);
    // A second try starts without the last one's error.
    if (std::exchange(m_fieldChanged, false)) emit stateChanged();
    setBusy(true);
    const bool ok = co_await m_requests.submit(m_dialogClientId, event, std::move(text));
    if (!self) co_return ok;
    setBusy(false);
    if (ok && sameRemoteInputRequest(m_activeEvent, event.requestId)) m_activeEvent.reset();
    // Success closes the dialog; a failure is flagged only if the same dialog is still open.
    if (ok) {
        finishDialogRoute(route);
    } else if (m_dialogRoute == route) {
        // The field changed on the player meanwhile: the dialog stays for another try.
        m_fieldChanged = true;
        emit stateChanged();
    }
    co_return ok;
}

QCoro::Task<> RemoteInputController::cancelRequest() {
    if (!m_dialogRoute) co_return;
    const quint64 route = *m_dialogRoute;
    const QString requestId = m_dialogEvent.requestId;
    QPointer<RemoteInputController> self(this);
    setBusy(true);
    // The result is ignored: the dialog closes even if the player answers false.
    co_await m_requests.cancel(m_dialogClientId, requestId);
    if (!self) co_return;
    setBusy(false);
    if (sameRemoteInputRequest(m_activeEvent, requestId)) m_activeEvent.reset();
    finishDialogRoute(route);
}

void RemoteInputController::submit(const QString& text) {
    // The coroutine takes its own copy of the text, so it does not depend on the caller's
    // reference after this returns.
    Async::startDetached(submitText(text), "remote input submit");
}

void RemoteInputController::cancel() { Async::startDetached(cancelRequest(), "remote input cancel"); }

void RemoteInputController::dismissRemoteInputDialog() {
    // The route is cleared before any signal goes out, so a slot that calls back in finds no open
    // dialog and nothing is emitted twice.
    const std::optional<quint64> route = std::exchange(m_dialogRoute, std::nullopt);
    m_activeEvent.reset();
    if (!route) return;
    m_fieldChanged = false;
    emit dialogChanged();
    emit stateChanged();
}

void RemoteInputController::finishDialogRoute(quint64 route) {
    // Stops an answer whose dialog was dismissed or replaced during the wait.
    if (m_dialogRoute != route) return;
    m_dialogRoute.reset();
    if (sameRemoteInputRequest(m_activeEvent, m_dialogEvent.requestId)) m_activeEvent.reset();
    m_fieldChanged = false;
    emit dialogChanged();
    emit stateChanged();
}

void RemoteInputController::setBusy(bool busy) {
    if (m_busy == busy) return;
    m_busy = busy;
    emit stateChanged();
}
#include "moc_remote_input_controller.cpp"
