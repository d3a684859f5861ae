/*
 * Coordinates start-up, the connecting dialog, failure feedback and reconnects for the root UI,
 * reading state through m_deps.status and acting through m_deps.commands and m_deps.services.
 * markUiReady leads through consent to uiReady, which releases the coroutines parked in
 * waitForUiReady. Start-up, resume, network restore, manual and delegated reconnects take turns
 * through the flag m_isReconnectInProgress. Two counters make waiting work stale:
 * m_autoConnectWorkflowGeneration for automatic workflows and, together with it,
 * m_connectionFeedbackEpoch for failure feedback. The object may be destroyed during a co_await,
 * so coroutines test a QPointer before they touch members again.
 */
#include "presentation/app/app_root_state.h"
#include "domain/device/firmware_notice_rules.h"
#include "core/async/queued_signal_wait.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "my_app.h"
#include <QMetaEnum>

namespace {
const QString kRootTag = QStringLiteral("[VevizOzuvivu] ");

// Without noquote, Qt would print the QString in quotation marks and escape characters inside it.
void rootLog(const QString& line) { qCInfo(lcApp).noquote() << line; }

// Enum values become names through Qt's meta-object. A list holding just None gives [None], an
// empty list gives [].
QString connectivityText(const QList<ConnectivityPlugin::Result>& results) {
    QStringList parts;
    for (const auto r : results)
        parts << QString::fromLatin1(QMetaEnum::fromType<ConnectivityPlugin::Result>().valueToKey(int(r)));
    return u'[' + parts.join(QStringLiteral(", ")) + u']';
}
}  // namespace

// m_clock is taken from m_deps because deps has already been moved from. Members are initialised
// in declaration order, so m_deps must stay declared before m_clock, and the clock pointer must
// not be null.
AppRootState::AppRootState(Deps deps, QObject* parent)
    : QObject(parent), m_deps(std::move(deps)), m_clock(*m_deps.clock) {
    m_connectingTimeout = m_clock.createTimer(this);
    m_connectingTimeout->setSingleShot(true);
    // Uses m_timeoutRecovery and m_timeoutKey as stored when the timer was armed. The log then
    // names the limit that really ran, and the feedback request is tied to the situation of that
    // moment: if the context has changed since, the key no longer matches.
    connect(m_connectingTimeout.get(), &ClockTimer::timeout, this, [this] {
        if (m_disposed || !m_connectingDialogVisible) return;
        const qint64 seconds = (m_timeoutRecovery ? kRecoveryConnectingTimeoutMs : kConnectingTimeoutMs) / 1000;
        rootLog(QStringLiteral("[ConnectingDialog] ") + (m_timeoutRecovery ? QStringLiteral("恢复态") : QStringLiteral("常规")) +
                QStringLiteral(" 超时") + QString::number(seconds) + QStringLiteral("秒自动关闭"));
        hideConnectingDialog();
        if (!m_deps.status->primaryControlAvailable() && !m_failureSheetVisible)
            Async::startDetached(showReconnectFailureFeedbackNow(QStringLiteral("connecting_timeout"), m_timeoutKey),
                                 "connecting time-out feedback");
    });
    m_snackBarTimer = m_clock.createTimer(this);
    m_snackBarTimer->setSingleShot(true);
    connect(m_snackBarTimer.get(), &ClockTimer::timeout, this, &AppRootState::snackBarTimedOut);
    m_delegatedRetryTimer = m_clock.createTimer(this);
    m_delegatedRetryTimer->setSingleShot(true);
    // No conditions are checked here beyond disposal, because runDelegatedReconnectIfPossible
    // tests them all again and ends at once if the target has been cleared meanwhile.
    connect(m_delegatedRetryTimer.get(), &ClockTimer::timeout, this, [this] {
        if (!m_disposed) Async::startDetached(runDelegatedReconnectIfPossible(), "delegated reconnect");
    });
}

// dispose returns early on a second call, so an owner may call it before destruction. Its last
// signal still reaches receivers here, as the QObject base is intact while this body runs.
AppRootState::~AppRootState() { dispose(); }

// QML singleton factory: it hands out an object obtained through MyApp instead of building one,
// and ignores both engine arguments.
AppRootState* AppRootState::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::rootState); }

// Reports the interval of the running limit, and 0 whenever no limit is running.
qint64 AppRootState::connectingDialogTimeoutMs() const {
    return m_connectingTimeout->isActive() ? m_connectingTimeout->intervalMs() : 0;
}

// An empty map means that no offer is pending. updateDialogChanged goes out whenever the offer is
// set or cleared.
QVariantMap AppRootState::updateData() const {
    return m_updateOffer ? m_updateOffer->data.toJson().toVariantMap() : QVariantMap();
}

// ---- start-up -----------------------------------------------------------------

void AppRootState::markUiReady(bool initialDeviceSetup) {
    // m_isContinuingStartup covers the time while the consent dialog is open, when m_uiReady is
    // still false. Without it a second call would start a second consent flow.
    if (m_uiReady || m_isContinuingStartup || m_disposed) return;
    m_isContinuingStartup = true;
    Async::startDetached(continueStartupAfterPrivacyConsent(initialDeviceSetup), "start-up after consent");
}

void AppRootState::answerConsent(bool accepted) {
    // The visible flag doubles as the guard against a second answer. The answer is stored before
    // consentSettled is emitted, because the waiting coroutine reads m_consentAnswer when it
    // wakes.
    if (!m_consentDialogVisible) return;
    m_consentDialogVisible = false;
    m_consentAnswer = accepted;
    emit consentDialogVisibleChanged();
    emit consentSettled();
}

