/*
 * Connects the Devices tab to the multi-room provider: property reads are answered from the
 * provider at call time, and its changed signal is passed on as this object's own. Opening a sheet
 * hands it a SheetActions object, which leads its search, confirm and unlink back to the static
 * coroutines here. Those hold QPointers, because the tab, the provider or both can disappear while
 * a call is waiting. When the sheet closes, its result becomes a toast and the sheet is deleted.
 */
#include "presentation/screens/devices/multiroom/device_multi_room_controller.h"
#include "core/log/log_categories.h"
#include "presentation/screens/devices/multiroom/multi_room_device_mapping.h"
#include "presentation/screens/devices/multiroom/multi_room_prototype_sheet_controller.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include "providers/multi_room_provider.h"

namespace {
// Joins each peer with its volume, which the provider keeps by device id and not in the peer
// record.
QList<MultiRoomDeviceMapping::Peer> multiRoomTabPeers(const QList<MultiRoomPeer>& peers, const MultiRoomProvider& p) {
    QList<MultiRoomDeviceMapping::Peer> out;
    for (const MultiRoomPeer& peer : peers)
        out << MultiRoomDeviceMapping::Peer{peer.deviceId, peer.name, peer.host, peer.ready,
                                            p.peerVolumeDb(peer.deviceId)};
    return out;
}
}  // namespace

// The open sheet's actions: they go to the tab's side as long as it lives.
class DeviceMultiRoomController::SheetActions final : public MultiRoomSheetActions {
public:
    SheetActions(QPointer<DeviceMultiRoomController> self, ServiceInfo entry, bool edit)
        : m_self(std::move(self)), m_entry(std::move(entry)), m_edit(edit) {}
    // The actions belong to the sheet and hold the tab only weakly, so the static functions take
    // the pointer and test it before use.
    QCoro::Task<std::optional<MultiRoomPrototypeDiscoveryResult>> discover() override {
        return searchFor(m_self, m_entry, m_edit);
    }
    QCoro::Task<bool> submit(QStringList ids) override { return submitMembers(m_self, std::move(ids), m_edit); }
    QCoro::Task<bool> unlink() override { return unlinkGroup(m_self); }

private:
    QPointer<DeviceMultiRoomController> m_self;
    ServiceInfo m_entry;
    bool m_edit;
};

DeviceMultiRoomController::DeviceMultiRoomController(QObject* parent) : QObject(parent) {}

DeviceMultiRoomController::~DeviceMultiRoomController() {
    // Pairs with the beginWatching made earlier. The provider pointer is null if the provider was
    // destroyed first.
    if (m_provider && m_watching) m_provider->endWatching();
}

void DeviceMultiRoomController::setServices(DevicesServices* services) {
    if (m_provider) {
        // Drops every connection from the old provider, so setting the same services again does
        // not deliver changed twice.
        disconnect(m_provider, nullptr, this, nullptr);
        if (m_watching) m_provider->endWatching();
    }
    m_services = services;
    m_provider = services ? services->multiRoom() : nullptr;
    if (m_provider) {
        connect(m_provider, &MultiRoomProvider::changed, this, &DeviceMultiRoomController::changed);
        // The watch follows the tab to its new provider: a tab already on screen ended the old
        // watch above and starts one here.
        if (m_watching) m_provider->beginWatching();
    }
    emit changed();
}

void DeviceMultiRoomController::setWatching(bool watching) {
    // Repeated values stop here, so begin and end calls to the provider stay paired.
    if (m_watching == watching) return;
    // Stored even without a provider; setServices starts the watch once there is one.
    m_watching = watching;
    if (m_provider) {
        if (watching) m_provider->beginWatching();
        else m_provider->endWatching();
    }
    emit watchingChanged();
}

MultiRoomPrototypeSheetController* DeviceMultiRoomController::sheet() const { return m_sheet; }

S DeviceMultiRoomController::texts() const {
    return m_services && m_services->feedback() ? m_services->feedback()->catalogue() : S();
}

void DeviceMultiRoomController::toast(const QString& text) const {
    if (m_services && m_services->feedback()) m_services->feedback()->toast(text);
}

bool DeviceMultiRoomController::linked() const { return m_provider && m_provider->isLinked(); }

