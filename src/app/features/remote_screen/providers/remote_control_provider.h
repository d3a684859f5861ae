#pragma once
#include "app_export.h"
#include "features/remote_screen/data/deferred_timer.h"
#include "features/remote_screen/data/peer_connection.h"
#include "features/remote_screen/domain/remote_screen_quality.h"
#include "features/remote_screen/domain/remote_signal_records.h"
#include "features/remote_screen/providers/remote_touch_session.h"
#include <QJsonObject>
#include <QObject>
#include <qqmlregistration.h>
#include <QCoroTask>
#include <memory>
#include <optional>

class AsyncLatch;
class Clock;
class ClockTimer;
class PreferencesPlugin;
class RealtimeSessionControl;
class RemoteSignalingLink;
class RemoteWebRTCService;
class QJSEngine;
class QQmlEngine;

enum class RemoteControlState { Disconnected, Connecting, Connected, Streaming, Error };

// The one mirroring session of the app: starts and stops it for the screen,
// queues and joins restarts, and repairs it without the user when the
// WebSocket drops, ICE fails, no first frame comes, the player's capture
// fails or an H.265 session stops decoding (rebuilt with H.264).
class APP_EXPORT RemoteControlProvider : public QObject, private RemoteTouchSession::Host {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
public:
    static constexpr qint64 kConnectionTimeoutMs = 10'000;
    static constexpr qint64 kFirstFrameH265Ms = 8'000;
    static constexpr qint64 kFirstFrameH264Ms = 14'000;
    static constexpr qint64 kIceDisconnectGraceMs = 5'000;
    static constexpr qint64 kWebSocketGraceMs = 10'000;
    static constexpr qint64 kWebSocketRecheckMs = 200;
    static constexpr qint64 kDecodeWatchdogMs = 3'000;
    static constexpr qint64 kFirstFrameAckIntervalMs = 500;
    static constexpr int kMaxAutomaticRecoveries = 2;

    static inline const QString kNotConnectedText = QStringLiteral("设备未连接，请先在主页面连接设备");
    static inline const QString kConnectionTimeoutText = QStringLiteral("连接超时，设备不支持远程控制功能或网络异常");
    static inline const QString kAutoProfileKey = QStringLiteral("remote_control_auto_profile_id");
    static inline const QString kRecoveryFailedText = QStringLiteral("同屏自动恢复失败，请退出后重新进入同屏");

    RemoteControlProvider(RemoteWebRTCService& service, RemoteSignalingLink& link, Clock& clock,
                          QObject* parent = nullptr);
    ~RemoteControlProvider() override;
    static RemoteControlProvider* create(QQmlEngine*, QJSEngine*);

    QCoro::Task<bool> startRemoteControl(std::optional<QJsonObject> config);
    QCoro::Task<bool> restartRemoteControl(std::optional<QJsonObject> config, QString reason);
    void stopRemoteControl();
    void rememberInitialConfig(const QJsonObject& config);
    void markFirstFrameRendered();
    void setAppForeground(bool foreground);
    QCoro::Task<bool> resumeAfterAppForeground(bool forceFreshSession);

    RemoteControlState state() const { return m_state; }
    QString errorMessage() const { return m_errorMessage; }
    bool hasRemoteStream() const { return m_remoteStream; }
    bool isRestarting() const { return bool(m_restart); }
    bool firstFrameRendered() const { return m_firstFrameRendered; }
    bool h265FallbackActive() const { return m_h265FallbackActive; }
    std::optional<QJsonObject> lastInitialConfig() const { return m_lastInitialConfig; }
    RemoteScreenQualitySnapshot screenQuality() const { return m_screenQuality; }
    bool isStreamingHealthy() const;
    QString streamingHealthDescription() const;
    RemoteWebRTCService& webRtcService() const { return m_service; }
    // The input side: touch session, gestures, the player's text field.
    RemoteTouchSession& touch() { return *m_touch; }
    const RemoteTouchSession& touch() const { return *m_touch; }
    // Where the player's video goes, for every session.
    void setVideoSink(QObject* sink);
    // The player takes the whole stream config with a start (rk3576 protocol).
    bool supportsAtomicScreenMirrorConfig() const;
    // A frame of the remote-screen envelope on the player's WebSocket.
    bool sendWebSocketMessage(const QString& text);
    // The WebSocket is up to the player the session is for.
    bool signalingConnected() const;
    // The stream profile the user chose last; none when not stored (or no store).
    void setPreferenceStore(PreferencesPlugin* store) { m_preferences = store; }
    // The player's realtime WebSocket session, held only while the remote
    // control page is open (none in tests that do not hold one).
    void setRealtimeSessionControl(RealtimeSessionControl* control) { m_realtimeSession = control; }
    RealtimeSessionControl* realtimeSessionControl() const { return m_realtimeSession; }
    // The remote control page is open or being opened, from whichever screen.
    bool remoteControlRouteActive() const { return m_routeActive; }
    void setRemoteControlRouteActive(bool active) { m_routeActive = active; }
    std::optional<QString> storedAutoProfileId() const;
    bool storeAutoProfileId(const QString& id);

signals:
    void changed();
    // Every error text as it is set: a connection time-out moves on to
    // `disconnected` at once, which clears `errorMessage`, so a screen keeps
    // the text from here.
    void errorRaised(const QString& text);

private:
    struct RestartFlight;

