#include "presentation/screens/devices/device_screen_controller.h"
#include "core/net/system_bus_network_manager_properties.h"
#include "core/net/wifi_network_name_reader.h"
#include "platform/connectivity_plugin.h"
#include "presentation/screens/devices/dac_reconnect_network_check.h"
#include "app_localizations.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "core/net/network_utils.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/music_cover_url_builder.h"
#include "data/services/preferences/dac_device_state_store.h"
#include "data/services/preferences/preferences_utils.h"
#include "generated/l10n/qml_catalogue.h"
#include "my_app.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/multiroom/device_multi_room_controller.h"
#include "presentation/screens/devices/multiroom/multi_room_device_mapping.h"
#include "providers/multi_room_provider.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "providers/dac_device_provider.h"
#include "data/services/session/device_session.h"
#include "providers/music_provider.h"
#include "providers/toast_utils.h"
#include "domain/device/device_item_tap_decision.h"
#include <QCoroFuture>
#include <QPointer>
#include <QRegularExpression>
#include "platform/preferences_plugin.h"
#include <exception>
#include <stdexcept>

namespace {
QJsonObject deviceScreenSavedObject(const ServiceInfo& d) {
    QJsonObject o{{"name", d.name}, {"address", d.address}, {"port", d.port}};
    if (d.model) o.insert("model", *d.model);
    if (d.sn) o.insert("sn", *d.sn);
    return o;
}
}  // namespace

DeviceScreenController::Services DeviceScreenController::rootServices() {
    MyApp* root = MyApp::current();
    return root ? servicesFor(*root, root->deviceSession()) : Services();
}

