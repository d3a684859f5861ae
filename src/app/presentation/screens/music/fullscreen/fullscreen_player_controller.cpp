/*
 * Turns presses on the remote control page into commands to the player and their outcomes into
 * message keys for the page. The invokable entry points return at once and start a detached
 * coroutine, which checks its collaborators, awaits one or more commands and then emits signals.
 * The page, the music provider and the commands can disappear during a wait, so they are held in
 * QPointers and checked again afterwards. Dialogs work as a round trip: a signal asks for the
 * sheet, and the page calls back with the choice.
 */
#include "presentation/screens/music/fullscreen/fullscreen_player_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/settings/standby_timer_preset.h"
#include "presentation/screens/music/fullscreen/fullscreen_player_layout.h"
#include "providers/outcome_feedback.h"
#include <QHash>

namespace {
constexpr auto kTag = "[FullscreenPlayer] ";
using Key = PlayerRemoteCommands::Key;
using Preset = StandbyTimerPreset::Value;

// Makes a missing value and one of only whitespace look the same, so callers need a single isEmpty
// test.
QString text(const std::optional<QString>& value) { return value.value_or(QString()).trimmed(); }

void log(const QString& line) { qCInfo(lcApp).noquote() << kTag + line; }

// The match is exact and case-sensitive: "up" gives Key::Up, while "Up" gives nothing.
std::optional<Key> keyOf(const QString& word) {
    static const QHash<QString, Key> keys{{"up", Key::Up},     {"down", Key::Down}, {"left", Key::Left},
                                          {"right", Key::Right}, {"ok", Key::Ok},   {"home", Key::Home},
                                          {"back", Key::Back}};
    const auto it = keys.constFind(word);
    return it == keys.constEnd() ? std::nullopt : std::optional<Key>(*it);
}

// Goes through the presets by index and compares names, so the names accepted here are the ones
// standbyTimerPreset() gives out.
std::optional<Preset> presetNamed(const QString& name) {
    for (int i = 0; i < StandbyTimerPreset::kCount; ++i)
        if (StandbyTimerPreset::name(StandbyTimerPreset::at(i)) == name) return StandbyTimerPreset::at(i);
    return std::nullopt;
}
}  // namespace

FullscreenPlayerController::FullscreenPlayerController(QObject* parent)
    : QObject(parent), m_preset(static_cast<int>(Preset::none)) {}

// The old provider is disconnected first, or its changes would keep refreshing the song lines.
// songChanged is emitted after the swap because title, artist and hasTrack all read from the new
// provider.
void FullscreenPlayerController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) connect(m_music, &MusicProvider::changed, this, &FullscreenPlayerController::songChanged);
    emit collaboratorsChanged();
    emit songChanged();
}

void FullscreenPlayerController::setCommands(PlayerRemoteCommands* commands) {
    if (m_commands == commands) return;
    m_commands = commands;
    emit collaboratorsChanged();
}

void FullscreenPlayerController::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    m_link = link;
    emit collaboratorsChanged();
}

// A local track with a title wins over third-party playback. A third-party entry with a blank
// title shows the unknown-song text; the no-music text is left for when neither gives a line.
QString FullscreenPlayerController::title() const {
    if (m_music) {
        if (const auto& local = m_music->state().track.currentMusic; local && !local->displayTitle().isEmpty())
            return local->displayTitle();
        if (const auto& app = m_music->state().app.thirdPartyMusicInfo) {
            const QString t = text(app->title).isEmpty() ? m_unknownSongText : text(app->title);
            if (!t.isEmpty()) return t;
        }
    }
    return m_noMusicText;
}

// A local track settles the artist even when its own is blank, giving the unknown-artist text.
// Third-party playback tries the artist, then the album artist, and ends at the dashes.
QString FullscreenPlayerController::artist() const {
    if (m_music) {
        if (const auto& local = m_music->state().track.currentMusic)
            return text(local->artist).isEmpty() ? m_unknownArtistText : text(local->artist);
        if (const auto& app = m_music->state().app.thirdPartyMusicInfo) {
            if (!text(app->artist).isEmpty()) return text(app->artist);
            if (!text(app->albumArtist).isEmpty()) return text(app->albumArtist);
        }
    }
    return QStringLiteral("---");
}

// Follows the same order as title(), but a third-party title equal to the no-music text counts as
// no track, so a placeholder does not enable the transport buttons.
bool FullscreenPlayerController::hasTrack() const {
    if (!m_music) return false;
    if (const auto& local = m_music->state().track.currentMusic; local && !local->displayTitle().isEmpty()) return true;
    if (const auto& app = m_music->state().app.thirdPartyMusicInfo) {
        const QString t = text(app->title).isEmpty() ? m_unknownSongText : text(app->title);
        return !t.isEmpty() && t != m_noMusicText;
    }
    return false;
}

