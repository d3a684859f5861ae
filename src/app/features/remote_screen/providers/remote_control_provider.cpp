#include "features/remote_screen/providers/remote_control_provider.h"
#include <utility>
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/remote_screen/data/remote_signaling_link.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"
#include <QJsonDocument>
#include <QPointer>

struct RemoteControlProvider::RestartFlight {
    std::shared_ptr<AsyncLatch> done = AsyncLatch::create();
    bool result = false;
};

namespace {
QString compact(const std::optional<QJsonObject>& config) {
    return config ? QString::fromUtf8(QJsonDocument(*config).toJson(QJsonDocument::Compact)) : QStringLiteral("null");
}
}  // namespace

RemoteControlProvider::RemoteControlProvider(RemoteWebRTCService& service, RemoteSignalingLink& link, Clock& clock,
                                             QObject* parent)
    : QObject(parent),
      m_service(service),
      m_link(link),
      m_clock(clock),
      m_touch(std::make_unique<RemoteTouchSession>(static_cast<RemoteTouchSession::Host&>(*this), service, link, clock)) {
    connect(m_touch.get(), &RemoteTouchSession::changed, this, &RemoteControlProvider::changed);
    connect(&m_service, &RemoteWebRTCService::qualityChanged, this, [this](const RemoteScreenQualitySnapshot& s) {
        m_screenQuality = s;
        emit changed();
    });
    connect(&m_service, &RemoteWebRTCService::iceStateChanged, this, &RemoteControlProvider::onIceState);
    connect(&m_service, &RemoteWebRTCService::captureFailed, this, &RemoteControlProvider::onCaptureFailure);
    connect(&m_service, &RemoteWebRTCService::codecFallbackRequested, this,
            &RemoteControlProvider::onCodecFallbackRequest);
    connect(&m_link, &RemoteSignalingLink::connectedChanged, this, &RemoteControlProvider::onLinkConnected);
    connect(&m_service, &RemoteWebRTCService::remoteStreamChanged, this, [this] {
        m_remoteStream = true;
        updateState(RemoteControlState::Connected);
    });
}

RemoteControlProvider::~RemoteControlProvider() {
    cancelWebSocketGraceStop();
    cancelSessionTimers();
}

RemoteControlProvider* RemoteControlProvider::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::remoteControlProvider);
}

void RemoteControlProvider::setVideoSink(QObject* sink) { m_service.setVideoSink(sink); }

bool RemoteControlProvider::sendWebSocketMessage(const QString& text) { return m_link.sendText(text); }

bool RemoteControlProvider::signalingConnected() const { return m_link.isConnected(); }

std::optional<QString> RemoteControlProvider::storedAutoProfileId() const {
    if (!m_preferences) return std::nullopt;
    const QVariant value = m_preferences->value(kAutoProfileKey);
    if (!value.isValid()) return std::nullopt;
    return value.toString();
}

bool RemoteControlProvider::storeAutoProfileId(const QString& id) {
    return m_preferences && m_preferences->setValue(kAutoProfileKey, id);
}

bool RemoteControlProvider::supportsAtomicScreenMirrorConfig() const {
    return m_link.senderPlatform().value_or(QString()).trimmed().toLower() == QLatin1String("rk3576") &&
           m_link.mirroringProtocolVersion().value_or(0) > 1;
}

bool RemoteControlProvider::canSendKeys() const {
    return m_state == RemoteControlState::Connected || m_state == RemoteControlState::Streaming;
}

void RemoteControlProvider::updateState(RemoteControlState state) {
    if (state == m_state) return;
    m_state = state;
    m_errorMessage.clear();
    emit changed();
}

void RemoteControlProvider::setError(const QString& text) {
    m_errorMessage = text;
    m_state = RemoteControlState::Error;
    emit changed();
    emit errorRaised(text);
    qCWarning(lcRealtime).noquote() << "[RemoteControl] RemoteControl error:" << text;
}

bool RemoteControlProvider::isOtherSession(const std::optional<QString>& sessionId) const {
    return sessionId && sessionId != m_service.currentSessionId();
}

// --- Start, restart, stop ---