DeviceScreenController::Services DeviceScreenController::servicesFor(MyApp& app, DeviceSession& deviceSession) {
    Services s;
    MyApp* root = &app;
    PreferencesUtils* prefs = &root->preferences();
    PreferencesPlugin* store = &root->preferenceStore();
    DeviceSession* session = &deviceSession;
    ToastUtils* toasts = &root->toasts();
    QmlCatalogue* catalogue = &root->catalogue();
    MusicProvider* music = &root->musicProvider();
    ApiService* api = &root->api();
    auto online = [session] {
        return session->hasCurrentDevice() && !session->isConnecting() && session->isReachable() &&
               session->isHttpMainOnline();
    };
    s.savedDevices = [prefs] { return prefs->getRecentDevices(); };
    s.saveSavedDevices = [prefs](const QList<QJsonObject>& list) { return prefs->saveRecentDevices(list); };
    s.lastConnected = [prefs] { return prefs->getLastConnectedDevice(); };
    s.saveLastConnected = [prefs](const QJsonObject& o) {
        auto text = [&o](const char* k) {
            return o.value(QLatin1String(k)).isString() ? std::optional<QString>(o.value(QLatin1String(k)).toString())
                                                         : std::nullopt;
        };
        prefs->saveLastConnectedDevice(o.value("name").toString(), o.value("address").toString(),
                                       int(o.value("port").toInteger()), text("model"), text("sn"));
    };
    s.clearLastConnected = [prefs] { prefs->clearLastConnectedDevice(); };
    s.configuredDacs = [store] {
        auto records = DacDeviceStateStore(*store).getConfiguredDeviceInfos();
        if (!records.ok()) throw std::runtime_error(records.error().toStdString());
        return *records;
    };
    s.currentDevice = [session] { return session->currentDevice(); };
    s.currentOnline = online;
    s.sessionBusy = [session] { return session->isConnecting() || session->isSwitchingDevice(); };
    s.discovered = [session] { return session->discoveredDevices(); };
    s.isScanning = [session] { return session->isScanning(); };
    s.startScan = [session](QString reason) { return session->startOrClaimScanning(std::move(reason)); };
    s.stopScan = [session](QString reason, qint64 lease) {
        Async::startDetached(session->stopScanning(std::move(reason), lease), "device tab scan stop");
    };
    s.localAddress = [] { return NetworkUtils::getLocalIPAddress(); };
    s.probe = [session, online](ServiceInfo d, bool isCurrent, std::optional<QString> local) -> QCoro::Task<bool> {
        QPointer<DeviceSession> guard(session);
        if (isCurrent) {
            if (!session->isConnecting() && !session->isSwitchingDevice())
                co_await session->checkHttpMainConnectionNow(QStringLiteral("managed_device_status_refresh"));
            co_return guard && online();
        }
        co_return co_await NetworkUtils::isSavedDeviceHttpServiceHealthy(d.address, d.sn.value_or(QString()), local,
                                                                          int(d.httpPort()));
    };
    s.disconnectSession = [session] { return session->disconnectDevice(); };
    s.switchToDevice = [session](ServiceInfo d) { return session->switchToDevice(std::move(d)); };
    s.hasSeenAddInitial = [store] { return store->value(QStringLiteral("has_seen_device_add_initial")).toBool(); };
    s.toast = [toasts](const QString& text) { toasts->show(text); };
    s.catalogue = [catalogue] { return S(catalogue->catalogue()); };
    s.session = session;
    s.sessionChanged = SIGNAL(changed());
    s.music = music;
    s.localTrack = [music] { return music->currentMusic(); };
    s.remoteTrack = [music] { return music->thirdPartyMusicInfo(); };
    s.deviceCoverUrl = [api](const QString& coverArt) {
        return MusicCoverUrlBuilder::build(coverArt, api->baseUrl()).value_or(QString());
    };
    DacDeviceProvider* dac = &root->dacDeviceProvider();
    s.dac = dac;
    s.dacConnectedTo = [dac](const ServiceInfo& e) { return dac->isConnectedTo(e); };
    s.dacConnecting = [dac] { return dac->isConnecting(); };
    s.connectDac = [dac](ServiceInfo e) { return dac->connectToDevice(std::move(e)); };
    s.disconnectDac = [dac](ServiceInfo e) { return dac->disconnectDevice(std::move(e)); };
    s.removeDac = [dac](ServiceInfo e) { return dac->removeConfiguredDevice(std::move(e)); };
    s.dacError = [dac] { return dac->errorText(); };
    ConnectivityPlugin* connectivity = root->connectivity();
    s.lanActive = [connectivity] {
        // A desktop reaches the DAC over Ethernet as well as Wi-Fi.
        return connectivity && ConnectivityPlugin::hasLan(connectivity->checkConnectivity());
    };
    s.storedDacSsid = [store](const ServiceInfo& entry) {
        const auto record = DacDeviceStateStore(*store).findConfiguredDeviceInfo(entry);
        return record.ok() && *record ? (*record)->value(QStringLiteral("ssid")).toVariant() : QVariant();
    };
    s.wifiName = []() -> QCoro::Task<std::optional<QString>> {
        WifiNetworkNameReader reader(std::make_shared<SystemBusNetworkManagerProperties>(), Clock::system());
        std::optional<QString> name = co_await reader.read();
        co_return name;
    };
    s.multiRoom = &root->multiRoomProvider();
    // No volume service on this desktop build yet: the host's volume is unknown.
    s.currentVolume = [] { return QString(); };
    return s;
}

DeviceScreenController::DeviceScreenController(QObject* parent) : QObject(parent) {
    m_connectFlow = new DeviceConnectFlow(this);
    m_multiRoom = new DeviceMultiRoomController(this);
    // A group linked or unlinked swaps the live card and hides or shows its members.
    connect(m_multiRoom, &DeviceMultiRoomController::changed, this, [this] { setManaged(m_managed); });
    MyApp* root = MyApp::current();
    if (root) setServices(rootServices(), root->clock());
}

DeviceScreenController::~DeviceScreenController() {
    *m_alive = false;
    ++m_statusScanGeneration;
    if (m_statusScanActive && m_statusScanLease && m_services.stopScan)
        m_services.stopScan(QStringLiteral("managed_device_screen_dispose"), *m_statusScanLease);
}

