/*
 * Reads and changes the karaoke state of the playing song. Song changes, a return to the
 * foreground and the re-read timer all lead to refreshForCurrentPlayback(), which works out the
 * song's identity, drops the state if the song is another one and asks the lyric source. setMode()
 * and setGuideVocalVolume() show a provisional state first, then the reply or the former state.
 * These three coroutines note m_generation and the identity key before they wait and discard a
 * reply once either has moved on. m_requestKey marks the song being read, so that a second read of
 * it waits instead of asking again.
 */
#include "presentation/widgets/lyrics/lyric_karaoke_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/managed_music_source_policy.h"
#include "presentation/widgets/lyrics/lyric_playback_request.h"
#include <algorithm>
#include <cmath>

namespace {
const QString kKaraokeTag = QStringLiteral("[LyricsPage] ");

QString karaokeFirstNonEmpty(const std::optional<QString>& a, const std::optional<QString>& b) {
    if (a && !a->trimmed().isEmpty()) return a->trimmed();
    if (b && !b->trimmed().isEmpty()) return b->trimmed();
    return {};
}

// A reply that says something about this song: code 0 and the same identity.
std::optional<KaraokeState> karaokeReplyFor(const std::optional<KaraokeState>& reply,
                                            const LyricKaraokeController::Identity& identity) {
    if (!reply || reply->code != 0 || !reply->matches(identity.sourcePackage, identity.songId)) return std::nullopt;
    return reply;
}

const char* karaokeLabelKey(KaraokeMode mode) {
    switch (mode) {
    case KaraokeMode::guideVocal: return "karaokeModeGuideVocal";
    case KaraokeMode::instrumental: return "karaokeModeInstrumental";
    case KaraokeMode::original: break;
    }
    return "karaokeModeOriginal";
}
}  // namespace

LyricKaraokeController::LyricKaraokeController(QObject* parent) : QObject(parent) {}

LyricKaraokeController::~LyricKaraokeController() { m_waits.dropAll(); }

void LyricKaraokeController::setPage(LyricsPageController* page) {
    if (m_page == page) return;
    if (m_page) disconnect(m_page, nullptr, this, nullptr);
    m_page = page;
    // The timer came from the former page's clock; watchSwitching() creates a new one from the new
    // page's clock when it needs it.
    m_rereadTimer.reset();
    if (m_page) connect(m_page, &LyricsPageController::collaboratorsChanged, this, &LyricKaraokeController::followMusic);
    followMusic();
    emit pageChanged();
}

void LyricKaraokeController::followMusic() {
    MusicProvider* music = m_page ? m_page->music() : nullptr;
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    // A new song (local or in a streaming app) asks again; progress ticks do not.
    if (m_music) {
        // Either signal may come without a new identity; the unforced refresh then finds the same
        // key and ends without a request.
        const auto songChanged = [this] { if (m_started) refresh(false); };
        connect(m_music, &MusicProvider::trackChanged, this, songChanged);
        connect(m_music, &MusicProvider::appTrackChanged, this, songChanged);
    }
    // Runs without music too: there is no identity then, and the refresh clears the state of the
    // former player.
    if (m_started) refresh(false);
}

void LyricKaraokeController::setInForeground(bool foreground) {
    if (m_inForeground == foreground) return;
    m_inForeground = foreground;
    emit inForegroundChanged();
    // Forced, because the song may be the same while its karaoke state changed in the background;
    // an unforced refresh would stop at the equal key.
    if (foreground && m_started) refresh(true);
}

LyricSource* LyricKaraokeController::source() const { return m_page ? m_page->lyrics() : nullptr; }

std::optional<LyricKaraokeController::Identity> LyricKaraokeController::identityOf(const MusicProvider& music) {
    const auto& local = music.state().track.currentMusic;
    const auto& info = music.state().app.thirdPartyMusicInfo;
    const std::optional<QString> localPath = local ? std::optional<QString>(local->path) : std::nullopt;
    const std::optional<QString> infoPath = info ? info->songPath : std::nullopt;
    // Whichever path is preferred, a missing or blank one gives way to the other.
    const QString songPath = LyricPlaybackRequest::preferRealtime(local, info) ? karaokeFirstNonEmpty(infoPath, localPath)
                                                                              : karaokeFirstNonEmpty(localPath, infoPath);
    const QString control = LyricPlaybackRequest::identitySourceOf(music);
    const StreamingPlaybackHookSet& hooks = music.playbackHooks();
    // The playing service's own karaoke id comes first. Without a service, or with a blank id from
    // it, the external identity is tried, and without that the song has no karaoke identity.
    if (const auto* service = LyricPlaybackRequest::playingService(hooks, info, control, songPath))
        if (const auto id = service->karaokeSongId(info, songPath); id && !id->trimmed().isEmpty())
            return Identity{id->trimmed(), service->package()};
    const auto external = LyricPlaybackRequest::externalIdentity(hooks, info, control, songPath);
    if (!external) return std::nullopt;
    return Identity{external->songId, external->sourcePlatform};
}

