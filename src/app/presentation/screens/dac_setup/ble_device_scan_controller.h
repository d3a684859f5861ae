#pragma once
#include "app_export.h"
#include "data/services/ble/ble_central.h"
#include <QHash>
#include <QObject>
#include <QVariantList>

// The first page of a DAC's set-up: checks the adapter, scans for 10 s and
// lists the advertisers that are DACs waiting for set-up, in the order they
// were first recognised. Every callback carries the number of the scan that
// registered it, so a restarted, failed or left scan changes nothing later.
class APP_EXPORT BleDeviceScanController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool scanning READ scanning NOTIFY scanningChanged)
    Q_PROPERTY(QVariantList devices READ devices NOTIFY devicesChanged)
    Q_PROPERTY(int deviceCount READ deviceCount NOTIFY devicesChanged)
    Q_PROPERTY(QString unnamedText READ unnamedText WRITE setUnnamedText NOTIFY devicesChanged)
public:
    static constexpr qint64 kScanTimeoutMs = 10'000;

    explicit BleDeviceScanController(BleCentral& central, QObject* parent = nullptr);
    ~BleDeviceScanController() override;

    bool scanning() const { return m_scanning; }
    // Each {id, label}: the DAC's name, or the unnamed text with its id.
    QVariantList devices() const;
    int deviceCount() const { return int(m_devices.size()); }
    QString unnamedText() const { return m_unnamedText; }
    void setUnnamedText(const QString& text);
    BleDevice device(const QString& id) const;

    // The adapter check, then a new scan (first show, rescan, "Enable Bluetooth").
    Q_INVOKABLE void checkAndStartScan();

    static QString rowLabel(const QString& displayName, const QString& id, const QString& unnamedText);

signals:
    void scanningChanged();
    void devicesChanged();
    void bluetoothOff();
    // No adapter or no Bluetooth service: nothing here can turn it on.
    void bluetoothUnavailable();
    // The error's text, for the red snack bar.
    void scanFailed(const QString& error);

private:
    QCoro::Task<> startScan();
    void receiveScanResults(const QList<BleScanResult>& results, int generation);
    void handleScanError(const QString& error, int generation);
    void setScanning(bool scanning);

    BleCentral& m_central;
    QList<BleDevice> m_devices;
    QHash<QString, QString> m_advertisementSummaries;
    QMetaObject::Connection m_resultsConnection;
    QMetaObject::Connection m_errorConnection;
    QMetaObject::Connection m_scanningConnection;
    QString m_unnamedText;
    int m_scanGeneration = 0;
    bool m_scanning = true;
    bool m_isStartingScan = false;
};
