#pragma once
#include "app_export.h"
#include "domain/device/connection_failure_feedback_guard.h"
#include "presentation/app/root_connection_commands.h"
#include "presentation/app/root_connection_status.h"
#include "presentation/app/root_startup_services.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class ClockTimer;
class QJSEngine;
class QQmlEngine;

// The root state: the start-up sequence after the first screen reports ready
// (consent, deferred work, auto-connect, the Devices-tab redirect, the update
// check), the lifecycle and network reactions, the one global connecting
// dialog and the connection-failure sheet. QML shows what its properties say
// and reports the user's answers back; the shell, the foreground poll and the
// playback state connect to its signals.
//
// Background on the desktop: the window minimised or hidden, or
// Qt::ApplicationState suspended/hidden where the platform reports it. Losing
// focus (inactive) is not background: X11 reports it for any other window.
class APP_EXPORT AppRootState : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(bool connectingDialogVisible READ isConnectingDialogVisible NOTIFY connectingDialogVisibleChanged)
    Q_PROPERTY(bool consentDialogVisible READ isConsentDialogVisible NOTIFY consentDialogVisibleChanged)
    Q_PROPERTY(bool failureSheetVisible READ isFailureSheetVisible NOTIFY failureSheetChanged)
    Q_PROPERTY(QString failureSheetText READ failureSheetText NOTIFY failureSheetChanged)
    Q_PROPERTY(bool updateDialogVisible READ isUpdateDialogVisible NOTIFY updateDialogChanged)
    Q_PROPERTY(QVariantMap updateData READ updateData NOTIFY updateDialogChanged)
    Q_PROPERTY(bool updateForced READ isUpdateForced NOTIFY updateDialogChanged)
    Q_PROPERTY(QString snackBarMessage READ snackBarMessage NOTIFY snackBarChanged)
    Q_PROPERTY(bool hasSavedDevice READ hasSavedDevice CONSTANT)
    // The app is in front, as the window's state decides (see above).
    Q_PROPERTY(bool appInForeground READ isAppResumed NOTIFY appForegroundChanged)

public:
    static constexpr qint64 kAfterUiReadyMs = 200;
    static constexpr qint64 kAutoConnectDelayMs = 500;
    static constexpr qint64 kConnectingTimeoutMs = 15'000;
    static constexpr qint64 kRecoveryConnectingTimeoutMs = 45'000;
    static constexpr qint64 kNetworkRestoreWaitMs = 3'000;
    static constexpr qint64 kSnackBarMs = 3'000;
    static constexpr int kDeviceTabIndex = 2;
    static constexpr qint64 kDelegatedRetryMs = 800;
    static constexpr int kDelegatedMaxAttempts = 5;  // Home, Discover, Device, Search, Settings

    using UpdateOffer = RootStartupServices::UpdateOffer;

    // The failure snapshot the feedback guard decides on: a connect running
    // counts as recovery pending, an HTTP main check in flight as a check.
    ConnectionFailureFeedbackState captureFailureState() const;

    // What the root asks of the rest of the app: production passes the root's
    // AppRootServices for all three, tests their fakes.
    struct Deps {
        Clock* clock = nullptr;
        RootConnectionStatus* status = nullptr;
        RootConnectionCommands* commands = nullptr;
        RootStartupServices* services = nullptr;
    };

    explicit AppRootState(Deps deps, QObject* parent = nullptr);
    ~AppRootState() override;
    static AppRootState* create(QQmlEngine*, QJSEngine*);

    bool isConnectingDialogVisible() const { return m_connectingDialogVisible; }
    bool isConsentDialogVisible() const { return m_consentDialogVisible; }
    bool isFailureSheetVisible() const { return m_failureSheetVisible; }
    QString failureSheetText() const { return m_failureSheetText; }
    bool isUpdateDialogVisible() const { return m_updateOffer.has_value(); }
    QVariantMap updateData() const;
    bool isUpdateForced() const { return m_updateOffer && m_updateOffer->forced; }
    QString snackBarMessage() const { return m_snackBarMessage; }
    bool hasSavedDevice() const { return m_deps.status->hasSavedDevice(); }

    bool isUiReady() const { return m_uiReady; }
    bool isAppResumed() const { return m_isAppResumed; }
    bool isStartupAutoConnectPending() const { return m_startupAutoConnectPending; }
    bool isReconnectInProgress() const { return m_isReconnectInProgress; }
    bool isDeviceTabRedirectPending() const { return m_pendingStartupDeviceTabRedirect; }
    quint64 workflowGeneration() const { return m_autoConnectWorkflowGeneration; }
    qint64 connectingDialogTimeoutMs() const;  // 0 when no time-out runs

    // ---- from QML ------------------------------------------------------------
    // The first screen is up; true when nothing is saved (first device set-up).
    Q_INVOKABLE void markUiReady(bool initialDeviceSetup);
    Q_INVOKABLE void answerConsent(bool accepted);
    // The user tapped outside the connecting dialog.
    Q_INVOKABLE void connectingDialogDismissedByUser();
    Q_INVOKABLE void failureSheetClosed();
    Q_INVOKABLE void retryFromFailureSheet();
    Q_INVOKABLE void updateDialogClosed();
    Q_INVOKABLE void snackBarTimedOut();
    // The user asks to pick a player again: every route gives way to the Devices tab.
    Q_INVOKABLE void openDeviceTab();
    // Window visibility as the desktop reports it (see the class comment).
    Q_INVOKABLE void setWindowInForeground(bool foreground);

    // ---- from the app's objects ----------------------------------------------
    void handleProviderStateChange();
    void handleWebSocketStatus(WebSocketConnectionStatus status);
    void handleConnectivity(const QList<ConnectivityPlugin::Result>& results);
    void handleApiCompatibilityEvent(const QString& method, const QString& path, std::optional<int> status);
    void handleDeviceDisconnected();
    // The session asks the root to reconnect to its player at a new address.
    void scheduleDelegatedReconnect(const ServiceInfo& target);
    int delegatedReconnectAttempts() const { return m_delegatedAttempts; }
    bool hasDelegatedReconnectTarget() const { return m_delegatedTarget.has_value(); }
    void handleHttpMainConnected(const QString& reason);
    void dispose();