QString FullscreenPlayerController::standbyTimerPreset() const {
    return StandbyTimerPreset::name(static_cast<Preset>(m_preset));
}

// Computed afresh on each read from the current view size; nothing is cached that could go stale.
QVariantMap FullscreenPlayerController::layout() const {
    return FullscreenPlayerLayout::compute(m_viewWidth, m_viewHeight).toMap();
}

bool FullscreenPlayerController::controllable() const { return m_link && m_link->isPrimaryControlAvailable(); }

void FullscreenPlayerController::show(Feedback kind, const QString& key, const QVariantList& arguments) {
    emit feedback(kind, key, arguments);
}

void FullscreenPlayerController::showFailure(Feedback kind, const QString& key, const Outcome<>& outcome,
                                             const QVariantList& arguments) {
    // A superseded command shows nothing; every other failure gets the page's own words.
    if (!OutcomeFeedback::controlText(outcome, key).isEmpty()) show(kind, key, arguments);
}

// An unchanged preset emits nothing, so reading the same timer twice does not disturb bindings.
void FullscreenPlayerController::setPreset(int preset) {
    if (m_preset == preset) return;
    m_preset = preset;
    emit standbyTimerPresetChanged();
}

void FullscreenPlayerController::pressKey(const QString& word) { Async::startDetached(handleKey(word), "remote key"); }

// The word is taken by value because the coroutine outlives the call that started it; a reference
// could dangle after the first suspension.
QCoro::Task<> FullscreenPlayerController::handleKey(QString word) {
    // Lives in the coroutine frame and turns null if the page is destroyed during a wait, so it
    // must be checked after each co_await before a member is touched.
    QPointer<FullscreenPlayerController> self(this);
    if (!controllable() || !m_commands) {
        show(Feedback::snackBar, QStringLiteral("deviceNotConnectedError"));
        co_return;
    }
    const std::optional<Key> key = keyOf(word);
    // Chosen before the key is checked, because an unknown word is refused with the same messages:
    // "menu" yields no key and falls through to sendDirectionCommandFailed with "menu" as its
    // argument.
    const auto refusal = [&] {
        if (key == Key::Home) return std::pair{QStringLiteral("sendHomeCommandFailed"), QVariantList{}};
        if (key == Key::Back) return std::pair{QStringLiteral("sendBackCommandFailed"), QVariantList{}};
        return std::pair{QStringLiteral("sendDirectionCommandFailed"), QVariantList{word}};
    }();
    if (!key) {
        show(Feedback::snackBar, refusal.first, refusal.second);
        co_return;
    }
    const Outcome<> sent = co_await m_commands->sendKey(*key);
    if (!self || sent) co_return;
    showFailure(Feedback::snackBar, refusal.first, sent, refusal.second);
}

// Sends nothing itself; it only picks which sheet the page opens.
void FullscreenPlayerController::pressPower() {
    if (!controllable()) {
        emit disconnectedSheetRequested();
        return;
    }
    emit managementSheetRequested();
}

// Standby and restart first ask for confirmation and come back through confirmAction; screen off
// and the timer start at once. Any other word is ignored.
void FullscreenPlayerController::chooseAction(const QString& action) {
    if (action == u"standby")
        emit confirmationRequested(action, QStringLiteral("deviceStandby"), QStringLiteral("confirmShutdownDevice"));
    else if (action == u"restart")
        emit confirmationRequested(action, QStringLiteral("deviceRestart"), QStringLiteral("confirmRestartDevice"));
    else if (action == u"screenOff" || action == u"timer")
        Async::startDetached(handleAction(action), "device action");
}

// The action is tested again, so a confirmed "screenOff" or "timer" starts nothing here.
void FullscreenPlayerController::confirmAction(const QString& action, bool confirmed) {
    if (confirmed && (action == u"standby" || action == u"restart"))
        Async::startDetached(handleAction(action), "device action");
}

