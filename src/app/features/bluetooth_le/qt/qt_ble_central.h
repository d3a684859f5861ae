#pragma once
#include "app_export.h"
#include "data/services/ble/ble_central.h"
#include <QBluetoothDeviceInfo>
#include <QHash>
#include <QPointer>
#include <memory>

class QBluetoothDeviceDiscoveryAgent;
class QLowEnergyController;
class QLowEnergyService;
class ClockTimer;

// The machine's Bluetooth LE central: Qt Bluetooth over BlueZ. Needs an
// adapter and bluetoothd; without an adapter the adapter reads as off.
class APP_EXPORT QtBleCentral : public BleCentral {
    Q_OBJECT
public:
    explicit QtBleCentral(QObject* parent = nullptr);
    ~QtBleCentral() override;

    bool isAdapterOn() const override;
    bool hasAdapter() const override;
    QCoro::Task<BleOutcome<BleDone>> startScan(qint64 timeoutMs) override;
    QCoro::Task<> stopScan() override;
    bool isScanning() const override;
    QString advertisedName(const QString& deviceId) const override;
    bool isConnected(const QString& deviceId) const override;
    QCoro::Task<BleOutcome<BleDone>> connectDevice(const QString& deviceId) override;
    QCoro::Task<BleOutcome<QList<BleGattService>>> discoverServices(const QString& deviceId) override;
    QCoro::Task<BleOutcome<BleDone>> setNotifyValue(const QString& deviceId, const BleCharacteristic& c, bool enable) override;
    QCoro::Task<BleOutcome<BleDone>> writeWithResponse(const QString& deviceId, const BleCharacteristic& c,
                                                       const QByteArray& value) override;
    QByteArray lastValue(const QString& deviceId, const BleCharacteristic& c) const override;
    int mtu(const QString& deviceId) const override;
    QCoro::Task<> disconnectDevice(const QString& deviceId) override;

private:
    struct Link {
        QPointer<QLowEnergyController> controller;
        QHash<QString, QPointer<QLowEnergyService>> services;
        QHash<QString, QByteArray> lastValues;  // "service/characteristic"
    };
    void recordDevice(const QBluetoothDeviceInfo& info);
    QLowEnergyService* serviceOf(const QString& deviceId, const QString& serviceUuid) const;

    QPointer<QBluetoothDeviceDiscoveryAgent> m_agent;
    QHash<QString, QBluetoothDeviceInfo> m_seen;
    QList<QString> m_seenOrder;
    QHash<QString, QString> m_advertisedNames;
    QHash<QString, std::shared_ptr<Link>> m_links;
};
