#pragma once
#include "data/services/ble/ble_central.h"
#include <QHash>
#include <QList>
#include <functional>
#include <memory>

class AsyncLatch;
class Clock;
class ClockTimer;

// A Bluetooth LE central with no radio: peripherals are registered by the
// test, every written piece is logged and, once acknowledged (at once, or
// when the test says so), handed to the peripheral's receiver.
class FakeBleCentral : public BleCentral {
    Q_OBJECT
public:
    struct Peripheral {
        BleDevice device;
        QList<BleGattService> services;
        int mtu = 0;
        bool connected = false;
        QString connectError;
        QString writeError;
        BleScanResult advertisement;
        QString advertisedName;
        // Receives each acknowledged piece.
        std::function<void(const QByteArray&)> receive;
    };
    struct Write {
        QString deviceId;
        QString uuid;
        QByteArray bytes;
    };

    explicit FakeBleCentral(Clock& clock, QObject* parent = nullptr);
    ~FakeBleCentral() override;

    // The DAC's set-up service with its two characteristics.
    static QList<BleGattService> setupServices(bool withWrite = true, bool notify = true, bool indicate = false);
    Peripheral& addPeripheral(const QString& id, const QString& platformName = {});
    Peripheral& peripheral(const QString& id) { return *m_peripherals[id]; }

    // Pieces wait for ackNextWrite() while held.
    void setHoldWrites(bool hold) { m_holdWrites = hold; }
    int heldWrites() const { return int(m_held.size()); }
    void ackNextWrite();
    const QList<Write>& writes() const { return m_writes; }
    int connectCalls() const { return m_connectCalls; }
    QList<bool> notifySubscriptions() const { return m_notifySubscriptions; }

    // A value on the notify characteristic of the set-up service.
    void notify(const QString& deviceId, const QByteArray& value);
    void setAdapterOn(bool on) { m_adapterOn = on; }
    // Scans: the results the running scan has seen so far grow by `result`.
    void advertise(const BleScanResult& result);
    void failScan(const QString& error) { emit scanFailed(error); }
    int scanStarts() const { return m_scanStarts; }
    QString startScanError;

    bool isAdapterOn() const override { return m_adapterOn; }
    bool hasAdapter() const override { return adapterPresent; }
    bool adapterPresent = true;
    QCoro::Task<BleOutcome<BleDone>> startScan(qint64 timeoutMs) override;
    QCoro::Task<> stopScan() override;
    bool isScanning() const override { return m_scanning; }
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
    void setScanning(bool scanning);

    Clock& m_clock;
    QHash<QString, std::shared_ptr<Peripheral>> m_peripherals;
    QHash<QString, QByteArray> m_lastValues;
    QList<Write> m_writes;
    QList<std::shared_ptr<AsyncLatch>> m_held;
    QList<bool> m_notifySubscriptions;
    QList<BleScanResult> m_scanSeen;
    std::unique_ptr<ClockTimer> m_scanTimer;
    bool m_holdWrites = false;
    bool m_adapterOn = true;
    bool m_scanning = false;
    int m_connectCalls = 0;
    int m_scanStarts = 0;
};
