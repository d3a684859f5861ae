#pragma once
#include "app_export.h"
#include "data/services/ble/ble_central.h"
#include "data/services/ble/fsapi_reply.h"
#include "data/services/ble/wifi_setup_types.h"
#include <QObject>
#include <QVariant>
#include <functional>
#include <memory>
#include <optional>

class BleService;
class Clock;
class FsapiClient;

// The set-up of one DAC over Bluetooth LE: owns the link and the request
// client of one connection, puts the DAC into set-up mode, waits for the
// user's key press on the DAC, lists the networks it sees, writes the network
// with its passphrase (encrypted under the DAC's RSA key), commits, and
// watches the DAC join and get its address.
class APP_EXPORT FsapiService : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kConfirmTimeoutMs = 60'000;
    static constexpr qint64 kConfigureConfirmTimeoutMs = 20'000;
    static constexpr int kMaxWifiNetworks = 100;

    FsapiService(BleCentral& central, Clock& clock, QObject* parent = nullptr);
    ~FsapiService() override;

    QCoro::Task<BleOutcome<BleDone>> connect(BleDevice device);
    QCoro::Task<bool> enterSetupMode();
    QCoro::Task<bool> waitForSetupReadyForWifiList(qint64 timeoutMs);
    QCoro::Task<QList<WifiNetwork>> setupGetWifiList();
    // An empty passphrase means an open network.
    QCoro::Task<BleOutcome<BleDone>> configureWifiNetwork(QString ssid, QString password);
    QCoro::Task<bool> waitForWifiConnection();
    QCoro::Task<std::optional<QString>> waitForDeviceIP();
    QCoro::Task<BleOutcome<bool>> exitSetupMode();
    QCoro::Task<> disconnect();

    bool isConnected() const { return m_client != nullptr; }
    std::optional<SetupState> currentSetupState() const { return m_setupState; }

    QCoro::Task<BleOutcome<bool>> setNode(QString node, QVariant value, QString type);
    QCoro::Task<BleOutcome<QVariant>> getNode(QString node);
    QCoro::Task<BleOutcome<std::optional<qint64>>> getSetupState();
    QCoro::Task<std::optional<qint64>> getRsaStatus();
    QCoro::Task<bool> waitForRsaReady();
    QCoro::Task<std::optional<QString>> getRsaPublicKey();
    QCoro::Task<BleOutcome<bool>> setWifiPassword(QString password);
    QCoro::Task<std::optional<WifiConnectionStatus>> getWifiConnectionStatus();
    QCoro::Task<std::optional<QString>> getDeviceIP();

    // WPA passphrases are printable ASCII; anything else would reach the DAC
    // cut to 8 bits per character.
    static bool isSupportedPassphrase(const QString& passphrase);
    // The list walk's reading of one item's fields.
    static BleOutcome<WifiNetwork> parseWifiFields(const QVariantList& fields);

signals:
    void setupStateChanged(SetupState state);
    void connectionStateChanged(const WifiConnectionState& state);
    void wifiScanStatus(qint64 status);

private:
    struct Connection;
    QCoro::Task<> releaseConnection();
    void handleNotification(const FsapiReply& reply);
    QCoro::Task<BleOutcome<FsapiReply>> send(QByteArray frame);
    QCoro::Task<BleOutcome<std::optional<quint32>>> setupModeKeyFromValidModes();
    QCoro::Task<BleOutcome<QList<WifiNetwork>>> wifiListUsingListNext();
    QCoro::Task<BleOutcome<QList<WifiNetwork>>> parseWifiListFromResponse(FsapiReply first);
    // Polls every 2 s until `isDone` or `timeoutMs`; fails with the set-up's time-out.
    QCoro::Task<BleOutcome<std::optional<qint64>>> pollUntil(std::function<QCoro::Task<std::optional<qint64>>()> fetch,
                                                             std::function<bool(std::optional<qint64>)> isDone,
                                                             std::function<QString(std::optional<qint64>)> describe,
                                                             QString tag, qint64 timeoutMs);

    BleCentral& m_central;
    Clock& m_clock;
    std::shared_ptr<BleService> m_link;
    std::shared_ptr<FsapiClient> m_client;
    std::optional<SetupState> m_setupState;
    int m_listFrameCounter = 100;
    int m_generation = 0;
};
