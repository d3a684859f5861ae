/*
 * Runs the Devices tab: it loads saved players and configured DACs into one list, keeps their
 * online state fresh, and carries out taps, menu options and pulls to refresh. Loading, discovery,
 * session changes and probes all end in setManaged(), which stores the list and rebuilds the
 * model's rows. Player connects go through the connect flow, while DAC connects run here and
 * borrow its dialog. Work that waits is a coroutine holding a weak reference to m_alive, which
 * must be tested after a wait before members are touched.
 */
#include "presentation/screens/devices/device_screen_controller.h"
#include "data/services/ble/dac_setup_lan.h"
#include <algorithm>
#include <cmath>
#include "app_localizations.h"
#include "core/async/clock.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/device/device_item_tap_decision.h"
#include "presentation/screens/devices/dac_reconnect_network_check.h"
#include "presentation/screens/devices/dac/dac_card_rules.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include "presentation/screens/devices/multiroom/device_multi_room_controller.h"
#include "presentation/screens/devices/multiroom/multi_room_device_mapping.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QRegularExpression>
#include <algorithm>
#include <exception>

DeviceScreenController::DeviceScreenController(QObject* parent) : DeviceScreenController(AppClock::forPages(), parent) {}

DeviceScreenController::DeviceScreenController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_statusScanTimer(clock.createTimer(this)) {
    m_statusScanTimer->setSingleShot(true);
    // Ends a status scan after its time is up. The lease is moved out of the member before
    // stopScan() runs, so nothing called from there can find it and give it back a second time.
    connect(m_statusScanTimer.get(), &ClockTimer::timeout, this, [this] {
        m_statusScanActive = false;
        if (auto lease = std::exchange(m_statusScanLease, std::nullopt); lease && discovery())
            discovery()->stopScan(QStringLiteral("managed_device_status_timeout"), *lease);
    });
    m_connectFlow = new DeviceConnectFlow(this);
    // The tab's player connect switches the session; success refreshes the list, not the route.
    m_connectFlow->setSwitchesDevice(true);
    m_multiRoom = new DeviceMultiRoomController(this);
    // A group linked or unlinked swaps the live card and hides or shows its members.
    connect(m_multiRoom, &DeviceMultiRoomController::changed, this, [this] { setManaged(m_managed); });
    // On this tab the signal does not change the page. The signature is stored first, so that the
    // next session change is compared with the devices merged here, and no probe is asked for.
    connect(m_connectFlow, &DeviceConnectFlow::navigateHome, this, [this] {
        m_signature = DeviceScreenRules::topologySignature(discovered());
        synchronize(false);
    });
}

DeviceScreenController::~DeviceScreenController() {
    *m_alive = false;
    // Makes a scan start that is still waiting count as outdated. Only a scan whose lease has
    // arrived is stopped here; runStatusScan() returns a lease that comes later.
    ++m_statusScanGeneration;
    if (m_statusScanActive && m_statusScanLease && discovery())
        discovery()->stopScan(QStringLiteral("managed_device_screen_dispose"), *m_statusScanLease);
}

DevicesServices* DeviceScreenController::services() const { return m_services; }

void DeviceScreenController::setServices(DevicesServices* services) {
    if (services == m_services) return;
    // Without this the former services would go on driving the tab after being replaced.
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    m_connectFlow->setServices(services);
    m_multiRoom->setServices(services);
    if (!services) {
        m_statusScanTimer->stop();
        emit servicesChanged();
        return;
    }
    connect(services, &DevicesServices::sessionChanged, this, &DeviceScreenController::deviceScreenSessionChanged);
    connect(services, &DevicesServices::dacChanged, this, &DeviceScreenController::deviceScreenSessionChanged);
    connect(services, &DevicesServices::nowPlayingChanged, this, &DeviceScreenController::nowPlayingChanged);
    emit servicesChanged();
}

// These five give null while no services are set, so callers test the result before using it.
DeviceDiscoveryGateway* DeviceScreenController::discovery() const { return m_services ? m_services->discovery() : nullptr; }
DeviceConnectionGateway* DeviceScreenController::connection() const { return m_services ? m_services->connection() : nullptr; }
DeviceListStore* DeviceScreenController::store() const { return m_services ? m_services->store() : nullptr; }
DacGateway* DeviceScreenController::dac() const { return m_services ? m_services->dac() : nullptr; }
NowPlayingSource* DeviceScreenController::nowPlaying() const { return m_services ? m_services->nowPlaying() : nullptr; }

