/*
 * Merges what the DAC reports with the app's track and streaming record into one display value,
 * and lays the user's unfinished drags over it. Signals from the DAC and music providers lead to
 * redecide(), which rebuilds that value and emits changed(); the getters then read the cached
 * display or the live state. Commands go the other way, as detached coroutines on the playback and
 * volume providers. A dragged value hides the reported one until it is reset: on release for
 * progress, after the awaited call for volume.
 */
#include "presentation/screens/dac/dac_player_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/dac/dac_volume_scale.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/music_provider.h"
#include <QPointer>
#include <algorithm>
#include <cmath>

namespace {
// The static object lets state() return a reference even when no DAC is set; a local one would
// dangle.
const DacPlaybackState& emptyDacPlayerState() {
    static const DacPlaybackState empty;
    return empty;
}
}  // namespace

namespace {
QCoro::Task<> dacPlayerOpenRefresh(QPointer<DacPlaybackProvider> playback) {
    if (playback) co_await playback->refreshPlayback();
}
}  // namespace

// Decides once without collaborators, so the getters have a filled display before any setter has
// run.
DacPlayerController::DacPlayerController(QObject* parent) : QObject(parent) { redecide(); }

void DacPlayerController::setDac(DacDeviceProvider* dac) {
    if (m_dac == dac) return;
    // Cut before the swap, or the old DAC's later changes would still trigger redecide().
    if (m_dac) disconnect(m_dac, nullptr, this, nullptr);
    m_dac = dac;
    if (m_dac) connect(m_dac, &DacDeviceProvider::changed, this, &DacPlayerController::redecide);
    emit collaboratorsChanged();
    redecide();
}

MusicProvider* DacPlayerController::music() const { return m_music; }

void DacPlayerController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) {
        connect(m_music, &MusicProvider::trackChanged, this, &DacPlayerController::redecide);
        connect(m_music, &MusicProvider::appTrackChanged, this, &DacPlayerController::redecide);
    }
    emit collaboratorsChanged();
    redecide();
}

void DacPlayerController::setLocaleName(const QString& localeName) {
    if (m_localeName == localeName) return;
    m_localeName = localeName;
    redecide();
}

// Collaborators that are not set leave their inputs empty, and decide() copes with that. changed()
// goes out even when the display is the same, since progress, position and volume are read live
// from state() and share this signal.
void DacPlayerController::redecide() {
    DacPlayerDisplay::Inputs in;
    in.state = state();
    if (m_dac) in.device = m_dac->connectedDevice();
    if (m_music) {
        const PlaybackState& playback = m_music->state();
        in.currentTrack = playback.track.currentMusic;
        in.streaming = playback.app.thirdPartyMusicInfo;
        in.activePackage = playback.app.activePlaybackPackageName;
    }
    m_display = DacPlayerDisplay::decide(in, UiTextContext::forLocale(QLocale(m_localeName.isEmpty() ? QStringLiteral("en") : m_localeName)));
    if (m_display.decision != m_lastDecision) {
        m_lastDecision = m_display.decision;
        qCDebug(lcUi).noquote() << "[DAC] DAC详情页数据显示决策 " + m_display.decision;
    }
    emit changed();
}

// No signal of this provider is connected: the page reads its state through the DAC provider and
// uses this one for the opening refresh and for commands.
void DacPlayerController::setDacPlayback(DacPlaybackProvider* playback) {
    if (m_playback == playback) return;
    m_playback = playback;
    // What the DAC plays now, not what the last poll saw.
    if (m_playback) Async::startDetached(dacPlayerOpenRefresh(m_playback), "DAC screen open");
    emit collaboratorsChanged();
}

void DacPlayerController::setDacVolume(DacVolumeProvider* volume) {
    if (m_volume == volume) return;
    m_volume = volume;
    emit collaboratorsChanged();
    // muted() reads this provider but notifies through changed(), so both signals are needed.
    emit changed();
}

const DacPlaybackState& DacPlayerController::state() const { return m_dac ? m_dac->playbackState() : emptyDacPlayerState(); }

double DacPlayerController::progress() const { return std::clamp(m_pendingProgress.value_or(state().progress()), 0.0, 1.0); }

