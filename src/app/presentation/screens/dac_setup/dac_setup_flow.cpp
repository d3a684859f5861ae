/*
 * Builds and tears down the page controllers of one DAC set-up as the user moves between pages. A
 * scanned device's id leads to a provisioning service and a Wi-Fi list on top of it, and the
 * password and open-network controllers then borrow that same service. A non-null m_fsapi marks an
 * open device: without it no password controller can be made. Controllers must go before the
 * service they hold by reference, and stageChanged tells QML to read the pointers again.
 */
#include "presentation/screens/dac_setup/dac_setup_flow.h"
#include "app_localizations.h"
#include "data/services/ble/dac_setup_lan.h"
#include "data/services/ble/fsapi_service.h"
#include "presentation/screens/dac_setup/ble_device_scan_controller.h"
#include "presentation/screens/dac_setup/dac_setup_services.h"
#include "presentation/screens/dac_setup/wifi_network_list_controller.h"
#include "presentation/screens/dac_setup/wifi_password_controller.h"
#include "presentation/widgets/app_clock.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include <QLocale>
#include <QQmlEngine>

namespace {
// QML may take ownership of a parentless QObject returned from an invokable and delete it at
// garbage collection. Marking it as C++-owned leaves deletion to the unique_ptr here.
template <class T>
T* keptByCpp(T* object) {
    if (object) QQmlEngine::setObjectOwnership(object, QQmlEngine::CppOwnership);
    return object;
}
}  // namespace

DacSetupFlow::DacSetupFlow(QObject* parent) : DacSetupFlow(AppClock::forPages(), parent) {}

DacSetupFlow::DacSetupFlow(Clock& clock, QObject* parent) : QObject(parent), m_clock(clock) {}

DacSetupFlow::~DacSetupFlow() {
    // The controllers lean on the service; they go first.
    m_openNetwork.reset();
    m_password.reset();
    m_wifiList.reset();
    m_fsapi.reset();
    m_scan.reset();
}

// The open device is closed first because its service works over the old services' central. Null
// leaves the flow without a scan controller.
void DacSetupFlow::setServices(DacSetupServices* services) {
    if (m_services == services) return;
    closeDevice();
    m_scan.reset();
    m_services = services;
    if (m_services) m_scan.reset(keptByCpp(new BleDeviceScanController(m_services->central())));
    emit servicesChanged();
}

void DacSetupFlow::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    emit localeNameChanged();
}

void DacSetupFlow::setDeviceModel(const QString& model) {
    if (m_deviceModel == model) return;
    m_deviceModel = model;
    emit deviceModelChanged();
}

WifiNetworkListController* DacSetupFlow::openDevice(const QString& deviceId) {
    if (!m_services || !m_scan) return nullptr;
    closeDevice();
    const BleDevice device = m_scan->device(deviceId);
    // The earlier device is already closed by now, so an id that yields no device still ends the
    // previous Wi-Fi page.
    if (device.id.isEmpty()) return nullptr;
    m_deviceTitle = device.platformName.trimmed().isEmpty() ? DacSetupLan::kDefaultModelName
                                                            : device.platformName.trimmed();
    m_fsapi = std::make_unique<FsapiService>(m_services->central(), m_clock);
    // The catalogue is looked up once here and handed over, so a later setLocaleName reaches only
    // controllers made afterwards and gate().
    m_wifiList.reset(keptByCpp(new WifiNetworkListController(*m_fsapi, device, lookupS(QLocale(m_localeName)))));
    m_selectedDevice = device;
    emit stageChanged();
    return m_wifiList.get();
}

void DacSetupFlow::closeDevice() {
    if (!m_fsapi) return;
    m_openNetwork.reset();
    m_password.reset();
    m_wifiList.reset();  // lets the link go
    m_fsapi.reset();
    emit stageChanged();
}

std::unique_ptr<WifiPasswordController> DacSetupFlow::makePassword(const QString& ssid) {
    if (!m_services || !m_fsapi) return nullptr;
    return std::unique_ptr<WifiPasswordController>(keptByCpp(new WifiPasswordController(
        *m_fsapi, m_services->handOver(), m_selectedDevice, ssid, m_deviceModel, lookupS(QLocale(m_localeName)))));
}

WifiPasswordController* DacSetupFlow::openPassword(const QString& ssid) {
    auto page = makePassword(ssid);
    if (!page) return nullptr;
    // The new controller replaces the old one only once it exists; a null result above leaves the
    // current page untouched.
    m_password = std::move(page);
    emit stageChanged();
    return m_password.get();
}

void DacSetupFlow::closePassword() {
    if (!m_password) return;
    m_password.reset();
    emit stageChanged();
}

void DacSetupFlow::configureOpenNetwork(const QString& ssid) {
    if (m_openNetwork && m_openNetwork->connecting()) return;
    auto run = makePassword(ssid);
    if (!run) return;
    m_openNetwork = std::move(run);
    // Announced before the run starts, so QML can attach to the new controller before it emits
    // connectingChanged or failed.
    emit stageChanged();
    m_openNetwork->connectOpenNetwork();
}

QString DacSetupFlow::gate(const QString& text) const {
    return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_localeName)), text);
}
#include "moc_dac_setup_flow.cpp"