void DeviceScreenController::setServices(Services services, Clock& clock) {
    if (m_services.session) disconnect(m_services.session, nullptr, this, nullptr);
    if (m_services.music) disconnect(m_services.music, nullptr, this, nullptr);
    if (m_services.dac) disconnect(m_services.dac, nullptr, this, nullptr);
    m_services = std::move(services);
    if (m_services.dac) connect(m_services.dac, SIGNAL(changed()), this, SLOT(deviceScreenSessionChanged()));
    m_clock = &clock;
    m_statusScanTimer = clock.createTimer(this);
    m_statusScanTimer->setSingleShot(true);
    connect(m_statusScanTimer.get(), &ClockTimer::timeout, this, [this] {
        m_statusScanActive = false;
        if (auto lease = std::exchange(m_statusScanLease, std::nullopt); lease && m_services.stopScan)
            m_services.stopScan(QStringLiteral("managed_device_status_timeout"), *lease);
    });
    if (m_services.session && m_services.sessionChanged)
        connect(m_services.session, m_services.sessionChanged, this, SLOT(deviceScreenSessionChanged()));
    if (m_services.music) connect(m_services.music, SIGNAL(changed()), this, SIGNAL(nowPlayingChanged()));

    // The tab's player connect switches the session; success refreshes the list, not the route.
    DeviceConnectFlow::Session flow = DeviceConnectFlow::rootSession();
    if (m_services.switchToDevice) {
        auto switchTo = m_services.switchToDevice;
        flow.connectDevice = [switchTo](ServiceInfo d, CancelToken) { return switchTo(std::move(d)); };
    }
    auto busy = m_services.sessionBusy;
    flow.sessionBusy = [busy] { return busy && busy(); };
    if (m_services.toast) {
        auto toast = m_services.toast;
        flow.toast = [toast](const QString& text, qint64) { toast(text); };
    }
    m_connectFlow->setSession(flow);
    m_multiRoom->setServices({m_services.multiRoom, m_services.currentVolume, m_services.toast, m_services.catalogue});
    disconnect(m_connectFlow, &DeviceConnectFlow::navigateHome, this, nullptr);
    connect(m_connectFlow, &DeviceConnectFlow::navigateHome, this, [this] {
        m_signature = DeviceScreenRules::topologySignature(m_services.discovered ? m_services.discovered() : QList<ServiceInfo>{});
        synchronize(false);
    });
}

std::optional<ServiceInfo> DeviceScreenController::onlinePlayer() const {
    if (!m_services.currentOnline || !m_services.currentOnline()) return std::nullopt;
    return m_services.currentDevice ? m_services.currentDevice() : std::nullopt;
}

bool DeviceScreenController::isConnectedEntry(const ServiceInfo& entry) const {
    // The connected DAC shows as connected only while no player is online.
    if (DeviceScreenRules::isDacDevice(entry))
        return !onlinePlayer() && m_services.dacConnectedTo && m_services.dacConnectedTo(entry);
    return DeviceScreenRules::isSameDevice(onlinePlayer(), entry);
}

QList<ServiceInfo> DeviceScreenController::sorted(const QList<ServiceInfo>& list) const {
    auto dacConnected = m_services.dacConnectedTo;
    return DeviceScreenRules::sortManaged(list, onlinePlayer(),
                                          [dacConnected](const ServiceInfo& e) { return dacConnected && dacConnected(e); });
}

void DeviceScreenController::setManaged(const QList<ServiceInfo>& list) {
    const bool wasEmpty = m_managed.isEmpty();
    m_managed = list;
    QList<ManagedDeviceListModel::Row> rows;
    for (const ServiceInfo& d : m_managed) {
        const bool dac = DeviceScreenRules::isDacDevice(d);
        const bool live = isConnectedEntry(d);
        rows.append({d, MultiRoomDeviceMapping::cardFor(dac, live, m_multiRoom->linked(),
                                                        m_multiRoom->isSelectedPeerHost(d.address))});
    }
    m_model.setRows(rows);
    if (wasEmpty != m_managed.isEmpty()) emit listChanged();
}

