/*
 * Decides whether the hardware volume keys drive the player or the computer, and turns forwarded
 * key presses into volume changes. When the inputs change, reevaluate updates the grace timer,
 * derives the enabled and ready flags and sends them to the native side if they differ from the
 * last pair. Key presses arrive through handlePlatformCall, which adjusts the volume or asks for
 * loading feedback. If loading takes too long or its refresh fails, the keys are given up until
 * that loading phase ends.
 */
#include "providers/hardware_volume_provider.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "platform/method_channel.h"
#include "providers/hardware_volume_inputs.h"
#include <QVariantMap>

namespace {
const QString kHardwareVolumeTag = QStringLiteral("[HardwareVolume] ");
}

HardwareVolumeProvider::HardwareVolumeProvider(HardwareVolumeInputs& inputs, MethodChannel& channel, Clock& clock,
                                               QObject* parent)
    : QObject(parent), m_inputs(inputs), m_channel(channel), m_clock(clock) {
    connect(&m_inputs, &HardwareVolumeInputs::changed, this, &HardwareVolumeProvider::reevaluate);
    // Nothing has been sent yet, so this first call tells the native side the starting state.
    reevaluate();
}

HardwareVolumeProvider::~HardwareVolumeProvider() {
    // The keys go back to the computer with the app.
    if (m_lastSent && m_lastSent->first)
        m_channel.invoke(QStringLiteral("setHardwareVolumeHandling"),
                         QVariantMap{{"enabled", false}, {"adjustmentReady", false}});
}

bool HardwareVolumeProvider::hasInterceptionContext() const { return m_appResumed && m_inputs.deviceUsable(); }

HardwareVolumeReadiness HardwareVolumeProvider::readiness() const {
    return HardwareVolumePolicy::readiness(m_inputs.audio(), m_inputs.canAdjust());
}

// Stricter than isHandlingEnabled: the current volume must be known, as a step is worked out from
// it.
bool HardwareVolumeProvider::isAdjustmentReady() const {
    return hasInterceptionContext() && m_inputs.canAdjust() && HardwareVolumePolicy::currentRawVolume(m_inputs.audio());
}

bool HardwareVolumeProvider::isHandlingEnabled() const {
    if (!hasInterceptionContext()) return false;
    const HardwareVolumeReadiness r = readiness();
    // Keys are held during loading too, so a press meanwhile does not change the computer's
    // volume, but only until the grace time expires.
    return r == HardwareVolumeReadiness::adjustable || (r == HardwareVolumeReadiness::loading && !m_graceExpired);
}

void HardwareVolumeProvider::setAppResumed(bool resumed) {
    if (m_appResumed == resumed) return;
    m_appResumed = resumed;
    reevaluate();
}

void HardwareVolumeProvider::reevaluate() {
    // Must come first: it may clear m_graceExpired, which isHandlingEnabled reads next.
    syncLoadingGraceTimer();
    const bool enabled = isHandlingEnabled();
    // Ready implies enabled, so the pair is never false and true.
    const bool ready = enabled && isAdjustmentReady();
    const std::pair<bool, bool> pair{enabled, ready};
    if (m_lastSent == pair) return;
    // The state at construction is the root's start-up, before the program's own first lines: only changes are logged.
    const bool first = !m_lastSent.has_value();
    // Stored before the signal and the channel call, so that a nested call with the same pair
    // stops above. A refused pair is therefore not sent again until it changes.
    m_lastSent = pair;
    const DeviceAudioState audio = m_inputs.audio();
    if (!first)
        qCInfo(lcApp).noquote() << kHardwareVolumeTag +
                                   QStringLiteral("handling enabled=%1 ready=%2 readiness=%3 output=%4 volume=%5")
                                       .arg(enabled)
                                       .arg(ready)
                                       .arg(int(readiness()))
                                       .arg(audio.currentAudioOutput.value_or(QString()),
                                            audio.currentVolume.value_or(QString()));
    emit handlingChanged();
    const MethodResult result = m_channel.invoke(QStringLiteral("setHardwareVolumeHandling"),
                                                 QVariantMap{{"enabled", enabled}, {"adjustmentReady", ready}});
    if (result.status == MethodResult::Status::NotImplemented)
        qCInfo(lcApp).noquote() << kHardwareVolumeTag + QStringLiteral("Native bridge is unavailable");
    else if (!result.isSuccess())
        qCWarning(lcApp).noquote() << kHardwareVolumeTag + QStringLiteral("bridge refused enabled=%1 ready=%2: %3")
                                                               .arg(enabled)
                                                               .arg(ready)
                                                               .arg(result.errorMessage);
}

