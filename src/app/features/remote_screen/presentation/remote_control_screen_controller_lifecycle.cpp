#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/remote_screen/presentation/remote_control_screen_controller.h"

// The remote control screen across the background: the last picture stays
// under the badge, and the return reattaches a healthy stream, waits for a
// pending one, or restarts or reconnects the session.

void RemoteControlScreenController::setAppInForeground(bool foreground) {
    qCInfo(lcRealtime) << "[RemoteControlScreen] lifecycle ->" << (foreground ? "resumed" : "paused");
    if (m_exiting || !m_started || !m_provider) return;
    if (foreground) {
        m_isAppInForeground = true;
        Async::startDetached(resumeAfterForegroundOnce(), "remote screen resume");
    } else {
        m_isAppInForeground = false;
        handleAppBackgrounded();
    }
}

void RemoteControlScreenController::handleAppBackgrounded() {
    if (!m_backgroundedAt) m_backgroundedAt = m_clock.nowMs();
    // The newer protocol's capture surface does not survive the background on the player.
    m_surfaceRefreshOnResume = m_surfaceRefreshOnResume ||
                               (m_atomicMirrorSession && m_provider->state() == RemoteControlState::Streaming &&
                                m_provider->hasRemoteStream());
    m_provider->setAppForeground(false);
    if (m_touch) m_touch->cancelActiveGesture();
    m_provider->touch().cancelTouchGesture(QStringLiteral("app_background"));
    m_preserveFrame = m_hasFrame;
    m_connecting = true;
    emit changed();
}

QCoro::Task<> RemoteControlScreenController::resumeAfterForegroundOnce() {
    if (m_foregroundResumeRunning) {
        m_foregroundResumeQueued = true;
        qCInfo(lcRealtime) << "RemoteControlScreen: foreground resume already in flight; queued";
        co_return;
    }
    QPointer<RemoteControlScreenController> self(this);
    m_foregroundResumeRunning = true;
    do {
        m_foregroundResumeQueued = false;
        co_await handleAppResumed();
        if (!self) co_return;
    } while (m_foregroundResumeQueued && !m_exiting);
    m_foregroundResumeRunning = false;
}

QCoro::Task<> RemoteControlScreenController::handleAppResumed() {
    if (m_exiting || !m_provider) co_return;
    QPointer<RemoteControlScreenController> self(this);
    const qint64 now = m_clock.nowMs();
    const qint64 background = m_backgroundedAt ? now - *m_backgroundedAt : 0;
    m_backgroundedAt.reset();
    const bool refresh = std::exchange(m_surfaceRefreshOnResume, false);
    if (refresh) {
        qCInfo(lcRealtime) << "[RemoteControlScreen] RK3576 foreground Surface refresh requested, background=" << background;
        beginVisualReconnect();
    }
    if (!m_provider->isStreamingHealthy()) beginVisualReconnect();
    // The desktop window keeps its landscape size: nothing to wait for there.
    co_await m_provider->resumeAfterAppForeground(refresh);
    if (!self || m_exiting || !m_provider) co_return;
    if (!m_isAppInForeground) {
        qCInfo(lcRealtime) << "[RemoteControlScreen] foreground resume superseded by background";
        co_return;
    }
    const bool stream = m_provider->hasRemoteStream();
    const RemoteControlState state = m_provider->state();
    const bool awaitingFirstFrame =
        m_provider->isRestarting() ||
        (!m_provider->firstFrameRendered() &&
         (state == RemoteControlState::Connecting || state == RemoteControlState::Connected));
    if (stream && m_provider->isStreamingHealthy()) {
        qCInfo(lcRealtime) << "[RemoteControlScreen] app resumed with healthy stream, reattaching renderer. background="
                           << background;
        m_provider->setVideoSink(m_sink);
        m_provider->touch().ensureTouchSession();
        if (!m_initialSettingsSynced) attemptInitialSettingsSync();
        m_preserveFrame = false;
        m_connecting = false;
        emit changed();
    } else if (!m_provider->signalingConnected()) {
        qCInfo(lcRealtime) << "RemoteControlScreen: app resumed while signaling reconnect is pending; keep the "
                              "preserved frame/connecting state.";
    } else if (awaitingFirstFrame) {
        qCInfo(lcRealtime) << "RemoteControlScreen: app resumed while WebRTC is waiting for its first frame; skip "
                              "duplicate reconnect.";
        if (stream) m_provider->setVideoSink(m_sink);
    } else if (stream || state == RemoteControlState::Streaming) {
        qCInfo(lcRealtime).noquote() << "[RemoteControlScreen] app resumed with unhealthy stream, restarting. background="
                                     << background << m_provider->streamingHealthDescription();
        co_await restartWithCurrentConfig(QStringLiteral("app_resumed_unhealthy"));
    } else {
        qCInfo(lcRealtime) << "[RemoteControlScreen] app resumed, attempting to reconnect remote control";
        beginVisualReconnect();
        co_await connectToDevice();
    }
}
