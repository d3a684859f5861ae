/*
 * Turns the player's state, or the title, artist and artwork a host passes in, into the text,
 * cover sources and background of a mini player, and sends its play, pause and next commands.
 * Player, locale and host changes run refresh(), which rebuilds the text, recomputes the cover
 * only when its inputs moved, and queues a palette lookup for an external source. MiniPlayerRules
 * makes the decisions; the code here gathers inputs and applies results. Commands and palette
 * lookups run as detached coroutines, so they check that the controller still exists after each
 * wait. m_shellActions selects snack bar signals or toasts for messages.
 */
#include "presentation/widgets/mini_player_controller.h"
#include "providers/outcome_feedback.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "domain/streaming/streaming_playback_hooks.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/music_metadata_localization.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/widgets/artwork_image_provider.h"
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {
using MiniRules = MiniPlayerRules;
}  // namespace

MiniPlayerController::MiniPlayerController(QObject* parent) : QObject(parent) {}

// The closing refresh() fills the text and cover at once, so a controller built this way is usable
// before any collaborator signals a change.
MiniPlayerController::MiniPlayerController(const Deps& deps, QObject* parent)
    : QObject(parent), m_music(deps.music), m_theme(deps.theme), m_locale(deps.locale), m_toasts(deps.toasts),
      m_link(deps.link), m_commands(deps.commands), m_artwork(deps.artwork) {
    if (m_music) connect(m_music, &MusicProvider::changed, this, &MiniPlayerController::refresh);
    if (m_theme) connect(m_theme, &ThemeProvider::themeChanged, this, &MiniPlayerController::displayChanged);
    if (m_locale) connect(m_locale, &LocaleProvider::localeChanged, this, &MiniPlayerController::refresh);
    if (m_link) connect(m_link, &CurrentPlayerLink::deviceReadyChanged, this, &MiniPlayerController::refreshCover);
    refresh();
}

MiniPlayerController::~MiniPlayerController() = default;

void MiniPlayerController::setMusic(MusicProvider* music) {
    if (m_music == music) return;
    // Drops the old provider's connections; otherwise its changes would keep running refresh()
    // next to the new one's.
    if (m_music) disconnect(m_music, nullptr, this, nullptr);
    m_music = music;
    if (m_music) connect(m_music, &MusicProvider::changed, this, &MiniPlayerController::refresh);
    emit collaboratorsChanged();
    refresh();
}

void MiniPlayerController::setTheme(ThemeProvider* theme) {
    if (m_theme == theme) return;
    if (m_theme) disconnect(m_theme, nullptr, this, nullptr);
    m_theme = theme;
    if (m_theme) connect(m_theme, &ThemeProvider::themeChanged, this, &MiniPlayerController::displayChanged);
    emit collaboratorsChanged();
    // The theme only feeds the fallback background, so a redraw is enough and neither text nor
    // cover is recomputed.
    emit displayChanged();
}

void MiniPlayerController::setLocale(LocaleProvider* locale) {
    if (m_locale == locale) return;
    if (m_locale) disconnect(m_locale, nullptr, this, nullptr);
    m_locale = locale;
    if (m_locale) connect(m_locale, &LocaleProvider::localeChanged, this, &MiniPlayerController::refresh);
    emit collaboratorsChanged();
    refresh();
}

void MiniPlayerController::setToasts(ToastUtils* toasts) {
    if (m_toasts == toasts) return;
    m_toasts = toasts;
    emit collaboratorsChanged();
}

void MiniPlayerController::setLink(CurrentPlayerLink* link) {
    if (m_link == link) return;
    if (m_link) disconnect(m_link, nullptr, this, nullptr);
    m_link = link;
    if (m_link) connect(m_link, &CurrentPlayerLink::deviceReadyChanged, this, &MiniPlayerController::refreshCover);
    emit collaboratorsChanged();
    // The link supplies the device base URL for cover addresses, so only the cover depends on it.
    // The text needs no refresh().
    refreshCover();
}

void MiniPlayerController::setCommands(PlayerTransportCommands* commands) {
    if (m_commands == commands) return;
    m_commands = commands;
    emit collaboratorsChanged();
}

void MiniPlayerController::setArtwork(CoverArtworkSource* artwork) {
    if (m_artwork == artwork) return;
    m_artwork = artwork;
    emit collaboratorsChanged();
    refreshCover();
}

