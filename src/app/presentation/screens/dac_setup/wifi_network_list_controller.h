#pragma once
#include "app_export.h"
#include "app_localizations.h"
#include "data/services/ble/ble_central.h"
#include "data/services/ble/wifi_setup_types.h"
#include <QObject>
#include <QVariantList>
#include <optional>

class FsapiService;

// The Wi-Fi page of a DAC's set-up: connects to the DAC over Bluetooth LE,
// puts it into set-up mode, waits up to 60 s for the user's key press on the
// DAC and lists the networks the DAC sees. Leaving the page releases the link.
class APP_EXPORT WifiNetworkListController : public QObject {
    Q_OBJECT
    Q_PROPERTY(bool loading READ loading NOTIFY changed)
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    Q_PROPERTY(QString errorMessage READ errorMessage NOTIFY changed)
    Q_PROPERTY(QString loadingText READ loadingText NOTIFY changed)
    Q_PROPERTY(QVariantList networks READ networks NOTIFY changed)
    Q_PROPERTY(bool showsOpenHotspotTip READ showsOpenHotspotTip NOTIFY changed)
    Q_PROPERTY(QString selectedSsid READ selectedSsid NOTIFY changed)
public:
    WifiNetworkListController(FsapiService& service, BleDevice device, S catalogue, QObject* parent = nullptr);
    ~WifiNetworkListController() override;

    bool loading() const { return m_loading; }
    bool connected() const { return m_connected; }
    QString errorMessage() const { return m_errorMessage.value_or(QString()); }
    // The progress line, else "Getting WiFi list..." once connected, else the connect hint.
    QString loadingText() const;
    // Each {ssid, encrypted}, in the DAC's order.
    QVariantList networks() const;
    bool showsOpenHotspotTip() const;
    QString selectedSsid() const { return m_selectedSsid; }

    // The first load keeps the loading view it starts in.
    Q_INVOKABLE void start();
    Q_INVOKABLE void retry();
    Q_INVOKABLE void selectNetwork(const QString& ssid, bool encrypted);

signals:
    void changed();
    void openPassword(const QString& ssid);
    void configureOpenNetwork(const QString& ssid);

private:
    QCoro::Task<> connectAndGetWifiList(bool updateLoadingState);
    void fail(const QString& message);

    FsapiService& m_service;
    BleDevice m_device;
    S m_s;
    QList<WifiNetwork> m_networks;
    std::optional<QString> m_errorMessage;
    std::optional<QString> m_progressMessage;
    QString m_selectedSsid;
    bool m_loading = true;
    bool m_connected = false;
    bool m_didStartLoading = false;
    bool m_loadingInProgress = false;
};