QCoro::Task<bool> RemoteControlProvider::startRemoteControl(std::optional<QJsonObject> config) {
    if (m_restart) {
        qCInfo(lcRealtime) << "[RemoteControl] Start joined restart in flight";
        const auto flight = m_restart;
        co_await AsyncLatch::wait(flight->done, m_clock, -1);
        co_return std::as_const(flight->result);
    }
    if (m_state == RemoteControlState::Connecting) {
        qCInfo(lcRealtime) << "[RemoteControl] Start ignored: connection already in flight";
        co_return false;
    }
    m_automaticRecoveryAttempts = 0;
    m_h265FallbackActive = false;
    co_return co_await startInternal(std::move(config), QStringLiteral("initial_start"));
}

void RemoteControlProvider::rememberInitialConfig(const QJsonObject& config) {
    if (config.isEmpty()) return;
    QJsonObject copy = config;
    if (m_h265FallbackActive) copy.insert(QStringLiteral("force_video_codec"), QStringLiteral("H264"));
    m_lastInitialConfig = copy;
}

QJsonObject RemoteControlProvider::createH264FallbackConfig() {
    QJsonObject config = m_lastInitialConfig.value_or(QJsonObject());
    config.insert(QStringLiteral("force_video_codec"), QStringLiteral("H264"));
    m_lastInitialConfig = config;
    return config;
}

QCoro::Task<bool> RemoteControlProvider::startInternal(std::optional<QJsonObject> config, QString reason) {
    QPointer<RemoteControlProvider> self(this);
    m_screenQuality = RemoteScreenQualitySnapshot::unknown();
    m_touch->reset();
    emit changed();
    cancelSessionTimers();
    m_firstFrameRendered = false;

    std::optional<QJsonObject> configuration;
    if (!config || config->isEmpty()) {
        if (m_lastInitialConfig && !m_lastInitialConfig->isEmpty()) {
            configuration = m_lastInitialConfig;
            qCInfo(lcRealtime).noquote() << "[RemoteControl] Reusing last WebRTC initial config:" << compact(configuration);
        }
    } else {
        rememberInitialConfig(*config);
        configuration = config;
    }
    if (m_state == RemoteControlState::Connecting) {
        qCInfo(lcRealtime) << "[RemoteControl] Already connecting, ignoring request";
        co_return false;
    }
    updateState(RemoteControlState::Connecting);
    if (!m_link.isConnected()) {
        setError(kNotConnectedText);
        co_return false;
    }
    const Outcome<> started = co_await m_service.startRemoteControl(configuration.value_or(QJsonObject()), reason);
    if (!self) co_return false;
    if (started) {
        m_sessionActive = true;
        m_resumePending = false;
    } else if (m_service.activeVideoCodec() == QLatin1String("H265") && !m_h265FallbackActive) {
        m_h265FallbackActive = true;
        const QJsonObject fallback = createH264FallbackConfig();
        qCWarning(lcRealtime).noquote() << "[RemoteControl] H265协商失败，立即回退H264:" << started.message();
        stopService();
        m_remoteStream = false;
        updateState(RemoteControlState::Disconnected);
        co_return co_await startInternal(fallback, QStringLiteral("codec_fallback_negotiation_failure"));
    } else {
        stopService();
        m_remoteStream = false;
        setError(QStringLiteral("WebRTC连接启动失败: ") + started.message());
        co_return false;
    }
    scheduleFirstFrameTimeout();
    armConnectionTimeout();
    qCInfo(lcRealtime) << "[RemoteControl] 远程控制功能启动成功";
    co_return true;
}

QCoro::Task<bool> RemoteControlProvider::restartRemoteControl(std::optional<QJsonObject> config, QString reason) {
    std::shared_ptr<RestartFlight> flight = m_restart;
    if (!flight) {
        flight = std::make_shared<RestartFlight>();
        m_restart = flight;
        m_activeRestartConfig = config;
        m_remoteStream = false;
        emit changed();
        Async::startDetached(drainRestartQueue(flight, reason, config), "remote screen restart");
    } else {
        if (config && config != m_activeRestartConfig) {
            m_queuedRestartConfig = config;
            m_queuedRestartReason = reason;
            qCInfo(lcRealtime).noquote() << "[RemoteControl] Restart in flight; queued latest config:" << reason;
        }
        qCInfo(lcRealtime).noquote() << "[RemoteControl] Restart already in flight, join request:" << reason;
    }
    co_await AsyncLatch::wait(flight->done, m_clock, -1);
    co_return std::as_const(flight->result);
}

