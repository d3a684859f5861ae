#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/remote_screen/data/remote_webrtc_service.h"
#include "features/remote_screen/presentation/remote_control_screen_controller.h"
#include <QVariantMap>
#include <algorithm>
#include <cmath>

// The stream settings of the remote control screen: the chosen profile, its
// capture size fitted to the player's screen, and how it reaches the player
// (inside a start's config on players of the newer protocol, as four settings
// messages once the session is ready on the others).

QVariantList RemoteControlScreenController::autoProfiles() {
    QVariantList out;
    for (const RemoteScreenProfile& p : RemoteScreenProfile::all())
        out << QVariantMap{{QStringLiteral("id"), p.id}, {QStringLiteral("label"), p.label()}};
    return out;
}

bool RemoteControlScreenController::usesAtomicProtocol() const {
    return m_provider && m_provider->supportsAtomicScreenMirrorConfig();
}

int RemoteControlScreenController::effectiveCaptureFrameRate() const {
    return usesAtomicProtocol() ? m_captureFrameRate : 20;
}

QSize RemoteControlScreenController::fittedResolution(const RemoteScreenProfile& profile) const {
    QSizeF capture;
    if (m_provider)
        capture = QSizeF(m_provider->touch().captureGeometryWidth(), m_provider->touch().captureGeometryHeight());
    return profile.fittedTo(capture);
}

QJsonObject RemoteControlScreenController::startConfig() const {
    const QSize size = fittedResolution(RemoteScreenProfile::byId(m_autoProfileId));
    return RemoteScreenProfile::streamConfig(size, effectiveCaptureFrameRate(), m_bitRateMbps, m_qp);
}

void RemoteControlScreenController::loadSettings() {
    const std::optional<QString> stored = m_provider ? m_provider->storedAutoProfileId() : std::nullopt;
    // An id that names no profile loads as "standard"; the stored text stays until the next save.
    const RemoteScreenProfile& profile = RemoteScreenProfile::byId(stored.value_or(QStringLiteral("standard")));
    applyProfile(profile, false, false);
    qCInfo(lcRealtime).noquote() << "[RemoteControlScreen] stream profile loaded:" << m_autoProfileId << m_resolution
                                 << m_captureFrameRate << "fps" << m_bitRateMbps << "Mbit/s QP" << m_qp;
    m_initialSettingsSynced = false;
    scheduleInitialSettingsSync();
    scheduleVideoParameterDump(2000, true);
}

void RemoteControlScreenController::saveSettings() {
    if (!m_provider || !m_provider->storeAutoProfileId(m_autoProfileId))
        qCWarning(lcRealtime).noquote() << "[RemoteControlScreen] stream profile not stored:" << m_autoProfileId;
}

void RemoteControlScreenController::applyAutoProfile(const QString& id) {
    if (m_exiting) return;
    applyProfile(RemoteScreenProfile::byId(id), true, true);
}

void RemoteControlScreenController::applyProfile(const RemoteScreenProfile& profile, bool save, bool send) {
    m_autoProfileId = profile.id;
    m_captureFrameRate = profile.frameRate;
    m_bitRateMbps = profile.bitRateMbps;
    m_qp = profile.qp;
    m_resolution = RemoteScreenProfile::formatResolution(fittedResolution(profile));
    m_resolutionLabel = profile.label();
    emit changed();
    if (send) {
        if (usesAtomicProtocol())
            Async::startDetached(restartWithCurrentConfig(QStringLiteral("profile_changed_") + profile.id),
                                 "remote screen profile restart");
        else
            syncSettingsToDevice();
    }
    if (save) saveSettings();
}

void RemoteControlScreenController::setSettingsFlags(bool carried) {
    m_settingsCarriedByStartConfig = carried;
    m_initialSettingsSynced = carried;
    m_atomicMirrorSession = carried;
}

void RemoteControlScreenController::scheduleInitialSettingsSync() {
    if (m_settingsCarriedByStartConfig || m_initialSettingsSynced || m_exiting) return;
    // One timer, restarted: an attempt reschedules from the timer's own timeout.
    if (!m_initialSettingsSyncTimer) {
        m_initialSettingsSyncTimer = m_clock.createTimer(this);
        m_initialSettingsSyncTimer->setSingleShot(true);
        connect(m_initialSettingsSyncTimer.get(), &ClockTimer::timeout, this,
                &RemoteControlScreenController::attemptInitialSettingsSync);
    }
    m_initialSettingsSyncTimer->start(kInitialSettingsSyncMs);
}

