/*
 * Reads the receiver's state and its device list through the remote client, and condenses the list
 * into what callers need. The two reads pass the client's result on unchanged, and walk() does no
 * I/O, so it can run on a list that is already at hand.
 */
#include "data/services/dac/dac_bluetooth_reader.h"
#include "data/services/dac/dac_notification_batch.h"

// The client is held by reference across the await, so it must outlive the task; the target is
// copied.
QCoro::Task<DacNetRemoteClient::Result<QVariant>> DacBluetoothReader::readReceiver(const DacNetRemoteClient& client,
                                                                                   DacNetRemoteTarget target, qint64 timeoutMs) {
    co_return co_await client.get(target.fsapiPath, target.host, kReceiverNode, target.port, target.scheme, timeoutMs);
}

QCoro::Task<DacNetRemoteClient::Result<QList<DacNetRemoteListItem>>> DacBluetoothReader::readDevices(const DacNetRemoteClient& client,
                                                                                                     DacNetRemoteTarget target,
                                                                                                     qint64 timeoutMs) {
    co_return co_await client.getList(target.fsapiPath, target.host, kConnectedDevicesNode, target.port, target.scheme, timeoutMs);
}

DacBluetoothReader::Devices DacBluetoothReader::walk(const QList<DacNetRemoteListItem>& devices) {
    const QString none = QStringLiteral("<空>");
    Devices out;
    for (const DacNetRemoteListItem& item : devices) {
        const auto state = DacNotificationBatch::readInteger(item.fields.value(QStringLiteral("devicestate")));
        const auto name = DacNotificationBatch::readText(item.fields.value(QStringLiteral("devicename")));
        if (name && !out.firstName) out.firstName = name;
        out.entries << QStringLiteral("编号=%1,状态=%2,名称=%3")
                           .arg(item.key)
                           .arg(state ? QString::number(*state) : none, name.value_or(none));
        // An entry whose state could not be read never equals the connected state. With A idle, B
        // connected and C after it, firstName is A, connectedName is B and C is not visited.
        if (state == kDeviceConnected) {
            out.deviceConnected = true;
            out.connectedName = name;
            break;
        }
    }
    return out;
}