QCoro::Task<> RemoteControlProvider::drainRestartQueue(std::shared_ptr<RestartFlight> flight, QString reason,
                                                       std::optional<QJsonObject> config) {
    QPointer<RemoteControlProvider> self(this);
    bool result = false;
    for (;;) {
        m_activeRestartConfig = config;
        result = co_await restartInternal(reason, config);
        if (!self) break;
        const std::optional<QJsonObject> queued = std::exchange(m_queuedRestartConfig, std::nullopt);
        const std::optional<QString> queuedReason = std::exchange(m_queuedRestartReason, std::nullopt);
        if (!queued || queued == m_activeRestartConfig) break;
        reason = queuedReason.value_or(QStringLiteral("queued_restart"));
        qCInfo(lcRealtime).noquote() << "[RemoteControl] Applying queued restart config:" << reason;
        config = queued;
    }
    flight->result = result;
    if (self && m_restart == flight) {
        m_restart.reset();
        m_activeRestartConfig.reset();
        scheduleFirstFrameTimeout();
        emit changed();
    }
    flight->done->open();
}

QCoro::Task<bool> RemoteControlProvider::restartInternal(QString reason, std::optional<QJsonObject> config) {
    qCInfo(lcRealtime).noquote() << "[RemoteControl] Restarting WebRTC session:" << reason;
    const bool wasActive = m_sessionActive;
    if (!m_link.isConnected()) {
        qCInfo(lcRealtime) << "[RemoteControl] Restart waiting for WebSocket connection";
        m_resumePending = wasActive;
        co_return false;
    }
    stopSession(wasActive);
    co_return co_await startInternal(std::move(config), reason);
}

void RemoteControlProvider::stopRemoteControl() { stopSession(false); }

void RemoteControlProvider::stopService() {
    m_stoppingWebRtc = true;
    m_service.stopRemoteControl();
    m_stoppingWebRtc = false;
}

void RemoteControlProvider::stopSession(bool keepResumable) {
    cancelWebSocketGraceStop();
    cancelSessionTimers();
    stopService();
    m_remoteStream = false;
    m_screenQuality = RemoteScreenQualitySnapshot::unknown();
    m_touch->reset();
    updateState(RemoteControlState::Disconnected);
    qCInfo(lcRealtime) << "[RemoteControl] 远程控制功能已停止";
    if (keepResumable) {
        m_resumePending = true;
    } else {
        m_sessionActive = false;
        m_resumePending = false;
        m_freshSessionRequested = false;
    }
}

// --- Health ---

bool RemoteControlProvider::isStreamingHealthy() const {
    return m_state == RemoteControlState::Streaming && m_remoteStream && m_link.isConnected() &&
           m_service.isSessionHealthy();
}

QString RemoteControlProvider::streamingHealthDescription() const {
    static const char* names[] = {"disconnected", "connecting", "connected", "streaming", "error"};
    auto flag = [](bool b) { return b ? QStringLiteral("true") : QStringLiteral("false"); };
    return QStringLiteral("state=RemoteControlState.%1, stream=%2, webSocket=%3, webrtc=%4")
        .arg(QLatin1String(names[int(m_state)]), flag(m_remoteStream), flag(m_link.isConnected()),
             m_service.healthSummary());
}

// --- Session timers and watchdogs ---

DeferredTimer RemoteControlProvider::oneShot(qint64 ms, std::function<void()> fire) {
    auto timer = makeDeferredTimer(m_clock, this);
    timer->setSingleShot(true);
    connect(timer.get(), &ClockTimer::timeout, this, std::move(fire));
    timer->start(std::max<qint64>(0, ms));
    return timer;
}

void RemoteControlProvider::cancelSessionTimers() {
    m_iceDisconnectTimer.reset();
    m_firstFrameTimer.reset();
    m_streamHealthTimer.reset();
    m_decodeStallTicks = 0;
    m_runtimeStatsUnavailableLogged = false;
    m_recoveryTimer.reset();
    m_connectionTimeoutTimer.reset();
    m_firstFrameAckTimer.reset();
    m_firstFrameAckSessionId.reset();
    m_firstFrameAckAttempts = 0;
    m_firstFrameAckDelivered = false;
}

