/*
 * Adapter that presents a bundle of app services to the root state as three narrow interfaces:
 * connection status, connection commands and start-up services. Status queries are const and
 * answer at once, while commands that have to wait return a QCoro task. The object declares no
 * state besides the bundle, so what it can answer depends on the services behind those references.
 */
#pragma once
#include "app_export.h"
#include "presentation/app/root_connection_commands.h"
#include "presentation/app/root_connection_status.h"
#include "presentation/app/root_startup_services.h"

class DacDeviceProvider;
class DacNotifySession;
class LocaleProvider;
class CurrentDeviceCommands;
class CurrentDeviceSource;
class DeviceDiscoveryControl;
class PreferencesUtils;
class PrivacyConsentService;
class QmlCatalogue;
class ThemeProvider;
class ToastUtils;
class UpdateDownloadProvider;
class VersionService;
class VolumeSliderSettingsProvider;
class WebSocketService;

// The root state's view of the app: the session and the
// start-up services. The root builds one and hands it to AppRootState.
class APP_EXPORT AppRootServices : public RootConnectionStatus,
                                   public RootConnectionCommands,
                                   public RootStartupServices {
public:
    // The references are bound when the bundle is built and cannot be pointed elsewhere later, so
    // each service has to outlive the AppRootServices made from it. The pointer is the one member
    // that may be left out.
    struct Services {
        CurrentDeviceSource& session;
        CurrentDeviceCommands& sessionCommands;
        DeviceDiscoveryControl& discovery;
        PreferencesUtils& preferences;
        PrivacyConsentService& privacyConsent;
        ThemeProvider& theme;
        LocaleProvider& locale;
        VolumeSliderSettingsProvider& volumeSlider;
        UpdateDownloadProvider& updateDownload;
        DacDeviceProvider& dac;
        DacNotifySession& dacNotifies;
        VersionService& versions;
        ToastUtils& toasts;
        QmlCatalogue& catalogue;
        WebSocketService& webSocket;
        ConnectivityPlugin* connectivity = nullptr;  // none: the network counts as present
    };
    // Taking the bundle by value copies references, not services, so a temporary bundle will do as
    // long as the services themselves live on.
    explicit AppRootServices(Services services) : m_s(services) {}

    bool primaryControlAvailable() const override;
    bool manualSelectionActive() const override;
    bool sessionConnecting() const override;
    bool olderProviderConnecting() const override;
    bool recoveryActive() const override;
    bool httpMainCheckInFlight() const override;
    bool hasCurrentDevice() const override;
    bool hasSavedDevice() const override;
    bool confirmedHttpFailure() const override;
    QString healthContext() const override;
    QString healthSummary() const override;
    WebSocketConnectionStatus webSocketStatus() const override;
    bool realtimeRequested() const override;
    QList<ConnectivityPlugin::Result> currentConnectivity() const override;

    // Arguments of these tasks are passed by value: a suspended coroutine keeps its own copy,
    // whereas a reference could outlive the caller's temporary.
    QCoro::Task<bool> ensurePrimaryControl(HttpMainConnectionOrigin origin) override;
    // A plain bool rather than a task, so the caller can cancel without suspending.
    bool cancelAutomaticConnection(QString reason) override;
    QCoro::Task<bool> connectToDevice(ServiceInfo device) override;
    QCoro::Task<bool> manualReconnect() override;
    QCoro::Task<bool> checkHttpMainNow(QString reason) override;
    void setAppForeground(bool foreground) override;

    bool shouldShowConsent(bool initialDeviceSetup) override;
    void acceptConsent() override;
    void quit() override;
    void deferredStartupWork() override;
    QCoro::Task<std::optional<UpdateOffer>> checkForUpdate() override;
    void refreshUpdateDownloadStatus() override;
    void showToast(QString message, qint64 ms) override;
    QString text(QString key) const override;

private:
    Services m_s;
};
