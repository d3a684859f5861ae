#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "data/models/device/service_info.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

class DeviceConnectionGateway;
class DevicesServices;
class S;

// A connect the user started from a page: the connecting dialog, the
// cancellation handle it carries, and what the outcome turns into (the tab
// shell, the diagnostic sheet with a retry, or a toast).
class APP_EXPORT DeviceConnectFlow : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(bool connecting READ connecting NOTIFY stateChanged)
    Q_PROPERTY(bool dialogOpen READ dialogOpen NOTIFY stateChanged)
    Q_PROPERTY(bool busy READ busy NOTIFY stateChanged)

public:
    static constexpr qint64 kSuccessToastDelayMs = 300;
    // The failure sheet's "Retry count: n/3" stops at its limit.
    static constexpr int kMaxSheetRetries = 3;

    explicit DeviceConnectFlow(QObject* parent = nullptr);
    ~DeviceConnectFlow() override;
    // Set by the controller that owns the flow, from its own services.
    void setServices(DevicesServices* services);
    // The Devices tab switches the session to the tapped player, after ending the
    // DAC's session, and a DAC connect keeps it busy; pages connect it as a manual pick.
    void setSwitchesDevice(bool switches) { m_switchesDevice = switches; }

    bool connecting() const { return m_connecting; }
    bool dialogOpen() const { return m_dialog != nullptr; }
    bool busy() const;
    void toast(const QString& text, qint64 delayMs = 0);
    S catalogue() const;

    void connectToDevice(const ServiceInfo& device);
    // A connect the page runs itself (the tab's DAC): the same dialog and busy
    // state as a player's, the outcome the caller's. False, with the busy toast
    // when another connect runs, when it cannot start.
    bool holdDialog();
    void releaseDialog();
    Q_INVOKABLE void connectToAddress(const QString& address);
    // A tap outside the connecting dialog: the connect is given up quietly.
    Q_INVOKABLE void dismissDialogByUser();
    // The page goes away: a running connect is cancelled and its dialog removed.
    Q_INVOKABLE void disposePage();
    // The reasons this page's cancellations carry.
    void setCancelReasons(const QString& dismissed, const QString& disposed);

signals:
    void stateChanged();
    // Replace the whole stack by the tab shell on Home.
    void navigateHome();
    // The user gave the connect up, or a retry from the sheet was refused as busy.
    void abandoned();
    // The connect answered false or threw; the sheet or a toast tells why.
    void failed();

private:
    struct Dialog {
        CancelToken handle;
        bool dismissedByUser = false;
    };
    struct Target {
        std::optional<ServiceInfo> device;
        QString address;
    };
    void start(Target target, bool fromRetry = false);
    bool openDialog(bool fromRetry);
    QCoro::Task<> run(Target target, std::shared_ptr<Dialog> dialog);
    void onReconnectRequested(QObject* owner);

    DeviceConnectionGateway* connection() const;

    QPointer<DevicesServices> m_services;
    bool m_switchesDevice = false;
    bool m_connecting = false;
    bool m_disposed = false;
    std::shared_ptr<Dialog> m_dialog;
    std::optional<Target> m_lastFailed;
    int m_sheetRetries = 0;  // Reconnects pressed on the failure sheet for m_lastFailed
    QString m_dismissReason = QStringLiteral("device_list_connecting_dialog_dismissed");
    QString m_disposeReason = QStringLiteral("device_list_disposed");
};
