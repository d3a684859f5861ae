/*
 * Runs a connect attempt from a page, from the busy check to the closing navigation, toast or
 * diagnostic sheet. start() opens a Dialog, which marks the flow as connecting, and run() carries
 * the attempt in a detached coroutine holding its own reference to that Dialog. Comparing this
 * reference with m_dialog tells a late result whether it still belongs to the current attempt. A
 * failed target is remembered, so that Reconnect on the sheet can come back through
 * onReconnectRequested() and start it again.
 */
#include "presentation/screens/devices/device_connect_flow.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include <exception>

DeviceConnectFlow::DeviceConnectFlow(QObject* parent) : QObject(parent) {}

// Cancels an attempt still in progress; harmless if the page was already disposed.
DeviceConnectFlow::~DeviceConnectFlow() { disposePage(); }

void DeviceConnectFlow::setServices(DevicesServices* services) {
    // The old sheet is released first. Otherwise a replaced sheet could still start attempts, and
    // setting the same services twice would answer one Reconnect twice.
    if (m_services && m_services->diagnosticSheet()) disconnect(m_services->diagnosticSheet(), nullptr, this, nullptr);
    m_services = services;
    if (m_services && m_services->diagnosticSheet())
        connect(m_services->diagnosticSheet(), &ConnectionDiagnosticSheetHost::reconnectRequested, this,
                &DeviceConnectFlow::onReconnectRequested);
}

DeviceConnectionGateway* DeviceConnectFlow::connection() const { return m_services ? m_services->connection() : nullptr; }

bool DeviceConnectFlow::busy() const {
    DeviceConnectionGateway* gateway = connection();
    // Covers both a running attempt and a dialog held through holdDialog(). Beyond that, a flow
    // that switches devices also waits for the session and the DAC, while the others look only at
    // manual connects.
    if (m_connecting) return true;
    if (!m_switchesDevice) return gateway && gateway->manualConnectBusy();
    return (gateway && gateway->sessionBusy()) || (m_services && m_services->dac() && m_services->dac()->connecting());
}

void DeviceConnectFlow::toast(const QString& text, qint64 delayMs) {
    // The tab stays put after a switch: its toasts need no delay.
    if (m_services && m_services->feedback()) m_services->feedback()->toast(text, m_switchesDevice ? 0 : delayMs);
}

S DeviceConnectFlow::catalogue() const {
    return m_services && m_services->feedback() ? m_services->feedback()->catalogue() : S();
}

void DeviceConnectFlow::connectToDevice(const ServiceInfo& device) {
    // A connect chosen by the user starts a new count; only onReconnectRequested() carries it
    // forward.
    m_sheetRetries = 0;
    start({device, {}});
}

void DeviceConnectFlow::connectToAddress(const QString& address) {
    m_sheetRetries = 0;
    start({std::nullopt, address});
}

void DeviceConnectFlow::setCancelReasons(const QString& dismissed, const QString& disposed) {
    m_dismissReason = dismissed;
    m_disposeReason = disposed;
}

bool DeviceConnectFlow::openDialog(bool fromRetry) {
    if (busy()) {
        toast(catalogue().connectingInProgress());
        // A retry has already closed its sheet, so the listener is told that no attempt will
        // follow.
        if (fromRetry) emit abandoned();
        return false;
    }
    // Called without an owner, so it closes a sheet opened by any other flow too.
    if (m_services && m_services->diagnosticSheet()) m_services->diagnosticSheet()->dismissIfVisible();
    if (m_disposed || m_dialog) return false;
    m_dialog = std::make_shared<Dialog>();
    m_connecting = true;
    emit stateChanged();
    return true;
}

void DeviceConnectFlow::start(Target target, bool fromRetry) {
    if (openDialog(fromRetry)) Async::startDetached(run(std::move(target), m_dialog), "device connect from page");
}

// Occupies the dialog slot without starting an attempt, so busy() stays true until
// releaseDialog(). On false nothing is held.
bool DeviceConnectFlow::holdDialog() { return openDialog(false); }

void DeviceConnectFlow::releaseDialog() {
    if (!m_dialog) return;
    m_dialog.reset();
    m_connecting = false;
    emit stateChanged();
}