QCoro::Task<> AppRootState::continueStartupAfterPrivacyConsent(bool initialDeviceSetup) {
    QPointer<AppRootState> self(this);
    if (m_deps.services->shouldShowConsent(initialDeviceSetup)) {
        rootLog(kRootTag + QStringLiteral("Privacy consent requested"));
        m_consentDialogVisible = true;
        emit consentDialogVisibleChanged();
        // Start-up is parked here until answerConsent emits. No other start-up step has run yet,
        // so declining leaves nothing to undo.
        co_await QueuedSignalWait(this, &AppRootState::consentSettled);
        if (!self) co_return;
        if (!m_consentAnswer) {
            rootLog(kRootTag + QStringLiteral("Privacy consent declined, closing the app"));
            // m_uiReady stays false after a refusal, so coroutines in waitForUiReady remain parked
            // while the app closes.
            m_isContinuingStartup = false;
            m_deps.services->quit();
            co_return;
        }
        m_deps.services->acceptConsent();
    }
    // The object may have been disposed while the dialog was open, which the QPointer test alone
    // does not reveal.
    if (m_disposed || m_uiReady) {
        m_isContinuingStartup = false;
        co_return;
    }
    // Flag and time are set before uiReady is emitted. Woken coroutines can then rely on both, and
    // a later waitForUiReady sees the flag instead of waiting for a signal that has already
    // passed.
    m_uiReady = true;
    m_uiReadyAtMs = m_clock.nowMs();
    m_isContinuingStartup = false;
    rootLog(QStringLiteral("[StartupTiming] UI ready"));
    emit uiReady();
    startDeferredStartupWork();
    Async::startDetached(checkForUpdateOnStartup(), "start-up update check");
}

// Returns without suspending once the UI is ready. It says nothing about whether the object still
// lives or has been disposed, so callers have to check both afterwards.
QCoro::Task<> AppRootState::waitForUiReady() {
    if (!m_uiReady) co_await QueuedSignalWait(this, &AppRootState::uiReady);
}

void AppRootState::startDeferredStartupWork() {
    if (m_deferredStartupStarted) return;
    m_deferredStartupStarted = true;
    rootLog(QStringLiteral("[StartupTiming] Deferred startup work started after first frame"));
    m_deps.services->deferredStartupWork();
    // Records the present state as already seen. Otherwise the first handleProviderStateChange
    // would take a manual selection or recovery that was running before for a new one, and raise
    // the generation or rearm the time-out.
    m_lastManualSelectionActive = m_deps.status->manualSelectionActive();
    m_lastRecoveryActive = m_deps.status->recoveryActive();
    rootLog(kRootTag + QStringLiteral("Initializing connectivity monitoring"));
    const auto initial = m_deps.status->currentConnectivity();
    rootLog(kRootTag + QStringLiteral("Initial connectivity: ") + connectivityText(initial));
    // The first report is compared with None, so a network that is already up counts as restored.
    // m_startupAutoConnectPending, while set, keeps that from starting a second connect beside the
    // one launched below.
    handleConnectivity(initial);
    Async::startDetached(autoConnectOnStartupWhenUiReady(), "start-up auto-connect");
}

QCoro::Task<> AppRootState::autoConnectOnStartupWhenUiReady() {
    QPointer<AppRootState> self(this);
    // On the path from continueStartupAfterPrivacyConsent the flag is already set, so this falls
    // through and the sleep below does the delaying.
    co_await waitForUiReady();
    if (!self || m_disposed) co_return;
    co_await m_clock.sleep(kAfterUiReadyMs);
    if (!self || m_disposed) co_return;
    co_await autoConnectOnStartup();
}

// Tells a workflow that has waited whether its result still counts. A workflow that captured
// generation 4 and wakes after the user dismissed the dialog finds 5, and 4 == 5 fails.
bool AppRootState::isWorkflowCurrent(quint64 generation) const {
    return !m_disposed && generation == m_autoConnectWorkflowGeneration && !m_deps.status->manualSelectionActive();
}

QCoro::Task<> AppRootState::autoConnectOnStartup() {
    if (!m_startupAutoConnectPending) co_return;
    if (m_deps.status->manualSelectionActive()) {
        m_startupAutoConnectPending = false;
        co_return;
    }
    if (m_isReconnectInProgress) {
        rootLog(kRootTag + QStringLiteral("App startup: 已有重连进行中，跳过启动连接"));
        m_startupAutoConnectPending = false;
        co_return;
    }
    QPointer<AppRootState> self(this);
    // Taken before the first wait, so a resume, network restore or manual reconnect that arrives
    // during the delay gives way instead of running in parallel.
    m_isReconnectInProgress = true;
    const quint64 generation = m_autoConnectWorkflowGeneration;
    // Releases both flags on the early exits; a reconnect flag left set would block later
    // reconnects. The raw this is fine because each call comes after a test of self.
    const auto stale = [this] {
        m_startupAutoConnectPending = false;
        m_isReconnectInProgress = false;
    };
    rootLog(kRootTag + QStringLiteral("First launch detected, checking device history"));
    co_await m_clock.sleep(kAutoConnectDelayMs);
    if (!self) co_return;
    if (!isWorkflowCurrent(generation)) co_return stale();
    if (!m_deps.status->hasSavedDevice()) {
        rootLog(kRootTag + QStringLiteral("No device history found, will show device search on first screen"));
    } else {
        rootLog(kRootTag + QStringLiteral("Device history found, attempting HTTP auto-connect"));
        showConnectingDialog();
        // The task's answer is passed on, but handleStartupAutoConnectResult also looks at the
        // actual state before it calls the attempt failed.
        const bool available = co_await m_deps.commands->ensurePrimaryControl(HttpMainConnectionOrigin::startupAuto);
        if (!self) co_return;
        if (!isWorkflowCurrent(generation)) {
            hideConnectingDialog();
            co_return stale();
        }
        handleStartupAutoConnectResult(available, true);
    }
    m_startupAutoConnectPending = false;
    rootLog(kRootTag + QStringLiteral("Auto-connect startup completed"));
    m_isReconnectInProgress = false;
}