void RemoteControlProvider::armConnectionTimeout() {
    m_connectionTimeoutTimer = oneShot(kConnectionTimeoutMs, [this, id = m_service.currentSessionId()] {
        if (id != m_service.currentSessionId() || m_state != RemoteControlState::Connecting) return;
        qCWarning(lcRealtime) << "[RemoteControl] 远程控制连接超时，重置状态";
        setError(kConnectionTimeoutText);
        updateState(RemoteControlState::Disconnected);
    });
}

void RemoteControlProvider::scheduleFirstFrameTimeout() {
    if (m_firstFrameRendered || m_restart || !m_sessionActive) return;
    if (m_state != RemoteControlState::Connecting && m_state != RemoteControlState::Connected) return;
    const std::optional<QString> id = m_service.currentSessionId();
    if (!id) return;
    const qint64 wait = m_service.isH265Session() ? kFirstFrameH265Ms : kFirstFrameH264Ms;
    m_firstFrameTimer = oneShot(wait, [this, id] {
        if (m_firstFrameRendered || id != m_service.currentSessionId()) return;
        if (m_service.activeVideoCodec() == QLatin1String("H265") && !m_h265FallbackActive)
            requestH265Fallback(QStringLiteral("first_frame_timeout"));
        else
            requestAutomaticRecovery(QStringLiteral("first_frame_timeout"));
    });
}

void RemoteControlProvider::markFirstFrameRendered() {
    if (!m_remoteStream || m_firstFrameRendered) return;
    m_firstFrameRendered = true;
    m_automaticRecoveryAttempts = 0;
    m_firstFrameTimer.reset();
    m_service.markVideoFrameRendered();
    startDecodeWatchdog();
    queueFirstFrameAcknowledgement();
    updateState(RemoteControlState::Streaming);
}

void RemoteControlProvider::queueFirstFrameAcknowledgement() {
    const std::optional<QString> id = m_service.currentSessionId();
    if (!id || id->isEmpty()) return;
    m_firstFrameAckSessionId = id;
    m_firstFrameAckAttempts = 0;
    m_firstFrameAckDelivered = false;
    trySendFirstFrameAcknowledgement();
}

void RemoteControlProvider::trySendFirstFrameAcknowledgement() {
    m_firstFrameAckTimer.reset();
    if (!m_firstFrameAckSessionId || m_firstFrameAckSessionId != m_service.currentSessionId() ||
        !m_firstFrameRendered) {
        m_firstFrameAckSessionId.reset();
        m_firstFrameAckAttempts = 0;
        m_firstFrameAckDelivered = false;
        return;
    }
    if (!m_link.isConnected()) {
        qCInfo(lcRealtime) << "[RemoteControl] Defer first-frame acknowledgement until WebSocket reconnects";
        return;
    }
    ++m_firstFrameAckAttempts;
    if (m_service.acknowledgeFirstFrameRendered()) m_firstFrameAckDelivered = true;
    if (m_firstFrameAckAttempts < 3) {
        m_firstFrameAckTimer = oneShot(kFirstFrameAckIntervalMs, [this] { trySendFirstFrameAcknowledgement(); });
    } else if (m_firstFrameAckDelivered) {
        qCInfo(lcRealtime) << "[RemoteControl] First-frame acknowledgement burst queued; retain session for reconnect replay";
    } else {
        qCInfo(lcRealtime) << "[RemoteControl] First-frame acknowledgement remains pending after" << m_firstFrameAckAttempts
                           << "attempts";
    }
}

void RemoteControlProvider::startDecodeWatchdog() {
    m_streamHealthTimer.reset();
    m_decodeStallTicks = 0;
    m_runtimeStatsUnavailableLogged = false;
    if (m_service.activeVideoCodec() != QLatin1String("H265")) return;
    m_streamHealthTimer = makeDeferredTimer(m_clock, this);
    m_streamHealthTimer->setSingleShot(false);
    connect(m_streamHealthTimer.get(), &ClockTimer::timeout, this, &RemoteControlProvider::decodeWatchdogTick);
    m_streamHealthTimer->start(kDecodeWatchdogMs);
}

