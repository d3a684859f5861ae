/*
 * Feeds the Devices tab's list from rows prepared elsewhere, working out the DAC flags and picture
 * from the device record each time a view asks. New rows replace the old ones as a whole, and an
 * identical list is dropped without a signal, so repeated refreshes leave the view alone.
 */
#include "presentation/screens/devices/managed_device_list_model.h"
#include "domain/device/device_model_image_resolver.h"
#include "presentation/screens/devices/device_screen_rules.h"

int ManagedDeviceListModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : int(m_rows.size());
}

QVariant ManagedDeviceListModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid | CheckIndexOption::ParentIsInvalid)) return {};
    const Row& row = m_rows.at(index.row());
    const ServiceInfo& d = row.info;
    switch (role) {
    case Qt::DisplayRole:
    case NameRole: return d.name;
    case AddressRole: return d.address;
    case PortRole: return d.port;
    case ModelRole: return d.model.value_or(QString());
    case SerialRole: return d.sn.value_or(QString());
    case OnlineRole: return d.isOnline;
    case DacRole: return DeviceScreenRules::isDacDevice(d);
    case ConfiguredDacRole: return DeviceScreenRules::isConfiguredDac(d);
    case CardRole: return row.card;
    case ImageRole: return DeviceModelImageResolver::imageUrl(d.model);
    case AttributesRole: {
        QVariantMap attributes;
        // Copied into a QVariantMap so that QML can read the attributes by name.
        for (auto it = d.attributes.cbegin(); it != d.attributes.cend(); ++it) attributes.insert(it.key(), it.value());
        return attributes;
    }
    default: return {};
    }
}

QHash<int, QByteArray> ManagedDeviceListModel::roleNames() const {
    return {{NameRole, "name"},   {AddressRole, "address"}, {PortRole, "port"},
            {ModelRole, "model"}, {SerialRole, "serial"},   {OnlineRole, "isOnline"},
            {DacRole, "isDac"},   {ConfiguredDacRole, "isConfiguredDac"}, {CardRole, "card"},
            {ImageRole, "image"}, {AttributesRole, "attributes"}};
}

void ManagedDeviceListModel::setRows(const QList<Row>& rows) {
    // These fields decide whether the view hears of a change. A role that reads a further
    // ServiceInfo field needs that field compared here too, or its change stays unseen.
    auto same = [](const Row& a, const Row& b) {
        return a.card == b.card && a.info.name == b.info.name && a.info.address == b.info.address &&
               a.info.port == b.info.port && a.info.model == b.info.model && a.info.sn == b.info.sn &&
               a.info.isOnline == b.info.isOnline && a.info.attributes == b.info.attributes;
    };
    // The size test must come first: std::equal reads as many old rows as there are new ones, so 3
    // new against 2 old would run past the end.
    if (rows.size() == m_rows.size() && std::equal(rows.begin(), rows.end(), m_rows.begin(), same)) return;
    beginResetModel();
    m_rows = rows;
    endResetModel();
}
#include "moc_managed_device_list_model.cpp"
