#pragma once
#include "data/services/ble/ble_central.h"
#include <functional>
#include <memory>

// The machine's Bluetooth LE central, made by the Bluetooth library the first
// time something asks it anything, so the first frame maps no Qt Bluetooth.
// Without the library it is a central with no adapter.
class APP_EXPORT LoadedBleCentral : public BleCentral {
    Q_OBJECT
public:
    // `make` builds the real central (null when it cannot).
    using Factory = std::function<std::unique_ptr<BleCentral>()>;
    explicit LoadedBleCentral(Factory make, QObject* parent = nullptr);
    ~LoadedBleCentral() override;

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
    BleCentral* inner() const;

    Factory m_make;
    mutable bool m_made = false;
    mutable std::unique_ptr<BleCentral> m_inner;
};