QVariantList DeviceMultiRoomController::members() const {
    QVariantList out;
    if (!m_provider) return out;
    const S s = texts();
    for (const auto& peer : multiRoomTabPeers(m_provider->selectedPeers(), *m_provider)) {
        QVariantMap row = MultiRoomDeviceMapping::peerDevice(peer).toVariantMap();
        // Uses the mapped name, which is the host when the peer's own name is blank.
        row.insert("volumeLabel", s.multiRoomDeviceVolume(row.value("name")));
        out << row;
    }
    return out;
}

QString DeviceMultiRoomController::memberCountText() const {
    return texts().multiRoomLinkedDevicesCount(m_provider ? m_provider->selectedPeers().size() : 0);
}

int DeviceMultiRoomController::groupVolumeDb() const {
    // Without a provider the default percentage is converted, so the card still gets a value in
    // dB.
    return m_provider ? m_provider->groupVolumeDb()
                      : MultiRoomProvider::volumePercentToDb(MultiRoomProvider::kDefaultGroupVolumePercent);
}

bool DeviceMultiRoomController::expanded() const { return m_provider && m_provider->isExpanded(); }

bool DeviceMultiRoomController::isSelectedPeerHost(const QString& address) const {
    return m_provider && m_provider->isSelectedPeerHost(address);
}

MultiRoomPrototypeDiscoveryResult DeviceMultiRoomController::discoverySnapshot(const ServiceInfo& entry,
                                                                               bool edit) const {
    if (!m_provider) return {};
    return MultiRoomDeviceMapping::discoverySnapshot(
        entry.address, multiRoomTabPeers(m_provider->availablePeers(), *m_provider), m_provider->selectedPeerIds(),
        edit ? MultiRoomPrototypeSheetMode::edit : MultiRoomPrototypeSheetMode::create);
}

void DeviceMultiRoomController::openSheet(const ServiceInfo& entry, bool edit) {
    if (!m_provider) return;
    // A sheet that has closed but is not yet deleted does not block a new one.
    if (m_sheet && m_sheet->isOpen()) return;  // one sheet at a time
    // Only a binding to this very player has candidates worth showing before the search.
    MultiRoomPrototypeDiscoveryResult initial;
    if (m_provider->deviceAddress() == entry.address) initial = discoverySnapshot(entry, edit);
    // With no now-playing source the text stays empty, and hostVolumeDb then gives its fallback of
    // -20.
    const QString volume = m_services && m_services->nowPlaying() ? m_services->nowPlaying()->currentVolume() : QString();
    const MultiRoomPrototypeDevice host =
        MultiRoomDeviceMapping::hostDevice(entry, MultiRoomDeviceMapping::hostVolumeDb(volume));

    // The sheet is a child of this controller, so it cannot outlive the tab even if it is never
    // closed.
    auto* sheet = new MultiRoomPrototypeSheetController(
        edit ? MultiRoomPrototypeSheetMode::edit : MultiRoomPrototypeSheetMode::create, host, initial.devices,
        initial.selectedDeviceIds, std::make_unique<SheetActions>(this, entry, edit), texts(), this);
    connect(sheet, &MultiRoomPrototypeSheetController::closed, this, [this, sheet] { sheetClosed(sheet); });
    m_sheet = sheet;
    emit sheetChanged();
}

void DeviceMultiRoomController::sheetClosed(MultiRoomPrototypeSheetController* sheet) {
    // A sheet closed without a result has no key, so nothing is shown.
    if (auto key = MultiRoomDeviceMapping::sheetOutcomeKey(sheet->result(), sheet->mode())) toast(texts().message(*key));
    // A late close of an older sheet must not clear the pointer to a newer one.
    if (m_sheet == sheet) {
        m_sheet = nullptr;
        emit sheetChanged();
    }
    // This runs inside the sheet's own closed signal, so deleting it directly would destroy the
    // sender while it is still emitting.
    sheet->deleteLater();
}

QCoro::Task<std::optional<MultiRoomPrototypeDiscoveryResult>> DeviceMultiRoomController::searchFor(
    QPointer<DeviceMultiRoomController> self, ServiceInfo entry, bool edit) {
    if (!self) co_return std::nullopt;  // the Devices tab is gone
    co_return co_await self->refreshSheetDevices(std::move(entry), edit);
}

