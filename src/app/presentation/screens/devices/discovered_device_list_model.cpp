/*
 * Presents the found players to a QML list and marks the selected one. The selection is held as an
 * address apart from the device list, so it outlives a new list and may name a player not listed
 * yet. Every change is announced either as changed data or as a reset.
 */
#include "presentation/screens/devices/discovered_device_list_model.h"
#include "domain/device/device_model_image_resolver.h"
#include "presentation/screens/devices/device_search_controller.h"

int DiscoveredDeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_devices.size());
}

QVariant DiscoveredDeviceListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const ServiceInfo& device = m_devices.at(index.row());
    switch (role) {
    case Qt::DisplayRole:
    case NameRole:
        return device.name;
    case AddressRole:
        return device.address;
    case ModelRole:
        return device.model.value_or(QString());
    case ImageRole:
        return DeviceModelImageResolver::imageUrl(device.model);
    case SelectedRole:
        // With no selection, an entry whose own address is empty must not count as selected.
        return !m_selectedAddress.isEmpty() && device.address == m_selectedAddress;
    default:
        return {};
    }
}

QHash<int, QByteArray> DiscoveredDeviceListModel::roleNames() const {
    return {{NameRole, "name"}, {AddressRole, "address"}, {ModelRole, "model"}, {SelectedRole, "selected"},
            {ImageRole, "image"}};
}

void DiscoveredDeviceListModel::setDevices(const QList<ServiceInfo>& devices) {
    // Same keys in the same order: a content refresh is enough.
    bool sameKeys = devices.size() == m_devices.size();
    // A size mismatch starts sameKeys as false, so the loop never runs past the shorter list;
    // otherwise it stops at the first differing key.
    for (qsizetype i = 0; sameKeys && i < devices.size(); ++i)
        sameKeys = DeviceSearchController::displayKey(devices[i]) == DeviceSearchController::displayKey(m_devices[i]);
    if (sameKeys) {
        m_devices = devices;
        // An empty list has no last row to name. No roles are given, so views re-read all of them.
        if (!m_devices.isEmpty()) emit dataChanged(index(0), index(int(m_devices.size()) - 1));
        return;
    }
    beginResetModel();
    m_devices = devices;
    endResetModel();
}

void DiscoveredDeviceListModel::setSelectedAddress(const QString& address) {
    if (address == m_selectedAddress) return;
    m_selectedAddress = address;
    if (!m_devices.isEmpty()) emit dataChanged(index(0), index(int(m_devices.size()) - 1), {SelectedRole});
}
#include "moc_discovered_device_list_model.cpp"