    void updateState(RemoteControlState state);
    void setError(const QString& text);
    QCoro::Task<bool> startInternal(std::optional<QJsonObject> config, QString reason);
    QCoro::Task<bool> restartInternal(QString reason, std::optional<QJsonObject> config);
    QCoro::Task<> drainRestartQueue(std::shared_ptr<RestartFlight> flight, QString reason,
                                    std::optional<QJsonObject> config);
    void stopSession(bool keepResumable);
    void stopService();
    QJsonObject createH264FallbackConfig();

    void cancelSessionTimers();
    DeferredTimer oneShot(qint64 ms, std::function<void()> fire);
    void armConnectionTimeout();
    void scheduleFirstFrameTimeout();
    void startDecodeWatchdog();
    void decodeWatchdogTick();
    void queueFirstFrameAcknowledgement();
    void trySendFirstFrameAcknowledgement();
    void requestH265Fallback(const QString& reason, qint64 delayMs = 0);
    void requestAutomaticRecovery(const QString& reason, qint64 delayMs = 0);
    void runAutomaticRecovery(QString reason);
    QCoro::Task<> automaticRecovery(QString reason);
    void attemptAutoResume();

    void onIceState(IceState state);
    void onCaptureFailure(const RemoteCaptureFailure& failure);
    void onCodecFallbackRequest(const RemoteCodecFallbackRequest& request);
    void onLinkConnected(bool connected);
    void scheduleWebSocketGraceStop(bool keepResumable);
    void cancelWebSocketGraceStop();
    bool graceStopDue(int generation) const;
    QCoro::Task<> runGraceStop(int generation, bool keepResumable);
    bool isOtherSession(const std::optional<QString>& sessionId) const;
    bool hasVideo() const override { return m_remoteStream; }
    bool canSendKeys() const override;
    QString healthDescription() const override { return streamingHealthDescription(); }

    RemoteWebRTCService& m_service;
    RemoteSignalingLink& m_link;
    Clock& m_clock;

    RemoteControlState m_state = RemoteControlState::Disconnected;
    QString m_errorMessage;
    bool m_remoteStream = false;
    bool m_sessionActive = false;
    bool m_resumePending = false;
    bool m_freshSessionRequested = false;
    bool m_appForeground = true;
    std::shared_ptr<RestartFlight> m_restart;
    bool m_stoppingWebRtc = false;
    bool m_firstFrameRendered = false;
    bool m_h265FallbackActive = false;
    int m_automaticRecoveryAttempts = 0;
    std::optional<QJsonObject> m_activeRestartConfig;
    std::optional<QJsonObject> m_queuedRestartConfig;
    std::optional<QString> m_queuedRestartReason;
    std::optional<QJsonObject> m_lastInitialConfig;
    DeferredTimer m_webSocketGraceTimer;
    int m_webSocketGraceGeneration = 0;
    DeferredTimer m_iceDisconnectTimer;
    DeferredTimer m_firstFrameTimer;
    DeferredTimer m_streamHealthTimer;
    DeferredTimer m_recoveryTimer;
    DeferredTimer m_connectionTimeoutTimer;
    DeferredTimer m_firstFrameAckTimer;
    std::optional<QString> m_firstFrameAckSessionId;
    int m_firstFrameAckAttempts = 0;
    bool m_firstFrameAckDelivered = false;
    int m_decodeStallTicks = 0;
    bool m_runtimeStatsUnavailableLogged = false;
    RemoteScreenQualitySnapshot m_screenQuality;
    std::unique_ptr<RemoteTouchSession> m_touch;
    PreferencesPlugin* m_preferences = nullptr;
    RealtimeSessionControl* m_realtimeSession = nullptr;
    bool m_routeActive = false;
};
