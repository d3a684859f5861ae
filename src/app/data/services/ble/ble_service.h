#pragma once
#include "app_export.h"
#include "data/services/ble/ble_central.h"
#include <QHash>
#include <QObject>
#include <memory>

class AsyncLatch;

// The byte pipe to one DAC in set-up mode: connects, finds the set-up
// service, turns on its notifications and writes whole frames in pieces that
// fit the link's MTU, one frame after another. Knows nothing of FSAPI.
class APP_EXPORT BleService : public QObject {
    Q_OBJECT
public:
    static inline const QString kSetupServiceUuid = QStringLiteral("ba905149-2cff-4de6-90e3-13c211528fc0");
    static inline const QString kNotifyUuid = QStringLiteral("ba905149-2cff-4de6-90e3-13c211528fc0");
    static inline const QString kWriteUuid = QStringLiteral("ba905149-2cff-4de6-90e3-13c211528fc1");
    static QString notifyKey() { return kSetupServiceUuid + QLatin1Char('/') + kNotifyUuid; }
    static QString writeKey() { return kSetupServiceUuid + QLatin1Char('/') + kWriteUuid; }

    BleService(BleCentral& central, BleDevice device, QObject* parent = nullptr);
    ~BleService() override;

    const BleDevice& device() const { return m_device; }
    int generation() const { return m_generation; }

    QCoro::Task<BleOutcome<BleDone>> connect();
    QCoro::Task<BleOutcome<BleDone>> enableNotification();
    // The notify characteristic's last known value (empty when none); later
    // values arrive through valueChanged.
    BleOutcome<QByteArray> onCharacteristicChanged() const;
    // Completes when every piece of this frame is acknowledged.
    QCoro::Task<BleOutcome<BleDone>> write(QByteArray bytes);
    QCoro::Task<> disconnect();

    // Bytes per write for a negotiated MTU (0: none known).
    static int pieceSize(int mtu);

signals:
    void valueChanged(const QByteArray& value);

private:
    BleOutcome<BleCharacteristic> characteristic(const QString& key) const;
    QCoro::Task<BleOutcome<BleDone>> writeInChunks(BleCharacteristic c, QByteArray bytes, int generation);
    BleOutcome<BleDone> checkWriteConnection(int generation) const;

    BleCentral& m_central;
    BleDevice m_device;
    QHash<QString, BleGattService> m_services;
    QHash<QString, BleCharacteristic> m_characteristics;
    std::shared_ptr<AsyncLatch> m_writeTail;
    int m_generation = 0;
};