void RemoteControlProvider::decodeWatchdogTick() {
    if (!m_sessionActive || !m_appForeground || m_restart || !m_firstFrameRendered ||
        m_state != RemoteControlState::Streaming) {
        m_decodeStallTicks = 0;
        return;
    }
    if (m_service.activeVideoCodec() != QLatin1String("H265")) {
        m_streamHealthTimer.reset();
        m_decodeStallTicks = 0;
        m_runtimeStatsUnavailableLogged = false;
        return;
    }
    if (!m_service.isConnected()) {
        m_decodeStallTicks = 0;
        return;
    }
    if (!m_service.hasReliableRuntimeVideoFrameStats()) {
        m_decodeStallTicks = 0;
        if (!m_runtimeStatsUnavailableLogged)
            qCInfo(lcRealtime) << "[RemoteControl] H265运行期健康统计不可用，跳过解码停滞降级以避免误回退";
        m_runtimeStatsUnavailableLogged = true;
        return;
    }
    m_runtimeStatsUnavailableLogged = false;
    if (m_service.hasRecentDecodedVideoFrame()) {
        m_decodeStallTicks = 0;
        return;
    }
    if (++m_decodeStallTicks >= 2) {
        m_streamHealthTimer.reset();
        m_decodeStallTicks = 0;
        requestH265Fallback(QStringLiteral("runtime_decode_stall"));
    }
}

void RemoteControlProvider::requestH265Fallback(const QString& reason, qint64 delayMs) {
    if (m_h265FallbackActive || m_service.activeVideoCodec() != QLatin1String("H265") || m_restart) return;
    m_streamHealthTimer.reset();
    m_decodeStallTicks = 0;
    m_runtimeStatsUnavailableLogged = false;
    m_h265FallbackActive = true;
    const QJsonObject fallback = createH264FallbackConfig();
    m_firstFrameTimer.reset();
    m_recoveryTimer.reset();
    if (!m_appForeground || !m_link.isConnected()) {
        m_resumePending = true;
        return;
    }
    const std::optional<QString> id = m_service.currentSessionId();
    delayMs = std::max<qint64>(0, delayMs);
    qCInfo(lcRealtime).noquote() << "[RemoteControl] H265不可用，重建H264会话:" << reason << ", delay=" << delayMs
                                 << "ms, config=" << compact(fallback);
    auto run = [this, id, fallback, reason] {
        if (id != m_service.currentSessionId() || m_restart) return;
        if (m_appForeground && m_link.isConnected())
            Async::startDetached(
                [](QPointer<RemoteControlProvider> self, QJsonObject config, QString why) -> QCoro::Task<> {
                    if (self) co_await self->restartRemoteControl(config, QStringLiteral("codec_fallback_") + why);
                }(this, fallback, reason),
                "codec fall-back");
        else
            m_resumePending = true;
    };
    if (delayMs == 0)
        run();
    else
        m_recoveryTimer = oneShot(delayMs, run);
}

void RemoteControlProvider::requestAutomaticRecovery(const QString& reason, qint64 delayMs) {
    if (m_stoppingWebRtc || m_restart) return;
    if (m_sessionActive && m_appForeground) {
        if (m_link.isConnected()) {
            if (m_recoveryTimer && m_recoveryTimer->isActive()) {
                qCInfo(lcRealtime).noquote() << "[RemoteControl] Automatic recovery already scheduled:" << reason;
            } else if (m_automaticRecoveryAttempts < kMaxAutomaticRecoveries) {
                m_iceDisconnectTimer.reset();
                m_firstFrameTimer.reset();
                m_recoveryTimer = oneShot(delayMs, [this, reason] { runAutomaticRecovery(reason); });
            } else {
                setError(kRecoveryFailedText);
            }
            return;
        }
        qCInfo(lcRealtime).noquote() << "[RemoteControl] Automatic recovery waiting for WebSocket:" << reason;
    }
    m_resumePending = true;
}

void RemoteControlProvider::runAutomaticRecovery(QString reason) {
    Async::startDetached(automaticRecovery(reason), "automatic recovery");
}

