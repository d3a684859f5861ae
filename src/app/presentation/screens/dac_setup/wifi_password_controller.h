#pragma once
#include "app_export.h"
#include "app_localizations.h"
#include "data/services/ble/ble_central.h"
#include <QObject>
#include <optional>

class DacSetupHandOver;
class FsapiService;

// The passphrase page of a DAC's set-up: has the DAC join the chosen network
// over the Bluetooth link, waits for its address, leaves set-up mode, lets
// the link go, then finds the DAC on the LAN, registers and connects it.
// Once the link is gone a retry starts from the LAN side.
class APP_EXPORT WifiPasswordController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool connecting READ connecting NOTIFY connectingChanged)
public:
    WifiPasswordController(FsapiService& service, DacSetupHandOver& handOver, BleDevice device, QString ssid,
                           QString deviceModel, S catalogue, QObject* parent = nullptr);
    ~WifiPasswordController() override;

    bool connecting() const { return m_connecting; }
    bool linkReleased() const { return m_linkReleased; }

    // The text as typed: a blank one is refused, any other is written unchanged.
    Q_INVOKABLE void connectWifi(const QString& passphrase);
    // The same run for an open network: nothing to refuse, no passphrase written.
    Q_INVOKABLE void connectOpenNetwork();

signals:
    void connectingChanged();
    void passphraseRequired();
    void failed(const QString& message);
    void succeeded(const QString& address);

private:
    QCoro::Task<> run(QString passphrase);
    void setConnecting(bool connecting);
    void fail(const QString& message);

    FsapiService& m_service;
    DacSetupHandOver& m_handOver;
    BleDevice m_device;
    QString m_ssid;
    QString m_deviceModel;
    S m_s;
    std::optional<QString> m_ipAddress;
    bool m_linkReleased = false;
    bool m_connecting = false;
};