S DeviceScreenController::catalogue() const {
    return m_services && m_services->feedback() ? m_services->feedback()->catalogue() : S();
}

void DeviceScreenController::toast(const QString& text) const {
    if (m_services && m_services->feedback()) m_services->feedback()->toast(text);
}

QList<ServiceInfo> DeviceScreenController::discovered() const {
    return discovery() ? discovery()->discovered() : QList<ServiceInfo>{};
}

std::optional<ServiceInfo> DeviceScreenController::currentDevice() const {
    return connection() ? connection()->currentDevice() : std::nullopt;
}

bool DeviceScreenController::currentOnline() const { return connection() && connection()->currentOnline(); }

bool DeviceScreenController::dacConnectedTo(const ServiceInfo& entry) const { return dac() && dac()->connectedTo(entry); }

// The session can still name a player that is offline. Sorting, the live card and the merged list
// need one that is both current and online, so they ask here and not currentDevice().
std::optional<ServiceInfo> DeviceScreenController::onlinePlayer() const {
    if (!currentOnline()) return std::nullopt;
    return currentDevice();
}

bool DeviceScreenController::isConnectedEntry(const ServiceInfo& entry) const {
    // The connected DAC shows as connected only while no player is online.
    if (DeviceScreenRules::isDacDevice(entry))
        return !onlinePlayer() && dacConnectedTo(entry);
    return DeviceScreenRules::isSameDevice(onlinePlayer(), entry);
}

QList<ServiceInfo> DeviceScreenController::sorted(const QList<ServiceInfo>& list) const {
    return DeviceScreenRules::sortManaged(list, onlinePlayer(), [this](const ServiceInfo& e) { return dacConnectedTo(e); });
}

