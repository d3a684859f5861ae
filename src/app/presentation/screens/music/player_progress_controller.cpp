/*
 * Turns drags, wheel steps and lyric taps into one seek command for the player. During a drag
 * m_dragValue replaces the provider's progress in value() and positionText(), while each move also
 * writes the position into the provider. Release clears it and goes through seekTarget to
 * sendProgressToServer, which lyric seeks share; cancelling clears it and sends nothing. The
 * provider holds a moved position as a pending seek, and confirmPendingSeekCommand settles it.
 * Pointer tracking is separate from the drag value and drives only the track's thickness.
 */
#include "presentation/screens/music/player_progress_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "presentation/screens/music/music_screen_layout.h"
#include "providers/music_provider.h"
#include <algorithm>
#include <cmath>
#include <exception>

namespace {
// std::clamp would hand NaN straight back, so non-finite input becomes 0 first; that includes
// infinity, which gives 0 and not 100.
double progressBarClamp(double value) { return std::isfinite(value) ? std::clamp(value, 0.0, 100.0) : 0.0; }

void progressLog(const QString& text) { qCInfo(lcUi).noquote() << QStringLiteral("[MusicScreen] ") + text; }
}  // namespace

PlayerProgressController::PlayerProgressController(QObject* parent) : QObject(parent) {
    // The track's thickness follows both the page scale and the drag.
    connect(this, &PlayerProgressController::geometryChanged, this, &PlayerProgressController::trackHeightChanged);
    connect(this, &PlayerProgressController::expandedChanged, this, &PlayerProgressController::trackHeightChanged);
}

void PlayerProgressController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    // Without this the former provider's signals would go on refreshing a bar that no longer shows
    // it.
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) {
        connect(m_music, &MusicProvider::changed, this, [this] {
            emit stateChanged();
            emit progressChanged();
        });
        // Ticks move the bar only while no finger holds it.
        connect(m_music, &MusicProvider::progressChanged, this, [this] {
            if (!m_dragValue) emit progressChanged();
        });
    }
    emit collaboratorsChanged();
    emit stateChanged();
    emit progressChanged();
}

void PlayerProgressController::setCommands(PlayerTransportCommands* commands) {
    if (m_commands == commands) return;
    m_commands = commands;
    emit collaboratorsChanged();
}

void PlayerProgressController::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    m_link = link;
    emit collaboratorsChanged();
}

// With now-playing V2 the device's declared capability decides alone, and an unknown one counts as
// no. The DLNA/AirPlay test applies only without V2.
bool PlayerProgressController::canSeek(const SeekFacts& facts) {
    if (!facts.hasLocalTrack && !facts.hasAppTrack) return false;
    if (facts.nowPlayingV2) return facts.capabilityCanSeek.value_or(false);
    return !facts.isDlnaOrAirPlay;
}

// The percentage is rounded, but the position comes from the unrounded value: 25.4 of a 200 s
// track gives {25, 50800}, not 50000 ms. An unusable duration gives position 0.
std::pair<int, qint64> PlayerProgressController::seekTarget(double value, double durationSeconds) {
    const double v = progressBarClamp(value);
    const double duration = std::isfinite(durationSeconds) && durationSeconds > 0 ? durationSeconds : 0;
    return {int(std::lround(v)), std::llround(v / 100 * duration * 1000)};
}

bool PlayerProgressController::seekable() const {
    if (!m_music) return false;
    const auto& caps = m_music->state().contract.nowPlayingCapabilities;
    return canSeek({.hasLocalTrack = m_music->hasCurrentMusic(),
                    .hasAppTrack = m_music->hasThirdPartyMusic(),
                    .nowPlayingV2 = m_music->httpNowPlayingV2Enabled(),
                    .capabilityCanSeek = caps ? std::optional<bool>(caps->canSeek) : std::nullopt,
                    .isDlnaOrAirPlay = m_music->reads().isDlnaOrAirPlay()});
}

double PlayerProgressController::value() const {
    if (m_dragValue) return *m_dragValue;
    return m_music ? progressBarClamp(m_music->progressPercentage()) : 0;
}

// Under the finger the time is worked out from the bar: 50 on a 240 s track shows the time for 120
// s.
QString PlayerProgressController::positionText() const {
    if (!m_music) return MusicProvider::formatTime(0);
    if (m_dragValue) return MusicProvider::formatTime(*m_dragValue / 100 * m_music->totalDuration());
    return m_music->currentTimeFormatted();
}

