#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QAbstractListModel>
#include <qqmlregistration.h>

// The players of the search page as shown: name, address, model, its picture
// and whether the entry is the selected one.
class APP_EXPORT DiscoveredDeviceListModel : public QAbstractListModel {
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("owned by its page controller")

public:
    enum Role { NameRole = Qt::UserRole + 1, AddressRole, ModelRole, SelectedRole, ImageRole };

    using QAbstractListModel::QAbstractListModel;

    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Keeps rows that stay (same display key) in place, so a view does not jump.
    void setDevices(const QList<ServiceInfo>& devices);
    void setSelectedAddress(const QString& address);
    const QList<ServiceInfo>& devices() const { return m_devices; }

private:
    QList<ServiceInfo> m_devices;
    QString m_selectedAddress;
};