std::optional<LyricKaraokeController::Identity> LyricKaraokeController::currentIdentity() const {
    return m_music ? identityOf(*m_music) : std::nullopt;
}

QList<LyricKaraokeController::Row> LyricKaraokeController::rowsOf(const StreamingPlaybackHookSet& hooks,
                                                                 const KaraokeState& state) {
    const StreamingPlaybackHooks* service = hooks.forValue(state.sourcePackage.toLower());
    // A package without a known service lists all three modes, the unsupported ones marked as
    // such.
    const bool onlySupported = service && service->karaokeListsOnlySupportedModes();
    QList<Row> out;
    for (KaraokeMode mode : {KaraokeMode::original, KaraokeMode::guideVocal, KaraokeMode::instrumental}) {
        const bool supported = state.supportedModes.contains(mode);
        if (supported || !onlySupported) out << Row{mode, supported};
    }
    return out;
}

LyricKaraokeController::VolumePercent LyricKaraokeController::volumePercentOf(const KaraokeState& state) {
    const int lowest = std::clamp(int(std::lround(state.guideVocalVolumeMin * 100)), 10, 80);
    // Bounded below by `lowest`, so the range stays valid even for limits the wrong way round: a
    // minimum of 0.5 with a maximum of 0.3 gives 50 to 50. Limits of 0.1 and 0.6 with a volume of
    // 0.35 give 10, 60 and 35.
    const int highest = std::clamp(int(std::lround(state.guideVocalVolumeMax * 100)), lowest, 80);
    const int shown = std::clamp(int(std::lround(state.guideVocalVolume * 100)), lowest, highest);
    return {lowest, highest, shown};
}

double LyricKaraokeController::levelToSend(const KaraokeState& state, double level) {
    const int lowest = std::clamp(int(std::lround(state.guideVocalVolumeMin * 10)), 1, 8);
    const int highest = std::clamp(int(std::lround(state.guideVocalVolumeMax * 10)), lowest, 8);
    // Counted in whole tenths: with limits of 0.1 and 0.6, a level of 0.44 becomes 4 and is sent
    // as 0.4, and 0.9 is held at 0.6. Whatever the state's limits, the result stays between 0.1
    // and 0.8.
    return std::clamp(int(std::lround(level * 10)), lowest, highest) / 10.0;
}

QString LyricKaraokeController::effectiveModeWire() const {
    return m_state ? KaraokeModeWire::wireValue(m_state->effectiveMode) : QString();
}

QVariantList LyricKaraokeController::rows() const {
    QVariantList out;
    if (!available()) return out;
    for (const Row& row : rowsOf(m_music ? m_music->playbackHooks() : StreamingPlaybackHookSet(), *m_state))
        out << QVariantMap{{"mode", KaraokeModeWire::wireValue(row.mode)},
                           {"labelKey", QString::fromLatin1(karaokeLabelKey(row.mode))},
                           {"supported", row.supported},
                           {"current", row.mode == m_state->effectiveMode},
                           {"enabled", row.supported && !busy()}};
    return out;
}

bool LyricKaraokeController::volumeShown() const {
    return available() && m_state->effectiveMode == KaraokeMode::guideVocal && m_state->guideVocalVolumeAdjustable;
}

QString LyricKaraokeController::volumeText() const {
    return volumeShown() ? QString::number(volumePercentOf(*m_state).shown) + u'%' : QString();
}

bool LyricKaraokeController::canDecreaseVolume() const {
    if (!volumeShown() || busy()) return false;
    const VolumePercent p = volumePercentOf(*m_state);
    // Compares the rounded percents the user sees, so a limit that rounds to the shown value
    // counts as reached.
    return p.lowest < p.shown;
}

bool LyricKaraokeController::canIncreaseVolume() const {
    if (!volumeShown() || busy()) return false;
    const VolumePercent p = volumePercentOf(*m_state);
    return p.shown < p.highest;
}