QCoro::Task<MultiRoomPrototypeDiscoveryResult> DeviceMultiRoomController::refreshSheetDevices(ServiceInfo entry,
                                                                                               bool edit) {
    // Both pointers are tested again after each wait. The texts are copied up front because the
    // message is still needed when this controller is gone.
    QPointer<DeviceMultiRoomController> self(this);
    QPointer<MultiRoomProvider> provider = m_provider;
    const S s = texts();
    if (!provider) co_return MultiRoomPrototypeDiscoveryResult::withMessage(s.multiRoomServiceUnavailable());
    // Peers belong to the bound player, so the provider is first bound to this entry. When it
    // already is, the step is skipped.
    if (provider->deviceAddress() != entry.address) {
        co_await provider->bindDevice(entry.address);
        if (!self || !provider) co_return MultiRoomPrototypeDiscoveryResult::withMessage(s.multiRoomServiceUnavailable());
    }
    // An edit needs an existing group; testing before the search spares a pointless one.
    if (edit && !provider->isLinked()) co_return MultiRoomPrototypeDiscoveryResult::withMessage(s.multiRoomStateChanged());
    const bool found = co_await provider->discoverPeers();
    // The self test comes before anything else touches members, since the snapshot at the end runs
    // on this object.
    if (!self || !provider || !found)
        co_return MultiRoomPrototypeDiscoveryResult::withMessage(s.multiRoomServiceUnavailable());
    if (!provider->canEditMembers()) co_return MultiRoomPrototypeDiscoveryResult::withMessage(s.multiRoomCannotEdit());
    // The poll may have seen the group go meanwhile: test again after the search.
    if (edit && !provider->isLinked()) co_return MultiRoomPrototypeDiscoveryResult::withMessage(s.multiRoomStateChanged());
    co_return discoverySnapshot(entry, edit);
}

QCoro::Task<bool> DeviceMultiRoomController::submitMembers(QPointer<DeviceMultiRoomController> self, QStringList ids,
                                                           bool edit) {
    if (!self || !self->m_provider) co_return false;
    QPointer<MultiRoomProvider> provider = self->m_provider;
    // The ids replace the member list, and the flag is true for create, false for edit.
    const bool ok = co_await provider->setMembers(std::move(ids), !edit);
    // The sheet gets the result either way; the toast needs the tab to be alive.
    if (!ok && self) self->toast(self->texts().multiRoomSetMembersFailed());
    co_return ok;
}

QCoro::Task<bool> DeviceMultiRoomController::unlinkGroup(QPointer<DeviceMultiRoomController> self) {
    if (!self || !self->m_provider) co_return false;
    QPointer<MultiRoomProvider> provider = self->m_provider;
    const bool ok = co_await provider->unlink();
    if (!ok && self) self->toast(self->texts().multiRoomUnlinkFailed());
    co_return ok;
}

QCoro::Task<> DeviceMultiRoomController::refreshState() {
    QPointer<MultiRoomProvider> provider = m_provider;
    // Nothing of this controller is read after the wait, so only the provider is guarded.
    if (provider) co_await provider->refreshState();
}

void DeviceMultiRoomController::setExpanded(bool expanded) {
    if (m_provider) m_provider->setExpanded(expanded);
}

void DeviceMultiRoomController::changeGroupVolume(int db) {
    if (!m_provider) return;
    // The failure callback may run after the tab is gone, so it holds a weak pointer instead of
    // this.
    QPointer<DeviceMultiRoomController> self(this);
    m_provider->updateGroupVolumeDb(db, [self](const QString&) {
        if (self) self->toast(self->texts().multiRoomGroupVolumeFailed());
    });
}

void DeviceMultiRoomController::changePeerVolume(const QString& deviceId, int db) {
    if (!m_provider) return;
    QPointer<DeviceMultiRoomController> self(this);
    // Read now, because the peer may have left the provider's list by the time a failure is
    // reported.
    const QString name = m_provider->peerName(deviceId);
    m_provider->updatePeerVolumeDb(deviceId, db, [self, name](const QString&) {
        if (self) self->toast(self->texts().multiRoomPeerVolumeFailed(name));
    });
}
#include "moc_device_multi_room_controller.cpp"
