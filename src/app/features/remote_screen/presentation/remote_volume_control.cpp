#include "features/remote_screen/presentation/remote_volume_control.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "providers/device_settings_provider.h"
#include <algorithm>
#include <cmath>

RemoteVolumeControl::RemoteVolumeControl(QObject* parent) : QObject(parent) {}

RemoteVolumeControl::~RemoteVolumeControl() { resetInteraction(); }

void RemoteVolumeControl::setSettings(DeviceSettingsProvider* settings) {
    if (m_settings == settings) return;
    m_settings = settings;
    emit collaboratorsChanged();
}

void RemoteVolumeControl::setClock(AppClock* clock) {
    if (m_clock == clock) return;
    resetInteraction();
    m_rampTimer.reset();
    m_fadeTimer.reset();
    m_clock = clock;
    emit collaboratorsChanged();
}

void RemoteVolumeControl::setGradualSliding(bool on) {
    if (m_gradualSliding == on) return;
    m_gradualSliding = on;
    emit collaboratorsChanged();
}

double RemoteVolumeControl::clamp(double volume) const { return std::clamp(volume, m_min, std::max(m_min, m_max)); }

double RemoteVolumeControl::fillHeight(double volume) const {
    const double range = m_max - m_min;
    if (std::abs(range) < 0.0001) return 0;
    return std::clamp((clamp(volume) - m_min) / range * kTrackHeight, 0.0, kTrackHeight);
}

double RemoteVolumeControl::volumeAt(double y) const {
    const double range = m_max - m_min;
    if (std::abs(range) < 0.0001) return m_max;
    const double local = std::clamp(y, 0.0, kTrackHeight);
    return clamp((kTrackHeight - local) / kTrackHeight * range + m_min);
}

double RemoteVolumeControl::bandVolume() const { return m_preview.value_or(m_fadingPreview.value_or(m_current)); }

bool RemoteVolumeControl::bandVisible() const { return fillHeight(bandVolume()) - fillHeight(m_current) > 1; }

// --- Opening ---

void RemoteVolumeControl::toggle() { Async::startDetached(toggleAsync(), "remote volume toggle"); }

void RemoteVolumeControl::close() {
    if (!m_open) return;
    resetInteraction();
    m_open = false;
    emit changed();
}

bool RemoteVolumeControl::hasUsableCurrentVolume() const {
    if (!m_settings) return false;
    const std::optional<QString>& text = m_settings->audio().currentVolume;
    if (!text || text->trimmed().isEmpty()) return false;
    bool ok = false;
    text->trimmed().toDouble(&ok);
    return ok;
}

QCoro::Task<> RemoteVolumeControl::toggleAsync() {
    if (m_open) {
        close();
        co_return;
    }
    if (!m_settings || !m_clock || m_toggling) co_return;
    QPointer<RemoteVolumeControl> self(this);
    QPointer<DeviceSettingsProvider> settings = m_settings;
    m_toggling = true;
    const std::optional<double> opened = co_await readOpeningVolume(settings);
    if (!self) co_return;
    m_toggling = false;
    if (!opened || !settings) co_return;
    bool ok = false;
    double limit = settings->maxVolumeLimitText().isEmpty() ? 0 : settings->maxVolumeLimitText().toDouble(&ok);
    if (!ok || !std::isfinite(limit)) limit = 0;
    limit = std::clamp(limit, -64.0, 0.0);
    resetInteraction();
    m_min = -64;
    m_max = limit;
    m_current = std::clamp(*opened - 64, -64.0, limit);
    m_open = true;
    emit changed();
}

QCoro::Task<std::optional<double>> RemoteVolumeControl::readOpeningVolume(QPointer<DeviceSettingsProvider> settings) {
    QPointer<RemoteVolumeControl> self(this);
    // The output may have changed on the player: read its audio status first.
    co_await settings->requestAudioStatus();
    if (!self || !settings) co_return std::nullopt;
    const QVariantMap verdict = settings->checkCanAdjustVolumeSync();
    if (!verdict.value(QStringLiteral("canAdjust")).toBool()) {
        const QString reason = verdict.value(QStringLiteral("message")).toString();
        if (reason.isEmpty()) emit toastRequested(QStringLiteral("remoteControlCannotAdjustVolume"), {});
        else emit toastRequested({}, reason);
        co_return std::nullopt;
    }
    co_await queryCurrentVolumeIfNeeded();
    if (!self || !settings) co_return std::nullopt;
    const std::optional<QString> currentText = settings->audio().currentVolume;
    if (!currentText || currentText->isEmpty()) {
        emit toastRequested(QStringLiteral("decoderModuleErrorMessage"), {});
        co_return std::nullopt;
    }
    bool ok = false;
    const double raw = currentText->trimmed().toDouble(&ok);
    co_return ok && std::isfinite(raw) ? raw : 0.0;
}

QCoro::Task<> RemoteVolumeControl::queryCurrentVolumeIfNeeded() {
    if (hasUsableCurrentVolume()) co_return;
    QPointer<RemoteVolumeControl> self(this);
    auto ready = AsyncLatch::create();
    const QMetaObject::Connection watch = connect(m_settings, &DeviceSettingsProvider::changed, this, [this, ready] {
        if (hasUsableCurrentVolume()) ready->open();
    });
    m_settings->queryCurrentVolumeAboutInfo();
    if (hasUsableCurrentVolume()) ready->open();
    // The WebSocket's answer comes later, or not at all: 500 ms is enough.
    co_await AsyncLatch::wait(ready, m_clock->clock(), kVolumeWaitMs);
    if (self) disconnect(watch);
}

// --- Changing ---

void RemoteVolumeControl::setCurrent(double volume) {
    const double v = clamp(volume);
    if (std::abs(v - m_current) < 0.0001) return;
    m_current = v;
    emit changed();
    send(v);
}

