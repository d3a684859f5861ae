#include "presentation/screens/devices/app_devices_gateway.h"
#include "providers/device_settings_provider.h"
#include "presentation/widgets/device_player_volume.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/net/network_utils.h"
#include "core/net/system_bus_network_manager_properties.h"
#include "core/net/wifi_network_name_reader.h"
#include "data/services/device_api/api_service.h"
#include "data/services/commands/remote_key_commands.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "data/services/preferences/dac_device_state_store.h"
#include "data/services/preferences/preferences_utils.h"
#include "data/services/realtime/web_socket_service.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "platform/connectivity_plugin.h"
#include "platform/preferences_plugin.h"
#include "presentation/screens/devices/connection_diagnostic_utils.h"
#include "presentation/screens/devices/devices_services.h"
#include "providers/dac_device_provider.h"
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include "data/services/session/device_discovery_control.h"
#include "providers/dac_volume_provider.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include <QPointer>

namespace {
const QString kSeenAddInitialKey = QStringLiteral("has_seen_device_add_initial");
}

AppDevicesGateway::AppDevicesGateway(Deps deps) : m_deps(deps) {}

AppDevicesGateway::Wiring::Wiring() = default;
AppDevicesGateway::Wiring::Wiring(Wiring&&) noexcept = default;
AppDevicesGateway::Wiring& AppDevicesGateway::Wiring::operator=(Wiring&&) noexcept = default;
AppDevicesGateway::Wiring::~Wiring() = default;

AppDevicesGateway::Wiring AppDevicesGateway::wire(MyApp& app, CurrentDeviceSource& session,
                                                   CurrentDeviceCommands& sessionCommands, DeviceDiscoveryControl& discovery,
                                                   Clock& clock, const DevicesServices::Parts& overrides,
                                                   RemoteKeyCommands* keys) {
    Wiring w;
    w.wifi = std::make_unique<WifiNetworkNameReader>(std::make_shared<SystemBusNetworkManagerProperties>(), clock);
    w.gateway = std::make_unique<AppDevicesGateway>(Deps{session, sessionCommands, discovery, app.preferences(), app.preferenceStore(), app.toasts(),
                                                         app.catalogue(), app.musicProvider(), app.api(),
                                                         app.dacDeviceProvider(), app.connectivity(), app.webSocket(),
                                                         app.networkDiagnostic(), *w.wifi, clock,
                                                         app.playerVolume(), app.deviceSettingsProvider(),
                                                         keys ? *keys : app.remoteKeyCommands()});
    AppDevicesGateway* g = w.gateway.get();
    auto pick = [](auto* override, auto* own) { return override ? override : own; };
    DevicesServices::Parts parts;
    parts.discovery = pick(overrides.discovery, static_cast<DeviceDiscoveryGateway*>(g));
    parts.connection = pick(overrides.connection, static_cast<DeviceConnectionGateway*>(g));
    parts.store = pick(overrides.store, static_cast<DeviceListStore*>(g));
    parts.dac = pick(overrides.dac, static_cast<DacGateway*>(g));
    parts.nowPlaying = pick(overrides.nowPlaying, static_cast<NowPlayingSource*>(g));
    parts.feedback = pick(overrides.feedback, static_cast<ScreenFeedback*>(g));
    parts.multiRoom = pick(overrides.multiRoom, &app.multiRoomProvider());
    parts.dacProvider = pick(overrides.dacProvider, &app.dacDeviceProvider());
    parts.dacVolume = pick(overrides.dacVolume, &app.dacVolumeProvider());
    parts.diagnosticSheet = pick(overrides.diagnosticSheet, &app.connectionDiagnosticSheet());
    w.services = std::make_unique<DevicesServices>(parts, clock);
    DevicesServices* services = w.services.get();
    session.observeCurrentDevice(services, [services] { emit services->sessionChanged(); });
    QObject::connect(&app.musicProvider(), SIGNAL(changed()), services, SIGNAL(nowPlayingChanged()));
    QObject::connect(&app.playerVolume(), &PlayerVolumeSource::volumeChanged, services, &DevicesServices::nowPlayingChanged);
    QObject::connect(&app.dacDeviceProvider(), &DacDeviceProvider::changed, services, &DevicesServices::dacChanged);
    return w;
}

// DeviceDiscoveryGateway

QList<ServiceInfo> AppDevicesGateway::discovered() const { return m_deps.discovery.discoveredDevices(); }
bool AppDevicesGateway::isScanning() const { return m_deps.discovery.isScanning(); }
QCoro::Task<std::optional<qint64>> AppDevicesGateway::startScan(QString reason) {
    return m_deps.discovery.startOrClaimScanning(std::move(reason));
}
void AppDevicesGateway::stopScan(QString reason, qint64 lease) {
    Async::startDetached(m_deps.discovery.stopScanning(std::move(reason), lease), "device screen scan stop");
}
int AppDevicesGateway::acquireSelectionLease() { return m_deps.discovery.acquireManualDeviceSelectionLease(); }
void AppDevicesGateway::releaseSelectionLease(int lease) { m_deps.discovery.releaseManualDeviceSelectionLease(lease); }