QCoro::Task<> FullscreenPlayerController::handleAction(QString action) {
    QPointer<FullscreenPlayerController> self(this);
    if (!m_commands) co_return;
    // Keeps the object the action began with: if the page is given other commands during the wait,
    // the disconnect below still goes to the one that sent standby or restart.
    QPointer<PlayerRemoteCommands> commands = m_commands;
    if (action == u"screenOff") {
        const Outcome<> done = co_await commands->screenOff();
        if (!self) co_return;
        if (done) show(Feedback::toast, QStringLiteral("screenOffSuccess"));
        else showFailure(Feedback::toast, QStringLiteral("screenOffFailed"), done);
        co_return;
    }
    if (action == u"standby" || action == u"restart") {
        const bool standby = action == u"standby";
        const Outcome<> done = co_await (standby ? commands->standby() : commands->restart());
        if (!self) co_return;
        if (!done) {
            showFailure(Feedback::toast,
                        standby ? QStringLiteral("toastShutdownCommandFailed") : QStringLiteral("toastRestartCommandFailed"),
                        done);
            co_return;
        }
        // Reached only when the command succeeded; a failure returned above and leaves the device
        // connected. The message goes out before the disconnect is awaited.
        show(Feedback::toast, standby ? QStringLiteral("toastShutdownCommandSent") : QStringLiteral("toastRestartCommandSent"));
        // The player goes away: let go of it, as a disconnect from the Devices tab does.
        if (commands) co_await commands->disconnectDevice();
        co_return;
    }
    if (action == u"timer") {
        // Without an answer the sheet still opens, with the last known preset. An answer is stored
        // before the request is emitted, so the sheet starts on the fresh value; an inactive timer
        // resets it to none.
        const std::optional<StandbyTimerStatus> status = co_await commands->standbyTimerStatus();
        if (!self) co_return;
        if (status)
            setPreset(static_cast<int>(status->active ? StandbyTimerPreset::fromDelayMilliseconds(status->selectedDelayMillis)
                                                      : Preset::none));
        emit standbyTimerSheetRequested(standbyTimerPreset());
    }
}

void FullscreenPlayerController::chooseStandbyTimer(const QString& preset) {
    Async::startDetached(handleStandbyTimerChoice(preset), "standby timer");
}

QCoro::Task<> FullscreenPlayerController::handleStandbyTimerChoice(QString name) {
    QPointer<FullscreenPlayerController> self(this);
    const std::optional<Preset> preset = presetNamed(name);
    if (!preset || !m_commands) co_return;
    // A preset without a duration is passed on as nullopt, which switches the timer off.
    const std::optional<qint64> ms = StandbyTimerPreset::durationMs(*preset);
    const Outcome<> done = co_await m_commands->setStandbyTimer(
        ms ? std::optional<std::chrono::milliseconds>(std::chrono::milliseconds(*ms)) : std::nullopt);
    if (!self) co_return;
    if (!done) {
        showFailure(Feedback::toast, QStringLiteral("standbyTimerSetFailed"), done);
        co_return;
    }
    // Stored only once the player accepted it, so a failed command leaves the previous preset
    // showing.
    setPreset(static_cast<int>(*preset));
    show(Feedback::toast, *preset == Preset::none ? QStringLiteral("standbyTimerCancelled")
                                                  : QStringLiteral("standbyTimerSetSuccess"));
}

void FullscreenPlayerController::refreshOnOpen() {
    Async::startDetached(refreshCurrentPlaying(), "fullscreen player refresh");
}

QCoro::Task<> FullscreenPlayerController::refreshCurrentPlaying() {
    QPointer<FullscreenPlayerController> self(this);
    if (!controllable() || !m_commands) co_return;
    const std::optional<CurrentPlaylistItem> item = co_await m_commands->currentPlayingMusic();
    // The provider is checked again because it may have gone during the wait. A missing answer is
    // only logged, as the user did not ask for this read.
    if (!self || !item || !m_music) {
        if (self && !item) log(QStringLiteral("HTTP刷新当前播放失败: no answer"));
        co_return;
    }
    const MusicModel track = item->toMusicModel();
    // Either a title or a path is enough to identify the track; an entry with neither must not
    // replace what is shown.
    if (track.displayTitle().trimmed().isEmpty() && track.path.trimmed().isEmpty()) co_return;
    const auto& current = m_music->state().track.currentMusic;
    // A different path or title means another track, which is adopted as the current one. If both
    // match, only the audio metadata is updated: the same path with a new title is still adopted.
    if (!current || current->path != track.path || current->displayTitle() != track.displayTitle())
        m_music->apply([&](PlaybackRules& r) { r.adoptLocalMusicFromThirdParty(track); });
    else
        m_music->updateCurrentMusicAudioMetadata(track);
    log(QStringLiteral("HTTP刷新当前播放成功: ") + track.displayTitle());
}
#include "moc_fullscreen_player_controller.cpp"