void RemoteVolumeControl::send(double volume) {
    if (!m_settings) return;
    qCInfo(lcUi).noquote() << QStringLiteral("RemoteControlScreen: volume %1 dB (player %2)")
                                  .arg(volume, 0, 'f', 1)
                                  .arg(64 + volume, 0, 'f', 1);
    m_settings->updateDeviceVolume(true, 64 + volume);
}

void RemoteVolumeControl::step(double deltaDb) {
    if (!m_open) return;
    stopRamp();
    clearPreview();
    setCurrent(m_current + deltaDb);
}

void RemoteVolumeControl::pointerDown(double y) {
    if (!m_open) return;
    if (m_pointerDown) stopInteraction();
    m_pointerDown = true;
    m_downY = y;
    m_dragging = false;
    updateTarget(volumeAt(y));
}

void RemoteVolumeControl::pointerMove(double y) {
    if (!m_pointerDown) return;
    if (!m_dragging) {
        if (std::abs(y - m_downY) < kDragThreshold) return;
        m_dragging = true;
        emit changed();
        // A climb in progress stops where it is; the drag takes over.
        stopRamp();
    }
    updateDragTarget(volumeAt(y));
}

void RemoteVolumeControl::pointerUp(double y) {
    if (!m_pointerDown) return;
    const double v = volumeAt(y);
    // Let go above the level: it stays where the climb got to.
    if (m_dragging && v <= m_current) updateDragTarget(v);
    stopInteraction();
}

void RemoteVolumeControl::pointerCancel() {
    if (m_pointerDown) stopInteraction();
}

void RemoteVolumeControl::updateTarget(double volume) {
    const double v = clamp(volume);
    setPreview(v);
    if (v > m_current) {
        startRamp(v);
    } else {
        stopRamp();
        setCurrent(v);
        setPreview(std::nullopt);
    }
}

void RemoteVolumeControl::updateDragTarget(double volume) {
    const double v = clamp(volume);
    if (m_gradualSliding) {
        updateTarget(v);
        return;
    }
    stopRamp();
    clearPreview();
    setCurrent(v);
}

void RemoteVolumeControl::stopInteraction() {
    m_pointerDown = false;
    if (m_dragging) {
        m_dragging = false;
        emit changed();
    }
    stopRamp();
    setPreview(std::nullopt);
}

void RemoteVolumeControl::resetInteraction() {
    if (m_rampTimer) m_rampTimer->stop();
    if (m_fadeTimer) m_fadeTimer->stop();
    m_rampTarget.reset();
    m_lastRampTick.reset();
    m_preview.reset();
    m_fadingPreview.reset();
    m_pointerDown = false;
    m_dragging = false;
}

// --- The climb: one step per frame at 14 dB/s ---

void RemoteVolumeControl::startRamp(double target) {
    const double v = clamp(target);
    m_rampTarget = v;
    if (std::abs(v - m_current) < 0.001 || !m_clock) return;
    if (m_rampTimer && m_rampTimer->isActive()) return;
    if (!m_rampTimer) {
        m_rampTimer = m_clock->clock().createTimer(this);
        connect(m_rampTimer.get(), &ClockTimer::timeout, this, &RemoteVolumeControl::rampTick);
    }
    // The first tick only records its time.
    m_lastRampTick = m_clock->clock().nowMs();
    m_rampTimer->start(kFrameMs);
}

void RemoteVolumeControl::rampTick() {
    if (!m_rampTarget || !m_clock) {
        stopRamp();
        return;
    }
    const qint64 now = m_clock->clock().nowMs();
    const double dt = m_lastRampTick ? (now - *m_lastRampTick) / 1000.0 : 0;
    m_lastRampTick = now;
    if (dt <= 0) return;
    const double target = *m_rampTarget;
    if (target - m_current > 0.0001) {
        const double next = std::min(m_current + kClimbDbPerSecond * dt, target);
        const bool reached = std::abs(next - target) < 0.0001;
        m_current = next;
        if (reached) m_preview.reset();
        emit changed();
        send(next);
        if (reached) stopRamp();
    } else {
        m_current = target;
        m_preview.reset();
        emit changed();
        send(target);
        stopRamp();
    }
}

void RemoteVolumeControl::stopRamp() {
    if (m_rampTimer) m_rampTimer->stop();
    m_lastRampTick.reset();
    m_rampTarget.reset();
}

// --- The band ---

void RemoteVolumeControl::setPreview(std::optional<double> preview) {
    if (preview) preview = clamp(*preview);
    if (preview == m_preview) return;
    if (!preview) {
        // Fades out only when it stands above the fill.
        const std::optional<double> old = m_preview;
        m_preview.reset();
        const bool fade = old && fillHeight(*old) - fillHeight(m_current) > 1;
        m_fadingPreview = fade ? old : std::nullopt;
        if (fade && m_clock) {
            if (!m_fadeTimer) {
                m_fadeTimer = m_clock->clock().createTimer(this);
                m_fadeTimer->setSingleShot(true);
                connect(m_fadeTimer.get(), &ClockTimer::timeout, this, [this] {
                    m_fadingPreview.reset();
                    emit changed();
                });
            }
            m_fadeTimer->start(kBandFadeMs);
        }
        emit changed();
        return;
    }
    if (m_fadeTimer) m_fadeTimer->stop();
    m_fadingPreview.reset();
    m_preview = preview;
    emit changed();
}

void RemoteVolumeControl::clearPreview() {
    if (!m_preview && !m_fadingPreview) return;
    if (m_fadeTimer) m_fadeTimer->stop();
    m_preview.reset();
    m_fadingPreview.reset();
    emit changed();
}