QCoro::Task<> DeviceScreenController::loadManagedDevices(bool probeNonCurrent) {
    std::weak_ptr<bool> alive = m_alive;
    QList<ServiceInfo> list;
    try {
        const QList<QJsonObject> saved = m_services.savedDevices ? m_services.savedDevices() : QList<QJsonObject>{};
        qCInfo(lcUi).noquote() << "[DeviceScreen] 加载已保存设备: " << saved.size() << "个";
        for (const QJsonObject& o : saved) {
            // One unreadable entry must not hide the others.
            if (auto entry = DeviceScreenRules::savedEntry(o)) list << *entry;
            else qCWarning(lcUi).noquote() << "[DeviceScreen] 跳过无法读取的已保存设备: " << o.value("name").toString();
        }
        QList<ServiceInfo> dacs;
        for (const QJsonObject& r : m_services.configuredDacs ? m_services.configuredDacs() : QList<QJsonObject>{})
            if (auto dac = DeviceScreenRules::configuredDacEntry(r)) dacs << *dac;
        for (const ServiceInfo& d : list)
            qCInfo(lcUi).noquote() << "   └─ 设备: " << d.name << ", IP: " << d.address << ", SN: " << d.sn.value_or(QString());
        list = DeviceScreenRules::mergeConfiguredDacs(list, dacs);
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "[DeviceScreen] 加载已保存设备失败: " << e.what();
        co_return;
    }
    setManaged(sorted(DeviceScreenRules::includeCurrent(list, onlinePlayer())));
    refreshStatuses(!m_hasRefreshedStatuses, probeNonCurrent);
    if (alive.expired()) co_return;
}

void DeviceScreenController::refreshStatuses(bool startScan, bool probe) {
    if (!m_services.session) return;
    m_signature = DeviceScreenRules::topologySignature(m_services.discovered());
    synchronize(probe);
    if (startScan && !(m_services.isScanning && m_services.isScanning()) && !m_statusScanActive && m_services.startScan) {
        m_statusScanActive = true;
        m_statusScanTimer->stop();
        Async::startDetached(runStatusScan(++m_statusScanGeneration), "device tab status scan");
    }
    m_hasRefreshedStatuses = true;
}

QCoro::Task<> DeviceScreenController::runStatusScan(qint64 generation) {
    std::weak_ptr<bool> alive = m_alive;
    auto stop = m_services.stopScan;
    std::optional<qint64> lease;
    try {
        lease = co_await m_services.startScan(QStringLiteral("managed_device_status_refresh"));
    } catch (const std::exception& e) {
        if (alive.expired() || generation != m_statusScanGeneration) co_return;
        m_statusScanTimer->stop();
        m_statusScanActive = false;
        m_statusScanLease.reset();
        qCWarning(lcUi).noquote() << "[DeviceScreen] 启动临时mDNS状态扫描失败: " << e.what();
        co_return;
    }
    if (!lease) {
        if (!alive.expired() && generation == m_statusScanGeneration) m_statusScanActive = false;
        co_return;
    }
    if (alive.expired() || generation != m_statusScanGeneration || !m_statusScanActive) {
        if (stop) stop(QStringLiteral("stale_managed_device_status_refresh"), *lease);
        co_return;
    }
    m_statusScanLease = lease;
    m_statusScanTimer->start(kStatusScanMs);
}

void DeviceScreenController::stopStatusScan(const QString& reason) {
    ++m_statusScanGeneration;
    if (m_statusScanLease && m_services.isScanning && m_services.isScanning() && m_services.stopScan)
        m_services.stopScan(reason, *m_statusScanLease);
    m_statusScanTimer->stop();
    m_statusScanActive = false;
    m_statusScanLease.reset();
}