QString PlayerProgressController::durationText() const {
    if (!m_music) return MusicProvider::formatTime(0);
    // An app track's own duration text goes first; the provider's total is the fallback.
    if (const auto& info = m_music->state().app.thirdPartyMusicInfo)
        if (const auto own = info->formattedDuration()) return *own;
    return m_music->totalTimeFormatted();
}

void PlayerProgressController::setViewWidth(double width) {
    if (qFuzzyCompare(width, m_viewWidth)) return;
    m_viewWidth = width;
    emit geometryChanged();
}

void PlayerProgressController::setViewHeight(double height) {
    if (qFuzzyCompare(height, m_viewHeight)) return;
    m_viewHeight = height;
    emit geometryChanged();
}

void PlayerProgressController::setTopInset(double inset) {
    // qFuzzyCompare is relative and useless against 0, a normal inset, so both sides are shifted
    // by 1.
    if (qFuzzyCompare(inset + 1, m_topInset + 1)) return;
    m_topInset = inset;
    emit geometryChanged();
}

double PlayerProgressController::gap(double x) const {
    return MusicScreenLayout(m_viewWidth, m_viewHeight, m_topInset).gap(x);
}
double PlayerProgressController::sliderHeight() const {
    return MusicScreenLayout(m_viewWidth, m_viewHeight, m_topInset).progressSliderHitHeight();
}
double PlayerProgressController::timeRowHeight() const {
    return MusicScreenLayout(m_viewWidth, m_viewHeight, m_topInset).progressTimeHeight();
}
double PlayerProgressController::trackHeight() const { return m_expanded ? gap(8) : gap(3); }
double PlayerProgressController::timeFontSize() const {
    // The landscape time row is sized for plain 12 px text; portrait scales with the page's sections.
    const MusicScreenLayout layout(m_viewWidth, m_viewHeight, m_topInset);
    return layout.isLandscapeTablet() ? 12.0 : std::max(10.0, layout.content(12));
}

void PlayerProgressController::beginDrag(double value) {
    // The first press wins while a drag is under way. seekable() is false without a provider, so
    // m_music can be used unchecked below.
    if (m_dragValue || !seekable()) return;
    m_dragValue = progressBarClamp(value);
    m_music->setCurrentPosition(*m_dragValue / 100 * m_music->totalDuration());
    emit progressChanged();
}

void PlayerProgressController::dragTo(double value) {
    if (!m_dragValue) return;
    m_dragValue = progressBarClamp(value);
    if (m_music) m_music->setCurrentPosition(*m_dragValue / 100 * m_music->totalDuration());
    emit progressChanged();
}

void PlayerProgressController::stepBy(double percent) {
    if (m_dragValue || !seekable()) return;
    // beginDrag clamps the sum, so a step of 5 from 98 seeks to 100. Both calls run in one go,
    // leaving no drag behind.
    beginDrag(value() + percent);
    endDrag();
}

void PlayerProgressController::endDrag() {
    if (!m_dragValue) return;
    const double released = *m_dragValue;
    // Cleared before the signal, so handlers see dragging() as false and value() reads the
    // provider again.
    m_dragValue.reset();
    emit progressChanged();
    if (!m_music) return;
    // Hold the released position: ticks skipped during the drag must not pull the bar back.
    m_music->setCurrentPosition(released / 100 * m_music->totalDuration());
    const auto [percent, positionMs] = seekTarget(released, m_music->totalDuration());
    // Percent and position travel as parameters because a coroutine copies those into its frame;
    // captures would die with the temporary lambda.
    Async::startDetached([](PlayerProgressController* self, int p, qint64 ms) -> QCoro::Task<> {
        co_await self->sendProgressToServer(p, ms);
    }(this, percent, positionMs), "seek from the progress bar");
}

void PlayerProgressController::cancelDrag() {
    if (!m_dragValue) return;
    m_dragValue.reset();
    // Nothing was sent: drop the moved position so the device's next report wins.
    if (m_music) m_music->confirmPendingSeekCommand(false);
    emit progressChanged();
}

