/*
 * Runs an upright volume slider in dB and converts to and from the player's scale, which lies 64
 * higher. Opening is a coroutine that refreshes the audio status, checks permission, waits briefly
 * for a level and only then loads range and level into the slider model. Pointer events go to that
 * model, and its signals come back to update the current level, the band and the frame timer.
 * Level changes by pointer or step are clamped, compared with the current level and then sent to
 * the audio provider.
 */
#include "features/remote_screen/presentation/remote_volume_control.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "providers/device_audio_provider.h"
#include <algorithm>
#include <cmath>

RemoteVolumeControl::RemoteVolumeControl(QObject* parent) : RemoteVolumeControl(AppClock::forPages(), parent) {}

RemoteVolumeControl::RemoteVolumeControl(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {
    // Filled in before the signals are connected, so these starting values do not run the handlers
    // below.
    m_model.setMinValue(m_min);
    m_model.setMaxValue(m_max);
    m_model.setScaleMaxValue(m_max);
    m_model.setValue(m_current);
    connect(&m_model, &HorizontalVolumeControlModel::changed, this, &RemoteVolumeControl::onModelChanged);
    connect(&m_model, &HorizontalVolumeControlModel::stateChanged, this, &RemoteVolumeControl::onModelState);
}

RemoteVolumeControl::~RemoteVolumeControl() {
    // Comes first because cancelling the model may emit, and the handlers must not run on an
    // object being destroyed.
    disconnect(&m_model, nullptr, this, nullptr);
    resetInteraction();
}

void RemoteVolumeControl::setAudio(DeviceAudioProvider* audio) {
    if (m_audio == audio) return;
    m_audio = audio;
    emit collaboratorsChanged();
}

void RemoteVolumeControl::setGradualSliding(bool on) {
    if (m_gradualSliding == on) return;
    m_gradualSliding = on;
    m_model.setGradualEnabled(on);
    emit collaboratorsChanged();
}

// The inner max keeps the bounds in order, which std::clamp requires, even if the limit were below
// the minimum.
double RemoteVolumeControl::clamp(double volume) const { return std::clamp(volume, m_min, std::max(m_min, m_max)); }

// The track stands upright: its top is the limit, its bottom −64.
double RemoteVolumeControl::ratioAt(double y) const {
    // The top (0) gives 1, the bottom (173) gives 0, and 43.25 gives 0.75; points outside count as
    // the nearer end.
    return (kTrackHeight - std::clamp(y, 0.0, kTrackHeight)) / kTrackHeight;
}

double RemoteVolumeControl::fillHeight(double volume) const {
    // A limit of −64 leaves a range of no length, which has no meaningful ratio.
    if (std::abs(m_max - m_min) < 0.0001) return 0;
    return m_model.ratioOf(clamp(volume)) * kTrackHeight;
}

double RemoteVolumeControl::volumeAt(double y) const { return m_model.valueAtRatio(ratioAt(y)); }

double RemoteVolumeControl::bandVolume() const { return m_preview.value_or(m_fadingPreview.value_or(m_current)); }

bool RemoteVolumeControl::bandVisible() const { return fillHeight(bandVolume()) - fillHeight(m_current) > 1; }

// --- Opening ---

void RemoteVolumeControl::toggle() { Async::startDetached(toggleAsync(), "remote volume toggle"); }

void RemoteVolumeControl::close() {
    if (!m_open) return;
    // Stops a running climb and clears the band; the changed() below announces both along with the
    // closing.
    resetInteraction();
    m_open = false;
    emit changed();
}

bool RemoteVolumeControl::hasUsableCurrentVolume() const {
    if (!m_audio) return false;
    const std::optional<QString>& text = m_audio->audio().currentVolume;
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
    // A second toggle while the first still waits for the player is dropped.
    if (!m_audio || m_toggling) co_return;
    QPointer<RemoteVolumeControl> self(this);
    QPointer<DeviceAudioProvider> audio = m_audio;
    m_toggling = true;
    const std::optional<double> opened = co_await readOpeningVolume(audio);
    // The object may have gone during the wait, so this test precedes any use of a member.
    if (!self) co_return;
    m_toggling = false;
    if (!opened || !audio) co_return;
    bool ok = false;
    // Text that is empty, not a number or not finite means 0, and the rest is held in range: "-20"
    // stays −20, "5" becomes 0, "-80" becomes −64.
    double limit = audio->maxVolumeLimitText().isEmpty() ? 0 : audio->maxVolumeLimitText().toDouble(&ok);
    if (!ok || !std::isfinite(limit)) limit = 0;
    limit = std::clamp(limit, -64.0, 0.0);
    resetInteraction();
    m_min = -64;
    m_max = limit;
    // A player value of 44 opens at −20 dB, or at −30 if that is the limit. Assigned before the
    // model's setValue, so an echo of this level is not sent to the player.
    m_current = std::clamp(*opened - 64, -64.0, limit);
    m_model.setMinValue(m_min);
    m_model.setMaxValue(m_max);
    m_model.setScaleMaxValue(m_max);
    m_model.setValue(m_current);
    m_open = true;
    emit changed();
}

QCoro::Task<std::optional<double>> RemoteVolumeControl::readOpeningVolume(QPointer<DeviceAudioProvider> audio) {
    QPointer<RemoteVolumeControl> self(this);
    // The output may have changed on the player: read its audio status first.
    co_await audio->requestAudioStatus();
    if (!self || !audio) co_return std::nullopt;
    const QVariantMap verdict = audio->checkCanAdjustVolumeSync();
    if (!verdict.value(QStringLiteral("canAdjust")).toBool()) {
        const QString reason = verdict.value(QStringLiteral("message")).toString();
        if (reason.isEmpty()) emit toastRequested(QStringLiteral("remoteControlCannotAdjustVolume"), {});
        else emit toastRequested({}, reason);
        co_return std::nullopt;
    }
    co_await queryCurrentVolumeIfNeeded();
    // Tested again after each wait, as either object may have been destroyed meanwhile.
    if (!self || !audio) co_return std::nullopt;
    const std::optional<QString> currentText = audio->audio().currentVolume;
    if (!currentText || currentText->isEmpty()) {
        emit toastRequested(QStringLiteral("decoderModuleErrorMessage"), {});
        co_return std::nullopt;
    }
    bool ok = false;
    const double raw = currentText->trimmed().toDouble(&ok);
    // Text that is present but not a finite number counts as 0, which opens the slider at its
    // bottom, −64 dB.
    co_return ok && std::isfinite(raw) ? raw : 0.0;
}

QCoro::Task<> RemoteVolumeControl::queryCurrentVolumeIfNeeded() {
    if (hasUsableCurrentVolume()) co_return;
    QPointer<RemoteVolumeControl> self(this);
    auto ready = AsyncLatch::create();
    // Connected before the query goes out, so that a quick answer is not missed.
    const QMetaObject::Connection watch = connect(m_audio, &DeviceAudioProvider::changed, this, [this, ready] {
        if (hasUsableCurrentVolume()) ready->open();
    });
    m_audio->queryCurrentVolumeAboutInfo();
    // Covers a level that is already there when the query call returns. A timeout is not reported:
    // the caller reads the level again and decides.
    if (hasUsableCurrentVolume()) ready->open();
    // The WebSocket's answer comes later, or not at all: 500 ms is enough.
    co_await AsyncLatch::wait(ready, m_clock, kVolumeWaitMs);
    if (self) disconnect(watch);
}

// --- Changing ---

void RemoteVolumeControl::setCurrent(double volume) {
    const double v = clamp(volume);
    if (std::abs(v - m_current) < 0.0001) return;
    // Stored before the model is told, so if it reports the same value back, onModelChanged stops
    // at its tolerance test and nothing is sent twice.
    m_current = v;
    m_model.setValue(v);
    emit changed();
    send(v);
}

// Every value the slider's rules reach, pressed, dragged or climbing.
void RemoteVolumeControl::onModelChanged(double volume) {
    const double v = clamp(volume);
    if (std::abs(v - m_current) < 0.0001) return;
    m_current = v;
    emit changed();
    send(v);
}

void RemoteVolumeControl::onModelState() {
    // The copy serves only to notice a change; the dragging property reads the model itself.
    if (m_model.dragging() != m_dragging) {
        m_dragging = m_model.dragging();
        emit changed();
    }
    // The band shows how far a climb still has to go.
    const double preview = m_model.previewVolume();
    setPreview(preview - m_model.displayVolume() > 0.0001 ? std::optional<double>(preview) : std::nullopt);
    if (!m_model.ramping()) {
        if (m_rampTimer) m_rampTimer->stop();
        return;
    }
    // A state change during a climb leaves the running timer alone, so its interval does not start
    // over.
    if (m_rampTimer && m_rampTimer->isActive()) return;
    if (!m_rampTimer) {
        m_rampTimer = m_clock.createTimer(this);
        connect(m_rampTimer.get(), &ClockTimer::timeout, this, &RemoteVolumeControl::rampTick);
    }
    m_rampTimer->start(kFrameMs);
    // The first frame only records its time: the climb counts from the press.
    m_model.frame();
}

void RemoteVolumeControl::rampTick() { m_model.frame(); }

void RemoteVolumeControl::send(double volume) {
    if (!m_audio) return;
    qCInfo(lcUi).noquote() << QStringLiteral("[RemoteControlScreen] volume %1 dB (player %2)")
                                  .arg(volume, 0, 'f', 1)
                                  .arg(64 + volume, 0, 'f', 1);
    // Back to the player's scale: −20 dB is sent as 44.
    m_audio->updateDeviceVolume(true, 64 + volume);
}

void RemoteVolumeControl::step(double deltaDb) {
    if (!m_open) return;
    // A climb still running would move the level on after the step. Clearing the preview next also
    // drops a fade that the cancel may have started.
    m_model.cancel();
    clearPreview();
    setCurrent(m_current + deltaDb);
}

void RemoteVolumeControl::pointerDown(double y) {
    if (!m_open) return;
    m_model.press(ratioAt(y), y);
}

void RemoteVolumeControl::pointerMove(double y) { m_model.move(ratioAt(y), y); }

void RemoteVolumeControl::pointerUp(double y) { m_model.release(ratioAt(y)); }

void RemoteVolumeControl::pointerCancel() { m_model.cancel(); }

void RemoteVolumeControl::resetInteraction() {
    // First, because a state change it emits can start the fade timer, which is stopped below.
    // This method emits no changed() itself; close() and toggleAsync() do so afterwards.
    m_model.cancel();
    if (m_rampTimer) m_rampTimer->stop();
    if (m_fadeTimer) m_fadeTimer->stop();
    m_preview.reset();
    m_fadingPreview.reset();
}

// --- The band ---

void RemoteVolumeControl::setPreview(std::optional<double> preview) {
    if (preview) preview = clamp(*preview);
    // Being told again that there is no preview ends here, so it does not cut short a fade under
    // way.
    if (preview == m_preview) return;
    if (!preview) {
        // Fades out only when it stands above the fill.
        const std::optional<double> old = m_preview;
        m_preview.reset();
        // A climb that got to its target leaves nothing above the fill, so its band goes without a
        // fade.
        const bool fade = old && fillHeight(*old) - fillHeight(m_current) > 1;
        m_fadingPreview = fade ? old : std::nullopt;
        if (fade) {
            if (!m_fadeTimer) {
                m_fadeTimer = m_clock.createTimer(this);
                m_fadeTimer->setSingleShot(true);
                connect(m_fadeTimer.get(), &ClockTimer::timeout, this, [this] {
                    m_fadingPreview.reset();
                    emit changed();
                });
            }
            // The fading level is held for 180 ms, during which bandFading is true; the timeout
            // then drops it.
            m_fadeTimer->start(kBandFadeMs);
        }
        emit changed();
        return;
    }
    // A new press takes over from a band still fading, whose timeout must not fire any more.
    if (m_fadeTimer) m_fadeTimer->stop();
    m_fadingPreview.reset();
    m_preview = preview;
    emit changed();
}

void RemoteVolumeControl::clearPreview() {
    // Unlike setPreview with no value, this removes the band at once, without a fade.
    if (!m_preview && !m_fadingPreview) return;
    if (m_fadeTimer) m_fadeTimer->stop();
    m_preview.reset();
    m_fadingPreview.reset();
    emit changed();
}
#include "moc_remote_volume_control.cpp"
