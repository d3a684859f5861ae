/*
 * Drives the DAC from first connection to a list of Wi-Fi networks in one coroutine: connect,
 * enter set-up mode, wait for confirmation, fetch the list. start() and retry() both launch it,
 * and m_loadingInProgress lets one run at a time. Every state change is announced through the
 * single changed signal, from which the page reads its text, error and list. Picking a network
 * only emits a signal; the set-up itself happens elsewhere.
 */
#include "presentation/screens/dac_setup/wifi_network_list_controller.h"
#include "core/async/detached_task.h"
#include "data/services/ble/fsapi_service.h"
#include "presentation/screens/dac_setup/ble_setup_error_text.h"
#include <QPointer>
#include <algorithm>

WifiNetworkListController::WifiNetworkListController(FsapiService& service, BleDevice device, S catalogue, QObject* parent)
    : QObject(parent), m_service(service), m_device(std::move(device)), m_s(std::move(catalogue)) {}

WifiNetworkListController::~WifiNetworkListController() {
    // Set-up mode is not left on this path; the link is released.
    Async::startDetached(m_service.disconnect(), "release the DAC set-up link");
}

QString WifiNetworkListController::loadingText() const {
    if (m_progressMessage) return *m_progressMessage;
    return m_connected ? m_s.gettingWifiList() : m_s.clickConnectOnDeviceToContinue();
}

QVariantList WifiNetworkListController::networks() const {
    QVariantList out;
    for (const WifiNetwork& n : m_networks) out << QVariantMap{{"ssid", n.ssid}, {"encrypted", n.encrypted}};
    return out;
}

bool WifiNetworkListController::showsOpenHotspotTip() const {
    return std::any_of(m_networks.begin(), m_networks.end(), [](const WifiNetwork& n) { return !n.encrypted; });
}

void WifiNetworkListController::start() {
    // A page that calls start() again does not reload; only retry() runs the load a second time.
    if (m_didStartLoading) return;
    m_didStartLoading = true;
    Async::startDetached(connectAndGetWifiList(false), "load the DAC's Wi-Fi list");
}

void WifiNetworkListController::retry() {
    Async::startDetached(connectAndGetWifiList(true), "load the DAC's Wi-Fi list again");
}

void WifiNetworkListController::selectNetwork(const QString& ssid, bool encrypted) {
    m_selectedSsid = ssid;
    emit changed();
    if (encrypted) emit openPassword(ssid);
    else emit configureOpenNetwork(ssid);
}

// Emits changed while m_loadingInProgress is still set, as the callers clear it afterwards. A
// retry() called directly from that signal is therefore ignored.
void WifiNetworkListController::fail(const QString& message) {
    m_errorMessage = message;
    m_loading = false;
    m_progressMessage.reset();
    emit changed();
}

QCoro::Task<> WifiNetworkListController::connectAndGetWifiList(bool updateLoadingState) {
    // The page can be left during any wait, which destroys this controller. Each co_await is
    // followed by a check of self before a member is touched; a new step needs the same check.
    QPointer<WifiNetworkListController> self(this);
    if (m_loadingInProgress) co_return;
    m_loadingInProgress = true;
    if (updateLoadingState) {
        m_loading = true;
        m_errorMessage.reset();
        m_progressMessage.reset();
        emit changed();
    }
    const auto connected = co_await m_service.connect(m_device);
    if (!self) co_return;
    if (!connected) {
        fail(BleSetupErrorText::localize(connected.error(), m_s));
        m_loadingInProgress = false;
        co_return;
    }
    m_connected = true;
    emit changed();
    const bool setupMode = co_await m_service.enterSetupMode();
    if (!self) co_return;
    if (!setupMode) {
        fail(m_s.connectionFailed());
        m_loadingInProgress = false;
        co_return;
    }
    m_progressMessage = m_s.deviceSetupConfirmInstruction();
    emit changed();
    const bool confirmed = co_await m_service.waitForSetupReadyForWifiList(FsapiService::kConfirmTimeoutMs);
    if (!self) co_return;
    if (!confirmed) {
        // The link is not dropped on this failure; a retry goes through connect again with the
        // same service.
        fail(m_s.deviceSetupConfirmRequiredRetry());
        m_loadingInProgress = false;
        co_return;
    }
    m_progressMessage = m_s.gettingWifiList();
    emit changed();
    const QList<WifiNetwork> list = co_await m_service.setupGetWifiList();
    if (!self) co_return;
    // An empty list also counts as a finished load: loading ends and no error is set.
    m_networks = list;
    m_loading = false;
    m_progressMessage.reset();
    m_loadingInProgress = false;
    emit changed();
}
#include "moc_wifi_network_list_controller.cpp"
