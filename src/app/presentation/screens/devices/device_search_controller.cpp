/*
 * Runs one search at a time as a numbered generation: startSearching clears the old results,
 * claimScan waits for a scan lease, and two single-shot timers then drive checkResults until the
 * step turns to results. From there session changes go through refreshList, which re-merges the
 * discovered devices and keeps the selection where it can. Starting again, hiding the app and
 * destruction each raise m_generation, so a coroutine or timer callback begun earlier finds its
 * number outdated and gives up. The scan lease must be passed to stopScan before it is reset,
 * because the lease identifies the scan to stop.
 */
#include "presentation/screens/devices/device_search_controller.h"
#include "app_localizations.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/device/device_model_image_resolver.h"
#include "presentation/screens/devices/device_connect_flow.h"
#include "presentation/screens/devices/device_model_selection_controller.h"
#include "presentation/screens/devices/manual_ip_address_rule.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include <QHash>
#include <QPointer>

QString DeviceSearchController::displayKey(const ServiceInfo& device) {
    const QString serial = DiscoveryKeys::trimmedSerial(device);
    return serial.isEmpty() ? QStringLiteral("ip:") + device.address.trimmed() : QStringLiteral("sn:") + serial.toUpper();
}

// The address is part of a serial's entry, unlike in displayKey, so a player that moves from
// address X to Y keeps its key but changes the signature. That makes refreshList pick up the new
// address for the selection.
QString DeviceSearchController::listSignature(const QList<ServiceInfo>& devices) {
    QStringList parts;
    for (const auto& d : devices) {
        const QString serial = DiscoveryKeys::trimmedSerial(d);
        parts << (serial.isEmpty() ? QStringLiteral("ip:") + d.address : QStringLiteral("sn:") + serial + u'@' + d.address);
    }
    return parts.join(u'|');
}

// Two passes: the first fills slots by exact serial and address, the second collapses slots by
// displayKey. An entry without a serial at address X followed by serial A1 at X gives one slot
// holding A1; in the reverse order the entry without a serial is dropped, so the result is the
// same.
QList<ServiceInfo> DeviceSearchController::mergeForDisplay(const QList<ServiceInfo>& devices, QStringList& order) {
    // One slot per serial and per address; a serial arriving at a known address takes over that slot.
    QList<ServiceInfo> merged;
    QHash<QString, qsizetype> bySerial;
    QHash<QString, qsizetype> byAddress;
    for (const auto& device : devices) {
        const QString serial = DiscoveryKeys::trimmedSerial(device);
        if (!serial.isEmpty()) {
            if (bySerial.contains(serial)) continue;
            if (auto it = byAddress.constFind(device.address); it != byAddress.constEnd()) {
                // Replacing in place keeps the slot index that byAddress already holds for this
                // address valid.
                merged[*it] = device;
                bySerial.insert(serial, *it);
                continue;
            }
            merged.append(device);
            bySerial.insert(serial, merged.size() - 1);
            byAddress.insert(device.address, merged.size() - 1);
        } else {
            if (byAddress.contains(device.address)) continue;
            merged.append(device);
            byAddress.insert(device.address, merged.size() - 1);
        }
    }
    // Serials that differ only in case or blanks are one player: the later entry wins.
    QHash<QString, ServiceInfo> byKey;
    QStringList firstPassKeys;
    for (const auto& device : std::as_const(merged)) {
        const QString key = displayKey(device);
        if (!byKey.contains(key)) firstPassKeys << key;
        // Insert overwrites, so for "ab1" then "AB1" the later device is kept, while firstPassKeys
        // keeps the place of the first.
        byKey.insert(key, device);
    }
    // Keys that vanished go first, then new ones are appended, so cards that stay do not jump.
    // With order [A, B] and devices C, B the result is [B, C]. A device that disappears and later
    // returns is placed at the end.
    order.removeIf([&](const QString& key) { return !byKey.contains(key); });
    for (const auto& key : std::as_const(firstPassKeys))
        if (!order.contains(key)) order << key;
    QList<ServiceInfo> shown;
    shown.reserve(order.size());
    for (const auto& key : std::as_const(order)) shown << byKey.value(key);
    return shown;
}