void HardwareVolumeProvider::syncLoadingGraceTimer() {
    if (hasInterceptionContext() && readiness() == HardwareVolumeReadiness::loading) {
        // A running timer is not restarted, so repeated input changes can't prolong the wait. Once
        // expired, it stays so for this loading phase.
        if (m_graceExpired || m_graceTimer) return;
        m_graceTimer = m_clock.createTimer(this);
        m_graceTimer->setSingleShot(true);
        connect(m_graceTimer.get(), &ClockTimer::timeout, this, [this] {
            // The timer is emitting this very signal, so it is deleted later and not on the spot.
            // Releasing it also empties the pointer.
            m_graceTimer.release()->deleteLater();
            if (!m_appResumed) return;
            if (m_inputs.deviceUsable() && readiness() == HardwareVolumeReadiness::loading) {
                m_graceExpired = true;
                qCInfo(lcApp).noquote() << kHardwareVolumeTag +
                                               QStringLiteral("Volume data loading timed out; restoring system volume handling");
                // With the grace expired, handling is now off and the keys go back to the system.
                reevaluate();
            }
        });
        m_graceTimer->start(kLoadingGraceMs);
        return;
    }
    m_graceTimer.reset();
    m_graceExpired = false;  // the next loading phase gets a fresh 5 s
}

void HardwareVolumeProvider::handlePlatformCall(const QString& method, const QVariant& arguments) {
    const QVariantMap args = arguments.toMap();
    if (method == u"onHardwareVolumeDiagnostic") {
        qCInfo(lcApp).noquote() << kHardwareVolumeTag + QStringLiteral("bridge: ") + args.value("message").toString();
        return;
    }
    // A key still under way when handling was switched off is ignored.
    if (method != u"onHardwareVolumeChanged" || !isHandlingEnabled()) return;
    const QString direction = args.value("direction").toString();
    if (direction != u"up" && direction != u"down") return;
    const int step = direction == u"up" ? 1 : -1;
    const bool readyNow = isAdjustmentReady();
    qCInfo(lcApp).noquote() << kHardwareVolumeTag + QStringLiteral("key %1, ready %2").arg(direction).arg(readyNow);
    const QVariant atDispatch = args.value("adjustmentReadyAtDispatch");
    // Without a boolean flag the key is accepted. With one, it must have been ready at dispatch
    // and still be ready now: false at dispatch and ready now is dropped, so a press made during
    // loading does not move the volume late.
    const bool accepted = atDispatch.typeId() != QMetaType::Bool || (atDispatch.toBool() && readyNow);
    if (accepted) {
        // An accepted key can still fail to adjust; only missing volume data leads to feedback and
        // a refresh.
        if (!adjustConnectedDeviceVolume(step) && readiness() == HardwareVolumeReadiness::loading) {
            showLoadingFeedback();
            refreshVolumeReadiness();
        }
        return;
    }
    qCInfo(lcApp).noquote() << kHardwareVolumeTag + QStringLiteral("Dropped key that was not continuously volume-ready");
    showLoadingFeedback();
    if (readiness() == HardwareVolumeReadiness::loading) refreshVolumeReadiness();
}

bool HardwareVolumeProvider::adjustConnectedDeviceVolume(int step) {
    if (!isAdjustmentReady()) return false;
    const DeviceAudioState audio = m_inputs.audio();
    const auto current = HardwareVolumePolicy::currentRawVolume(audio);
    if (!current) return false;
    bool ok = false;
    const double limit = audio.maxVolumeLimit.value_or(QString()).trimmed().toDouble(&ok);
    // A missing or non-numeric limit is passed as 0, while a text such as " 80 " is trimmed and
    // passed as 80.
    const auto next = HardwareVolumePolicy::nextRawVolume(step, *current, ok ? limit : 0);
    if (!next) return false;
    m_inputs.setRawVolume(*next);
    qCInfo(lcApp).noquote() << kHardwareVolumeTag + QStringLiteral("volume %1 -> %2").arg(*current).arg(*next);
    return true;
}

void HardwareVolumeProvider::showLoadingFeedback() {
    const qint64 now = m_clock.nowMs();
    // The first request always passes; after that a held key gives at most one per kFeedbackGapMs.
    if (m_lastFeedbackMs && now - *m_lastFeedbackMs < kFeedbackGapMs) return;
    m_lastFeedbackMs = now;
    emit loadingFeedbackRequested();
}

void HardwareVolumeProvider::refreshVolumeReadiness() {
    // One refresh at a time, however many keys arrive while it runs.
    if (m_refreshPending || !hasInterceptionContext()) return;
    m_refreshPending = true;
    const QPointer<HardwareVolumeProvider> self(this);
    // Captures nothing, because this lambda is gone when the function returns while the coroutine
    // may still be waiting. Its parameters live on in the frame.
    auto run = [](QPointer<HardwareVolumeProvider> self, HardwareVolumeInputs* inputs) -> QCoro::Task<> {
        const bool ok = co_await inputs->requestAudioStatus();
        if (!self) co_return;
        // Cleared before the checks below, so that each way out allows another refresh.
        self->m_refreshPending = false;
        if (ok || !self->hasInterceptionContext() || self->readiness() != HardwareVolumeReadiness::loading) co_return;
        // The read has failed, so there is no point in waiting out the timer. The expired flag
        // keeps reevaluate from starting a new one.
        self->m_graceTimer.reset();
        self->m_graceExpired = true;
        qCInfo(lcApp).noquote() << kHardwareVolumeTag +
                                       QStringLiteral("Volume data refresh failed; restoring system volume handling");
        self->reevaluate();
    };
    Async::startDetached(run(self, &m_inputs), "hardware volume readiness refresh");
}
#include "moc_hardware_volume_provider.cpp"
