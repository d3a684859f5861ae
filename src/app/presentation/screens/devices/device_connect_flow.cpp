#include "presentation/screens/devices/device_connect_flow.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/realtime/web_socket_service.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "presentation/screens/devices/connection_diagnostic_sheet_host.h"
#include "presentation/screens/devices/connection_diagnostic_utils.h"
#include "data/services/session/device_session.h"
#include "providers/toast_utils.h"
#include <exception>

DeviceConnectFlow::Session DeviceConnectFlow::rootSession() {
    Session session;
    MyApp* root = MyApp::current();
    if (!root) return session;
    DeviceSession* provider = &root->deviceSession();
    WebSocketService* webSocket = &root->webSocket();
    QmlCatalogue* catalogue = &root->catalogue();
    ToastUtils* toasts = &root->toasts();
    Clock* clock = &root->clock();
    session.connectDevice = [provider](ServiceInfo device, CancelToken handle) {
        DeviceSession::ConnectOptions options;
        const bool hasSerial = !DiscoveryKeys::trimmedSerial(device).isEmpty();
        options.origin = HttpMainConnectionOrigin::manualDeviceList;
        options.requireExpectedIdentity = hasSerial;
        options.allowRoutedPrivateNetwork = hasSerial;
        options.preemptAutomaticConnection = true;
        options.cancellationHandle = handle;
        return provider->connectToDevice(std::move(device), options);
    };
    session.connectAddress = [provider](QString address, CancelToken handle) {
        return provider->connectToDeviceByIp(std::move(address), handle);
    };
    session.sessionBusy = [provider] {
        return (provider->isConnecting() && !provider->isAutomaticHttpConnectionActive()) || provider->isSwitchingDevice();
    };
    session.failureReason = [provider] {
        const QString diagnostic = provider->connectionDiagnosticMessage();
        return diagnostic.isEmpty() ? provider->errorMessage() : diagnostic;
    };
    session.catalogue = [catalogue] { return S(catalogue->catalogue()); };
    session.describeFailure = [catalogue, webSocket](const QString& reason) {
        return ConnectionDiagnosticUtils::buildDescription(
            S(catalogue->catalogue()), ConnectionDiagnosticUtils::stateOf(*webSocket),
            reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
    };
    session.toast = [toasts, clock](const QString& text, qint64 delayMs) {
        if (delayMs <= 0) return toasts->show(text);
        // Tied to the toast host, not the page: the tab shell replaces the page meanwhile.
        clock->singleShot(delayMs, toasts, [toasts, text] { toasts->show(text); });
    };
    session.sheet = &root->connectionDiagnosticSheet();
    return session;
}

DeviceConnectFlow::DeviceConnectFlow(QObject* parent) : QObject(parent) { setSession(rootSession()); }

DeviceConnectFlow::~DeviceConnectFlow() { disposePage(); }

void DeviceConnectFlow::setSession(Session session) {
    if (m_session.sheet) disconnect(m_session.sheet, nullptr, this, nullptr);
    m_session = std::move(session);
    if (m_session.sheet)
        connect(m_session.sheet, &ConnectionDiagnosticSheetHost::reconnectRequested, this,
                &DeviceConnectFlow::onReconnectRequested);
}

bool DeviceConnectFlow::busy() const {
    return m_connecting || (m_session.sessionBusy && m_session.sessionBusy());
}

void DeviceConnectFlow::toast(const QString& text, qint64 delayMs) {
    if (m_session.toast) m_session.toast(text, delayMs);
}

S DeviceConnectFlow::catalogue() const { return m_session.catalogue ? m_session.catalogue() : S(); }

void DeviceConnectFlow::connectToDevice(const ServiceInfo& device) { start({device, {}}); }

void DeviceConnectFlow::connectToAddress(const QString& address) { start({std::nullopt, address}); }

void DeviceConnectFlow::setCancelReasons(const QString& dismissed, const QString& disposed) {
    m_dismissReason = dismissed;
    m_disposeReason = disposed;
}

void DeviceConnectFlow::start(Target target, bool fromRetry) {
    if (busy()) {
        toast(catalogue().connectingInProgress());
        if (fromRetry) emit abandoned();
        return;
    }
    if (m_session.sheet) m_session.sheet->dismissIfVisible();
    if (m_disposed || m_dialog) return;
    m_dialog = std::make_shared<Dialog>();
    m_connecting = true;
    emit stateChanged();
    Async::startDetached(run(std::move(target), m_dialog), "device connect from page");
}

QCoro::Task<> DeviceConnectFlow::run(Target target, std::shared_ptr<Dialog> dialog) {
    QPointer<DeviceConnectFlow> self(this);
    const Session session = m_session;
    bool connected = false;
    std::optional<QString> thrown;
    try {
        connected = target.device ? co_await session.connectDevice(*target.device, dialog->handle)
                                  : co_await session.connectAddress(target.address, dialog->handle);
    } catch (const std::exception& error) {
        thrown = QString::fromUtf8(error.what());
    }
    if (!self || m_disposed) co_return;
    if (m_dialog == dialog) {
        m_dialog.reset();
        m_connecting = false;
        emit stateChanged();
    }
    if (dialog->dismissedByUser) co_return;  // the user gave up: no sheet, no toast
    const S s = session.catalogue ? session.catalogue() : S();
    if (thrown) {
        emit failed();
        toast(s.connectionFailedWithReason(*thrown));
    } else if (connected) {
        m_lastFailed.reset();
        emit navigateHome();
        toast(target.device ? s.toastDeviceConnectedSuccess() : s.connectSuccess(), kSuccessToastDelayMs);
    } else {
        const QString reason = session.failureReason ? session.failureReason() : QString();
        const QString description = session.describeFailure ? session.describeFailure(reason) : reason;
        qCInfo(lcUi).noquote() << "[DeviceListScreen] connect failed:" << reason;
        m_lastFailed = target;
        emit failed();
        if (session.sheet) session.sheet->show(description, this);
    }
}

void DeviceConnectFlow::dismissDialogByUser() {
    if (!m_dialog) return;
    m_dialog->dismissedByUser = true;
    m_dialog->handle.cancel(m_dismissReason);
    m_dialog.reset();
    m_connecting = false;
    emit stateChanged();
    emit abandoned();
}

void DeviceConnectFlow::disposePage() {
    if (m_disposed) return;
    m_disposed = true;
    if (m_dialog) {
        m_dialog->handle.cancel(m_disposeReason);
        m_dialog.reset();
    }
}

void DeviceConnectFlow::onReconnectRequested(QObject* owner) {
    if (owner != this || !m_lastFailed) return;
    start(*m_lastFailed, true);
}
