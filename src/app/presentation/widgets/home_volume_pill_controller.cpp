/*
 * Binds a volume pill to a player source and leaves range, value and refusal to an inner
 * PlayerVolumeController that is given the same source. Steps, held repeats and slider choices end
 * in one setVolume() call on the source, whose volumeChanged signal then makes the bindings read
 * again. A second timer polls the mute state while the pill is active and has a source. Both
 * timers and the inner controller run on the one clock passed in.
 */
#include "presentation/widgets/home_volume_pill_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "domain/device/volume_display_utils.h"
#include "presentation/screens/music/player_volume_controller.h"
#include <algorithm>
#include <cmath>

HomeVolumePillController::HomeVolumePillController(QObject* parent) : HomeVolumePillController(AppClock::forPages(), parent) {}

HomeVolumePillController::HomeVolumePillController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_volume(std::make_unique<PlayerVolumeController>(clock)) {
    m_repeat = m_clock.createTimer(this);
    // The direction is read at each tick, so startRepeat() must store it before it starts the
    // timer.
    connect(m_repeat.get(), &ClockTimer::timeout, this, [this] { step(m_repeatDirection); });
    m_mutePoll = m_clock.createTimer(this);
    connect(m_mutePoll.get(), &ClockTimer::timeout, this, &HomeVolumePillController::pollMute);
    connect(m_volume.get(), &PlayerVolumeController::changed, this, &HomeVolumePillController::changed);
    connect(m_volume.get(), &PlayerVolumeController::toastRequested, this, &HomeVolumePillController::toastRequested);
}

HomeVolumePillController::~HomeVolumePillController() = default;

void HomeVolumePillController::setSource(PlayerVolumeSource* source) {
    if (m_source == source) return;
    if (m_source) disconnect(m_source, nullptr, this, nullptr);
    m_source = source;
    m_volume->setSource(source);
    if (m_source) connect(m_source, &PlayerVolumeSource::volumeChanged, this, &HomeVolumePillController::changed);
    emit sourceChanged();
    emit changed();
    // A new player has its mute state read at once when the pill is active; a null source leaves
    // the poll stopped.
    syncMutePoll();
}

void HomeVolumePillController::setExpanded(bool expanded) {
    if (m_expanded == expanded) return;
    m_expanded = expanded;
    emit expandedChanged();
}

bool HomeVolumePillController::volumeKnown() const {
    // A blank volume or limit counts as unread, even if it holds spaces.
    return m_source && !m_source->currentVolume().trimmed().isEmpty() && !m_source->maxVolumeLimit().trimmed().isEmpty();
}
bool HomeVolumePillController::rawMode() const { return m_volume->linear(); }
double HomeVolumePillController::minimum() const { return m_volume->minimum(); }
double HomeVolumePillController::scaleTop() const { return m_volume->fullScale(); }
double HomeVolumePillController::value() const { return m_volume->value(); }
double HomeVolumePillController::limit() const {
    // While unknown, the value is the ceiling: decreases only.
    return volumeKnown() ? std::max(minimum(), m_volume->maximum()) : value();
}

QString HomeVolumePillController::formatLabel(bool rawMode, double value) {
    // Cuts toward zero instead of rounding: -27.6 gives "-27dB", and -0.4 gives "0dB" because the
    // integer has no negative zero.
    const QString number = QString::number(qint64(std::trunc(value)));
    return rawMode ? number : number + QStringLiteral("dB");
}
QString HomeVolumePillController::label() const { return formatLabel(rawMode(), value()); }

void HomeVolumePillController::beginInteraction() { m_volume->beginInteraction(); }

bool HomeVolumePillController::canAdjust() {
    if (!m_source) return false;
    // Every attempt while the state is unknown asks the player for it.
    if (!volumeKnown()) m_source->refresh();
    return m_volume->canAdjust();
}

void HomeVolumePillController::step(int direction) {
    m_volume->beginInteraction();
    if (!canAdjust()) return;
    // While the volume is unknown, limit() equals value(), so +1 clamps back to no change and -1
    // can still go through. With a known limit of 37, a step up from 36.5 sends 37 and the next
    // one sends nothing.
    const double next = std::clamp(value() + direction, minimum(), limit());
    if (std::abs(next - value()) >= 0.001) choose(next);
}

// Neither clamps nor asks canAdjust(): step() does both before it comes here, and another caller
// has to do the same. The display value is turned back into the player's raw scale before it is
// sent.
void HomeVolumePillController::choose(double displayValue) {
    if (!m_source) return;
    m_source->setVolume(VolumeDisplayUtils::rawVolumeFromDisplayValue(rawMode(), displayValue), true);
}

void HomeVolumePillController::startRepeat(int direction) {
    m_repeatDirection = direction;
    // The first step runs without waiting for the timer. The timer starts even if that step was
    // refused, so later ticks try again until stopRepeat().
    step(direction);
    if (m_repeat) m_repeat->start(kRepeatMs);
}

void HomeVolumePillController::stopRepeat() {
    if (m_repeat) m_repeat->stop();
}

// ---------------------------------------------------------------- music mute

void HomeVolumePillController::setMuteActive(bool active) {
    if (m_muteActive == active) return;
    m_muteActive = active;
    emit muteActiveChanged();
    emit changed();
    syncMutePoll();
}

bool HomeVolumePillController::musicMuted() const { return m_source && m_source->musicMuted(); }
bool HomeVolumePillController::muteEnabled() const { return m_muteActive && m_source && m_source->canToggleMusicMute(); }
bool HomeVolumePillController::muteDimmed() const {
    return !muteEnabled() && !(m_source && m_source->musicMutePending());
}

// Polls only while someone can see and use the button: a closed pill, a hidden
// chrome, a lost player or the background stop it at once.
void HomeVolumePillController::syncMutePoll() {
    if (!m_mutePoll) return;
    // Stopping first covers the early return below and makes a restart count its full interval
    // from now.
    m_mutePoll->stop();
    if (!m_muteActive || !m_source) return;
    pollMute();  // the first read at once, not 2 s later
    m_mutePoll->start(kMutePollMs);
}

void HomeVolumePillController::pollMute() {
    // No status read is asked for while a mute change is pending; the next tick tries again.
    if (m_muteActive && m_source && !m_source->musicMutePending()) m_source->refreshAudioStatus();
}

void HomeVolumePillController::toggleMute() {
    if (!muteEnabled()) return;
    // The pointers are passed as parameters, not captured: the coroutine frame keeps its own
    // copies of parameters, while the lambda object is gone once this statement ends.
    Async::startDetached(
        [](QPointer<HomeVolumePillController> self, QPointer<PlayerVolumeSource> source) -> QCoro::Task<> {
            // Remembered before the wait, because the same source object may stand for another
            // device afterwards.
            const QString key = source->deviceKey();
            const bool confirmed = co_await source->setMusicMuted(!source->musicMuted());
            // Either object may have been destroyed during the wait, so both pointers are tested
            // before use. A failure stays silent if the source or its device changed or the pill
            // is no longer active.
            if (confirmed || !self || !source || self->m_source != source || !self->m_muteActive
                || source->deviceKey() != key)
                co_return;
            emit self->toastRequested(QStringLiteral("operationFailed"), true);
        }(this, m_source),
        "music mute");
}
#include "moc_home_volume_pill_controller.cpp"