void DeviceScreenController::synchronize(bool probe) {
    const auto current = m_services.currentDevice ? m_services.currentDevice() : std::nullopt;
    const bool currentOnline = m_services.currentOnline && m_services.currentOnline();
    const QList<ServiceInfo> discovered =
        DeviceScreenRules::withCurrentDevice(m_services.discovered(), current, currentOnline);
    const QList<ServiceInfo> managed = DeviceScreenRules::includeCurrent(m_managed, onlinePlayer());
    if (managed.isEmpty()) return;
    auto update = DeviceScreenRules::mergeDiscovered(managed, discovered, current, currentOnline, probe);
    const QList<ServiceInfo> next = sorted(update.list);
    if (update.entryChanged || DeviceScreenRules::orderChanged(m_managed, next)) setManaged(next);
    else setManaged(m_managed);  // the live card may have changed with the session
    if (!update.toProbe.isEmpty()) Async::startDetached(probeDevices(update.toProbe), "device tab probe");
}

void DeviceScreenController::onSessionChanged() {
    const QString signature = DeviceScreenRules::topologySignature(m_services.discovered());
    const bool changed = signature != m_signature;
    m_signature = signature;
    synchronize(changed);
}

QCoro::Task<> DeviceScreenController::probeDevices(QList<ServiceInfo> devices) {
    if (m_probing || !m_services.probe) co_return;
    m_probing = true;
    std::weak_ptr<bool> alive = m_alive;
    const auto current = m_services.currentDevice ? m_services.currentDevice() : std::nullopt;
    std::optional<QString> local;
    const bool needsLocal = std::any_of(devices.begin(), devices.end(),
                                        [&](const ServiceInfo& d) { return !DeviceScreenRules::isSameDevice(d, current); });
    if (needsLocal && m_services.localAddress) local = m_services.localAddress();
    std::vector<QCoro::Task<bool>> tasks;
    for (const ServiceInfo& d : devices) tasks.push_back(m_services.probe(d, DeviceScreenRules::isSameDevice(d, current), local));
    QList<bool> answers;
    for (auto& t : tasks) {
        bool ok = false;
        try {
            ok = co_await std::move(t);
        } catch (const std::exception& e) {
            qCWarning(lcUi).noquote() << "[DeviceScreen] HTTP探测失败: " << e.what();
        }
        answers << ok;
    }
    if (alive.expired()) co_return;
    m_probing = false;
    const bool currentOnline = m_services.currentOnline && m_services.currentOnline();
    bool changed = false;
    QList<ServiceInfo> next = m_managed;
    for (ServiceInfo& e : next) {
        bool flag = e.isOnline;
        for (qsizetype i = 0; i < devices.size(); ++i)
            if (DeviceScreenRules::isSameDevice(devices[i], e)) { flag = answers[i]; break; }
        if (DeviceScreenRules::isSameDevice(e, current)) flag = currentOnline;
        if (flag == e.isOnline) continue;
        e.isOnline = flag;
        if (flag && m_clock) e.lastSeen = m_clock->now();
        changed = true;
    }
    if (changed) setManaged(sorted(next));
}

void DeviceScreenController::handleTabBecameVisible() {
    Async::startDetached(loadManagedDevices(true), "device tab load");
    if (onlinePlayer()) Async::startDetached(m_multiRoom->refreshState(), "device tab multi-room refresh");
}

void DeviceScreenController::setAppActive(bool active) {
    if (!active) {
        stopStatusScan(QStringLiteral("managed_device_status_background"));
        return;
    }
    refreshStatuses(true, true);
}

QCoro::Task<> DeviceScreenController::refreshFromPull() {
    qCInfo(lcUi).noquote() << "[DeviceScreen] 用户触发下拉刷新 - 使用HTTP探测";
    std::weak_ptr<bool> alive = m_alive;
    co_await loadManagedDevices(false);
    if (alive.expired()) co_return;
    if (m_managed.isEmpty()) {
        qCInfo(lcUi).noquote() << "[DeviceScreen] 没有设备需要刷新";
        co_return;
    }
    co_await probeDevices(m_managed);
    if (alive.expired()) co_return;
    co_await m_multiRoom->refreshState();
    if (!alive.expired()) qCInfo(lcUi).noquote() << "[DeviceScreen] 下拉刷新完成";
}