// Each generated setter clears m_coverEvaluated before refresh(). The host's title and artwork URL
// feed the cover but are not among the values refresh() compares, so without the reset a new
// artwork URL would leave the old cover in place.
#define MINI_SETTER(name, member, type)                     \
    void MiniPlayerController::name(type v) {               \
        if (member == v) return;                            \
        member = v;                                         \
        emit inputsChanged();                               \
        m_coverEvaluated = false;                           \
        refresh();                                          \
    }
MINI_SETTER(setTitle, m_title, const QString&)
MINI_SETTER(setArtist, m_artist, const QString&)
MINI_SETTER(setArtworkUrl, m_artworkUrl, const QString&)
MINI_SETTER(setExternalSource, m_externalSource, bool)
MINI_SETTER(setBackgroundColor, m_hostBackground, const QColor&)
MINI_SETTER(setCanSkipNext, m_canSkipNext, bool)
MINI_SETTER(setShellActions, m_shellActions, bool)
#undef MINI_SETTER

S MiniPlayerController::catalogue() const {
    if (!m_locale) return S();
    return UiTextContext::forLocale(QLocale(m_locale->localeName())).catalogueOrEnglish();
}

QString MiniPlayerController::uiText(const QString& literal) const {
    return localizeHardcodedUiText(
        m_locale ? UiTextContext::forLocale(QLocale(m_locale->localeName())) : UiTextContext(S(), {}),
        literal);
}

QString MiniPlayerController::artistText() const {
    // m_info keeps the artist as the rules returned it and the localization happens on each read,
    // so the stored value stays independent of the language.
    if (m_info.artist.isEmpty()) return {};
    const UiTextContext context =
        m_locale ? UiTextContext::forLocale(QLocale(m_locale->localeName())) : UiTextContext(S(), {});
    return localizeMusicArtist(context, m_info.artist);
}

// The shell's network bar passes the local track as its host lines.
QString MiniPlayerController::hostTitle() const {
    // In shell mode without an external source the player's current track replaces the host's own
    // title. Without a track the result is empty, not m_title.
    if (!m_shellActions || m_externalSource) return m_title;
    const auto& local = m_music ? m_music->state().track.currentMusic : std::optional<MusicModel>();
    return local ? local->displayTitle() : QString();
}

QString MiniPlayerController::hostArtist() const {
    if (!m_shellActions || m_externalSource) return m_artist;
    const auto& local = m_music ? m_music->state().track.currentMusic : std::optional<MusicModel>();
    if (!local) return {};
    // An artist that is present but empty counts as missing and gets the catalogue's
    // unknown-artist text.
    return local->artist && !local->artist->isEmpty() ? *local->artist : catalogue().defaultUnknownArtist();
}

bool MiniPlayerController::hasContent() const {
    const bool hasLocal = m_music && m_music->hasCurrentMusic();
    const bool hasRt = m_music && m_music->hasThirdPartyMusic();
    return MiniRules::hasContent(m_externalSource, hostTitle(), m_artworkUrl, hasLocal, hasRt);
}

QColor MiniPlayerController::effectiveBackground() const {
    // The host's colour wins over the palette colour, which counts only for an external source.
    // The theme's fallback comes last, and a missing theme provider is treated as Dark.
    if (m_hostBackground.isValid()) return m_hostBackground;
    if (m_externalSource && m_dynamicBackground.isValid()) return m_dynamicBackground;
    return MiniRules::fallbackBackground(m_theme ? m_theme->theme() : ThemeProvider::AppTheme::Dark);
}