QCoro::Task<> DeviceConnectFlow::run(Target target, std::shared_ptr<Dialog> dialog) {
    // The page or the services may be gone when a wait ends. These guarded copies live in the
    // coroutine frame, and self has to be tested before any member, m_disposed included.
    QPointer<DeviceConnectFlow> self(this);
    QPointer<DevicesServices> services = m_services;
    DeviceConnectionGateway* gateway = connection();
    bool connected = false;
    std::optional<QString> thrown;
    try {
        // One session at a time: the tab ends the DAC's before it switches to a player.
        if (m_switchesDevice && services && services->dac()) {
            co_await services->dac()->disconnectCurrent();
            if (!self || m_disposed || !services) co_return;
        }
        // switchToDevice() takes no cancel handle, so after a dismissal its result is only
        // discarded further down. Without a gateway connected stays false and the failure branch
        // runs.
        if (gateway && target.device)
            connected = m_switchesDevice ? co_await gateway->switchToDevice(*target.device)
                                         : co_await gateway->connectDevice(*target.device, dialog->handle);
        else if (gateway)
            connected = co_await gateway->connectAddress(target.address, dialog->handle);
    } catch (const std::exception& error) {
        // The text is carried out of the handler so that a throwing attempt goes through the same
        // checks and cleanup as the others.
        thrown = QString::fromUtf8(error.what());
    }
    if (!self || m_disposed || !services) co_return;
    // If the user dismissed attempt A and started B, m_dialog now belongs to B. A must then leave
    // it and m_connecting alone, or B would look finished while still running.
    if (m_dialog == dialog) {
        m_dialog.reset();
        m_connecting = false;
        emit stateChanged();
    }
    if (dialog->dismissedByUser) co_return;  // the user gave up: no sheet, no toast
    const S s = catalogue();
    if (thrown) {
        // The exception's words are for the log; the user reads a reason in their language.
        qCWarning(lcUi).noquote() << "[DeviceListScreen] connect threw:" << *thrown;
        emit failed();
        toast(s.connectionFailedWithReason(s.wsErrorConnectionFailed()));
    } else if (connected) {
        m_lastFailed.reset();
        m_sheetRetries = 0;
        emit navigateHome();
        toast(target.device ? s.toastDeviceConnectedSuccess() : s.connectSuccess(), kSuccessToastDelayMs);
    } else {
        const QString reason = services->connection() ? services->connection()->failureReason() : QString();
        const QString description = services->connection() ? services->connection()->describeFailure(reason, m_sheetRetries) : reason;
        qCInfo(lcUi).noquote() << "[DeviceListScreen] connect failed:" << reason;
        // Stored before the sheet opens, because its Reconnect needs the target. The exception
        // branch opens no sheet and leaves the earlier target as it was.
        m_lastFailed = target;
        emit failed();
        // Passing this as owner is what lets onReconnectRequested() recognise its own sheet. If
        // another sheet is visible, that one stays.
        if (services->diagnosticSheet()) services->diagnosticSheet()->show(description, this);
    }
}

void DeviceConnectFlow::dismissDialogByUser() {
    if (!m_dialog) return;
    // Set before cancelling, so run() finds it whenever it resumes and shows neither sheet nor
    // toast. The flag survives the reset below because run() shares the Dialog.
    m_dialog->dismissedByUser = true;
    m_dialog->handle.cancel(m_dismissReason);
    m_dialog.reset();
    m_connecting = false;
    emit stateChanged();
    emit abandoned();
}

void DeviceConnectFlow::disposePage() {
    if (m_disposed) return;
    // From here on openDialog() refuses new attempts and a resuming run() stops early. No signal
    // is emitted, as the page is going away.
    m_disposed = true;
    if (m_dialog) {
        m_dialog->handle.cancel(m_disposeReason);
        m_dialog.reset();
    }
}

void DeviceConnectFlow::onReconnectRequested(QObject* owner) {
    // The sheet is shared, so its signal can reach several flows; only the one that opened it
    // reacts.
    if (owner != this || !m_lastFailed) return;
    // The sheet counts its own Reconnects: the realtime client's count stays at
    // zero while the player does not even answer HTTP.
    m_sheetRetries = std::min(m_sheetRetries + 1, kMaxSheetRetries);
    // start() takes the target by value, so run() can clear m_lastFailed on success without
    // touching the copy in use.
    start(*m_lastFailed, true);
}
#include "moc_device_connect_flow.cpp"
