#pragma once
#include "app_export.h"
#include "features/remote_screen/domain/remote_screen_profiles.h"
#include "features/remote_screen/domain/touch_stream_controller.h"
#include "features/remote_screen/providers/remote_control_provider.h"
#include <QObject>
#include <QPointer>
#include <QSize>
#include <QVariantList>
#include <memory>
#include <optional>
#include <qqmlregistration.h>

class Clock;

class ClockTimer;

// The remote control screen's session: starts the mirroring session when the
// page shows, follows the provider's stream into the page's video sink, keeps
// the last picture under a badge while the session repairs itself, maps
// pointer input on the picture to the player's touch coordinates, mirrors the
// player's focused text field, and stops the session once when the page goes.
class APP_EXPORT RemoteControlScreenController : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(RemoteControlProvider* provider READ provider WRITE setProvider NOTIFY collaboratorsChanged REQUIRED)
    // A QVideoSink (the page's VideoOutput's): the App library links no Qt
    // Multimedia, so it is held as an object and read through its properties.
    Q_PROPERTY(QObject* videoSink READ videoSink WRITE setVideoSink NOTIFY collaboratorsChanged)
    // What the video area shows: "connecting", "error", "waiting" or "video".
    Q_PROPERTY(QString page READ page NOTIFY changed)
    // A reconnect over a kept picture: the small badge.
    Q_PROPERTY(bool reconnecting READ reconnecting NOTIFY changed)
    // The language the error texts are shown in ("en", "zh_TW").
    Q_PROPERTY(QString localeName READ localeName WRITE setLocaleName NOTIFY changed)
    // The error page's text in that language (the generic failure text where
    // the error does not read in it); empty without an error.
    Q_PROPERTY(QString errorText READ errorText NOTIFY changed)
    // The provider's own error, shown under the waiting page, in the same way.
    Q_PROPERTY(QString providerError READ providerError NOTIFY changed)
    // Back, volume and menu work only while connected.
    Q_PROPERTY(bool connected READ connected NOTIFY changed)
    // "unknown", "good", "fair" or "poor", and how many dots it lights.
    Q_PROPERTY(QString quality READ quality NOTIFY changed)
    Q_PROPERTY(int qualityBars READ qualityBars NOTIFY changed)
    // The indicator's tooltip: the level, frame rate, jitter, dropped frames,
    // freezes and a stall, in the page's language.
    Q_PROPERTY(QString qualityTooltip READ qualityTooltip NOTIFY changed)
    Q_PROPERTY(QSize frameSize READ frameSize NOTIFY changed)
    // The chosen stream profile, and the settings dialog's cards (id, label).
    Q_PROPERTY(QString autoProfileId READ autoProfileId NOTIFY changed)
    Q_PROPERTY(QVariantList autoProfiles READ autoProfiles CONSTANT)
    // The capture size asked of the player, as "1280x720".
    Q_PROPERTY(QString resolution READ resolution NOTIFY changed)

public:
    static constexpr qint64 kTouchInitRetryMs = 350;
    static constexpr qint64 kTouchInitRetryForMs = 8'000;
    static constexpr qint64 kFocusDelayMs = 50;
    static constexpr qint64 kInitialSettingsSyncMs = 600;
    static constexpr qint64 kInitialSettingsFallbackMs = 2'000;

    explicit RemoteControlScreenController(QObject* parent = nullptr);
    explicit RemoteControlScreenController(Clock& clock, QObject* parent = nullptr);
    ~RemoteControlScreenController() override;

    RemoteControlProvider* provider() const { return m_provider; }
    void setProvider(RemoteControlProvider* provider);
    QObject* videoSink() const { return m_sink; }
    void setVideoSink(QObject* sink);

    QString page() const;
    bool reconnecting() const { return m_connecting && m_hasFrame; }
    QString localeName() const { return m_localeName; }
    void setLocaleName(const QString& localeName);
    QString errorText() const;
    QString providerError() const;
    bool connected() const;
    QString quality() const;
    int qualityBars() const;
    QString qualityTooltip() const;
    // A button's tooltip while it cannot be used: its label marked unavailable,
    // in `localeName`'s language (passed, so a binding follows a change of language).
    Q_INVOKABLE static QString unavailableTooltip(const QString& label, const QString& localeName);
    QSize frameSize() const { return m_frameSize; }
    QString autoProfileId() const { return m_autoProfileId; }
    static QVariantList autoProfiles();
    QString resolution() const { return m_resolution; }

    // The page is shown: start the session.
    Q_INVOKABLE void start();
    // The error page's Retry.
    Q_INVOKABLE void retry();
    Q_INVOKABLE void back();
    // The stop button: stop once, then the page closes itself.
    Q_INVOKABLE void stop();
    // The page goes: stop once (unless the stop button did) and let go.
    Q_INVOKABLE void leave();

    // Pointer input in the video area's pixels; `view` is the area's size.
    Q_INVOKABLE void pointerDown(double x, double y, double viewWidth, double viewHeight);
    Q_INVOKABLE void pointerMove(double x, double y, double viewWidth, double viewHeight);
    Q_INVOKABLE void pointerUp(double x, double y, double viewWidth, double viewHeight);
    Q_INVOKABLE void pointerCancel();
    // The hidden text field's text, at every change.
    Q_INVOKABLE void inputTextChanged(const QString& text);

    // A card of the settings dialog: stored, and sent (or a restart on a
    // player that takes its settings only with a start).
    Q_INVOKABLE void applyAutoProfile(const QString& id);
    // The app went to the background or came back (the root's lifecycle
    // adapter decides which window states count).
    Q_INVOKABLE void setAppInForeground(bool foreground);

    // Logs what the stream is asked for against what arrives (also on a
    // double tap); returns the lines.
    Q_INVOKABLE QStringList printVideoParameters();

    Q_INVOKABLE static double panelWidth(double width);
    Q_INVOKABLE static double buttonSize(double innerWidth);