void RemoteControlScreenController::attemptInitialSettingsSync() {
    if (m_exiting || !m_provider || m_settingsCarriedByStartConfig || m_initialSettingsSynced) return;
    const qint64 now = m_clock.nowMs();
    if (!m_initialSettingsSyncStartedAt) m_initialSettingsSyncStartedAt = now;
    const bool connected = this->connected();
    const bool stream = m_provider->hasRemoteStream();
    const bool touchReady = m_provider->touch().touchReady();
    if (connected && stream && touchReady) {
        qCInfo(lcRealtime).noquote() << "[RemoteControlScreen] 同步初始设置 -> 模式: 自动, 档位: " + m_resolutionLabel << m_resolution
                                     << effectiveCaptureFrameRate() << m_bitRateMbps << m_qp;
        syncSettingsToDevice();
        m_initialSettingsSynced = true;
        if (m_initialSettingsSyncTimer) m_initialSettingsSyncTimer->stop();
        return;
    }
    // The touch session may never come: the settings go once anyway, not counted as synced.
    if (now - *m_initialSettingsSyncStartedAt >= kInitialSettingsFallbackMs && !m_initialSettingsFallbackSent &&
        connected && stream) {
        syncSettingsToDevice(false);
        m_initialSettingsFallbackSent = true;
    }
    qCDebug(lcRealtime) << "[RemoteControlScreen] initial settings wait: connected" << connected << "stream" << stream
                        << "touchReady" << touchReady << "frame" << !m_frameSize.isEmpty();
    scheduleInitialSettingsSync();
}

void RemoteControlScreenController::resetInitialSettingsSyncState() {
    if (m_touchInitRetry) m_touchInitRetry->stop();
    if (m_initialSettingsSyncTimer) m_initialSettingsSyncTimer->stop();
    setSettingsFlags(false);
    m_initialSettingsFallbackSent = false;
    m_initialSettingsSyncStartedAt.reset();
}

void RemoteControlScreenController::syncSettingsToDevice(bool markSynced) {
    if (!m_provider) return;
    const bool connectedAtStart = connected();
    const QSize size = RemoteScreenProfile::parseResolution(m_resolution);
    const QSizeF touch(m_provider->touch().deviceTouchWidth(), m_provider->touch().deviceTouchHeight());
    const int level = RemoteScreenProfile::resolutionLevel(size, m_resolutionLabel, touch);
    const QList<OrderedJson> messages =
        RemoteScreenProfile::settingsMessages(size, level, effectiveCaptureFrameRate(), m_bitRateMbps, m_qp);
    bool offered = false;
    for (const OrderedJson& message : messages) {
        const QString operate = message.value(QStringLiteral("operate")).toString();
        if (!connected()) {
            qCInfo(lcRealtime).noquote() << "[RemoteControlScreen] device not connected, " + operate + " not sent";
            continue;
        }
        offered = true;
        if (!m_provider->sendWebSocketMessage(QString::fromUtf8(message.toJson())))
            qCWarning(lcRealtime).noquote() << "[RemoteControlScreen] " + operate + " not sent";
    }
    if (offered) {
        saveSettings();
        scheduleVideoParameterDump(1500, false);
    }
    if (connectedAtStart && markSynced) m_initialSettingsSynced = true;
}

