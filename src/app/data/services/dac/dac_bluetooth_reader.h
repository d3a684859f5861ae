#pragma once
#include "app_export.h"
#include "data/services/dac/dac_net_remote_client.h"
#include "data/services/dac/dac_net_remote_list_item.h"
#include "data/services/dac/dac_net_remote_target.h"
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

// The DAC's Bluetooth receiver as the settings page and the connected DAC's
// status both read it: the receiver's connection node and the list of the
// devices it knows, one walk over that list for both.
class APP_EXPORT DacBluetoothReader {
public:
    static inline const QString kReceiverNode = QStringLiteral("netRemote.bluetooth.bmr.connectStatus");
    static inline const QString kConnectedDevicesNode = QStringLiteral("netRemote.bluetooth.connectedDevices");
    // A list entry in this state is the device playing through the DAC.
    static constexpr qint64 kDeviceConnected = 1;
    // The receiver's own node in this state says a device is connected.
    static constexpr qint64 kReceiverConnected = 2;

    static QCoro::Task<DacNetRemoteClient::Result<QVariant>> readReceiver(const DacNetRemoteClient& client,
                                                                          DacNetRemoteTarget target, qint64 timeoutMs);
    static QCoro::Task<DacNetRemoteClient::Result<QList<DacNetRemoteListItem>>> readDevices(const DacNetRemoteClient& client,
                                                                                            DacNetRemoteTarget target,
                                                                                            qint64 timeoutMs);

    // The list walked in the DAC's order up to the first connected entry.
    struct Devices {
        bool deviceConnected = false;
        std::optional<QString> connectedName;  // of the connected entry, when it has one
        std::optional<QString> firstName;      // the first name met on the way
        QStringList entries;                   // each entry walked, for the log
    };
    static Devices walk(const QList<DacNetRemoteListItem>& devices);
    // A connected entry or the receiver's own state says so.
    static bool connected(const Devices& devices, std::optional<qint64> receiver) {
        return devices.deviceConnected || receiver == kReceiverConnected;
    }
};