void DeviceScreenController::tapDevice(int row) {
    if (row < 0 || row >= m_managed.size()) return;
    const ServiceInfo entry = m_managed.at(row);
    const bool dac = DeviceScreenRules::isDacDevice(entry);
    const bool online = entry.isOnline || (dac && DeviceScreenRules::isConfiguredDac(entry));
    const S s = m_services.catalogue ? m_services.catalogue() : S();
    const bool current = dac ? (m_services.dacConnectedTo && m_services.dacConnectedTo(entry)) : isConnectedEntry(entry);
    const bool busy = m_connectFlow->busy() || m_dacConnecting || (m_services.dacConnecting && m_services.dacConnecting());
    switch (decideDeviceItemTap(current, busy, online)) {
    case DeviceItemTapDecision::ignoreCurrent: return;
    case DeviceItemTapDecision::showConnecting: if (m_services.toast) m_services.toast(s.connectingInProgress()); return;
    case DeviceItemTapDecision::showOffline: if (m_services.toast) m_services.toast(s.deviceStatusOffline()); return;
    case DeviceItemTapDecision::connect:
        if (dac) {
            Async::startDetached(connectDacDevice(entry), "device tab DAC connect");
            return;
        }
        m_connectFlow->connectToDevice(entry);
        return;
    }
}

void DeviceScreenController::openMultiRoomSheet(int row, bool edit) {
    if (row < 0 || row >= m_managed.size()) return;
    m_multiRoom->openSheet(m_managed.at(row), edit);
}

QVariantList DeviceScreenController::optionsFor(int row) const {
    QVariantList out;
    if (row < 0 || row >= m_managed.size()) return out;
    const ServiceInfo& e = m_managed.at(row);
    const bool dac = DeviceScreenRules::isDacDevice(e);
    const auto options = DeviceScreenRules::optionsFor(dac, DeviceScreenRules::isConfiguredDac(e), isConnectedEntry(e),
                                                       m_connectFlow->busy(), e.isOnline);
    for (auto option : options) {
        // Restart, standby, mirroring, rename and DAC setup need services this build lacks: no dead rows.
        if (option != DeviceScreenRules::Option::connect && option != DeviceScreenRules::Option::networkDetection &&
            option != DeviceScreenRules::Option::deleteDevice && option != DeviceScreenRules::Option::disconnect)
            continue;
        const QString key = DeviceScreenRules::optionKey(option);
        out << QVariantMap{{"key", key}, {"label", text(key)}};
    }
    return out;
}

QString DeviceScreenController::text(const QString& key) const {
    const S s = m_services.catalogue ? m_services.catalogue() : S();
    if (key == u"buttonConnectDevice") return s.buttonConnectDevice();
    if (key == u"reconfigureNetwork") return QStringLiteral("重新配网");
    if (key == u"buttonNetworkDetection") return s.buttonNetworkDetection();
    if (key == u"buttonDeleteDevice") return s.buttonDeleteDevice();
    if (key == u"buttonRename") return s.buttonRename();
    if (key == u"buttonDisconnect") return s.buttonDisconnect();
    if (key == u"buttonRestartDevice") return s.buttonRestartDevice();
    if (key == u"buttonShutdownDevice") return s.buttonShutdownDevice();
    if (key == u"buttonScreenMirroringDevice") return s.buttonScreenMirroringDevice();
    return key;
}

void DeviceScreenController::runOption(int row, const QString& key) {
    if (row < 0 || row >= m_managed.size()) return;
    const ServiceInfo entry = m_managed.at(row);
    if (key == u"buttonConnectDevice") {
        if (DeviceScreenRules::isDacDevice(entry)) Async::startDetached(connectDacDevice(entry), "device tab DAC connect");
        else m_connectFlow->connectToDevice(entry);
    } else if (key == u"buttonNetworkDetection") {
        emit openNetworkDetection(entry.name, entry.address, int(entry.httpPort()));
    } else if (key == u"buttonDeleteDevice") {
        Async::startDetached(deleteDevice(entry), "device tab delete");
    } else if (key == u"buttonDisconnect") {
        Async::startDetached(disconnectDevice(entry), "device tab disconnect");
    }
}