// DeviceConnectionGateway

std::optional<ServiceInfo> AppDevicesGateway::currentDevice() const { return m_deps.session.currentDevice(); }

bool AppDevicesGateway::currentOnline() const {
    const CurrentDeviceSource& s = m_deps.session;
    return s.hasCurrentDevice() && !s.isConnecting() && s.isReachable() && s.isHttpMainOnline();
}

bool AppDevicesGateway::sessionBusy() const {
    return m_deps.session.isConnecting() || m_deps.session.isSwitchingDevice();
}

bool AppDevicesGateway::manualConnectBusy() const {
    const CurrentDeviceSource& s = m_deps.session;
    return (s.isConnecting() && !s.isAutomaticHttpConnectionActive()) || s.isSwitchingDevice();
}

QCoro::Task<bool> AppDevicesGateway::connectDevice(ServiceInfo device, CancelToken handle) {
    DeviceConnectOptions options;
    const bool hasSerial = !DiscoveryKeys::trimmedSerial(device).isEmpty();
    options.origin = HttpMainConnectionOrigin::manualDeviceList;
    options.requireExpectedIdentity = hasSerial;
    options.allowRoutedPrivateNetwork = hasSerial;
    options.preemptAutomaticConnection = true;
    options.cancellationHandle = handle;
    return m_deps.sessionCommands.connectToDevice(std::move(device), options);
}

QCoro::Task<bool> AppDevicesGateway::connectAddress(QString address, CancelToken handle) {
    return m_deps.sessionCommands.connectToDeviceByIp(std::move(address), handle);
}

QCoro::Task<bool> AppDevicesGateway::switchToDevice(ServiceInfo device) {
    return m_deps.sessionCommands.switchToDevice(std::move(device));
}

QCoro::Task<> AppDevicesGateway::disconnect() {
    // The player hears that this controller leaves before the link goes.
    if (m_deps.session.currentDevice() && co_await m_deps.settings.sendCloseBeforeDisconnect())
        co_await m_deps.clock.sleep(kCloseSettleMs);
    co_await m_deps.sessionCommands.disconnectDevice();
}

QCoro::Task<bool> AppDevicesGateway::restartDevice(ServiceInfo device) {
    co_return (co_await m_deps.keys.restartDeviceViaWebSocket(std::move(device))).ok();
}

QCoro::Task<bool> AppDevicesGateway::standbyDevice(ServiceInfo device) {
    co_return (co_await m_deps.keys.standbyDeviceViaHttp(std::move(device))).ok();
}

QString AppDevicesGateway::failureReason() const {
    const QString diagnostic = m_deps.session.connectionDiagnosticMessage();
    return diagnostic.isEmpty() ? m_deps.session.errorMessage() : diagnostic;
}

QString AppDevicesGateway::describeFailure(const QString& reason, int sheetRetries) const {
    ConnectionDiagnosticUtils::ClientState client = ConnectionDiagnosticUtils::stateOf(m_deps.webSocket);
    client.reconnectAttempts = std::max(client.reconnectAttempts, sheetRetries);
    return ConnectionDiagnosticUtils::buildDescription(catalogue(), client,
                                                       reason.isEmpty() ? std::nullopt : std::optional<QString>(reason));
}

std::optional<QString> AppDevicesGateway::localAddress() const { return m_deps.discovery.localAddressFor({}); }
bool AppDevicesGateway::loopbackIsLan() const {
    const auto local = m_deps.discovery.localAddressFor(QStringLiteral("127.0.0.1"));
    return local && local->startsWith(QStringLiteral("127."));
}

bool AppDevicesGateway::isHeldOffline(const ServiceInfo& device) const { return m_deps.discovery.isHeldOffline(device); }

QCoro::Task<bool> AppDevicesGateway::probe(ServiceInfo device, bool isCurrent, std::optional<QString> local) {
    if (isCurrent) {
        QPointer<QObject> guard(dynamic_cast<QObject*>(&m_deps.session));  // the session, while it lives
        if (!m_deps.session.isConnecting() && !m_deps.session.isSwitchingDevice())
            co_await m_deps.sessionCommands.checkHttpMainConnectionNow(QStringLiteral("managed_device_status_refresh"));
        co_return guard && currentOnline();
    }
    // A player going into standby still answers for a few seconds: it stays offline meanwhile.
    if (isHeldOffline(device)) co_return false;
    co_return co_await NetworkUtils::isSavedDeviceHttpServiceHealthy(device.address, device.sn.value_or(QString()), local,
                                                                      int(device.httpPort()));
}

