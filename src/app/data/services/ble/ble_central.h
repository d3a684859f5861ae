#pragma once
#include "app_export.h"
#include "data/services/ble/ble_setup_error.h"
#include <QByteArray>
#include <QList>
#include <QMap>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QCoroTask>

// A peripheral as the central knows it: its remote identifier and the name
// the system gave it (may be empty).
struct BleDevice {
    QString id;
    QString platformName;
    bool operator==(const BleDevice&) const = default;
};

struct BleCharacteristic {
    QString serviceUuid;  // lower case
    QString uuid;         // lower case
    bool canWrite = false;
    bool canWriteWithoutResponse = false;
    bool canNotify = false;
    bool canIndicate = false;
};

struct BleGattService {
    QString uuid;  // lower case
    QList<BleCharacteristic> characteristics;
};

// One advertiser seen by a scan.
struct BleScanResult {
    BleDevice device;
    QString localName;
    QStringList serviceUuids;  // lower case
    QMap<QString, QByteArray> serviceData;
};

// The Bluetooth LE central of the machine, reduced to what the DAC set-up
// uses. The app's is Qt Bluetooth over BlueZ; tests use a fake with a fake
// DAC peripheral behind it. Every operation answers on the event loop.
class APP_EXPORT BleCentral : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;
    ~BleCentral() override;

    virtual bool isAdapterOn() const = 0;
    // Whether the machine has an adapter at all (and a Bluetooth service to reach it).
    virtual bool hasAdapter() const { return true; }

    // Scans without filters until `timeoutMs` passes or stopScan();
    // results arrive through scanResults, the end through scanningChanged.
    virtual QCoro::Task<BleOutcome<BleDone>> startScan(qint64 timeoutMs) = 0;
    virtual QCoro::Task<> stopScan() = 0;
    virtual bool isScanning() const = 0;
    // The last name the device advertised, empty when none was seen.
    virtual QString advertisedName(const QString& deviceId) const = 0;

    virtual bool isConnected(const QString& deviceId) const = 0;
    virtual QCoro::Task<BleOutcome<BleDone>> connectDevice(const QString& deviceId) = 0;
    virtual QCoro::Task<BleOutcome<QList<BleGattService>>> discoverServices(const QString& deviceId) = 0;
    virtual QCoro::Task<BleOutcome<BleDone>> setNotifyValue(const QString& deviceId, const BleCharacteristic& c,
                                                            bool enable) = 0;
    // An acknowledged write of one piece.
    virtual QCoro::Task<BleOutcome<BleDone>> writeWithResponse(const QString& deviceId, const BleCharacteristic& c,
                                                               const QByteArray& value) = 0;
    // The value last notified on a characteristic; empty when none was.
    virtual QByteArray lastValue(const QString& deviceId, const BleCharacteristic& c) const = 0;
    // The negotiated MTU; 0 when none is known.
    virtual int mtu(const QString& deviceId) const = 0;
    virtual QCoro::Task<> disconnectDevice(const QString& deviceId) = 0;

signals:
    void characteristicChanged(const QString& deviceId, const QString& serviceUuid, const QString& uuid,
                               const QByteArray& value);
    // Every result of the current scan so far.
    void scanResults(const QList<BleScanResult>& results);
    void scanningChanged(bool scanning);
    void scanFailed(const QString& error);
};