// The one place that writes m_managed. Rows are built one per entry in the same order, which lets
// the row numbers coming back from the page index m_managed. Callers also pass m_managed itself,
// to recompute the cards when only the session or the group has changed.
void DeviceScreenController::setManaged(const QList<ServiceInfo>& list) {
    // Read before the assignment, because listChanged is emitted only when the list turns from
    // empty to filled or back. Other changes reach the page through the model.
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

// Joins the saved players, the configured DACs and the online player, shows the result sorted,
// then refreshes the online states. It has no wait inside, so m_managed is already up to date when
// a caller's co_await returns.
QCoro::Task<> DeviceScreenController::loadManagedDevices(bool probeNonCurrent) {
    std::weak_ptr<bool> alive = m_alive;
    QList<ServiceInfo> list;
    const QList<QJsonObject> saved = store() ? store()->savedDevices() : QList<QJsonObject>{};
    qCInfo(lcUi).noquote() << "[DeviceScreen] 加载已保存设备: " << saved.size() << "个";
    for (const QJsonObject& o : saved) {
        // One unreadable entry must not hide the others.
        if (auto entry = DeviceScreenRules::savedEntry(o)) list << *entry;
        else qCWarning(lcUi).noquote() << "[DeviceScreen] 跳过无法读取的已保存设备: " << o.value("name").toString();
    }
    QList<ServiceInfo> dacs;
    if (store()) {
        const auto records = store()->configuredDacs();
        // When the DAC records can't be read the load stops here: the list on screen stays as it
        // was and no status refresh starts.
        if (!records.ok()) {
            qCWarning(lcUi).noquote() << "[DeviceScreen] 加载已保存设备失败: " << records.error();
            co_return;
        }
        for (const QJsonObject& r : *records)
            if (auto dac = DeviceScreenRules::configuredDacEntry(r, m_clock.now())) dacs << *dac;
    }
    for (const ServiceInfo& d : list)
        qCInfo(lcUi).noquote() << "[DeviceScreen]    └─ 设备: " << d.name << ", IP: " << d.address << ", SN: " << d.sn.value_or(QString());
    list = DeviceScreenRules::mergeConfiguredDacs(list, dacs);
    // The online player is added before sorting, so that it is placed by the same rules as the
    // loaded entries.
    setManaged(sorted(DeviceScreenRules::includeCurrent(list, onlinePlayer())));
    // Only the first refresh asks for a discovery scan; later loads work with what is already
    // discovered. Without a discovery gateway the flag stays false, so the next load asks again.
    refreshStatuses(!m_hasRefreshedStatuses, probeNonCurrent);
    if (alive.expired()) co_return;
}

// Merges what discovery already knows at once, then optionally starts a timed scan for more. The
// signature is taken before the merge, so onSessionChanged() reacts only to devices that differ
// from these.
void DeviceScreenController::refreshStatuses(bool startScan, bool probe) {
    if (!discovery()) return;
    m_signature = DeviceScreenRules::topologySignature(discovered());
    synchronize(probe);
    // No second scan is started while discovery is busy or while this tab's own scan is starting
    // or running. The flag is set before the coroutine begins because startScan() may wait, and a
    // second call in that gap would otherwise start another.
    if (startScan && !discovery()->isScanning() && !m_statusScanActive) {
        m_statusScanActive = true;
        m_statusScanTimer->stop();
        Async::startDetached(runStatusScan(++m_statusScanGeneration), "device tab status scan");
    }
    m_hasRefreshedStatuses = true;
}

// Each start carries its own generation number. If this one is 5 and stopStatusScan() raises the
// member to 6 while startScan() waits, the resumed coroutine sees 5 != 6 and leaves the newer
// state alone.
QCoro::Task<> DeviceScreenController::runStatusScan(qint64 generation) {
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DevicesServices> services = m_services;
    std::optional<qint64> lease;
    try {
        lease = co_await discovery()->startScan(QStringLiteral("managed_device_status_refresh"));
    } catch (const std::exception& e) {
        // A failed start may clear the scan state only if it is still the newest one; otherwise it
        // would wipe the flag or lease of a later scan.
        if (alive.expired() || generation != m_statusScanGeneration) co_return;
        m_statusScanTimer->stop();
        m_statusScanActive = false;
        m_statusScanLease.reset();
        qCWarning(lcUi).noquote() << "[DeviceScreen] 启动临时mDNS状态扫描失败: " << e.what();
        co_return;
    }
    // No lease means there is nothing to stop, so only the active flag is cleared to let a later
    // refresh try again.
    if (!lease) {
        if (!alive.expired() && generation == m_statusScanGeneration) m_statusScanActive = false;
        co_return;
    }
    // The lease came after the scan was given up, so it is handed back at once. The expiry test
    // stands first because the members can't be read once the controller is gone; the services are
    // reached through the local pointer for the same reason.
    if (alive.expired() || generation != m_statusScanGeneration || !m_statusScanActive) {
        if (services && services->discovery())
            services->discovery()->stopScan(QStringLiteral("stale_managed_device_status_refresh"), *lease);
        co_return;
    }
    m_statusScanLease = lease;
    // The countdown begins once the lease is held, so time spent waiting for the start does not
    // shorten the scan.
    m_statusScanTimer->start(kStatusScanMs);
}

// The generation goes up first, so that a start still waiting returns its own lease when it
// resumes. The lease already held is used for the stop before being reset.
void DeviceScreenController::stopStatusScan(const QString& reason) {
    ++m_statusScanGeneration;
    if (m_statusScanLease && discovery() && discovery()->isScanning()) discovery()->stopScan(reason, *m_statusScanLease);
    m_statusScanTimer->stop();
    m_statusScanActive = false;
    m_statusScanLease.reset();
}

// Merges discovered devices and the session's player into the list without reading the store
// again. With probe set, the merge may also name entries to be asked over HTTP; their answers
// arrive later through probeDevices().
void DeviceScreenController::synchronize(bool probe) {
    const auto current = currentDevice();
    const bool online = currentOnline();
    const QList<ServiceInfo> seen = DeviceScreenRules::withCurrentDevice(discovered(), current, online);
    const QList<ServiceInfo> managed = DeviceScreenRules::includeCurrent(m_managed, onlinePlayer());
    // With nothing saved and no player online there are no cards to update, so devices that were
    // merely discovered do not fill the tab.
    if (managed.isEmpty()) return;
    DeviceDiscoveryGateway* discovery = this->discovery();
    // The offline hold is laid over the finished merge, so it has the last word on entries that
    // discovery reports as held. The predicate accepts a missing gateway and then holds none.
    const auto update = DeviceScreenRules::holdOffline(
        DeviceScreenRules::mergeDiscovered(managed, seen, current, online, probe),
        [discovery](const ServiceInfo& e) { return discovery && discovery->isHeldOffline(e); });
    const QList<ServiceInfo> next = sorted(update.list);
    if (update.entryChanged || DeviceScreenRules::orderChanged(m_managed, next)) setManaged(next);
    else setManaged(m_managed);  // the live card may have changed with the session
    if (!update.toProbe.isEmpty()) Async::startDetached(probeDevices(update.toProbe), "device tab probe");
}

// Probes only when the discovered devices changed or the session moved to another player; any
// other session change just merges and redraws the cards.
void DeviceScreenController::onSessionChanged() {
    const QString signature = DeviceScreenRules::topologySignature(discovered());
    const bool changed = signature != m_signature;
    m_signature = signature;
    // After a switch the player left behind is no longer the session's: its
    // card took the session's last word (offline while it was let go), so it
    // is probed rather than left offline.
    const auto current = currentDevice();
    const bool switched = m_lastCurrent && current && !DeviceScreenRules::isSameDevice(m_lastCurrent, current);
    // Updated only while there is a current device, so a gap between two players does not hide the
    // switch. For the sequence A, none, B the value is still A when B arrives, and A gets probed.
    if (current) m_lastCurrent = current;
    synchronize(changed || switched);
}

// Asks the given devices whether they answer and writes the results into the list. The devices are
// taken by value because the coroutine outlives the call that started it.
QCoro::Task<> DeviceScreenController::probeDevices(QList<ServiceInfo> devices) {
    DeviceConnectionGateway* gateway = connection();
    // One round at a time: a call made during a running round is dropped, not queued.
    if (m_probing || !gateway) co_return;
    m_probing = true;
    std::weak_ptr<bool> alive = m_alive;
    const auto current = currentDevice();
    std::optional<QString> local;
    const bool needsLocal = std::any_of(devices.begin(), devices.end(),
                                        [&](const ServiceInfo& d) { return !DeviceScreenRules::isSameDevice(d, current); });
    // The local address is looked up once for the whole round, and only if some device other than
    // the current one is probed.
    if (needsLocal) local = gateway->localAddress();
    std::vector<QCoro::Task<bool>> tasks;
    // All probes are created before the first is awaited. QCoro tasks start when created, so the
    // probes can overlap and one slow device does not delay the start of the others.
    for (const ServiceInfo& d : devices) tasks.push_back(gateway->probe(d, DeviceScreenRules::isSameDevice(d, current), local));
    QList<bool> answers;
    // Adds exactly one answer per device, in the order of the devices, since the merge below pairs
    // them by index. A probe that throws counts as no answer, and the remaining ones are still
    // awaited.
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
    const bool online = currentOnline();
    bool changed = false;
    // Copied after the waits, so entries added or removed while the probes ran are respected.
    QList<ServiceInfo> next = m_managed;
    for (ServiceInfo& e : next) {
        // An entry that was not probed keeps its state. For the session's player the session
        // decides: if its probe failed but the session is online, the entry ends up online.
        bool flag = e.isOnline;
        for (qsizetype i = 0; i < devices.size(); ++i)
            if (DeviceScreenRules::isSameDevice(devices[i], e)) { flag = answers[i]; break; }
        if (DeviceScreenRules::isSameDevice(e, current)) flag = online;
        if (flag == e.isOnline) continue;
        e.isOnline = flag;
        // Reached only when an entry turns from offline to online, so lastSeen marks that moment
        // and is not renewed by each later probe.
        if (flag) e.lastSeen = m_clock.now();
        changed = true;
    }
    if (changed) setManaged(sorted(next));
}

// Reloads from the store on each visit, so changes made on other pages show up. The group state is
// refreshed only when a player is online.
void DeviceScreenController::handleTabBecameVisible() {
    Async::startDetached(loadManagedDevices(true), "device tab load");
    if (onlinePlayer()) Async::startDetached(m_multiRoom->refreshState(), "device tab multi-room refresh");
}

void DeviceScreenController::setAppActive(bool active) {
    if (!active) {
        stopStatusScan(QStringLiteral("managed_device_status_background"));
        return;
    }
    // Coming back to the foreground asks for a scan even after the first load, unlike a plain
    // reload of the tab.
    refreshStatuses(true, true);
}

QCoro::Task<> DeviceScreenController::refreshFromPull() {
    qCInfo(lcUi).noquote() << "[DeviceScreen] 用户触发下拉刷新 - 使用HTTP探测";
    std::weak_ptr<bool> alive = m_alive;
    // The load is told not to probe, because a round it started would hold m_probing and the full
    // round below would return at once without asking any device.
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

// Decides between connecting, a toast and nothing. The entry is copied because the list can be
// replaced while the connect is running.
void DeviceScreenController::tapDevice(int row) {
    if (row < 0 || row >= m_managed.size()) return;
    const ServiceInfo entry = m_managed.at(row);
    const bool dac = DeviceScreenRules::isDacDevice(entry);
    // A configured DAC counts as reachable whatever its online flag says, so a tap on it is not
    // answered with the offline toast.
    const bool online = entry.isOnline || (dac && DeviceScreenRules::isConfiguredDac(entry));
    const S s = catalogue();
    // A DAC is judged by its own link. While a player is online isConnectedEntry() says false for
    // a linked DAC, and a tap would then try to connect it again.
    const bool current = dac ? dacConnectedTo(entry) : isConnectedEntry(entry);
    switch (decideDeviceItemTap(current, m_connectFlow->busy(), online)) {
    case DeviceItemTapDecision::ignoreCurrent: return;
    case DeviceItemTapDecision::showConnecting: toast(s.connectingInProgress()); return;
    case DeviceItemTapDecision::showOffline: toast(s.deviceStatusOffline()); return;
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

// Gives the page a key and a translated label for each option. The page hands the key back to
// runOption(), so keys must match the ones compared there. A row out of range gives an empty menu.
QVariantList DeviceScreenController::optionsFor(int row) const {
    QVariantList out;
    if (row < 0 || row >= m_managed.size()) return out;
    const ServiceInfo& e = m_managed.at(row);
    const bool dac = DeviceScreenRules::isDacDevice(e);
    const auto options = DeviceScreenRules::optionsFor(dac, DeviceScreenRules::isConfiguredDac(e), isConnectedEntry(e),
                                                       m_connectFlow->busy(), e.isOnline);
    for (auto option : options) {
        // A DAC is renamed on its own settings page, over its own link.
        if (dac && option == DeviceScreenRules::Option::rename) continue;
        const QString key = DeviceScreenRules::optionKey(option);
        out << QVariantMap{{"key", key}, {"label", text(key)}};
    }
    return out;
}

QString DeviceScreenController::text(const QString& key) const {
    const S s = catalogue();
    if (key == u"buttonConnectDevice") return s.buttonConnectDevice();
    if (key == u"reconfigureNetwork") return s.uiReconfigureNetwork();
    if (key == u"buttonNetworkDetection") return s.buttonNetworkDetection();
    if (key == u"buttonDeleteDevice") return s.buttonDeleteDevice();
    if (key == u"buttonRename") return s.buttonRename();
    if (key == u"buttonDisconnect") return s.buttonDisconnect();
    if (key == u"buttonRestartDevice") return s.buttonRestartDevice();
    if (key == u"buttonShutdownDevice") return s.buttonShutdownDevice();
    if (key == u"buttonScreenMirroringDevice") return s.buttonScreenMirroringDevice();
    // A key without a text here is shown as it is.
    return key;
}

// Carries out the chosen option on a copy of the entry, since the detached work may outlast the
// row. A key that matches no branch does nothing.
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
    } else if (key == u"buttonScreenMirroringDevice") {
        emit openRemoteControl();
    } else if (key == u"buttonRestartDevice" || key == u"buttonShutdownDevice") {
        Async::startDetached(powerDevice(entry, key == u"buttonRestartDevice"), "device tab power command");
    } else if (key == u"buttonRename") {
        emit openRename(entry.name);
    } else if (key == u"reconfigureNetwork") {
        Async::startDetached(reconfigureDac(entry), "device tab DAC reconfigure");
    }
}

QCoro::Task<> DeviceScreenController::reconfigureDac(ServiceInfo entry) {
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DevicesServices> services = m_services;
    if (!services) co_return;
    // The set-up talks to the DAC over Bluetooth; its control session goes first.
    if (services->dac()) co_await services->dac()->disconnect(entry);
    if (alive.expired()) co_return;
    // The DAC's own model attribute wins, then the entry's model, then the default. Trimming comes
    // before the test, so an attribute of blanks falls through to the next choice.
    QString model = entry.attributes.value(QStringLiteral("dacModelName")).trimmed();
    if (model.isEmpty()) model = entry.model.value_or(QString()).trimmed();
    emit openBluetoothSetup(model.isEmpty() ? DacSetupLan::kDefaultModelName : model);
}

QCoro::Task<> DeviceScreenController::disconnectDevice(ServiceInfo entry) {
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DevicesServices> services = m_services;
    if (!services) co_return;
    if (DeviceScreenRules::isDacDevice(entry)) {
        if (services->dac()) co_await services->dac()->disconnect(entry);
    } else if (DeviceScreenRules::isSameDevice(currentDevice(), entry) && services->connection()) {
        // This call names no device and ends whatever session is running, hence the check that the
        // entry is the current player; without it, another player would be cut off.
        co_await services->connection()->disconnect();
    }
    if (!alive.expired()) toast(catalogue().toastDeviceDisconnected());
}

// Sends a restart or a standby to the player and reports by toast whether the command was sent,
// not whether the device has finished carrying it out.
QCoro::Task<> DeviceScreenController::powerDevice(ServiceInfo entry, bool restart) {
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DevicesServices> services = m_services;
    if (!services || !services->connection()) co_return;
    const bool sent = restart ? co_await services->connection()->restartDevice(entry)
                              : co_await services->connection()->standbyDevice(entry);
    if (alive.expired()) co_return;
    const S s = catalogue();
    if (restart) toast(sent ? s.toastRestartCommandSent() : s.toastRestartCommandFailed());
    else toast(sent ? s.toastShutdownCommandSent() : s.toastShutdownCommandFailed());
}

// Works from the outside in: end the device's session, let the DAC gateway remove its part,
// rewrite the saved list, and only then take the card away. A failed removal at any of these steps
// stops the rest.
QCoro::Task<> DeviceScreenController::deleteDevice(ServiceInfo entry) {
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DevicesServices> services = m_services;
    if (!services || !services->store()) co_return;
    const S s = catalogue();
    const bool isDac = DeviceScreenRules::isDacDevice(entry);
    if (!isDac && DeviceScreenRules::isSameDevice(currentDevice(), entry) && services->connection())
        co_await services->connection()->disconnect();
    // Tested after the wait because both the controller and the services may have gone, and the
    // store below is reached through the services.
    if (alive.expired() || !services) co_return;
    if (isDac && services->dac()) {
        if (services->dac()->connectedTo(entry)) co_await services->dac()->disconnect(entry);
        if (!alive.expired() && services) {
            // If the gateway can't remove the DAC, the saved records are left alone and its card
            // stays, so the user can try again.
            const Outcome<> removed = co_await services->dac()->remove(entry);
            if (!removed) {
                qCWarning(lcUi).noquote() << "[DeviceScreen] 删除设备失败: " << removed.message();
                if (!alive.expired()) toast(s.toastDeleteDeviceFailed(s.operationFailedRetry()));  // the raw reason is in the log
                co_return;
            }
        }
    }
    if (alive.expired() || !services) co_return;
    if (const auto failure = removeSaved(*services->store(), entry)) {
        qCWarning(lcUi).noquote() << "[DeviceScreen] 删除设备失败: " << *failure;
        toast(s.toastDeleteDeviceFailed(s.operationFailedRetry()));
        co_return;
    }
    // Needed further down to tell whether any device is left, as DACs are recorded apart from the
    // saved players.
    const auto dacs = services->store()->configuredDacs();
    if (!dacs.ok()) {
        qCWarning(lcUi).noquote() << "[DeviceScreen] 删除设备失败: " << dacs.error();
        toast(s.toastDeleteDeviceFailed(s.operationFailedRetry()));
        co_return;
    }
    QList<ServiceInfo> next;
    // Filters the list as it is now and not as it was when the deletion began, since the waits
    // above leave room for other updates.
    for (const ServiceInfo& e : m_managed)
        if (!DeviceScreenRules::isSameDevice(e, entry)) next << e;
    setManaged(next);
    // The page for adding a device opens only when both stores are empty. Deleting the last player
    // while one DAC is still configured stays on the tab.
    if (services->store()->savedDevices().isEmpty() && dacs->isEmpty()) emit openModelSelection();
    qCInfo(lcUi).noquote() << "[DeviceScreen] 设备已删除: " << entry.name << entry.address << entry.port;
    toast(s.toastDeleteDeviceSuccess(entry.name));
}

// Drops every saved record that matches the entry, duplicates included, and returns the reason on
// failure or nullopt on success.
std::optional<QString> DeviceScreenController::removeSaved(DeviceListStore& store, const ServiceInfo& entry) {
    QList<QJsonObject> remaining;
    for (const QJsonObject& o : store.savedDevices())
        if (!DeviceScreenRules::matchesSaved(entry, o)) remaining << o;
    if (!store.saveSavedDevices(remaining)) return QStringLiteral("recent_devices not written");
    // The last connected device must not name a deleted one. The first remaining record takes its
    // place, or the value is cleared when none remain.
    if (auto last = store.lastConnected(); last && DeviceScreenRules::matchesSaved(entry, *last)) {
        if (!remaining.isEmpty()) {
            QJsonObject first;
            // Copies only these five fields, and skips those the record lacks so that no null
            // values are stored.
            for (const char* k : {"name", "address", "port", "model", "sn"})
                if (remaining.first().contains(QLatin1String(k)))
                    first.insert(QLatin1String(k), remaining.first().value(QLatin1String(k)));
            store.saveLastConnected(first);
        } else {
            store.clearLastConnected();
        }
    }
    return std::nullopt;
}

bool DeviceScreenController::hasTrack() const {
    return nowPlaying() && (nowPlaying()->localTrack() || nowPlaying()->remoteTrack());
}

QString DeviceScreenController::volumeLabel() const {
    if (!nowPlaying()) return QStringLiteral("-");
    return DeviceScreenRules::playerVolumeLabel(nowPlaying()->linearVolume(), nowPlaying()->currentVolume(),
                                                nowPlaying()->maxVolumeLimit());
}

double DeviceScreenController::volumeFraction() const {
    bool ok = false;
    const double raw = nowPlaying() ? nowPlaying()->currentVolume().toDouble(&ok) : 0;
    return ok && std::isfinite(raw) ? std::clamp(raw / 64.0, 0.0, 1.0) : 0.0;
}

QString DeviceScreenController::trackTitle() const {
    if (!hasTrack()) return {};
    return DeviceScreenRules::nowPlayingTitle(nowPlaying()->localTrack(), nowPlaying()->remoteTrack(),
                                              catalogue().defaultUnknownSong());
}

QString DeviceScreenController::trackArtist() const {
    if (!hasTrack()) return {};
    return DeviceScreenRules::nowPlayingArtist(nowPlaying()->localTrack(), nowPlaying()->remoteTrack(),
                                               catalogue().defaultUnknownArtist());
}

// Does its own null checks, so it also works without a playback source, unlike the title and
// artist, which return early when there is no track.
QString DeviceScreenController::coverFallback() const {
    const auto local = nowPlaying() ? nowPlaying()->localTrack() : std::nullopt;
    const auto remote = nowPlaying() ? nowPlaying()->remoteTrack() : std::nullopt;
    return QStringLiteral("qrc:/Vessany/") + DeviceScreenRules::defaultCover(DeviceScreenRules::coverTitle(local, remote));
}

QString DeviceScreenController::coverSource() const {
    if (!hasTrack()) return {};
    const auto local = nowPlaying()->localTrack();
    const auto remote = nowPlaying()->remoteTrack();
    // The cover chain: a file on this computer, the streaming app's artwork, the device's own cover.
    if (local && local->localPath && !local->localPath->isEmpty()) return QUrl::fromLocalFile(*local->localPath).toString();
    // Artwork is either a web address or base64 text. For the latter, everything up to the last
    // comma is cut off, so "data:image/jpeg;base64,AB CD" becomes "ABCD". Without a comma
    // lastIndexOf() gives -1, and the whole text is kept.
    if (auto art = DeviceScreenRules::preferredThirdPartyArtwork(remote)) {
        if (art->startsWith(u"http")) return ArtworkImageProvider::imageSource(*art);
        const QString data = art->mid(art->lastIndexOf(u',') + 1).remove(QRegularExpression(QStringLiteral("\\s")));
        return QStringLiteral("data:image/png;base64,") + data;
    }
    if (local && local->coverArt) {
        const QString url = nowPlaying()->deviceCoverUrl(*local->coverArt);
        // An empty address falls through to the bundled cover below.
        if (!url.isEmpty()) return ArtworkImageProvider::imageSource(url);
    }
    return coverFallback();
}

// Without a store the introduction counts as not seen, so the initial page is chosen.
QString DeviceScreenController::addDevicePage() const {
    const bool seen = store() && store()->hasSeenAddInitial();
    return seen ? QStringLiteral("DeviceModelSelectionPage") : QStringLiteral("DeviceAddInitialPage");
}

void DeviceScreenController::refresh() {
    if (m_refreshing) return;  // one pull at a time
    m_refreshing = true;
    emit refreshingChanged();
    // The lambda takes the controller and the weak reference as parameters and captures nothing:
    // parameters are copied into the coroutine's frame, whereas captures would die with the
    // temporary lambda at the first wait.
    Async::startDetached(
        [](DeviceScreenController* self, std::weak_ptr<bool> alive) -> QCoro::Task<> {
            co_await self->refreshFromPull();
            if (alive.expired()) co_return;
            self->m_refreshing = false;
            emit self->refreshingChanged();
        }(this, m_alive),
        "device tab pull refresh");
}

// Answers in three ways: true to connect, false to stop, and nullopt when the DAC should go
// through its set-up to join this network. Every verdict but connect has already shown its toast.
QCoro::Task<std::optional<bool>> DeviceScreenController::validateDacReconnectTarget(ServiceInfo entry) {
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DevicesServices> services = m_services;
    DacGateway* gateway = dac();
    const bool lan = gateway && gateway->lanActive();
    std::optional<QString> current;
    // The network name is requested only when the LAN is active. If the page goes away during the
    // wait the answer is false, so the caller neither connects nor opens the set-up.
    if (lan) {
        std::optional<QString> name = co_await gateway->wifiName();
        if (alive.expired() || !services) co_return false;
        current = name;
    }
    const QVariant stored = store() ? store()->storedDacSsid(entry) : QVariant();
    const std::optional<QString> local = connection() ? connection()->localAddress() : std::nullopt;
    const auto verdict = DacReconnectNetworkCheck::decide(lan, stored, current, local, entry.address);
    if (verdict == DacReconnectNetworkCheck::Verdict::connect) co_return true;
    toast(DacReconnectNetworkCheck::toastText(verdict, catalogue()));
    if (verdict == DacReconnectNetworkCheck::Verdict::notOnWifi) co_return false;
    co_return std::nullopt;
}

// Checks the network, ends the player's session, then connects the DAC, all under the flow's
// dialog and busy state. Once holdDialog() has succeeded, each way out has to release it, or the
// tab would stay busy.
QCoro::Task<> DeviceScreenController::connectDacDevice(ServiceInfo entry) {
    if (!dac() || !m_connectFlow->holdDialog()) co_return;
    std::weak_ptr<bool> alive = m_alive;
    QPointer<DevicesServices> services = m_services;
    // Tests for the controller itself, so the early exits can call it even after the page has
    // gone.
    const auto release = [this, alive] {
        if (!alive.expired()) m_connectFlow->releaseDialog();
    };
    // The network is checked before anything ends: a DAC that cannot be reached
    // here leaves the player's session as it was.
    const auto check = co_await validateDacReconnectTarget(entry);
    if (alive.expired() || !services || !services->dac()) co_return release();
    if (!check || !*check) {
        // Released before the set-up starts, so that the connecting dialog is not left over the
        // page it opens.
        release();
        // Another network: the DAC joins this one through its set-up.
        if (!check) co_await reconfigureDac(entry);
        co_return;
    }
    // One session at a time: the player's ends before the DAC's begins.
    if (services->connection() && services->connection()->currentDevice()) {
        co_await services->connection()->disconnect();
        if (alive.expired() || !services || !services->dac()) co_return release();
    }
    const bool ok = co_await services->dac()->connect(entry);
    if (alive.expired() || !services) co_return release();
    release();
    if (ok) {
        // Redraws the cards so the DAC can show as connected; no probe is needed for that.
        synchronize(false);
        co_return;
    }
    toast(DacCardRules::failureText(services->dac()->errorText(), QStringLiteral("DAC连接失败"), catalogue()));
}
#include "moc_device_screen_controller.cpp"