QCoro::Task<QList<NetworkDiagnosticResult>> AppDevicesGateway::diagnose(ServiceInfo device) {
    return m_deps.diagnostic.runFullDiagnostic(std::move(device));
}

// DeviceListStore

QList<QJsonObject> AppDevicesGateway::savedDevices() const { return m_deps.preferences.getRecentDevices(); }
bool AppDevicesGateway::saveSavedDevices(const QList<QJsonObject>& list) { return m_deps.preferences.saveRecentDevices(list); }
std::optional<QJsonObject> AppDevicesGateway::lastConnected() const { return m_deps.preferences.getLastConnectedDevice(); }

void AppDevicesGateway::saveLastConnected(const QJsonObject& o) {
    auto text = [&o](const char* k) {
        return o.value(QLatin1String(k)).isString() ? std::optional<QString>(o.value(QLatin1String(k)).toString())
                                                     : std::nullopt;
    };
    m_deps.preferences.saveLastConnectedDevice(o.value("name").toString(), o.value("address").toString(),
                                               int(o.value("port").toInteger()), text("model"), text("sn"));
}

void AppDevicesGateway::clearLastConnected() { m_deps.preferences.clearLastConnectedDevice(); }

Expected<QList<QJsonObject>, QString> AppDevicesGateway::configuredDacs() const {
    return DacDeviceStateStore(m_deps.store).getConfiguredDeviceInfos();
}

QVariant AppDevicesGateway::storedDacSsid(const ServiceInfo& entry) const {
    const auto record = DacDeviceStateStore(m_deps.store).findConfiguredDeviceInfo(entry);
    return record.ok() && *record ? (*record)->value(QStringLiteral("ssid")).toVariant() : QVariant();
}

bool AppDevicesGateway::hasSeenAddInitial() const { return m_deps.store.value(kSeenAddInitialKey).toBool(); }
void AppDevicesGateway::markAddInitialSeen() { m_deps.store.setValue(kSeenAddInitialKey, true); }

// DacGateway

bool AppDevicesGateway::connectedTo(const ServiceInfo& entry) const { return m_deps.dac.isConnectedTo(entry); }
bool AppDevicesGateway::connecting() const { return m_deps.dac.isConnecting(); }
QCoro::Task<bool> AppDevicesGateway::connect(ServiceInfo entry) { return m_deps.dac.connectToDevice(std::move(entry)); }
QCoro::Task<> AppDevicesGateway::disconnect(ServiceInfo entry) { return m_deps.dac.disconnectDevice(std::move(entry)); }
QCoro::Task<> AppDevicesGateway::disconnectCurrent() {
    if (m_deps.dac.isConnected()) co_await m_deps.dac.disconnectDevice();
}
QCoro::Task<Outcome<>> AppDevicesGateway::remove(ServiceInfo entry) { return m_deps.dac.removeConfiguredDevice(std::move(entry)); }
QString AppDevicesGateway::errorText() const { return m_deps.dac.errorText(); }

bool AppDevicesGateway::lanActive() const {
    // A desktop reaches the DAC over Ethernet as well as Wi-Fi.
    return m_deps.connectivity && ConnectivityPlugin::hasLan(m_deps.connectivity->checkConnectivity());
}

QCoro::Task<std::optional<QString>> AppDevicesGateway::wifiName() { return m_deps.wifi.read(); }

// NowPlayingSource

std::optional<MusicModel> AppDevicesGateway::localTrack() const { return m_deps.music.state().track.currentMusic; }
std::optional<ThirdPartyMusicInfo> AppDevicesGateway::remoteTrack() const { return m_deps.music.state().app.thirdPartyMusicInfo; }

QString AppDevicesGateway::deviceCoverUrl(const QString& coverArt) const {
    return MusicCoverUrlBuilder::build(coverArt, m_deps.api.baseUrl()).value_or(QString());
}

QString AppDevicesGateway::currentVolume() const { return m_deps.volume.currentVolume(); }
QString AppDevicesGateway::maxVolumeLimit() const { return m_deps.volume.maxVolumeLimit(); }
bool AppDevicesGateway::linearVolume() const { return m_deps.volume.linear(); }

// ScreenFeedback

S AppDevicesGateway::catalogue() const { return S(m_deps.catalogue.catalogue()); }

void AppDevicesGateway::toast(const QString& text, qint64 delayMs) {
    ToastUtils* toasts = &m_deps.toasts;
    if (delayMs <= 0) return toasts->show(text);
    // Tied to the toast host, not the page: the tab shell replaces the page meanwhile.
    m_deps.clock.singleShot(delayMs, toasts, [toasts, text] { toasts->show(text); });
}

void AppDevicesGateway::toastFor(const QString& text, qint64 durationMs) { m_deps.toasts.show(text, durationMs); }