DeviceSearchController::DeviceSearchController(QObject* parent) : DeviceSearchController(AppClock::forPages(), parent) {}

DeviceSearchController::DeviceSearchController(Clock& clock, QObject* parent)
    : QObject(parent),
      m_connectFlow(new DeviceConnectFlow(this)),
      m_resultTimer(clock.createTimer()),
      m_timeoutTimer(clock.createTimer()) {
    // Single shot because checkResults arms the timer again itself for as long as it has to wait.
    m_resultTimer->setSingleShot(true);
    m_timeoutTimer->setSingleShot(true);
}

// The flag and the new generation come first, so a claim resuming during the teardown sees itself
// as stale. A QPointer to this object is not yet null while this body runs, which is why
// m_disposed is needed as well.
DeviceSearchController::~DeviceSearchController() {
    m_disposed = true;
    ++m_generation;
    if (m_scanLease) {
        stopScan(QStringLiteral("device_search_dispose"));
        qCInfo(lcUi).noquote() << "[DeviceListScreen] 释放mDNS扫描租约:" << *m_scanLease;
    }
    cancelTimers();
    if (m_selectionLease && discovery()) discovery()->releaseSelectionLease(*m_selectionLease);
    m_connectFlow->disposePage();
}

DevicesServices* DeviceSearchController::services() const { return m_services; }

// A claim still waiting on the previous services notices the change when it resumes and hands its
// lease back to the services that granted it.
void DeviceSearchController::setServices(DevicesServices* services) {
    if (services == m_services) return;
    if (m_services) disconnect(m_services, nullptr, this, nullptr);
    m_services = services;
    m_connectFlow->setServices(services);
    cancelTimers();
    if (m_services) connect(m_services, &DevicesServices::sessionChanged, this, &DeviceSearchController::onSessionChanged);
    emit servicesChanged();
}

DeviceDiscoveryGateway* DeviceSearchController::discovery() const { return m_services ? m_services->discovery() : nullptr; }

bool DeviceSearchController::scanning() const { return discovery() && discovery()->isScanning(); }

S DeviceSearchController::catalogue() const { return m_connectFlow->catalogue(); }

// Looks the selection up by address, the same value the model marks as selected; -1 when there is
// no selection or its address is not listed.
int DeviceSearchController::selectedIndex() const {
    if (!m_selected) return -1;
    const auto& list = m_model.devices();
    for (qsizetype i = 0; i < list.size(); ++i)
        if (list[i].address == m_selected->address) return int(i);
    return -1;
}

void DeviceSearchController::pageShown() {
    // Taken once: showing the page again keeps the lease already held, and the destructor releases
    // it.
    if (!m_selectionLease && discovery()) m_selectionLease = discovery()->acquireSelectionLease();
    startSearching(std::nullopt);
}

void DeviceSearchController::cancelTimers() {
    if (m_resultTimer) m_resultTimer->stop();
    if (m_timeoutTimer) m_timeoutTimer->stop();
}

// Does nothing without a lease. m_scanLease stays set afterwards, so callers that are done with it
// reset it themselves.
void DeviceSearchController::stopScan(const QString& reason) {
    if (m_scanLease && discovery()) discovery()->stopScan(reason, *m_scanLease);
}

// The parameter is taken by value because appResumed passes m_selected, which is reset below
// before the coroutine receives the device.
void DeviceSearchController::startSearching(std::optional<ServiceInfo> preferred) {
    if (!discovery()) return;
    m_resumeOnForeground = false;
    const quint64 generation = ++m_generation;
    cancelTimers();
    m_scanLease.reset();  // the next claim takes the running scan over
    m_step = Step::searching;
    // An empty order makes the new search list devices as discovery reports them, not in the
    // places of the previous search.
    m_displayOrder.clear();
    m_listSignature.reset();
    m_searchTimedOut = false;
    m_selected.reset();
    m_model.setSelectedAddress({});
    m_model.setDevices({});
    emit stepChanged();
    emit listChanged();
    Async::startDetached(claimScan(generation, std::move(preferred)), "device search scan claim");
}