QCoro::Task<> RemoteControlProvider::automaticRecovery(QString reason) {
    m_recoveryTimer.reset();
    if (!m_sessionActive || !m_appForeground || m_restart) {
        m_resumePending = true;
        co_return;
    }
    if (!m_link.isConnected()) {
        qCInfo(lcRealtime).noquote() << "[RemoteControl] Automatic recovery deferred until WebSocket reconnects:" << reason;
        m_resumePending = true;
        co_return;
    }
    ++m_automaticRecoveryAttempts;
    qCInfo(lcRealtime).noquote() << "[RemoteControl] Automatic WebRTC recovery:" << reason;
    QPointer<RemoteControlProvider> self(this);
    const bool restarted = co_await restartRemoteControl(m_lastInitialConfig, QStringLiteral("automatic_") + reason);
    if (!self || restarted) co_return;
    if (!m_link.isConnected()) {
        m_resumePending = true;
    } else if (m_automaticRecoveryAttempts < kMaxAutomaticRecoveries) {
        requestAutomaticRecovery(reason, 3000);
    } else if (m_state != RemoteControlState::Error) {
        setError(kRecoveryFailedText);
    }
}

void RemoteControlProvider::onIceState(IceState state) {
    if (m_stoppingWebRtc) return;
    switch (state) {
    case IceState::New: break;
    case IceState::Checking: m_iceDisconnectTimer.reset(); break;
    case IceState::Connected:
    case IceState::Completed:
        m_iceDisconnectTimer.reset();
        scheduleFirstFrameTimeout();
        break;
    case IceState::Failed: requestAutomaticRecovery(QStringLiteral("ice_failed")); break;
    case IceState::Disconnected:
        if (m_sessionActive && !m_restart) {
            qCInfo(lcRealtime) << "[RemoteControl] ICE disconnected, waiting 5s for recovery";
            m_iceDisconnectTimer = oneShot(kIceDisconnectGraceMs, [this, id = m_service.currentSessionId()] {
                if (id == m_service.currentSessionId() && !m_service.isSessionHealthy())
                    requestAutomaticRecovery(QStringLiteral("ice_disconnected_timeout"));
            });
        }
        break;
    case IceState::Closed:
        if (!m_restart && m_sessionActive) requestAutomaticRecovery(QStringLiteral("ice_closed"));
        break;
    }
}

void RemoteControlProvider::onCaptureFailure(const RemoteCaptureFailure& failure) {
    if (isOtherSession(failure.sessionId)) return;
    qCInfo(lcRealtime).noquote() << "[RemoteControl] Device capture failure:" << failure.message
                                 << ", retryAfter=" << failure.retryAfterMs << "ms";
    requestAutomaticRecovery(QStringLiteral("device_") + failure.message, failure.retryAfterMs);
}

void RemoteControlProvider::onCodecFallbackRequest(const RemoteCodecFallbackRequest& request) {
    if (isOtherSession(request.sessionId)) return;
    requestH265Fallback(request.message, request.retryAfterMs);
}

// --- WebSocket and foreground ---

void RemoteControlProvider::onLinkConnected(bool connected) {
    if (connected) {
        cancelWebSocketGraceStop();
        if (m_firstFrameAckSessionId) {
            m_firstFrameAckAttempts = 0;
            m_firstFrameAckDelivered = false;
            trySendFirstFrameAcknowledgement();
        }
        if (m_sessionActive) {
            if (m_freshSessionRequested || m_resumePending || !isStreamingHealthy()) {
                if (m_appForeground) {
                    m_resumePending = false;
                    qCInfo(lcRealtime) << "[RemoteControl] WebSocket reconnected, attempting auto resume";
                    attemptAutoResume();
                } else {
                    m_resumePending = true;
                    qCInfo(lcRealtime) << "[RemoteControl] WebSocket reconnected in background, defer auto resume";
                }
            } else {
                emit changed();
            }
        } else if (m_state == RemoteControlState::Connected && !m_remoteStream) {
            updateState(RemoteControlState::Disconnected);
        }
        m_link.sendText(QStringLiteral(R"({"type":"getDeviceSettingsInfo"})"));
        return;
    }
    if (m_sessionActive) {
        if (m_state == RemoteControlState::Disconnected && !m_remoteStream)
            m_resumePending = true;
        else
            scheduleWebSocketGraceStop(true);
    } else if (m_state != RemoteControlState::Disconnected) {
        if (!m_remoteStream)
            updateState(RemoteControlState::Disconnected);
        else
            scheduleWebSocketGraceStop(false);
    }
}