void MiniPlayerController::refresh() {
    // These empties stand in when there is no player or the source is external. Being static, they
    // outlive the references bound to them below.
    static const MiniPlayerRules::Local noLocal;
    static const MiniPlayerRules::Realtime noRt;
    const auto& local = m_music && !m_externalSource ? m_music->state().track.currentMusic : noLocal;
    const auto& rt = m_music && !m_externalSource ? m_music->state().app.thirdPartyMusicInfo : noRt;
    const S texts = catalogue();
    m_info = MiniRules::songInfo(m_externalSource, local, rt, hostTitle(), hostArtist(),
                                 {texts.noPlayback(), texts.defaultUnknownSong(), texts.defaultUnknownArtist()});
    // Sent before the cover is updated, so a listener that reads the cover sources here still gets
    // the previous ones; coverChanged follows if they differ.
    emit displayChanged();
    // Progress and play-state notifications leave the cover alone.
    const std::optional<QString> localPath = local ? local->localPath : std::nullopt;
    const std::optional<QString> devicePath = local ? std::optional<QString>(local->path) : std::nullopt;
    // The provider's changed signal covers far more than the track, so the cover is recomputed
    // only on the first pass, after a host setter, or when a path or the third-party info differs
    // from the last seen value.
    if (!m_coverEvaluated || localPath != m_lastLocalPath || devicePath != m_lastLocalDevicePath || rt != m_lastRealtime) {
        m_lastLocalPath = localPath;
        m_lastLocalDevicePath = devicePath;
        m_lastRealtime = rt;
        refreshCover();
    }
    if (m_externalSource) scheduleBackgroundRefresh();
}

// Also called directly when the link, its device readiness or the artwork source changes. Those
// are not part of the comparison in refresh(), so going through it would skip the update.
void MiniPlayerController::refreshCover() {
    m_coverEvaluated = true;
    MiniRules::CoverInputs in;
    in.externalSource = m_externalSource;
    in.artworkUrl = m_artworkUrl;
    in.hostTitle = hostTitle();
    if (m_music && !m_externalSource) {
        in.local = m_music->state().track.currentMusic;
        in.rt = m_music->state().app.thirdPartyMusicInfo;
    }
    in.deviceBaseUrl = m_link ? m_link->deviceBaseUrl() : QString();
    // Without an artwork source fileExists stays unset. The lambda holds its own handle and tests
    // it at the time of the call.
    if (m_artwork) in.fileExists = [artwork = m_artwork](const QString& path) { return artwork && artwork->fileExists(path); };
    MiniRules::Cover cover = MiniRules::cover(in);

    // Suppose a track first arrives with picture address P?t=1 and later with P?t=2 under the same
    // identity. The second pass puts P?t=1 back as first candidate, the source list stays equal
    // and no coverChanged is sent. A new identity replaces both cached values.
    if (cover.step == MiniRules::CoverStep::Realtime) {
        const QString preferred = cover.candidates.value(0);
        if (cover.realtimeIdentity == m_cachedArtworkIdentity) {
            // Same picture under a new timestamp or query: keep the loaded one.
            cover.candidates[0] = m_cachedArtworkUrl;
        } else {
            m_cachedArtworkIdentity = cover.realtimeIdentity;
            m_cachedArtworkUrl = preferred;
        }
    } else if (!m_externalSource && cover.step != MiniRules::CoverStep::External) {
        // Reached when the player's own cover has moved on to another kind. An external source or
        // an external cover step keeps the cache, so coming back to the same realtime identity
        // reuses the address already loaded.
        clearRealtimeCache();
    }
    QStringList sources;
    for (const QString& candidate : std::as_const(cover.candidates)) sources << imageSourceFor(candidate);
    // Comparing the finished list keeps repeated refreshes from making the view reload identical
    // pictures.
    if (sources != m_coverSources) {
        m_coverSources = sources;
        emit coverChanged();
    }
}

void MiniPlayerController::clearRealtimeCache() {
    // Returning early when nothing is cached keeps the log line to real clears, as this runs on
    // many cover passes.
    if (m_cachedArtworkUrl.isEmpty() && m_cachedArtworkIdentity.isEmpty()) return;
    qCDebug(lcUi).noquote() << QStringLiteral("[MiniPlayer] 清除第三方封面缓存: ") + m_cachedArtworkUrl;
    m_cachedArtworkUrl.clear();
    m_cachedArtworkIdentity.clear();
}

// The prefix decides how a reference is read, and anything unmatched is taken as image data. For
// example, "data:image/jpeg;base64,AAAA" keeps only "AAAA" and is wrapped again as a PNG data URL.
// Without a comma lastIndexOf() gives -1, so mid(0) keeps the whole text.
QString MiniPlayerController::imageSourceFor(const QString& reference) {
    if (reference.startsWith(u"http")) return ArtworkImageProvider::imageSource(reference);
    if (reference.startsWith(u"assets/")) return QStringLiteral("qrc:/Vessany/") + reference;
    if (reference.startsWith(u'/')) return QUrl::fromLocalFile(reference).toString();
    // In-memory artwork: base64 after the last comma, white space removed.
    QString data = reference.mid(reference.lastIndexOf(u',') + 1);
    data.remove(QRegularExpression(QStringLiteral("\\s")));
    return QStringLiteral("data:image/png;base64,") + data;
}