// While dragging, the label follows the thumb: at 0.25 of 200 000 ms it shows 50 000 ms, "00:50".
// Without a known duration it stays at the reported position.
QString DacPlayerController::positionText() const {
    const DacPlaybackState& s = state();
    if (m_pendingProgress && s.durationMs) return formatTime(std::llround(double(*s.durationMs) * progress()));
    return formatTime(s.positionMs);
}

QString DacPlayerController::durationText() const { return formatTime(state().durationMs); }

// A seek is sent as a fraction of the track, so it needs a positive duration as well as a session
// and the DAC's seek capability.
bool DacPlayerController::seekEnabled() const {
    const DacPlaybackState& s = state();
    return m_dac && m_dac->hasSession() && s.durationMs && *s.durationMs > 0 && s.can(DacPlaybackState::kCapSeek);
}

double DacPlayerController::volume() const { return std::clamp(m_pendingVolume.value_or(state().volumePercent()), 0.0, 1.0); }

QString DacPlayerController::dbLabel() const {
    // The dragged fraction is converted to the DAC's own volume scale first, so the label moves
    // before the DAC reports anything.
    if (m_pendingVolume) return DacPlaybackState::dbLabel(DacVolumeScale::protocolVolumeFromFraction(*m_pendingVolume));
    return state().volumeDbLabel();
}

QString DacPlayerController::formatTime(std::optional<qint64> ms) {
    if (!ms || *ms <= 0) return QStringLiteral("00:00");
    // Whole seconds, cut and not rounded: 185 999 ms gives 185 s, shown as "03:05".
    const qint64 seconds = *ms / 1000;
    return QStringLiteral("%1:%2").arg(seconds / 60, 2, 10, QLatin1Char('0')).arg(seconds % 60, 2, 10, QLatin1Char('0'));
}

void DacPlayerController::startDetached(QCoro::Task<bool> task, const char* what) {
    Async::startDetached(std::move(task), what);
}

void DacPlayerController::togglePlay() {
    if (m_playback) startDetached(m_playback->togglePlayPause(), "DAC player play/pause");
}

void DacPlayerController::previous() {
    // canPrevious() covers only the DAC link and its capability, so the playback provider needs
    // its own null check.
    if (canPrevious() && m_playback) startDetached(m_playback->previousTrack(), "DAC player previous");
}

void DacPlayerController::next() {
    if (canNext() && m_playback) startDetached(m_playback->nextTrack(), "DAC player next");
}

void DacPlayerController::dragProgress(double value) {
    if (!seekEnabled()) return;
    m_pendingProgress = std::clamp(value, 0.0, 1.0);
    emit changed();
}

// Seeks to the value passed in, not the stored drag, so a release without a drag before it works
// too.
void DacPlayerController::releaseProgress(double value) {
    if (!seekEnabled() || !m_playback) return;
    m_pendingProgress.reset();
    emit changed();
    startDetached(m_playback->seekToProgress(std::clamp(value, 0.0, 1.0)), "DAC player seek");
}

void DacPlayerController::dragVolume(double value) {
    m_pendingVolume = std::clamp(value, 0.0, 1.0);
    emit changed();
}

void DacPlayerController::commitVolume(double value) {
    // Kept as pending while the request runs, so the slider does not jump back to the old reported
    // volume.
    m_pendingVolume = std::clamp(value, 0.0, 1.0);
    emit changed();
    Async::startDetached(runVolume(*m_pendingVolume), "DAC player volume");
}

QCoro::Task<> DacPlayerController::runVolume(double value) {
    if (!m_dac || !m_volume || !m_dac->connectedDevice()) co_return;
    // Numbers the requests so that only the latest clears the pending value. With 0.3 committed
    // and then 0.5 before the first returns, request 1 finds the serial at 2 and leaves 0.5
    // showing; request 2 clears it.
    const quint64 serial = ++m_volumeSerial;
    QPointer<DacPlayerController> self(this);
    co_await m_volume->setVolume(*m_dac->connectedDevice(), value * 100.0);
    // The controller may be gone after the await, so self is tested before any member is read.
    if (!self || serial != m_volumeSerial) co_return;
    m_pendingVolume.reset();
    emit changed();
}

void DacPlayerController::toggleMuted() {
    if (!m_dac || !m_volume || !m_dac->connectedDevice()) return;
    startDetached(m_volume->setMuted(*m_dac->connectedDevice(), !m_volume->muted()), "DAC player mute");
}
#include "moc_dac_player_controller.cpp"
