#pragma once
#include "app_export.h"
#include "data/services/commands/player_display_commands.h"
#include "data/models/device/vu_display_device_binding.h"
#include "data/models/playback/vu_display_style.h"
#include "data/models/playback/device_player_display_mode.h"
#include "presentation/screens/home/home_screen_services.h"
#include "presentation/screens/music/display/device_player_display.h"
#include <QCoroTask>
#include <QObject>
#include <QPointer>
#include <functional>
#include <optional>
#include <qqmlregistration.h>

class Clock;

// What Home's display rail does with a tap: switch the player's own screen to
// a page, or first offer the playback styles or the VU styles in their own
// sheets. Each sheet's flow runs once at a time; a tap during it is ignored.
class APP_EXPORT HomePlayerDisplayController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(HomeScreenServices* services READ services WRITE setServices NOTIFY servicesChanged REQUIRED)
    // Holds the app's VU styles the warm-up decodes.
    Q_PROPERTY(DevicePlayerDisplay* playerDisplay READ playerDisplay WRITE setPlayerDisplay NOTIFY servicesChanged)
    // Home's page is the top one of its tab: a flow that waited says nothing once the user moved on.
    Q_PROPERTY(bool homeOnTop READ homeOnTop WRITE setHomeOnTop NOTIFY homeOnTopChanged)
    Q_PROPERTY(bool openingPlaybackStyles READ openingPlaybackStyles NOTIFY flowsChanged)
    Q_PROPERTY(bool openingVuStyles READ openingVuStyles NOTIFY flowsChanged)
    // The warm-up decodes the VU previews into the image cache while Home shows,
    // so the VU sheet opens with its pictures at once.
    Q_PROPERTY(bool homeVisible READ homeVisible WRITE setHomeVisible NOTIFY warmUpChanged)
    Q_PROPERTY(double screenWidth READ screenWidth WRITE setScreenWidth NOTIFY warmUpChanged)
    Q_PROPERTY(double devicePixelRatio READ devicePixelRatio WRITE setDevicePixelRatio NOTIFY warmUpChanged)
    Q_PROPERTY(int vuPreviewDecodeWidth READ vuPreviewDecodeWidth NOTIFY warmUpChanged)
    Q_PROPERTY(bool isWarmingVuPreviews READ isWarmingVuPreviews NOTIFY warmUpChanged)
    Q_PROPERTY(bool vuPreviewsWarmed READ vuPreviewsWarmed NOTIFY warmUpChanged)
    // The picture being decoded now; empty between warm-ups.
    Q_PROPERTY(QString warmingPreviewSource READ warmingPreviewSource NOTIFY warmUpChanged)
    // The pictures decoded so far: Home holds them so the cache keeps them.
    Q_PROPERTY(QStringList warmedPreviewSources READ warmedPreviewSources NOTIFY warmUpChanged)

public:
    static constexpr qint64 kCapabilityProbeTimeoutMs = PlayerDisplayCommands::kStyleCapabilityTimeoutMs;

    explicit HomePlayerDisplayController(QObject* parent = nullptr);
    explicit HomePlayerDisplayController(Clock& clock, QObject* parent = nullptr);

    HomeScreenServices* services() const { return m_services; }
    void setServices(HomeScreenServices* services);
    DevicePlayerDisplay* playerDisplay() const { return m_playerDisplay; }
    void setPlayerDisplay(DevicePlayerDisplay* display);
    bool homeOnTop() const { return m_homeOnTop; }
    void setHomeOnTop(bool onTop);
    bool openingPlaybackStyles() const { return m_openingPlayback; }
    bool openingVuStyles() const { return m_openingVu; }
    bool homeVisible() const { return m_homeVisible; }
    void setHomeVisible(bool visible);
    double screenWidth() const { return m_screenWidth; }
    void setScreenWidth(double width);
    double devicePixelRatio() const { return m_devicePixelRatio; }
    void setDevicePixelRatio(double ratio);
    int vuPreviewDecodeWidth() const { return previewDecodeWidth(m_screenWidth, m_devicePixelRatio); }
    bool isWarmingVuPreviews() const { return m_warming; }
    bool vuPreviewsWarmed() const { return m_warmed; }
    QString warmingPreviewSource() const { return m_warmSource; }
    QStringList warmedPreviewSources() const { return m_warmedSources; }

    // The VU sheet's tile width on a screen this wide (its grid is at most 640 wide).
    static double vuTileWidth(double screenWidth);
    // The pixel width the VU sheet decodes its previews at.
    static int previewDecodeWidth(double screenWidth, double devicePixelRatio);

    using VuStyleLoader = std::function<std::optional<QList<VuDisplayStyle>>(QString* error)>;
    // Replaces the player display's list (tests).
    void setVuStyleLoader(VuStyleLoader loader);
    // The app's VU styles, taken once; a failed listing is tried again on the next call.
    std::optional<QList<VuDisplayStyle>> loadVuPreviewAssets(QString* error);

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
    // Starts the warm-up unless it runs, is done, or cannot run now.
    Q_INVOKABLE void warmVuPreviews();
    // The picture `source` finished decoding (one a frame); moves to the next.
    Q_INVOKABLE void vuPreviewDecoded(const QString& source, bool ok, const QString& error);

signals:
    void servicesChanged();
    void homeOnTopChanged();
    void flowsChanged();
    void warmUpChanged();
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
    void advanceWarmUp();
    void stopWarmUp(bool done);

    QPointer<HomeScreenServices> m_services;
    Clock& m_clock;
    QPointer<DevicePlayerDisplay> m_playerDisplay;
    bool m_homeOnTop = true;
    bool m_openingPlayback = false;
    bool m_openingVu = false;
    std::optional<VuDisplayDeviceBinding> m_vuBinding;
    bool m_homeVisible = true;
    double m_screenWidth = 0;
    double m_devicePixelRatio = 1;
    VuStyleLoader m_vuStyleLoader;
    std::optional<QList<VuDisplayStyle>> m_vuStyles;
    bool m_warming = false;
    bool m_warmed = false;
    QList<VuDisplayStyle> m_warmList;
    qsizetype m_warmIndex = -1;
    QString m_warmSource;
    QStringList m_warmedSources;
};