// Waits one event loop turn so that a host setting several properties in a row causes one lookup.
// If the key goes from A to B within that turn, two timers fire, but the first finds B current and
// does nothing.
void MiniPlayerController::scheduleBackgroundRefresh() {
    const QString key = MiniRules::backgroundCoverKey(m_artworkUrl, m_title);
    if (key == m_backgroundCoverKey) return;
    // Stored before the timer starts, because both the timer and the coroutine compare against it
    // to see whether their cover is still the wanted one.
    m_backgroundCoverKey = key;
    QTimer::singleShot(0, this, [this, key] {
        if (key == m_backgroundCoverKey) updateBackgroundFromCurrentCover();
    });
}

void MiniPlayerController::updateBackgroundFromCurrentCover() {
    const QString key = MiniRules::backgroundCoverKey(m_artworkUrl, m_title);
    // No key means there is no cover to take a colour from, so the old colour goes as well.
    if (key.isEmpty()) {
        clearDynamicBackground();
        return;
    }
    // The key's prefix tells where the picture comes from: "widget:" means the host's artwork
    // address, anything else the default cover chosen by title.
    const QString reference = key.startsWith(u"widget:") ? m_artworkUrl.trimmed() : MiniRules::defaultCoverAsset(m_title);
    Async::startDetached(refreshDynamicBackground(reference, key), "mini player background");
}

// Both strings are taken by value because the coroutine uses them after it has been suspended,
// when the caller's variables are gone.
QCoro::Task<> MiniPlayerController::refreshDynamicBackground(QString reference, QString key) {
    // Skips a key that is outdated, already applied or already being fetched, so repeated requests
    // for one cover cost a single lookup.
    if (key != m_backgroundCoverKey || key == m_appliedBackgroundKey || key == m_pendingBackgroundKey) co_return;
    if (!m_artwork) co_return;
    const quint64 generation = ++m_backgroundGeneration;
    m_pendingBackgroundKey = key;
    QPointer<MiniPlayerController> self(this);
    // Stays empty when the lookup throws, so an error and an empty palette end in the same branch
    // below.
    std::optional<QList<QColor>> colors;
    try {
        colors = co_await m_artwork->gradientColors(reference, key);
    } catch (const std::exception& error) {
        qCDebug(lcUi).noquote() << QStringLiteral("[MiniPlayer] palette failed: ") + QString::fromUtf8(error.what());
    }
    // Must come before any member is touched: the controller may have been destroyed while the
    // palette was computed.
    if (!self) co_return;
    // Clears only its own mark. A newer request may have stored another key meanwhile, and wiping
    // that would let a duplicate lookup start.
    if (m_pendingBackgroundKey == key) m_pendingBackgroundKey.clear();
    // The generation catches what the key alone misses: clearDynamicBackground() raises it without
    // changing m_backgroundCoverKey, so a lookup begun before the clear cannot bring its colour
    // back.
    if (generation != m_backgroundGeneration || key != m_backgroundCoverKey) co_return;  // a newer cover won
    if (colors && !colors->isEmpty()) {
        const QColor next = MiniRules::blendWithDarkOverlay(colors->first());
        if (next == m_dynamicBackground && key == m_appliedBackgroundKey) co_return;
        m_dynamicBackground = next;
        m_appliedBackgroundKey = key;
        emit displayChanged();
    } else if (key != m_appliedBackgroundKey) {
        // Recording the key although no colour came stops later calls from asking for the same
        // cover again.
        m_appliedBackgroundKey = key;  // keeps the previous colour
    }
}

void MiniPlayerController::clearDynamicBackground() {
    // Invalidates a running lookup. Clearing the pending key as well allows the same cover to be
    // requested afresh.
    ++m_backgroundGeneration;
    m_pendingBackgroundKey.clear();
    if (m_dynamicBackground.isValid() || !m_appliedBackgroundKey.isEmpty()) {
        m_dynamicBackground = QColor();
        m_appliedBackgroundKey.clear();
        emit displayChanged();
    }
}