signals:
    void connectingDialogVisibleChanged();
    void consentDialogVisibleChanged();
    void failureSheetChanged();
    void updateDialogChanged();
    void snackBarChanged();
    void appForegroundChanged();
    void consentAnswered(bool accepted);
    // Replace every route by the tab shell on this tab (the Devices tab).
    void deviceTabRequested(int tabIndex);
    // The foreground device poll's start and stop points, with their reasons.
    void foregroundPollStartRequested(const QString& reason);
    void foregroundPollStopRequested(const QString& reason);
    // The playback, search and favourite state should be emptied (device gone).
    void deviceStateResetRequested(const QString& reason);
    void uiReady();
    void consentSettled();

private:
    QCoro::Task<> continueStartupAfterPrivacyConsent(bool initialDeviceSetup);
    void startDeferredStartupWork();
    QCoro::Task<> waitForUiReady();
    QCoro::Task<> autoConnectOnStartupWhenUiReady();
    QCoro::Task<> autoConnectOnStartup();
    void handleStartupAutoConnectResult(bool success, bool hadSavedDevice);
    void handleRecoveryCompleted();
    QCoro::Task<> handleWebSocketStatusWhenReady(WebSocketConnectionStatus status, QString key);
    void redirectToDeviceTab();
    void consumePendingStartupAutoConnectFailureRedirect();
    QCoro::Task<> checkForUpdateOnStartup();
    QCoro::Task<> handleAppResumed();
    QCoro::Task<> handleNetworkRestored();
    QCoro::Task<> performReconnect();
    QCoro::Task<> runDelegatedReconnectIfPossible();
    void retryDelegatedReconnectLater();
    static bool isSameDelegatedTarget(const ServiceInfo& a, const ServiceInfo& b);
    QCoro::Task<> showReconnectFailureFeedbackNow(QString entry, QString key);
    bool isWorkflowCurrent(quint64 generation) const;
    bool shouldSuppressConnectingDialog() const;
    void showConnectingDialog();
    void hideConnectingDialog();
    void maybeHideConnectingDialog();
    void scheduleConnectingDialogTimeout(bool forceRecovery = false);
    void setConnectingDialogVisible(bool visible);
    void hideFailureSheet();
    QString contextKey() const;

    Deps m_deps;
    Clock& m_clock;
    bool m_disposed = false;
    bool m_uiReady = false;
    qint64 m_uiReadyAtMs = 0;  // on m_clock
    bool m_isContinuingStartup = false;
    bool m_deferredStartupStarted = false;
    bool m_startupAutoConnectPending = true;
    bool m_isReconnectInProgress = false;
    bool m_pendingStartupDeviceTabRedirect = false;
    bool m_startupUpdateCheckDone = false;
    bool m_isStartupUpdateCheckRunning = false;
    bool m_isAppResumed = true;
    std::optional<qint64> m_backgroundedAtMs;
    quint64 m_autoConnectWorkflowGeneration = 0;
    quint64 m_connectionFeedbackEpoch = 0;
    bool m_lastPrimaryControlAvailable = false;
    bool m_lastManualSelectionActive = false;
    bool m_lastRecoveryActive = false;
    std::optional<WebSocketConnectionStatus> m_lastWebSocketStatus;
    std::optional<QList<ConnectivityPlugin::Result>> m_lastConnectivity;
    bool m_connectingDialogVisible = false;
    bool m_consentDialogVisible = false;
    bool m_failureSheetVisible = false;
    bool m_failureFeedbackRunning = false;
    QString m_failureSheetText;
    std::optional<UpdateOffer> m_updateOffer;
    QString m_snackBarMessage;
    QString m_timeoutKey;
    bool m_timeoutRecovery = false;
    bool m_consentAnswer = false;
    std::unique_ptr<ClockTimer> m_connectingTimeout;
    std::unique_ptr<ClockTimer> m_snackBarTimer;
    std::optional<ServiceInfo> m_delegatedTarget;
    int m_delegatedAttempts = 0;
    bool m_isDelegatedReconnectRunning = false;
    std::unique_ptr<ClockTimer> m_delegatedRetryTimer;
};