void RemoteControlProvider::scheduleWebSocketGraceStop(bool keepResumable) {
    m_webSocketGraceTimer.reset();
    const int generation = ++m_webSocketGraceGeneration;
    qCInfo(lcRealtime) << "[RemoteControl] WebSocket lost, waiting 10s before stopping WebRTC";
    m_webSocketGraceTimer = oneShot(kWebSocketGraceMs, [this, generation, keepResumable] {
        Async::startDetached(runGraceStop(generation, keepResumable), "grace stop");
    });
}

void RemoteControlProvider::cancelWebSocketGraceStop() {
    ++m_webSocketGraceGeneration;
    const bool running = m_webSocketGraceTimer && m_webSocketGraceTimer->isActive();
    m_webSocketGraceTimer.reset();
    if (running) qCInfo(lcRealtime) << "[RemoteControl] WebSocket recovered, canceling WebRTC stop timer";
}

bool RemoteControlProvider::graceStopDue(int generation) const {
    return generation == m_webSocketGraceGeneration && !m_link.isConnected() &&
           (m_state != RemoteControlState::Disconnected || m_remoteStream);
}

QCoro::Task<> RemoteControlProvider::runGraceStop(int generation, bool keepResumable) {
    if (!graceStopDue(generation)) co_return;
    QPointer<RemoteControlProvider> self(this);
    co_await m_clock.sleep(kWebSocketRecheckMs);
    if (!self || !graceStopDue(generation)) co_return;
    qCInfo(lcRealtime) << "[RemoteControl] WebSocket not restored, stopping WebRTC";
    stopSession(keepResumable);
}

void RemoteControlProvider::setAppForeground(bool foreground) {
    if (foreground == m_appForeground) return;
    m_appForeground = foreground;
    qCInfo(lcRealtime) << "[RemoteControl] appForeground=" << foreground;
}

void RemoteControlProvider::attemptAutoResume() {
    if (!m_sessionActive) return;
    if (m_state == RemoteControlState::Connecting) {
        m_freshSessionRequested = false;
        qCInfo(lcRealtime) << "[RemoteControl] Auto resume ignored: already connecting";
        return;
    }
    if (m_restart) {
        m_freshSessionRequested = false;
        qCInfo(lcRealtime) << "[RemoteControl] Auto resume joined active restart";
        return;
    }
    if (isStreamingHealthy() && !m_freshSessionRequested) {
        qCInfo(lcRealtime) << "[RemoteControl] Auto resume skipped: stream already active";
        return;
    }
    if (!m_appForeground) {
        qCInfo(lcRealtime) << "[RemoteControl] Auto resume deferred: app in background";
        m_resumePending = true;
        return;
    }
    const QString reason = m_freshSessionRequested ? QStringLiteral("foreground_surface_refresh") : QStringLiteral("auto_resume");
    m_resumePending = false;
    m_freshSessionRequested = false;
    Async::startDetached(
        [](QPointer<RemoteControlProvider> self, std::optional<QJsonObject> config, QString why) -> QCoro::Task<> {
            if (!self) co_return;
            const bool ok = co_await self->restartRemoteControl(config, why);
            if (!self || ok) co_return;
            qCInfo(lcRealtime) << "[RemoteControl] Auto resume failed, will retry when possible";
            if (self->m_link.isConnected())
                self->requestAutomaticRecovery(QStringLiteral("auto_resume_failed"), 3000);
            else
                self->m_resumePending = true;
        }(this, m_lastInitialConfig, reason),
        "auto resume");
}

QCoro::Task<bool> RemoteControlProvider::resumeAfterAppForeground(bool forceFreshSession) {
    setAppForeground(true);
    if (!m_sessionActive) co_return m_link.isConnected();
    if (forceFreshSession) {
        m_freshSessionRequested = true;
        m_resumePending = true;
        qCInfo(lcRealtime) << "[RemoteControl] Foreground resume requested a fresh WebRTC session";
    }
    if (!m_link.isConnected()) {
        // The app's WebSocket reconnects by itself; the resume follows its return.
        if (!m_remoteStream || m_state == RemoteControlState::Disconnected || m_state == RemoteControlState::Error)
            m_resumePending = true;
        co_return false;
    }
    m_resumePending = m_freshSessionRequested || !isStreamingHealthy();
    cancelWebSocketGraceStop();
    if (m_resumePending) attemptAutoResume();
    co_return true;
}
#include "moc_remote_control_provider.cpp"
