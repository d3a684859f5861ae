#pragma once
#include "app_export.h"
#include "data/models/device/service_info.h"
#include <QAbstractListModel>

// The Devices tab's entries in display order, each with the card that draws it.
class APP_EXPORT ManagedDeviceListModel : public QAbstractListModel {
    Q_OBJECT
public:
    enum Role { NameRole = Qt::UserRole + 1, AddressRole, PortRole, ModelRole, SerialRole, OnlineRole, DacRole,
                ConfiguredDacRole, CardRole, ImageRole, AttributesRole };
    struct Row {
        ServiceInfo info;
        QString card;  // "connectedPlayer", "idlePlayer", "connectedDac", "idleDac"
    };

    using QAbstractListModel::QAbstractListModel;
    int rowCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QHash<int, QByteArray> roleNames() const override;

    // Resets only when an entry or its card differs.
    void setRows(const QList<Row>& rows);
    const QList<Row>& rows() const { return m_rows; }

private:
    QList<Row> m_rows;
};
