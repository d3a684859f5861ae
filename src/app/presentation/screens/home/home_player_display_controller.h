#pragma once
#include "app_export.h"
#include "data/models/device/vu_display_device_binding.h"
#include "data/models/playback/device_player_display_mode.h"
#include "presentation/screens/home/home_screen_services.h"
#include "presentation/widgets/app_clock.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <optional>
#include <qqmlregistration.h>

// What Home's display rail does with a tap: switch the player's own screen to
// a page, or first offer the playback styles or the VU styles in their own
// sheets. Each sheet's flow runs once at a time; a tap during it is ignored.
class APP_EXPORT HomePlayerDisplayController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    Q_PROPERTY(AppClock* clock READ clock WRITE setClock NOTIFY servicesChanged REQUIRED)
    // Home's page is the top one of its tab: a flow that waited says nothing once the user moved on.
    Q_PROPERTY(bool homeOnTop READ homeOnTop WRITE setHomeOnTop NOTIFY homeOnTopChanged)
    Q_PROPERTY(bool openingPlaybackStyles READ openingPlaybackStyles NOTIFY flowsChanged)
    Q_PROPERTY(bool openingVuStyles READ openingVuStyles NOTIFY flowsChanged)

public:
    static constexpr qint64 kCapabilityProbeTimeoutMs = 3'000;

    explicit HomePlayerDisplayController(QObject* parent = nullptr);

    HomeScreenServices* services() const { return m_services; }
    void setServices(HomeScreenServices* services);
    AppClock* clock() const { return m_clock; }
    void setClock(AppClock* clock);
    bool homeOnTop() const { return m_homeOnTop; }
    void setHomeOnTop(bool onTop);
    bool openingPlaybackStyles() const { return m_openingPlayback; }
    bool openingVuStyles() const { return m_openingVu; }

    // The catalogue key naming a page in "Device is now displaying …".
    static QString pageLabelKey(DevicePlayerDisplayMode mode);
    // "spectrum", "player", "vuMeter", "lyrics", … as the rail names them.
    static std::optional<DevicePlayerDisplayMode> modeNamed(const QString& name);

    // A rail pill: "player" and "vuMeter" offer their styles first.
    Q_INVOKABLE void select(const QString& mode);
    // Switches the player straight to the page (spectrum, lyrics, plain player, …).
    Q_INVOKABLE void showPage(const QString& mode);
    Q_INVOKABLE void playbackStylesClosed();
    // The VU sheet closed; `openOlderPage` when the player has no VU style list.
    Q_INVOKABLE void vuStylesClosed(bool openOlderPage);

signals:
    void servicesChanged();
    void homeOnTopChanged();
    void flowsChanged();
    // A catalogue key, and the catalogue key of its one argument when it takes one.
    void toastRequested(const QString& key, const QString& argumentKey);
    void snackRequested(const QString& key);
    void playbackStylesRequested();
    void vuStylesRequested();

private:
    QCoro::Task<> runPage(DevicePlayerDisplayMode mode);
    QCoro::Task<> runPlaybackStyles();
    QCoro::Task<> runOlderVuPage(VuDisplayDeviceBinding binding);
    void endPlayback();
    void endVu();

    QPointer<HomeScreenServices> m_services;
    QPointer<AppClock> m_clock;
    bool m_homeOnTop = true;
    bool m_openingPlayback = false;
    bool m_openingVu = false;
    std::optional<VuDisplayDeviceBinding> m_vuBinding;
};