void LyricKaraokeController::setState(std::optional<KaraokeState> state) {
    // A re-read that brings the same answer emits nothing, so the bindings on stateChanged are not
    // evaluated again.
    if (m_state == state) return;
    m_state = std::move(state);
    emit stateChanged();
}

void LyricKaraokeController::start() {
    if (m_started) return;
    m_started = true;
    refresh(false);
}

void LyricKaraokeController::refresh(bool force) {
    Async::startDetached(refreshForCurrentPlayback(force), "read the karaoke state");
}

QCoro::Task<> LyricKaraokeController::refreshForCurrentPlayback(bool force) {
    const std::optional<Identity> identity = currentIdentity();
    if (!identity) {
        if (m_identityKey || m_state) {
            // Makes replies still under way stale, so that none of them brings back a state after
            // the song has gone.
            ++m_generation;
            m_switchingRereads = 0;
            if (m_rereadTimer) m_rereadTimer->stop();
            m_identityKey.reset();
            setState(std::nullopt);
        }
        co_return;
    }
    const QString key = identity->key();
    if (key != m_identityKey) {
        ++m_generation;
        m_switchingRereads = 0;
        if (m_rereadTimer) m_rereadTimer->stop();
        m_identityKey = key;
        setState(std::nullopt);  // the button goes at once
    } else if (!force) {
        co_return;
    }
    QPointer<LyricKaraokeController> self(this);
    if (m_requestKey == key) {
        // A forced refresh of a song already being read sends no second request but waits for the
        // running one, so openControls() goes on only after a request has ended.
        co_await QueuedSignalWait(this, &LyricKaraokeController::stateRequestFinished, &m_waits);
        co_return;
    }
    QPointer<LyricSource> lyrics(source());
    if (!lyrics) co_return;
    const int generation = m_generation;
    m_requestKey = key;
    const std::optional<KaraokeState> reply = co_await lyrics->karaokeState(identity->songId, identity->sourcePackage);
    // The controller may have been destroyed during the wait; no member may be touched before this
    // check.
    if (!self) co_return;
    // The key alone is not enough: when the player goes from song A to B and back to A, the key is
    // A again, but the generation is two higher and the first reply is dropped.
    if (generation == m_generation && m_identityKey == key) {
        if (std::optional<KaraokeState> state = karaokeReplyFor(reply, *identity)) {
            setState(std::move(state));
            watchSwitching();
        } else {
            // The state is left as it was: an unusable reply to a re-read of the same song does
            // not take the button away.
            qCInfo(lcLyrics).noquote() << kKaraokeTag + QStringLiteral("karaoke state not usable for") << key;
        }
    }
    // A request for a later song may have put its own key here by now, and that mark has to stay.
    if (m_requestKey == key) m_requestKey.reset();
    // Emitted for stale and unusable replies as well, or the refreshes waiting above would not go
    // on.
    emit stateRequestFinished();
}

// Forms a loop with refreshForCurrentPlayback(): a reply that is still switching starts the timer,
// the timer forces a re-read, and its reply comes back here. The loop ends with a settled state,
// an unusable reply or the third re-read, and a settled state sets the count back to 0.
void LyricKaraokeController::watchSwitching() {
    if (!m_state || !m_state->switching) {
        m_switchingRereads = 0;
        return;
    }
    if (m_switchingRereads >= kMaxSwitchingRereads || !m_page) return;
    if (!m_rereadTimer) {
        m_rereadTimer = m_page->clock().createTimer(this);
        m_rereadTimer->setSingleShot(true);
        connect(m_rereadTimer.get(), &ClockTimer::timeout, this, [this] {
            ++m_switchingRereads;
            refresh(true);
        });
    }
    // A timer already running keeps its deadline; starting it again on each reply would push the
    // re-read back.
    if (!m_rereadTimer->isActive()) m_rereadTimer->start(kSwitchingRereadMs);
}

void LyricKaraokeController::showControls() {
    if (busy()) return;
    Async::startDetached(openControls(), "open the karaoke controls");
}

QCoro::Task<> LyricKaraokeController::openControls() {
    QPointer<LyricKaraokeController> self(this);
    co_await refreshForCurrentPlayback(true);
    // Asked again after the wait, since the song may have changed or its karaoke may have gone in
    // the meantime.
    if (self && available()) emit sheetRequested();
}

void LyricKaraokeController::selectMode(const QString& wire) {
    const std::optional<KaraokeMode> mode = KaraokeModeWire::tryParse(wire);
    if (mode) Async::startDetached(setMode(*mode), "switch the karaoke mode");
}