QCoro::Task<> RemoteControlScreenController::restartWithCurrentConfig(QString reason) {
    if (!m_provider) co_return;
    QPointer<RemoteControlScreenController> self(this);
    const bool atomic = usesAtomicProtocol();
    m_provider->rememberInitialConfig(startConfig());
    const RemoteControlState state = m_provider->state();
    const bool waiting = atomic && state != RemoteControlState::Streaming &&
                         (state == RemoteControlState::Connecting || state == RemoteControlState::Connected ||
                          m_provider->isRestarting());
    if (connected() && !waiting) {
        if (m_profileRestartInFlight) {
            m_profileRestartQueued = true;
            qCInfo(lcRealtime) << "[RemoteControlScreen] newest profile queued behind the running restart";
            co_return;
        }
        m_profileRestartInFlight = true;
        for (;;) {
            m_profileRestartQueued = false;
            const QJsonObject config = startConfig();
            m_provider->rememberInitialConfig(config);
            if (m_initialSettingsSyncTimer) m_initialSettingsSyncTimer->stop();
            m_initialSettingsFallbackSent = false;
            m_initialSettingsSyncStartedAt.reset();
            setSettingsFlags(atomic);
            if (m_touch) m_touch->cancelActiveGesture();
            m_preserveFrame = m_hasFrame;
            m_connecting = true;
            emit changed();
            const bool restarted = co_await m_provider->restartRemoteControl(config, reason);
            if (!self) co_return;
            if (m_exiting || !m_provider) {
                m_profileRestartInFlight = false;
                co_return;
            }
            if (!restarted) {
                finishVisualReconnect(true);
                setSettingsFlags(false);
                m_profileRestartQueued = false;
                scheduleInitialSettingsSync();
                m_profileRestartInFlight = false;
                co_return;
            }
            m_sessionId = m_provider->webRtcService().currentSessionId().value_or(QString());
            if (!atomic) scheduleInitialSettingsSync();
            if (m_provider->state() == RemoteControlState::Streaming) {
                m_connecting = false;
                m_preserveFrame = false;
                emit changed();
            } else {
                qCInfo(lcRealtime) << "[RemoteControlScreen] restart signaling ready, waiting for first frame";
            }
            m_provider->touch().ensureTouchSession();
            reason += QStringLiteral("_queued");
            // A profile chosen meanwhile waits for the first frame when the session is not streaming yet.
            if (!m_profileRestartQueued || m_provider->state() != RemoteControlState::Streaming) {
                m_profileRestartInFlight = false;
                co_return;
            }
        }
    }
    if (waiting || state == RemoteControlState::Connecting || m_provider->isRestarting()) {
        m_profileRestartQueued = true;
        qCInfo(lcRealtime) << "[RemoteControlScreen] profile applies after the first frame";
    }
}

void RemoteControlScreenController::handleDeviceTouchDimensionsChange(double width, double height) {
    if (width <= 0 || height <= 0) return;
    if (width == m_deviceTouchWidth && height == m_deviceTouchHeight) return;
    m_deviceTouchWidth = width;
    m_deviceTouchHeight = height;
    if (m_settingsCarriedByStartConfig) {
        const QSize configured = RemoteScreenProfile::parseResolution(m_resolution);
        if (configured.height() <= 0 || configured.width() <= 0) return;
        const double configuredRatio = double(configured.width()) / configured.height();
        if (std::abs(configuredRatio - width / height) <= 0.01) return;
        m_settingsCarriedByStartConfig = false;
    }
    m_initialSettingsSynced = false;
    applyProfile(RemoteScreenProfile::byId(m_autoProfileId), false, true);
}

void RemoteControlScreenController::scheduleVideoParameterDump(qint64 delayMs, bool onlyWithStream) {
    if (m_exiting) return;
    if (!m_videoParameterTimer) {
        m_videoParameterTimer = m_clock.createTimer(this);
        m_videoParameterTimer->setSingleShot(true);
        connect(m_videoParameterTimer.get(), &ClockTimer::timeout, this, [this] {
            if (m_exiting) return;
            if (m_videoParameterDumpNeedsStream && !(m_hasFrame && m_provider && m_provider->hasRemoteStream())) return;
            printVideoParameters();
        });
    }
    m_videoParameterDumpNeedsStream = onlyWithStream;
    m_videoParameterTimer->start(delayMs);
}

QStringList RemoteControlScreenController::printVideoParameters() {
    RemoteVideoParameters parameters;
    if (m_hasFrame && m_provider && m_provider->hasRemoteStream()) {
        parameters.frame = m_frameSize;
        parameters.actualFrameRate = m_provider->screenQuality().framesPerSecond;
    }
    parameters.view = m_viewSize;
    parameters.frameRate = effectiveCaptureFrameRate();
    parameters.label = m_resolutionLabel;
    parameters.resolution = m_resolution;
    parameters.bitRateMbps = m_bitRateMbps;
    parameters.qp = m_qp;
    const QStringList lines = parameters.lines();
    for (const QString& line : lines) qCInfo(lcRealtime).noquote() << "[RemoteControlScreen] " + line;
    return lines;
}