void PlayerProgressController::pointerDown(int pointerId) {
    // A second finger is ignored until the first one's pointerEnd frees the slot.
    if (!m_pointerId) m_pointerId = pointerId;
}

void PlayerProgressController::pointerMove(int pointerId) {
    // The track thickens on the first move and not on the press, so a plain tap leaves it thin.
    if (m_pointerId != pointerId || m_expanded) return;
    m_expanded = true;
    emit expandedChanged();
}

void PlayerProgressController::pointerEnd(int pointerId) {
    if (m_pointerId != pointerId) return;
    m_pointerId.reset();
    if (!m_expanded) return;
    m_expanded = false;
    emit expandedChanged();
}

// Each return with a live provider settles the pending seek first: false when nothing could be
// sent or the command threw, otherwise the player's answer. An early return added without that
// call would leave the moved position pending.
QCoro::Task<bool> PlayerProgressController::sendProgressToServer(int percent, qint64 positionMs) {
    // A local guarded pointer: after the await only locals are used, and a provider destroyed
    // meanwhile is noticed.
    QPointer<MusicProvider> music = m_music;
    if (!music) co_return false;
    if (!m_link || !m_commands || !m_link->isPrimaryControlAvailable()) {
        progressLog(QStringLiteral("主控制链路不可用，无法发送音乐进度"));
        music->confirmPendingSeekCommand(false);
        co_return false;
    }
    // These refer into the provider's state, which can change during the await, so they are read
    // only before it.
    const auto& track = music->state().track.currentMusic;
    const auto& info = music->state().app.thirdPartyMusicInfo;
    if (!track && !info) {
        progressLog(QStringLiteral("当前没有播放的音乐，无法发送进度"));
        music->confirmPendingSeekCommand(false);
        co_return false;
    }
    const QString package = music->reads().controlMetadataKeySource();
    QString songName = track ? track->displayTitle() : QString();
    if (songName.isEmpty() && info) songName = info->title.value_or(QString());
    // The placeholder name is for app tracks without a title; a local track with no title from
    // either source is sent with an empty name.
    if (songName.isEmpty() && !track) songName = QStringLiteral("未知歌曲");
    bool ok = false;
    try {
        const Outcome<> outcome = co_await m_commands->seek(package, positionMs, percent, songName);
        ok = outcome.ok();
        if (!ok) progressLog(QStringLiteral("音乐进度发送失败: ") + outcome.message());
    } catch (const std::exception& e) {
        progressLog(QStringLiteral("发送音乐进度异常: ") + QString::fromUtf8(e.what()));
        if (music) music->confirmPendingSeekCommand(false);
        co_return false;
    }
    if (!music) co_return ok;
    music->confirmPendingSeekCommand(ok);
    if (!ok) progressLog(QStringLiteral("音乐进度发送失败"));
    co_return ok;
}

QCoro::Task<bool> PlayerProgressController::seekToLyricPosition(qint64 positionMs) {
    if (!m_music || !seekable()) co_return false;
    const qint64 durationMs = std::llround(m_music->totalDuration() * 1000);
    // An unknown duration refuses the seek, and also keeps the percentage below from dividing by
    // zero.
    if (durationMs <= 0) co_return false;
    const qint64 target = std::clamp<qint64>(positionMs, 0, durationMs);
    // For example, 61500 ms of 240000 ms is 25.625 %, sent as 26 beside the exact position.
    const int percent = std::clamp(int(std::lround(double(target) / double(durationMs) * 100)), 0, 100);
    QPointer<MusicProvider> music = m_music;
    const bool accepted = co_await sendProgressToServer(percent, target);
    // Moved only once the player took it: a refused seek leaves the lyrics on the playing line.
    if (accepted && music) music->setCurrentPosition(target / 1000.0);
    co_return accepted;
}

// QML gets no return value here; the answer arrives later through lyricSeekFinished, unless the
// controller has been destroyed by then.
void PlayerProgressController::seekToLyricPositionFromQml(double positionMs) {
    Async::startDetached([](QPointer<PlayerProgressController> self, qint64 ms) -> QCoro::Task<> {
        const bool accepted = co_await self->seekToLyricPosition(ms);
        if (self) emit self->lyricSeekFinished(accepted);
    }(this, qint64(std::llround(positionMs))), "seek to a lyric line");
}
#include "moc_player_progress_controller.cpp"