void MiniPlayerController::toast(const QString& text) {
    if (m_toasts) m_toasts->show(text);
}

void MiniPlayerController::reportConnectionError() {
    // This is the only snack bar request here with true as its second argument; the others pass
    // false.
    if (m_shellActions) emit snackBarRequested(uiText(QStringLiteral("设备未连接，请先连接设备")), true);
    else toast(catalogue().deviceNotConnectedError());
}

void MiniPlayerController::reportFailure(const QString& text) {
    if (m_shellActions) emit snackBarRequested(uiText(text), false);
    else toast(text);
}

void MiniPlayerController::playPause() { Async::startDetached(playPauseTask(), "mini player play/pause"); }
void MiniPlayerController::next() { Async::startDetached(nextTask(), "mini player next"); }

QCoro::Task<> MiniPlayerController::playPauseTask() {
    MusicProvider* music = m_music;
    // The plain pointer is used only up to the first co_await. After that guardedMusic takes over,
    // since the provider may be deleted while the command is under way.
    if (!music || !m_commands) co_return;
    MiniRules::PlayPauseInputs in;
    in.deviceReady = m_link && m_link->isDeviceReady();
    in.source = music->reads().controlMetadataKeySource();
    in.songPath = music->reads().controlSongPath();
    in.songName = music->reads().controlSongName();
    const StreamingPlaybackHookSet& hooks = music->playbackHooks();
    const StreamingPlaybackHooks* trackService = nullptr;
    if (const auto& rt = music->state().app.thirdPartyMusicInfo) {
        in.realtimeTrackId = rt->trackId;
        trackService = hooks.forTrack(*rt);
    }
    // The track and the control source can belong to different services, so both are looked up.
    // Either one is enough to allow resuming without a song path, and either may be null.
    const StreamingPlaybackHooks* sourceService = hooks.forValue(in.source.trimmed().toLower());
    in.resumesWithoutSongPath = (trackService && trackService->resumesWithoutSongPath()) ||
                                (sourceService && sourceService->resumesWithoutSongPath());
    if (const auto& local = music->state().track.currentMusic) in.localTrackId = local->trackId;
    // Taken before the command is sent: it is both an input to the plan and the value a failed
    // command restores.
    in.wasPlaying = music->isPlaying();
    in.requiresConcreteControlSongPath = music->reads().requiresConcreteControlSongPath();
    in.canRestartInactiveLocalTrack = music->reads().canRestartInactiveLocalTrack();
    in.hasRequiredControlSongPath = music->reads().hasRequiredControlSongPath();
    // The block is asked about only while playing, since otherwise there is nothing to pause.
    in.blockPause = in.wasPlaying && music->shouldBlockHandOverPauseCommand(in.source);
    in.shellRules = m_shellActions;
    const MiniRules::PlayPausePlan plan = MiniRules::planPlayPause(in);
    const QString tag = m_shellActions ? QStringLiteral("[MainTabView] ") : QStringLiteral("[MiniPlayer] ");

    switch (plan.action) {
    case MiniRules::Action::NotReady:
        reportConnectionError();
        co_return;
    case MiniRules::Action::MissingTarget: {
        qCInfo(lcUi).noquote() << tag + QStringLiteral("播放目标缺失，已拦截空播放指令 (metadataKeySource=") + in.source + u')';
        // The track's service names the message first, then the source's service;
        // "songPathMissing" is used when neither gives a key.
        QString key = trackService ? trackService->missingSongMessageKey() : QString();
        if (key.isEmpty() && sourceService) key = sourceService->missingSongMessageKey();
        const QString text = catalogue().message(key.isEmpty() ? QStringLiteral("songPathMissing") : key);
        if (m_shellActions) emit snackBarRequested(text, false);
        else toast(text);
        co_return;
    }
    case MiniRules::Action::IgnorePause:
        qCInfo(lcUi).noquote() << tag + QStringLiteral("首播等待确认中，忽略暂停指令");
        co_return;
    case MiniRules::Action::Pause:
    case MiniRules::Action::Play:
        break;
    }
    QPointer<MiniPlayerController> self(this);
    QPointer<MusicProvider> guardedMusic(music);
    const bool pause = plan.action == MiniRules::Action::Pause;
    // Presses may overlap: PlayPausePresses decides which answer may write the state.
    const quint64 press = m_presses.begin();
    // The press is already registered at this point, before the wait, so a later press made while
    // this one waits can be told apart from it.
    Outcome<> outcome;
    try {
        outcome = pause ? co_await m_commands->pauseMusic(in.source, plan.songName, plan.songPath)
                        : co_await m_commands->playMusic(plan.songName, plan.songPath, plan.trackId, plan.options);
    } catch (const std::exception& error) {
        if (!self) co_return;
        // An exception settles the press as failed. The playing state is put back only if the
        // press is told to roll back, so an older failure does not overwrite what a newer press
        // has set.
        if (guardedMusic && m_presses.settle(press, false) == PlayPausePresses::Settle::rollBack)
            guardedMusic->setPlayingState(in.wasPlaying);
        if (!m_shellActions) toast(catalogue().webSocketError(QString::fromUtf8(error.what())));
        co_return;
    }
    // With either object gone there is no state left to write, so the press is not settled and
    // nothing is reported.
    if (!self || !guardedMusic) co_return;
    // The state changes only once the answer is in. For a pause pressed while playing, apply
    // writes false and rollBack writes true again. On leave nothing is written, as another press
    // has the say.
    switch (m_presses.settle(press, outcome.ok())) {
    case PlayPausePresses::Settle::apply:
        if (!pause) guardedMusic->prepareForPlaybackCommand();
        guardedMusic->setPlayingState(!pause);
        break;
    case PlayPausePresses::Settle::rollBack:
        guardedMusic->setPlayingState(in.wasPlaying);
        break;
    case PlayPausePresses::Settle::leave:
        if (!outcome.ok()) qCInfo(lcUi).noquote() << tag + QStringLiteral("播放/暂停失败，已有更新的操作，不回滚");
        break;
    }
    if (outcome.ok()) co_return;
    qCInfo(lcUi).noquote() << tag + QStringLiteral("播放/暂停失败: ") + OutcomeFeedback::reasonForLog(outcome);
    // The dash is just a placeholder argument: the returned text is never shown, only tested for
    // being empty. This check comes after settling, so a cancelled command has still released its
    // press.
    if (OutcomeFeedback::controlText(outcome, QStringLiteral("-")).isEmpty()) co_return;  // a silent cancellation
    if (m_shellActions) reportFailure(QStringLiteral("操作失败"));
    else toast(catalogue().playFailed());
}