// A false result alone is not a failure: if control has come up by another route, failed is true
// && true && false, so no redirect follows. With a real failure the next step depends on whether
// the app is in the foreground.
void AppRootState::handleStartupAutoConnectResult(bool success, bool hadSavedDevice) {
    hideConnectingDialog();
    if (m_disposed || m_deps.status->manualSelectionActive()) return;
    const bool connected = m_deps.status->primaryControlAvailable();
    const bool failed = hadSavedDevice && !success && !connected;
    if (failed && !m_isAppResumed) {
        // redirectToDeviceTab does nothing in the background, so the failure is remembered here
        // and setWindowInForeground picks it up through
        // consumePendingStartupAutoConnectFailureRedirect.
        m_pendingStartupDeviceTabRedirect = true;
        rootLog(kRootTag + QStringLiteral("Startup auto-connect failed in background; device-tab redirect deferred until resume"));
        return;
    }
    m_pendingStartupDeviceTabRedirect = false;
    if (failed) {
        m_startupAutoConnectPending = false;
        redirectToDeviceTab();
    }
}

void AppRootState::openDeviceTab() {
    if (!m_disposed) emit deviceTabRequested(kDeviceTabIndex);
}

void AppRootState::redirectToDeviceTab() {
    if (m_disposed || !m_isAppResumed || m_deps.status->manualSelectionActive()) return;
    // The sheet is closed first, since the device tab and the toast now carry the same news.
    hideFailureSheet();
    rootLog(kRootTag + QStringLiteral("Opening the device tab after the failed auto-connect"));
    emit deviceTabRequested(kDeviceTabIndex);
    const QString toast = m_deps.services->text(QStringLiteral("deviceAutoConnectFailedManual"));
    rootLog(kRootTag + QStringLiteral("Toast: ") + toast);
    m_deps.services->showToast(toast, 2'000);
}

void AppRootState::consumePendingStartupAutoConnectFailureRedirect() {
    if (!m_pendingStartupDeviceTabRedirect || m_disposed || !m_isAppResumed || m_deps.status->manualSelectionActive()) return;
    // Cleared before acting, so one failed start leads to at most one redirect. The state is then
    // read afresh, because control may have returned while the app was hidden.
    m_pendingStartupDeviceTabRedirect = false;
    if (!m_deps.status->primaryControlAvailable()) {
        rootLog(kRootTag + QStringLiteral("App resumed; executing deferred device-tab redirect"));
        redirectToDeviceTab();
    } else {
        rootLog(kRootTag + QStringLiteral("Deferred device-tab redirect cancelled; primary control recovered in background"));
    }
}

QCoro::Task<> AppRootState::checkForUpdateOnStartup() {
    if (m_startupUpdateCheckDone || m_isStartupUpdateCheckRunning) co_return;
    // Both flags are set before the first wait, so a second call returns at once. The done flag is
    // not taken back, so a check that fails or is skipped in the background is not repeated from
    // here.
    m_startupUpdateCheckDone = m_isStartupUpdateCheckRunning = true;
    QPointer<AppRootState> self(this);
    co_await waitForUiReady();
    if (!self) co_return;
    co_await m_clock.sleep(kAfterUiReadyMs);
    if (!self) co_return;
    // Declared outside the try block so that a skipped check, a failed check and a check without
    // news all reach the same exit with an empty offer.
    std::optional<UpdateOffer> offer;
    if (!m_disposed && m_isAppResumed) {
        try {
            offer = co_await m_deps.services->checkForUpdate();
        } catch (const std::exception& e) {
            // Touches no member, because the object may have gone while the check was running;
            // self is tested only after the handler.
            qCWarning(lcApp).noquote() << "[VersionCheck] Startup check failed: " + QString::fromLocal8Bit(e.what());
        }
        if (!self) co_return;
    }
    // The foreground state is tested a second time, as the app may have been hidden during the
    // check. The offer is then dropped.
    if (!offer || m_disposed || !m_isAppResumed) {
        m_isStartupUpdateCheckRunning = false;
        co_return;
    }
    // Stays running until the dialog closes: no connecting dialog may cover it.
    m_updateOffer = std::move(offer);
    emit updateDialogChanged();
}

// Clearing the running flag lets showConnectingDialog work again. A connecting dialog refused
// while the offer was up is not shown afterwards by this call.
void AppRootState::updateDialogClosed() {
    if (!m_updateOffer) return;
    m_updateOffer.reset();
    m_isStartupUpdateCheckRunning = false;
    emit updateDialogChanged();
}

// ---- connecting dialog and failure feedback -------------------------------------

void AppRootState::setConnectingDialogVisible(bool visible) {
    // The visible flag changes only here, which keeps the timer, the log and the signal in step
    // with it. An unchanged value returns early, so callers may hide a dialog that is not open.
    if (m_connectingDialogVisible == visible) return;
    m_connectingDialogVisible = visible;
    if (!visible) m_connectingTimeout->stop();
    // The delay since UI-ready is read on this process's clock: a reader of the
    // log under load sees the lines late and bunched.
    if (!visible)
        rootLog(QStringLiteral("[ConnectingDialog] hidden"));
    else if (m_uiReady)
        rootLog(QStringLiteral("[ConnectingDialog] shown %1 ms after UI ready").arg(m_clock.nowMs() - m_uiReadyAtMs));
    else
        rootLog(QStringLiteral("[ConnectingDialog] shown"));
    emit connectingDialogVisibleChanged();
}

// Treats the call as a request. Manual selection turns it into a hide, and a running update check
// refuses it, including while the update dialog is open.
void AppRootState::showConnectingDialog() {
    if (m_deps.status->manualSelectionActive()) return hideConnectingDialog();
    if (m_isStartupUpdateCheckRunning) {
        rootLog(QStringLiteral("[ConnectingDialog] 更新检测进行中，跳过显示连接弹窗"));
        return;
    }
    hideFailureSheet();
    // An open dialog keeps its running timer, so repeated requests do not extend the limit.
    if (m_connectingDialogVisible || m_disposed) return;
    setConnectingDialogVisible(true);
    scheduleConnectingDialogTimeout(m_deps.status->recoveryActive());
}

void AppRootState::hideConnectingDialog() { setConnectingDialogVisible(false); }

// Used when a workflow ends without control: the dialog stays up as long as recovery or the
// session is still trying, with the time-out as its limit.
void AppRootState::maybeHideConnectingDialog() {
    if (m_deps.status->manualSelectionActive() || (!m_deps.status->recoveryActive() && !m_deps.status->sessionConnecting()))
        hideConnectingDialog();
}

// An active recovery outweighs the other connecting states. With recovery and the session both
// connecting, the second line is false and the dialog may show; without recovery the same session
// state suppresses it.
bool AppRootState::shouldSuppressConnectingDialog() const {
    if (m_deps.status->manualSelectionActive()) return true;
    return !m_deps.status->recoveryActive() && (m_deps.status->olderProviderConnecting() || m_deps.status->sessionConnecting());
}

// Starts the limit over and takes the context key anew, so feedback after a time-out belongs to
// the latest arming, not to the moment the dialog opened.
void AppRootState::scheduleConnectingDialogTimeout(bool forceRecovery) {
    m_connectingTimeout->stop();
    if (!m_connectingDialogVisible) return;
    m_timeoutRecovery = forceRecovery || m_deps.status->recoveryActive();
    m_timeoutKey = contextKey();
    m_connectingTimeout->start(m_timeoutRecovery ? kRecoveryConnectingTimeoutMs : kConnectingTimeoutMs);
}

// The generation is raised before the cancel call, so a workflow woken by the cancellation already
// finds itself stale and does not redirect or report a failure. The generation is also part of
// contextKey, which outdates feedback requests still under way.
void AppRootState::connectingDialogDismissedByUser() {
    if (!m_connectingDialogVisible) return;
    hideConnectingDialog();
    ++m_autoConnectWorkflowGeneration;  // the running automatic workflow ends quietly
    m_pendingStartupDeviceTabRedirect = false;
    m_deps.commands->cancelAutomaticConnection(QStringLiteral("global_connecting_dialog_dismissed"));
    hideFailureSheet();
    rootLog(kRootTag + QStringLiteral("用户取消全局自动连接流程"));
}

void AppRootState::hideFailureSheet() {
    if (!m_failureSheetVisible) return;
    m_failureSheetVisible = false;
    emit failureSheetChanged();
}

void AppRootState::failureSheetClosed() { hideFailureSheet(); }

// The sheet closes even if performReconnect then declines to run, for example because another
// reconnect is in progress.
void AppRootState::retryFromFailureSheet() {
    hideFailureSheet();
    Async::startDetached(performReconnect(), "manual reconnect");
}

// Identifies the situation a failure belongs to. Epoch 3 and generation 7 give 3|7| followed by
// the health context, and a change in any of the three parts makes an older key differ. The
// separators keep 1|23 and 12|3 apart.
QString AppRootState::contextKey() const {
    return QString::number(m_connectionFeedbackEpoch) + u'|' + QString::number(m_autoConnectWorkflowGeneration) + u'|' +
           m_deps.status->healthContext();
}

// Reads everything at the moment of the call, so one snapshot describes one point in time.
// requestKey is the present key, to be compared with the key saved when the failure was noticed.
ConnectionFailureFeedbackState AppRootState::captureFailureState() const {
    ConnectionFailureFeedbackState s;
    s.requestKey = contextKey();
    s.hasTarget = m_deps.status->hasCurrentDevice();
    s.isForeground = m_isAppResumed;
    s.primaryAvailable = m_deps.status->primaryControlAvailable();
    s.confirmedHttpFailure = m_deps.status->confirmedHttpFailure();
    s.manualSelectionActive = m_deps.status->manualSelectionActive();
    s.recoveryPending = m_deps.status->recoveryActive() || m_deps.status->sessionConnecting();
    s.checkInProgress = m_deps.status->httpMainCheckInFlight();
    return s;
}

// The key comes from the moment the failure was noticed, not from now, which is how an outdated
// request is recognised. The three callbacks let the guard confirm over HTTP, hide the dialog and
// take snapshots without knowing this class. They hold a QPointer, since they may run after the
// root has ended.
QCoro::Task<> AppRootState::showReconnectFailureFeedbackNow(QString entry, QString key) {
    QPointer<AppRootState> self(this);
    // Named first: temporaries inside a co_await expression are not safe with this compiler.
    // A root that ends meanwhile answers an empty snapshot: the request is then stale.
    std::function<QCoro::Task<>()> confirm = [self, entry]() -> QCoro::Task<> {
        if (self) co_await self->m_deps.commands->checkHttpMainNow(QStringLiteral("failure_feedback_") + entry);
    };
    std::function<QCoro::Task<>()> hide = [self]() -> QCoro::Task<> {
        if (self) self->hideConnectingDialog();
        co_return;
    };
    std::function<ConnectionFailureFeedbackState()> capture = [self] {
        return self ? self->captureFailureState() : ConnectionFailureFeedbackState{};
    };
    auto evaluation = ConnectionFailureFeedbackGuard::evaluate(std::move(confirm), key, std::move(hide), std::move(capture));
    auto decision = co_await std::move(evaluation);
    if (!self || m_disposed) co_return;
    using D = ConnectionFailureFeedbackDecision;
    // State may have moved on between the guard's answer and this point, so a show is checked once
    // more against a fresh snapshot. Other decisions stand, so this step can withdraw the sheet
    // but not add one.
    if (decision == D::show) decision = ConnectionFailureFeedbackGuard::currentDecision(key, captureFailureState());
    qCDebug(lcApp).noquote() << QStringLiteral("[ConnectionFeedback] ") +
                                    (decision == D::show ? QStringLiteral("eligible") : QStringLiteral("suppress")) +
                                    QStringLiteral(": entry=") + entry + QStringLiteral(", decision=") +
                                    decisionName(decision) + QStringLiteral(", ws=") +
                                    webSocketConnectionStatusText(m_deps.status->webSocketStatus()) + QStringLiteral(", ") +
                                    m_deps.status->healthSummary();
    if (decision == D::show) {
        // One sheet at a time: a second failure while it is up changes nothing.
        if (!m_isAppResumed || m_failureSheetVisible) co_return;
        qCDebug(lcApp).noquote() << QStringLiteral("[ConnectionFeedback] show: entry=") + entry + QStringLiteral(", ") +
                                        m_deps.status->healthSummary();
        // Text and flag are both set before the signal, so a handler of failureSheetChanged finds
        // the sheet complete.
        m_failureSheetText = m_deps.services->text(QStringLiteral("deviceConnectionFailed"));
        m_failureSheetVisible = true;
        emit failureSheetChanged();
    } else if (m_deps.status->primaryControlAvailable()) {
        // Control is back, so a dialog or sheet left over from the earlier trouble is taken down.
        hideConnectingDialog();
        hideFailureSheet();
    }
}

// Does not consult the workflow generation, as this run was asked for by the user. The result of
// manualReconnect is not used; failure feedback starts from the listeners and the time-out
// instead.
QCoro::Task<> AppRootState::performReconnect() {
    QPointer<AppRootState> self(this);
    co_await waitForUiReady();
    if (!self || m_disposed || !m_isAppResumed || m_deps.status->manualSelectionActive()) co_return;
    if (m_isReconnectInProgress) {
        rootLog(kRootTag + QStringLiteral("Manual reconnect skipped: reconnect in progress"));
        co_return;
    }
    // There is no co_await between the test above and this line, so two coroutines on the same
    // thread cannot both get past it.
    m_isReconnectInProgress = true;
    showConnectingDialog();
    rootLog(kRootTag + QStringLiteral("Manual reconnect via HTTP main connection"));
    co_await m_deps.commands->manualReconnect();
    if (!self) co_return;
    hideConnectingDialog();
    m_isReconnectInProgress = false;
}

// ---- listeners ------------------------------------------------------------------

void AppRootState::handleProviderStateChange() {
    // Works on differences: each value is compared with the one last seen, so repeated
    // notifications with the same state do not start feedback or end workflows again.
    if (m_disposed) return;
    const bool manual = m_deps.status->manualSelectionActive();
    if (manual != m_lastManualSelectionActive) {
        m_lastManualSelectionActive = manual;
        // Raised at both the start and the end of manual selection. A workflow begun at generation
        // 4 sees 5 during the selection and 6 after it, so it stays stale even once
        // manualSelectionActive is false again.
        ++m_autoConnectWorkflowGeneration;
        if (manual) {
            m_pendingStartupDeviceTabRedirect = false;
            hideConnectingDialog();
            hideFailureSheet();
            rootLog(kRootTag + QStringLiteral("手动设备选择已接管HTTP连接流程"));
        }
    }
    const bool primary = m_deps.status->primaryControlAvailable();
    if (primary != m_lastPrimaryControlAvailable) {
        m_lastPrimaryControlAvailable = primary;
        // Must come before contextKey() below: the new request then carries the new epoch, while
        // requests from before the change no longer match.
        ++m_connectionFeedbackEpoch;
        if (!primary && m_deps.status->confirmedHttpFailure() && m_isAppResumed)
            Async::startDetached(showReconnectFailureFeedbackNow(QStringLiteral("http_main_unavailable"), contextKey()),
                                 "lost control feedback");
    }
    if (primary) {
        hideFailureSheet();
        if (m_connectingDialogVisible && m_isAppResumed) hideConnectingDialog();
        // This and the stop below go out on every call, not just on a change, so receivers have to
        // tolerate repeated starts and stops.
        emit foregroundPollStartRequested(QStringLiteral("provider_state_connected"));
    } else {
        emit foregroundPollStopRequested(QStringLiteral("provider_state_disconnected"));
    }
    const bool recovery = m_deps.status->recoveryActive();
    // The start of recovery switches to the recovery limit, and its end goes to
    // handleRecoveryCompleted. Outside recovery, a state change with the dialog open restarts the
    // limit. While recovery goes on no branch applies, so further notifications do not prolong its
    // limit.
    if (recovery && !m_lastRecoveryActive) scheduleConnectingDialogTimeout(true);
    else if (!recovery && m_lastRecoveryActive) handleRecoveryCompleted();
    else if (!recovery && m_connectingDialogVisible) scheduleConnectingDialogTimeout();
    // Updated last, because the branches above compare against the previous value.
    m_lastRecoveryActive = recovery;
}

void AppRootState::handleRecoveryCompleted() {
    // In the background the dialog and sheet are left alone; the resume workflow looks at the
    // connection again.
    if (!m_isAppResumed) return;
    hideConnectingDialog();
    if (m_deps.status->primaryControlAvailable()) return hideFailureSheet();
    // Recovery ending without control is not enough: the HTTP failure must be confirmed and no
    // sheet may be open already.
    if (!m_failureSheetVisible && m_deps.status->confirmedHttpFailure())
        Async::startDetached(showReconnectFailureFeedbackNow(QStringLiteral("recovery_completed"), contextKey()),
                             "recovery feedback");
}

void AppRootState::handleWebSocketStatus(WebSocketConnectionStatus status) {
    if (m_disposed || m_lastWebSocketStatus == status) return;
    // Stored even while the app is hidden, so the same status reported again after resume counts
    // as seen. The context key is taken below at the time of the event, before any wait.
    m_lastWebSocketStatus = status;
    if (!m_isAppResumed) return;
    Async::startDetached(handleWebSocketStatusWhenReady(status, contextKey()), "WebSocket status");
}

QCoro::Task<> AppRootState::handleWebSocketStatusWhenReady(WebSocketConnectionStatus status, QString key) {
    using Ws = WebSocketConnectionStatus;
    QPointer<AppRootState> self(this);
    co_await waitForUiReady();
    // If the status has changed during the wait, this run is outdated and the newer status gets
    // its own.
    if (!self || m_disposed || m_deps.status->webSocketStatus() != status) co_return;
    // With no realtime link requested, a missing one is no trouble to report: a dialog may be
    // closed here but not opened.
    if (!m_deps.status->realtimeRequested()) {
        if (status == Ws::disconnected || status == Ws::failed) hideConnectingDialog();
        co_return;
    }
    if (status == Ws::connected) hideFailureSheet();
    // showConnectingDialog closes the failure sheet, so without this exit each automatic retry
    // would wipe the message before the user has dealt with it.
    if (m_failureSheetVisible && (status == Ws::connecting || status == Ws::reconnecting)) co_return;
    if (shouldSuppressConnectingDialog()) {
        // Suppression stops a new dialog from opening. One that is already open stays during
        // connecting states and closes on the settled ones.
        if (status != Ws::connecting && status != Ws::reconnecting) hideConnectingDialog();
        co_return;
    }
    switch (status) {
    case Ws::connecting:
    case Ws::reconnecting:
        // A workflow that holds the flag decides about the dialog itself.
        if (!m_isReconnectInProgress) showConnectingDialog();
        break;
    case Ws::connected: hideConnectingDialog(); break;
    case Ws::disconnected:
        // While recovery runs, a dropped or failed socket is an expected step, so the dialog stays
        // until handleRecoveryCompleted or the time-out closes it.
        if (!m_deps.status->recoveryActive()) hideConnectingDialog();
        break;
    case Ws::failed:
        if (!m_deps.status->recoveryActive()) hideConnectingDialog();
        if (!m_deps.status->recoveryActive() && !m_deps.status->manualSelectionActive())
            co_await showReconnectFailureFeedbackNow(QStringLiteral("websocket_failed"), key);
        break;
    }
}

void AppRootState::handleApiCompatibilityEvent(const QString& method, const QString& path, std::optional<int> status) {
    // A request without a status is logged with a dash: GET, /info and no status give "GET /info
    // status=-".
    const QString where = method + u' ' + path + QStringLiteral(" status=") +
                          (status ? QString::number(*status) : QStringLiteral("-"));
    if (!m_uiReady || m_disposed) {
        // Events that come before the UI is ready are logged and dropped, not queued for later.
        rootLog(QStringLiteral("[ApiCompatibility] snack bar skipped: messenger is not ready ") + where);
        return;
    }
    rootLog(QStringLiteral("[ApiCompatibility] show firmware snack bar: ") + where);
    m_snackBarMessage = m_deps.services->text(FirmwareNoticeRules::messageKeyFor(path));
    m_snackBarTimer->start(kSnackBarMs);  // a new event replaces the shown one and gets its full time
    emit snackBarChanged();
}

// An empty message means that no snack bar is shown. The timer is stopped here too, so a call
// before it runs out leaves no later tick behind.
void AppRootState::snackBarTimedOut() {
    m_snackBarTimer->stop();
    if (m_snackBarMessage.isEmpty()) return;
    m_snackBarMessage.clear();
    emit snackBarChanged();
}

void AppRootState::handleDeviceDisconnected() {
    // Polling is told to stop before the reset is requested, so directly connected receivers
    // handle them in that order.
    emit foregroundPollStopRequested(QStringLiteral("device_disconnected"));
    emit deviceStateResetRequested(QStringLiteral("device_disconnected"));
}

void AppRootState::handleHttpMainConnected(const QString& reason) {
    if (!m_disposed) emit foregroundPollStartRequested(reason);
}

// ---- delegated reconnect -----------------------------------------------------------

bool AppRootState::isSameDelegatedTarget(const ServiceInfo& a, const ServiceInfo& b) {
    // A missing serial number counts as empty. When both sides have one it decides alone, so "A1 "
    // and "A1" match even at different addresses. If either is empty, the addresses are compared
    // instead.
    const QString snA = a.sn.value_or(QString()).trimmed(), snB = b.sn.value_or(QString()).trimmed();
    if (!snA.isEmpty() && !snB.isEmpty()) return snA == snB;
    return a.address == b.address;
}

void AppRootState::scheduleDelegatedReconnect(const ServiceInfo& target) {
    if (m_disposed) return;
    // A new target, or one stored after the last was cleared, starts with a full set of attempts.
    // Asking again for the same target keeps its count, so repeated requests do not get round the
    // limit.
    if (!m_delegatedTarget || !isSameDelegatedTarget(*m_delegatedTarget, target)) m_delegatedAttempts = 0;
    m_delegatedTarget = target;
    Async::startDetached(runDelegatedReconnectIfPossible(), "delegated reconnect");
}

// Runs one attempt at a time; a request that arrives during an attempt just replaces the stored
// target. If control is already there the target has served its purpose and is dropped.
QCoro::Task<> AppRootState::runDelegatedReconnectIfPossible() {
    if (m_disposed || m_isDelegatedReconnectRunning || !m_delegatedTarget) co_return;
    if (m_deps.status->primaryControlAvailable()) {
        m_delegatedTarget.reset();
        m_delegatedAttempts = 0;
        co_return;
    }
    const bool busy = m_isReconnectInProgress || m_deps.status->manualSelectionActive() || m_deps.status->olderProviderConnecting() ||
                      m_deps.status->sessionConnecting() || m_deps.status->recoveryActive();
    if (busy) {
        rootLog(kRootTag + QStringLiteral("Delegate reconnect deferred: app/provider busy"));
        // Waiting for others costs no attempt, since the counter rises only right before a real
        // connect. A target may thus be put off many times and still have its tries left.
        retryDelegatedReconnectLater();
        co_return;
    }
    if (m_delegatedAttempts >= kDelegatedMaxAttempts) {
        rootLog(kRootTag + QStringLiteral("Delegate reconnect stopped after 5 attempts"));
        m_delegatedTarget.reset();
        co_return;
    }
    QPointer<AppRootState> self(this);
    m_isDelegatedReconnectRunning = m_isReconnectInProgress = true;
    ++m_delegatedAttempts;
    // A copy, because scheduleDelegatedReconnect or dispose can replace or clear the stored target
    // while the connect is awaited. It also serves below to tell whether the target is still the
    // one tried.
    const ServiceInfo tried = *m_delegatedTarget;
    rootLog(kRootTag + QStringLiteral("Delegate reconnect started by DeviceSession"));
    const bool connected = co_await m_deps.commands->connectToDevice(tried);
    if (!self) co_return;
    // Released before the result is handled, so the next attempt does not find its own flags and
    // count itself as busy.
    m_isDelegatedReconnectRunning = m_isReconnectInProgress = false;
    if (connected || m_deps.status->primaryControlAvailable()) {
        // A different player stored meanwhile keeps its own turn.
        if (!m_delegatedTarget || isSameDelegatedTarget(*m_delegatedTarget, tried)) {
            m_delegatedTarget.reset();
            m_delegatedAttempts = 0;
        }
    } else {
        retryDelegatedReconnectLater();
    }
}

void AppRootState::retryDelegatedReconnectLater() {
    // dispose has already stopped this timer, so a coroutine that finishes later must not start it
    // again.
    if (!m_disposed) m_delegatedRetryTimer->start(kDelegatedRetryMs);
}

// ---- lifecycle and network --------------------------------------------------------

void AppRootState::setWindowInForeground(bool foreground) {
    if (m_disposed || foreground == m_isAppResumed) return;
    // Set before anything else, because the redirect and dialog code called below tests
    // m_isAppResumed.
    m_isAppResumed = foreground;
    emit appForegroundChanged();
    if (!foreground) {
        // Feedback requested before the app was hidden carries the old epoch, so it does not
        // surface as a failure sheet after the return.
        ++m_connectionFeedbackEpoch;
        m_deps.commands->setAppForeground(false);
        emit foregroundPollStopRequested(QStringLiteral("app_hidden"));
        // An earlier time is kept until a resume workflow reaches its end and resets it.
        if (!m_backgroundedAtMs) m_backgroundedAtMs = m_clock.nowMs();
        rootLog(kRootTag + QStringLiteral("App hidden"));
        return;
    }
    m_deps.commands->setAppForeground(true);
    m_deps.services->refreshUpdateDownloadStatus();
    emit foregroundPollStartRequested(QStringLiteral("app_resumed"));
    // Handled before the resume workflow starts, so a failed start-up leads to the device tab
    // first.
    consumePendingStartupAutoConnectFailureRedirect();
    rootLog(kRootTag + QStringLiteral("App resumed, validating WebSocket state"));
    Async::startDetached(handleAppResumed(), "resume workflow");
}

QCoro::Task<> AppRootState::handleAppResumed() {
    if (m_deps.status->manualSelectionActive()) {
        hideConnectingDialog();
        co_return;
    }
    if (m_isReconnectInProgress) {
        rootLog(kRootTag + QStringLiteral("App resumed: 已有重连进行中，跳过"));
        co_return;
    }
    QPointer<AppRootState> self(this);
    m_isReconnectInProgress = true;
    const quint64 generation = m_autoConnectWorkflowGeneration;
    bool showDialog = false;
    if (isWorkflowCurrent(generation)) {
        // Serves the log only. Hidden at 5000 ms and back at 65500 ms gives 60500 / 1000 = 60, as
        // integer division drops the rest.
        const qint64 away = m_backgroundedAtMs ? (m_clock.nowMs() - *m_backgroundedAtMs) / 1000 : 0;
        rootLog(kRootTag + QStringLiteral("App was in background for: ") + QString::number(away) + u's');
        co_await waitForUiReady();
        if (!self) co_return;
        if (isWorkflowCurrent(generation)) {
            // With a current device the dialog depends on whether control is missing. With none, a
            // saved device is enough, since there is something to connect to; with neither, the
            // check below runs without a dialog.
            showDialog = m_deps.status->hasCurrentDevice() ? !m_deps.status->primaryControlAvailable() : m_deps.status->hasSavedDevice();
            if (showDialog) showConnectingDialog();
            rootLog(kRootTag + QStringLiteral("App resume: checking HTTP main connection"));
            co_await m_deps.commands->ensurePrimaryControl(HttpMainConnectionOrigin::resumeAuto);
            if (!self) co_return;
            if (isWorkflowCurrent(generation)) rootLog(kRootTag + QStringLiteral("Resume connection workflow completed"));
        }
    }
    // Stale workflows come through here as well, so the dialog, the background time and the flag
    // are settled on every path past the QPointer tests.
    if (m_deps.status->primaryControlAvailable()) hideConnectingDialog();
    else if (showDialog) maybeHideConnectingDialog();
    m_backgroundedAtMs.reset();
    m_isReconnectInProgress = false;
}

void AppRootState::handleConnectivity(const QList<ConnectivityPlugin::Result>& results) {
    // An identical list is ignored, which keeps one network change from starting two reconnects.
    // With no earlier report the previous list is taken as None.
    if (m_disposed || (m_lastConnectivity && *m_lastConnectivity == results)) return;
    const QList<ConnectivityPlugin::Result> previous =
        m_lastConnectivity.value_or(QList<ConnectivityPlugin::Result>{ConnectivityPlugin::Result::None});
    rootLog(kRootTag + QStringLiteral("Connectivity changed: ") + connectivityText(previous) + QStringLiteral(" -> ") +
            connectivityText(results));
    m_lastConnectivity = results;
    // Restored means a step from offline to online. A change from one kind of network to another
    // has no None in the previous list and does not start a reconnect.
    const bool restored = previous.contains(ConnectivityPlugin::Result::None) &&
                          !results.contains(ConnectivityPlugin::Result::None);
    // While the start-up connect is still pending it covers this case, so the change is recorded
    // but starts nothing.
    if (restored && !m_startupAutoConnectPending) {
        rootLog(kRootTag + QStringLiteral("Network restored, attempting to reconnect"));
        Async::startDetached(handleNetworkRestored(), "network restore");
    }
}

QCoro::Task<> AppRootState::handleNetworkRestored() {
    if (m_deps.status->manualSelectionActive()) co_return;
    if (m_isReconnectInProgress) {
        rootLog(kRootTag + QStringLiteral("Network restored: 已有重连进行中，跳过"));
        co_return;
    }
    QPointer<AppRootState> self(this);
    // Held through the pause below, so a resume or manual reconnect in that time gives way to this
    // one. No dialog is opened on this path.
    m_isReconnectInProgress = true;
    const quint64 generation = m_autoConnectWorkflowGeneration;
    co_await m_clock.sleep(kNetworkRestoreWaitMs);
    if (!self) co_return;
    // Manual selection or a dismissal during the pause makes the workflow stale. The check is then
    // skipped, but the flag is still released below.
    if (isWorkflowCurrent(generation)) {
        rootLog(kRootTag + QStringLiteral("Network restored, checking HTTP main connection"));
        co_await m_deps.commands->ensurePrimaryControl(HttpMainConnectionOrigin::resumeAuto);
        if (!self) co_return;
    }
    m_isReconnectInProgress = false;
}

void AppRootState::dispose() {
    if (m_disposed) return;
    // Set before the signal at the end, so handlers that call back into this object and coroutines
    // that wake later find it disposed. Stopping the timers and clearing the target leaves nothing
    // that would begin another attempt.
    m_disposed = true;
    m_connectingTimeout->stop();
    m_snackBarTimer->stop();
    m_delegatedRetryTimer->stop();
    m_delegatedTarget.reset();
    m_delegatedAttempts = 0;
    emit foregroundPollStopRequested(QStringLiteral("dispose"));
}
#include "moc_app_root_state.cpp"