QCoro::Task<> LyricKaraokeController::setMode(KaraokeMode mode) {
    const std::optional<Identity> identity = currentIdentity();
    // The state has to belong to the song that plays now: the identity is read afresh here, while
    // m_state is only replaced once a refresh runs.
    if (!m_state || !identity || busy() || mode == m_state->effectiveMode || !m_state->supportedModes.contains(mode) ||
        !m_state->matches(identity->sourcePackage, identity->songId))
        co_return;
    QPointer<LyricKaraokeController> self(this);
    QPointer<LyricSource> lyrics(source());
    if (!lyrics) co_return;
    const KaraokeState former = *m_state;
    const QString key = identity->key();
    const int generation = m_generation;
    // Shown before the player has answered, which makes the controls busy; `former` keeps the
    // state to go back to on a refusal.
    setState(former.copyWith(std::nullopt, std::nullopt, true));
    const std::optional<KaraokeState> reply =
        co_await lyrics->setKaraokeMode(KaraokeModeWire::wireValue(mode), identity->songId, identity->sourcePackage);
    // After a song change the refresh has already cleared or replaced the state; writing the reply
    // or `former` now would show the old song's karaoke on the new one. No failure is reported for
    // it either.
    if (!self || generation != m_generation || m_identityKey != key) co_return;
    if (std::optional<KaraokeState> state = karaokeReplyFor(reply, *identity)) {
        // An accepted switch gets its full number of re-reads, whatever earlier ones used up.
        m_switchingRereads = 0;
        setState(std::move(state));
        watchSwitching();
        co_return;
    }
    qCWarning(lcLyrics).noquote() << kKaraokeTag + QStringLiteral("karaoke mode switch refused:")
                                  << KaraokeModeWire::wireValue(mode);
    setState(former.copyWith(std::nullopt, std::nullopt, false));
    emit switchFailed();
}

void LyricKaraokeController::increaseVolume() {
    if (!canIncreaseVolume()) return;
    const double level = std::min(m_state->guideVocalVolume + 0.1, m_state->guideVocalVolumeMax);
    Async::startDetached(setGuideVocalVolume(level), "raise the guide vocal");
}

void LyricKaraokeController::decreaseVolume() {
    if (!canDecreaseVolume()) return;
    // The subtraction may leave a rounding error, such as 0.3 - 0.1 falling just under 0.2;
    // levelToSend() rounds it back to 0.2.
    const double level = std::max(m_state->guideVocalVolume - 0.1, m_state->guideVocalVolumeMin);
    Async::startDetached(setGuideVocalVolume(level), "lower the guide vocal");
}

QCoro::Task<> LyricKaraokeController::setGuideVocalVolume(double level) {
    const std::optional<Identity> identity = currentIdentity();
    if (!m_state || !identity || busy() || m_state->effectiveMode != KaraokeMode::guideVocal ||
        !m_state->guideVocalVolumeAdjustable || !m_state->matches(identity->sourcePackage, identity->songId))
        co_return;
    const double value = levelToSend(*m_state, level);
    // A level that ends up where the volume already is needs no request: at 0.8, asking for 0.9 is
    // held at 0.8 and stops here.
    if (qFuzzyCompare(value, m_state->guideVocalVolume)) co_return;
    QPointer<LyricKaraokeController> self(this);
    QPointer<LyricSource> lyrics(source());
    if (!lyrics) co_return;
    const KaraokeState former = *m_state;
    const QString key = identity->key();
    const int generation = m_generation;
    // The text shows the requested level at once, and the controls stay busy until the reply, so a
    // second tap cannot start from a level not yet confirmed.
    setState(former.copyWith(value, true));
    const std::optional<KaraokeState> reply =
        co_await lyrics->setKaraokeGuideVocalVolume(identity->songId, identity->sourcePackage, value);
    if (!self || generation != m_generation || m_identityKey != key) co_return;
    if (std::optional<KaraokeState> state = karaokeReplyFor(reply, *identity)) {
        setState(std::move(state));
        watchSwitching();
        co_return;
    }
    qCWarning(lcLyrics).noquote() << kKaraokeTag + QStringLiteral("guide vocal level refused:") << value;
    // The refused level goes off the display again, and the buttons work from the former one.
    setState(former.copyWith(std::nullopt, false));
    emit volumeFailed();
}
#include "moc_lyric_karaoke_controller.cpp"