// Everything needed after the wait is kept in locals, since this object or its services may be
// gone by then. The check tests self before it touches a member, and the stale branch uses locals
// only to return the lease.
QCoro::Task<> DeviceSearchController::claimScan(quint64 generation, std::optional<ServiceInfo> preferred) {
    QPointer<DeviceSearchController> self(this);
    QPointer<DevicesServices> services = m_services;
    const std::optional<qint64> lease =
        co_await discovery()->startScan(QStringLiteral("device_search_") + QString::number(generation));
    if (!self || self->m_disposed || generation != m_generation || services != m_services) {
        if (lease && services && services->discovery())
            services->discovery()->stopScan(QStringLiteral("stale_device_search_request"), *lease);
        co_return;
    }
    m_scanLease = lease;
    emit scanningChanged();
    // The timer is reused by each search, so the previous handler is removed first; otherwise
    // handlers would pile up.
    disconnect(m_timeoutTimer.get(), nullptr, this, nullptr);
    connect(m_timeoutTimer.get(), &ClockTimer::timeout, this, [this, generation] {
        if (generation != m_generation) return;
        // The timeout does not change the step itself. It sets the flag, and the next recheck, at
        // most about 200 ms later, moves on to the results even if the list is empty.
        m_searchTimedOut = true;
        stopScan(QStringLiteral("device_search_timeout"));
    });
    m_timeoutTimer->start(kSearchLimitMs);
    scheduleResultTransition(generation, kFirstCheckMs, std::move(preferred));
}

void DeviceSearchController::scheduleResultTransition(quint64 generation, qint64 delayMs,
                                                      std::optional<ServiceInfo> preferred) {
    m_resultTimer->stop();
    disconnect(m_resultTimer.get(), nullptr, this, nullptr);
    connect(m_resultTimer.get(), &ClockTimer::timeout, this,
            [this, generation, preferred] { checkResults(generation, preferred); });
    m_resultTimer->start(delayMs);
}

// With devices found, the first check at 3000 ms ends the search. With none, it repeats at 3200,
// 3400 and so on while the scan runs, and ends early with an empty list once scanning stops.
void DeviceSearchController::checkResults(quint64 generation, std::optional<ServiceInfo> preferred) {
    if (generation != m_generation) return;
    const QList<ServiceInfo> merged = mergeForDisplay((discovery() ? discovery()->discovered() : QList<ServiceInfo>{}), m_displayOrder);
    if (merged.isEmpty() && scanning() && !m_searchTimedOut) {
        scheduleResultTransition(generation, kRecheckMs, std::move(preferred));
        return;
    }
    std::optional<ServiceInfo> selection;
    // Matching by displayKey finds a preferred player again by its serial even when its address
    // has changed; otherwise the first entry is selected.
    if (preferred)
        for (const auto& d : merged)
            if (displayKey(d) == displayKey(*preferred)) { selection = d; break; }
    if (!selection && !merged.isEmpty()) selection = merged.first();
    m_step = Step::results;
    // Storing the signature now lets the next refresh of an unchanged list leave the selection
    // alone.
    m_listSignature = listSignature(merged);
    m_model.setDevices(merged);
    setSelected(selection);
    emit stepChanged();
    emit listChanged();
}

void DeviceSearchController::onSessionChanged() {
    emit scanningChanged();
    // While searching, only the scanning state is passed on; the list waits for the timer, which
    // keeps the minimum searching time.
    if (m_step == Step::results) refreshList();
}