signals:
    void collaboratorsChanged();
    void changed();
    void closeRequested();
    void troubleshootingRequested();
    // The hidden text field takes focus (a field on the player is focused)
    // or gives it up.
    void inputFocusRequested(bool focus);
    // Empty the hidden text field; the change this causes is not sent.
    void inputClearRequested();

private:
    QCoro::Task<> connectToDevice();
    QCoro::Task<bool> startSession();
    void beginVisualReconnect();
    void finishVisualReconnect(bool clearFrame = false);
    void onProviderChanged();
    Q_SLOT void onFrame();
    void startTouchInitRetry();
    void followInputFocus();
    void sendStopCommand(const QString& sessionId);
    bool beginExit();
    std::optional<QPointF> toDevice(double x, double y, double w, double h) const;
    QSizeF touchSize() const;
    QJsonObject startConfig() const;
    void wire();

    // Stream settings and profiles.
    void loadSettings();
    void saveSettings();
    void applyProfile(const RemoteScreenProfile& profile, bool save, bool send);
    QSize fittedResolution(const RemoteScreenProfile& profile) const;
    int effectiveCaptureFrameRate() const;
    bool usesAtomicProtocol() const;
    void setSettingsFlags(bool carried);
    void scheduleInitialSettingsSync();
    void attemptInitialSettingsSync();
    void resetInitialSettingsSyncState();
    void syncSettingsToDevice(bool markSynced = true);
    QCoro::Task<> restartWithCurrentConfig(QString reason);
    void handleDeviceTouchDimensionsChange(double width, double height);

    // A failure text as the user may read it: through the UI text gate, else
    // the catalogue's "failed to start remote control".
    QString shownError(const QString& raw) const;

    // Background and resume.
    void handleAppBackgrounded();
    QCoro::Task<> resumeAfterForegroundOnce();
    QCoro::Task<> handleAppResumed();

    QPointer<RemoteControlProvider> m_provider;
    Clock& m_clock;
    QPointer<QObject> m_sink;
    std::unique_ptr<TouchStreamController> m_touch;
    bool m_started = false;
    bool m_exiting = false;
    bool m_connecting = true;
    bool m_hasFrame = false;
    bool m_preserveFrame = false;
    bool m_hadStream = false;
    std::optional<QString> m_error;
    // The system package the receiver lacks: the error page names it, and
    // the troubleshooting steps (all about the player) are not offered.
    QString m_missingPackage;
    QString m_localeName;
    QString m_sessionId;
    QSize m_frameSize;
    std::unique_ptr<ClockTimer> m_touchInitRetry;
    qint64 m_touchInitRetryStartedAt = 0;
    std::unique_ptr<ClockTimer> m_focusTimer;
    bool m_lastFocused = false;
    std::optional<QString> m_lastFieldId;
    int m_lastRevision = -1;
    std::optional<QString> m_localFieldId;
    QString m_lastSentText;
    bool m_suppressTextChange = false;

    // Stream settings (initial values until the stored profile loads).
    QString m_autoProfileId = QStringLiteral("standard");
    int m_captureFrameRate = 20;
    QString m_resolution = QStringLiteral("1280x720");
    QString m_resolutionLabel = QStringLiteral("standard");
    double m_bitRateMbps = 4.5;
    int m_qp = 32;
    bool m_initialSettingsSynced = false;
    bool m_settingsCarriedByStartConfig = false;
    bool m_atomicMirrorSession = false;
    bool m_initialSettingsFallbackSent = false;
    std::unique_ptr<ClockTimer> m_initialSettingsSyncTimer;
    std::optional<qint64> m_initialSettingsSyncStartedAt;
    bool m_profileRestartInFlight = false;
    bool m_profileRestartQueued = false;
    double m_deviceTouchWidth = 0;
    double m_deviceTouchHeight = 0;

    // The dump after a load, a settings message or a new stream; the latest wins.
    void scheduleVideoParameterDump(qint64 delayMs, bool onlyWithStream);
    std::unique_ptr<ClockTimer> m_videoParameterTimer;
    bool m_videoParameterDumpNeedsStream = false;
    QSizeF m_viewSize;

    bool m_isAppInForeground = true;
    std::optional<qint64> m_backgroundedAt;
    bool m_surfaceRefreshOnResume = false;
    bool m_foregroundResumeRunning = false;
    bool m_foregroundResumeQueued = false;
};