QCoro::Task<> MiniPlayerController::nextTask() {
    MusicProvider* music = m_music;
    if (!music || !m_commands) co_return;
    // Unlike play and pause, skipping uses no plan: device readiness is the only condition checked
    // before the command goes out.
    if (!m_link || !m_link->isDeviceReady()) {
        reportConnectionError();
        co_return;
    }
    // The path is passed along only when an inactive local track can be restarted. In other cases,
    // or when no path is known, the command gets an empty string.
    const QString path = music->reads().canRestartInactiveLocalTrack() ? music->reads().controlSongPath().value_or(QString()) : QString();
    QPointer<MiniPlayerController> self(this);
    Outcome<> outcome;
    try {
        // The provider is read only for the arguments, before the wait, and not touched
        // afterwards, so it needs no guard like the one in playPauseTask().
        outcome = co_await m_commands->skipTrack(true, music->reads().controlMetadataKeySource(), path);
    } catch (const std::exception& error) {
        if (!self) co_return;
        const QString text = QString::fromUtf8(error.what());
        if (m_shellActions) reportFailure(QStringLiteral("操作失败: ") + text);
        else toast(catalogue().webSocketError(text));
        co_return;
    }
    // An accepted skip writes nothing here; the display changes only when the provider reports its
    // new state.
    if (!self || outcome.ok()) co_return;
    qCInfo(lcUi).noquote() << QStringLiteral("[MiniPlayer] 切歌失败: ") + OutcomeFeedback::reasonForLog(outcome);
    if (OutcomeFeedback::controlText(outcome, QStringLiteral("-")).isEmpty()) co_return;  // a silent cancellation
    if (m_shellActions) reportFailure(QStringLiteral("切换失败"));
    else toast(catalogue().playFailed());
}
#include "moc_mini_player_controller.cpp"