void DeviceSearchController::refreshList() {
    const QList<ServiceInfo> merged = mergeForDisplay((discovery() ? discovery()->discovered() : QList<ServiceInfo>{}), m_displayOrder);
    // The model is updated even when the signature is equal, since details outside it, such as the
    // name, may have changed.
    m_model.setDevices(merged);
    const QString signature = listSignature(merged);
    if (signature != m_listSignature) {
        m_listSignature = signature;
        if (merged.isEmpty()) {
            setSelected(std::nullopt);
        } else {
            std::optional<ServiceInfo> same;
            if (m_selected)
                for (const auto& d : merged)
                    if (displayKey(d) == displayKey(*m_selected)) { same = d; break; }
            // Takes the fresh copy of the selected device, with its current address, or the first
            // entry when that device has left the list.
            setSelected(same ? same : std::optional<ServiceInfo>(merged.first()));
        }
    }
    emit listChanged();
}

void DeviceSearchController::setSelected(std::optional<ServiceInfo> device) {
    m_selected = std::move(device);
    m_model.setSelectedAddress(m_selected ? m_selected->address : QString());
}

void DeviceSearchController::select(int index) {
    const auto& list = m_model.devices();
    if (index < 0 || index >= list.size()) return;
    setSelected(list[index]);
    emit listChanged();
}

void DeviceSearchController::appHidden() {
    // The old value is kept because a second call before resuming would find the lease already
    // reset and, in the results step, lose the wish to resume. A search that ran into its time
    // limit is not resumed from the results step.
    m_resumeOnForeground = m_resumeOnForeground || m_step == Step::searching
        || (m_scanLease.has_value() && !m_searchTimedOut);
    ++m_generation;
    if (m_scanLease && scanning()) stopScan(QStringLiteral("device_search_background"));
    cancelTimers();
    m_scanLease.reset();
}

void DeviceSearchController::appResumed() {
    if (!m_resumeOnForeground) return;
    m_resumeOnForeground = false;
    // Results start over, but the device selected before is chosen again if it is found.
    startSearching(m_selected);
}

void DeviceSearchController::connectSelected() {
    if (!m_selected) {
        m_connectFlow->toast(catalogue().pleaseSelectDevice());
        return;
    }
    m_connectFlow->connectToDevice(*m_selected);
}

// Each failed check is both shown as a toast and returned. Without a connection gateway, loopback
// addresses are not treated as LAN addresses.
QString DeviceSearchController::submitManualAddress(const QString& typed) {
    DeviceConnectionGateway* connection = m_services ? m_services->connection() : nullptr;
    const auto outcome = ManualIpAddressRule::validate(typed, connection && connection->loopbackIsLan());
    const S s = catalogue();
    QString error;
    switch (outcome.error) {
    case ManualIpAddressRule::Error::empty: error = s.pleaseEnterDeviceIP(); break;
    case ManualIpAddressRule::Error::format: error = s.pleaseEnterCorrectIPFormat(); break;
    case ManualIpAddressRule::Error::range: error = s.ipFormatIncorrect(); break;
    case ManualIpAddressRule::Error::none: break;
    }
    if (!error.isEmpty()) {
        m_connectFlow->toast(error);
        return error;
    }
    m_connectFlow->connectToAddress(outcome.address);
    return {};
}

QString DeviceSearchController::filterTypedAddress(const QString& text) const {
    return ManualIpAddressRule::filterTyped(text);
}

// Only answers whether detection may run; starting it is left to the caller.
bool DeviceSearchController::canRunNetworkDetection() {
    if (m_selected) return true;
    m_connectFlow->toast(catalogue().networkDiagnosticNoDevice());
    return false;
}
void DeviceSearchController::setSelectedDeviceModel(const QString& model) {
    if (model == m_selectedDeviceModel) return;
    m_selectedDeviceModel = model;
    emit selectedDeviceModelChanged();
}

QString DeviceSearchController::noDevicesPicture() const {
    return DeviceModelImageResolver::imageUrl(m_selectedDeviceModel);
}

QString DeviceSearchController::noDevicesFallbackPicture() {
    return DeviceModelImageResolver::imageUrl(DeviceModelSelectionController::kPlayerModel);
}

QString DeviceSearchController::cardFallbackPicture() {
    return DeviceModelImageResolver::assetUrl(DeviceModelImageResolver::kGenericPlayer);
}
#include "moc_device_search_controller.cpp"