QCoro::Task<> DeviceScreenController::disconnectDevice(ServiceInfo entry) {
    std::weak_ptr<bool> alive = m_alive;
    try {
        const auto current = m_services.currentDevice ? m_services.currentDevice() : std::nullopt;
        if (DeviceScreenRules::isDacDevice(entry)) {
            if (m_services.disconnectDac) co_await m_services.disconnectDac(entry);
        } else if (DeviceScreenRules::isSameDevice(current, entry) && m_services.disconnectSession) {
            co_await m_services.disconnectSession();
        }
        if (!alive.expired() && m_services.toast)
            m_services.toast((m_services.catalogue ? m_services.catalogue() : S()).toastDeviceDisconnected());
    } catch (...) {
    }
}

QCoro::Task<> DeviceScreenController::deleteDevice(ServiceInfo entry) {
    std::weak_ptr<bool> alive = m_alive;
    const S s = m_services.catalogue ? m_services.catalogue() : S();
    try {
        const auto current = m_services.currentDevice ? m_services.currentDevice() : std::nullopt;
        if (!DeviceScreenRules::isDacDevice(entry) && DeviceScreenRules::isSameDevice(current, entry) &&
            m_services.disconnectSession)
            co_await m_services.disconnectSession();
        if (DeviceScreenRules::isDacDevice(entry)) {
            if (m_services.dacConnectedTo && m_services.dacConnectedTo(entry) && m_services.disconnectDac)
                co_await m_services.disconnectDac(entry);
            if (!alive.expired() && m_services.removeDac) co_await m_services.removeDac(entry);
        }
        if (alive.expired()) co_return;
        QList<QJsonObject> remaining;
        for (const QJsonObject& o : m_services.savedDevices())
            if (!DeviceScreenRules::matchesSaved(entry, o)) remaining << o;
        if (!m_services.saveSavedDevices(remaining)) throw std::runtime_error("recent_devices not written");
        if (auto last = m_services.lastConnected(); last && DeviceScreenRules::matchesSaved(entry, *last)) {
            if (!remaining.isEmpty()) {
                QJsonObject first;
                for (const char* k : {"name", "address", "port", "model", "sn"})
                    if (remaining.first().contains(QLatin1String(k))) first.insert(QLatin1String(k), remaining.first().value(QLatin1String(k)));
                m_services.saveLastConnected(first);
            } else {
                m_services.clearLastConnected();
            }
        }
        const QList<QJsonObject> dacs = m_services.configuredDacs ? m_services.configuredDacs() : QList<QJsonObject>{};
        QList<ServiceInfo> next;
        for (const ServiceInfo& e : m_managed)
            if (!DeviceScreenRules::isSameDevice(e, entry)) next << e;
        setManaged(next);
        if (remaining.isEmpty() && dacs.isEmpty()) emit openModelSelection();
        qCInfo(lcUi).noquote() << "[DeviceScreen] 设备已删除: " << entry.name << entry.address << entry.port;
        if (m_services.toast) m_services.toast(s.toastDeleteDeviceSuccess(entry.name));
    } catch (const std::exception& e) {
        qCWarning(lcUi).noquote() << "[DeviceScreen] 删除设备失败: " << e.what();
        if (!alive.expired() && m_services.toast) m_services.toast(s.toastDeleteDeviceFailed(QString::fromUtf8(e.what())));
    }
}

bool DeviceScreenController::hasTrack() const {
    return (m_services.localTrack && m_services.localTrack()) || (m_services.remoteTrack && m_services.remoteTrack());
}

QString DeviceScreenController::trackTitle() const {
    if (!hasTrack()) return {};
    const S s = m_services.catalogue ? m_services.catalogue() : S();
    return DeviceScreenRules::nowPlayingTitle(m_services.localTrack(), m_services.remoteTrack(), s.defaultUnknownSong());
}

QString DeviceScreenController::trackArtist() const {
    if (!hasTrack()) return {};
    const S s = m_services.catalogue ? m_services.catalogue() : S();
    return DeviceScreenRules::nowPlayingArtist(m_services.localTrack(), m_services.remoteTrack(), s.defaultUnknownArtist());
}

QString DeviceScreenController::coverFallback() const {
    const auto local = m_services.localTrack ? m_services.localTrack() : std::nullopt;
    const auto remote = m_services.remoteTrack ? m_services.remoteTrack() : std::nullopt;
    return QStringLiteral("qrc:/Vessany/") + DeviceScreenRules::defaultCover(DeviceScreenRules::coverTitle(local, remote));
}

QString DeviceScreenController::coverSource() const {
    if (!hasTrack()) return {};
    const auto local = m_services.localTrack();
    const auto remote = m_services.remoteTrack();
    // The cover chain: a file on this computer, the streaming app's artwork, the device's own cover.
    if (local && local->localPath && !local->localPath->isEmpty()) return QUrl::fromLocalFile(*local->localPath).toString();
    if (auto art = DeviceScreenRules::preferredThirdPartyArtwork(remote)) {
        if (art->startsWith(u"http")) return ArtworkImageProvider::imageSource(*art);
        const QString data = art->mid(art->lastIndexOf(u',') + 1).remove(QRegularExpression(QStringLiteral("\\s")));
        return QStringLiteral("data:image/png;base64,") + data;
    }
    if (local && local->coverArt && m_services.deviceCoverUrl) {
        const QString url = m_services.deviceCoverUrl(*local->coverArt);
        if (!url.isEmpty()) return ArtworkImageProvider::imageSource(url);
    }
    return coverFallback();
}

QUrl DeviceScreenController::addDevicePage() const {
    const bool seen = m_services.hasSeenAddInitial && m_services.hasSeenAddInitial();
    return QUrl(seen ? QStringLiteral("qrc:/Vessany/presentation/screens/devices/DeviceModelSelectionPage.qml")
                     : QStringLiteral("qrc:/Vessany/presentation/screens/devices/DeviceAddInitialPage.qml"));
}

void DeviceScreenController::refresh() { Async::startDetached(refreshFromPull(), "device tab pull refresh"); }

QCoro::Task<std::optional<bool>> DeviceScreenController::validateDacReconnectTarget(ServiceInfo entry) {
    std::weak_ptr<bool> alive = m_alive;
    const bool lan = m_services.lanActive && m_services.lanActive();
    std::optional<QString> current;
    if (lan && m_services.wifiName) {
        std::optional<QString> name = co_await m_services.wifiName();
        if (alive.expired()) co_return false;
        current = name;
    }
    const QVariant stored = m_services.storedDacSsid ? m_services.storedDacSsid(entry) : QVariant();
    const std::optional<QString> local = m_services.localAddress ? m_services.localAddress() : std::nullopt;
    const auto verdict = DacReconnectNetworkCheck::decide(lan, stored, current, local, entry.address);
    if (verdict == DacReconnectNetworkCheck::Verdict::connect) co_return true;
    if (m_services.toast) m_services.toast(DacReconnectNetworkCheck::toastText(verdict));
    if (verdict == DacReconnectNetworkCheck::Verdict::notOnWifi) co_return false;
    co_return std::nullopt;
}

QCoro::Task<> DeviceScreenController::connectDacDevice(ServiceInfo entry) {
    if (!m_services.connectDac) co_return;
    std::weak_ptr<bool> alive = m_alive;
    m_dacConnecting = true;
    const auto check = co_await validateDacReconnectTarget(entry);
    if (alive.expired()) co_return;
    if (!check || !*check) {
        m_dacConnecting = false;
        co_return;
    }
    const bool ok = co_await m_services.connectDac(entry);
    if (alive.expired()) co_return;
    m_dacConnecting = false;
    if (ok) {
        synchronize(false);
        co_return;
    }
    const QString error = m_services.dacError ? m_services.dacError() : QString();
    if (m_services.toast) m_services.toast(error.isEmpty() ? QStringLiteral("DAC连接失败") : error);
}
