#include "presentation/widgets/mini_player_controller.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "data/services/commands/playback_control_commands.h"
#include "data/services/device_api/api_service.h"
#include "data/services/media_sync/cover_palette_extractor.h"
#include "my_app.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/music_metadata_localization.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/shell/shell_services.h"
#include "presentation/widgets/artwork_image_provider.h"
#include "providers/locale_provider.h"
#include "providers/music_provider.h"
#include "providers/theme_provider.h"
#include "providers/toast_utils.h"
#include <QFileInfo>
#include <QPointer>
#include <QTimer>
#include <QUrl>

namespace {
using MiniRules = MiniPlayerRules;

QCoro::Task<std::optional<QList<QColor>>> miniRootPalette(ArtworkImageProvider::Loader loader,
                                                          QPointer<CoverPaletteExtractor> extractor, QString reference,
                                                          QString cacheKey) {
    CoverPaletteExtractor::Source source;
    if (reference.startsWith(u"http")) {
        const auto bytes = co_await loader(reference);
        if (!bytes) co_return std::nullopt;
        source = CoverPaletteExtractor::Source::fromBytes(*bytes);
    } else {
        source = CoverPaletteExtractor::Source::fromFile(QStringLiteral(":/Vessany/") + reference);
    }
    if (!extractor) co_return std::nullopt;
    co_return co_await extractor->extractPlayerGradientColors(source, cacheKey);
}
}  // namespace

MiniPlayerController::MiniPlayerController(QObject* parent) : QObject(parent) { wireToRoot(); }

MiniPlayerController::MiniPlayerController(Deps deps, QObject* parent) : QObject(parent), m_deps(std::move(deps)) {
    connectMusic();
    refresh();
}

MiniPlayerController::~MiniPlayerController() = default;

void MiniPlayerController::wireToRoot() {
    MyApp* root = MyApp::current();
    if (!root) return;
    m_deps.music = &root->musicProvider();
    m_deps.theme = &root->themeProvider();
    m_deps.locale = &root->localeProvider();
    m_deps.toasts = &root->toasts();
    ShellServices* shell = &root->shellServices();
    m_deps.deviceReady = [shell] { return shell->deviceReady(); };
    ApiService* api = &root->api();
    m_deps.deviceBaseUrl = [api] { return api->baseUrl(); };
    m_deps.fileExists = [](const QString& path) { return QFileInfo::exists(path); };
    PlaybackControlCommands* control = &root->playbackControlCommands();
    PlayCommands* play = &root->playCommands();
    m_deps.commands.pause = [control](QString source, QString name, QString path) {
        return wentThrough(control->pauseMusic(std::move(source), std::move(name), std::move(path)));
    };
    m_deps.commands.play = [play](QString name, QString path, int trackId, PlayMusicOptions options) {
        return wentThrough(play->playMusic(std::move(name), std::move(path), trackId, std::move(options)));
    };
    m_deps.commands.next = [control](QString source, QString path) {
        return wentThrough(control->nextTrack(std::move(source), std::move(path)));
    };
    auto loader = ArtworkImageProvider::loaderFor(root->deviceArtwork(), root->api().network());
    QPointer<CoverPaletteExtractor> extractor(&root->coverPalette());
    m_deps.palette = [loader, extractor](QString reference, QString key) {
        return miniRootPalette(loader, extractor, std::move(reference), std::move(key));
    };
    connect(shell, &ShellServices::deviceReadyChanged, this, &MiniPlayerController::refreshCover);
    connect(m_deps.locale, &LocaleProvider::localeChanged, this, &MiniPlayerController::refresh);
    connect(m_deps.theme, &ThemeProvider::themeChanged, this, &MiniPlayerController::displayChanged);
    connectMusic();
    refresh();
}

void MiniPlayerController::connectMusic() {
    if (m_deps.music) connect(m_deps.music, &MusicProvider::changed, this, &MiniPlayerController::refresh);
}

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
    if (!m_deps.locale) return S();
    return UiTextContext::forLocale(QLocale(m_deps.locale->localeName())).catalogueOrEnglish();
}

QString MiniPlayerController::uiText(const QString& literal) const {
    return localizeHardcodedUiText(
        m_deps.locale ? UiTextContext::forLocale(QLocale(m_deps.locale->localeName())) : UiTextContext(S(), {}),
        literal);
}

QString MiniPlayerController::artistText() const {
    if (m_info.artist.isEmpty()) return {};
    const UiTextContext context =
        m_deps.locale ? UiTextContext::forLocale(QLocale(m_deps.locale->localeName())) : UiTextContext(S(), {});
    return localizeMusicArtist(context, m_info.artist);
}

// The shell's network bar passes the local track as its host lines.
QString MiniPlayerController::hostTitle() const {
    if (!m_shellActions || m_externalSource) return m_title;
    const auto& local = m_deps.music ? m_deps.music->currentMusic() : std::optional<MusicModel>();
    return local ? local->displayTitle() : QString();
}

QString MiniPlayerController::hostArtist() const {
    if (!m_shellActions || m_externalSource) return m_artist;
    const auto& local = m_deps.music ? m_deps.music->currentMusic() : std::optional<MusicModel>();
    if (!local) return {};
    return local->artist && !local->artist->isEmpty() ? *local->artist : MiniPlayerRules::kUnknownArtist;
}

bool MiniPlayerController::hasContent() const {
    const bool hasLocal = m_deps.music && m_deps.music->hasCurrentMusic();
    const bool hasRt = m_deps.music && m_deps.music->hasThirdPartyMusic();
    return MiniRules::hasContent(m_externalSource, hostTitle(), m_artworkUrl, hasLocal, hasRt);
}

QColor MiniPlayerController::effectiveBackground() const {
    if (m_hostBackground.isValid()) return m_hostBackground;
    if (m_externalSource && m_dynamicBackground.isValid()) return m_dynamicBackground;
    return MiniRules::fallbackBackground(m_deps.theme ? m_deps.theme->theme() : ThemeProvider::AppTheme::Dark);
}

void MiniPlayerController::refresh() {
    static const MiniPlayerRules::Local noLocal;
    static const MiniPlayerRules::Realtime noRt;
    const auto& local = m_deps.music && !m_externalSource ? m_deps.music->currentMusic() : noLocal;
    const auto& rt = m_deps.music && !m_externalSource ? m_deps.music->thirdPartyMusicInfo() : noRt;
    m_info = MiniRules::songInfo(m_externalSource, local, rt, hostTitle(), hostArtist(), catalogue().noPlayback());
    emit displayChanged();
    // Progress and play-state notifications leave the cover alone.
    const std::optional<QString> localPath = local ? local->localPath : std::nullopt;
    const std::optional<QString> devicePath = local ? std::optional<QString>(local->path) : std::nullopt;
    if (!m_coverEvaluated || localPath != m_lastLocalPath || devicePath != m_lastLocalDevicePath || rt != m_lastRealtime) {
        m_lastLocalPath = localPath;
        m_lastLocalDevicePath = devicePath;
        m_lastRealtime = rt;
        refreshCover();
    }
    if (m_externalSource) scheduleBackgroundRefresh();
}

void MiniPlayerController::refreshCover() {
    m_coverEvaluated = true;
    MiniRules::CoverInputs in;
    in.externalSource = m_externalSource;
    in.artworkUrl = m_artworkUrl;
    in.hostTitle = hostTitle();
    if (m_deps.music && !m_externalSource) {
        in.local = m_deps.music->currentMusic();
        in.rt = m_deps.music->thirdPartyMusicInfo();
    }
    in.deviceBaseUrl = m_deps.deviceBaseUrl ? m_deps.deviceBaseUrl() : QString();
    in.fileExists = m_deps.fileExists;
    MiniRules::Cover cover = MiniRules::cover(in);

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
        clearRealtimeCache();
    }
    QStringList sources;
    for (const QString& candidate : std::as_const(cover.candidates)) sources << imageSourceFor(candidate);
    if (sources != m_coverSources) {
        m_coverSources = sources;
        emit coverChanged();
    }
}

void MiniPlayerController::clearRealtimeCache() {
    if (m_cachedArtworkUrl.isEmpty() && m_cachedArtworkIdentity.isEmpty()) return;
    qCDebug(lcUi).noquote() << QStringLiteral("MiniPlayer: 清除第三方封面缓存: ") + m_cachedArtworkUrl;
    m_cachedArtworkUrl.clear();
    m_cachedArtworkIdentity.clear();
}

QString MiniPlayerController::imageSourceFor(const QString& reference) {
    if (reference.startsWith(u"http")) return ArtworkImageProvider::imageSource(reference);
    if (reference.startsWith(u"assets/")) return QStringLiteral("qrc:/Vessany/") + reference;
    if (reference.startsWith(u'/')) return QUrl::fromLocalFile(reference).toString();
    // In-memory artwork: base64 after the last comma, white space removed.
    QString data = reference.mid(reference.lastIndexOf(u',') + 1);
    data.remove(QRegularExpression(QStringLiteral("\\s")));
    return QStringLiteral("data:image/png;base64,") + data;
}

void MiniPlayerController::scheduleBackgroundRefresh() {
    const QString key = MiniRules::backgroundCoverKey(m_artworkUrl, m_title);
    if (key == m_backgroundCoverKey) return;
    m_backgroundCoverKey = key;
    QTimer::singleShot(0, this, [this, key] {
        if (key == m_backgroundCoverKey) updateBackgroundFromCurrentCover();
    });
}

void MiniPlayerController::updateBackgroundFromCurrentCover() {
    const QString key = MiniRules::backgroundCoverKey(m_artworkUrl, m_title);
    if (key.isEmpty()) {
        clearDynamicBackground();
        return;
    }
    const QString reference = key.startsWith(u"widget:") ? m_artworkUrl.trimmed() : MiniRules::defaultCoverAsset(m_title);
    Async::startDetached(refreshDynamicBackground(reference, key), "mini player background");
}

QCoro::Task<> MiniPlayerController::refreshDynamicBackground(QString reference, QString key) {
    if (key != m_backgroundCoverKey || key == m_appliedBackgroundKey || key == m_pendingBackgroundKey) co_return;
    if (!m_deps.palette) co_return;
    const quint64 generation = ++m_backgroundGeneration;
    m_pendingBackgroundKey = key;
    QPointer<MiniPlayerController> self(this);
    std::optional<QList<QColor>> colors;
    try {
        colors = co_await m_deps.palette(reference, key);
    } catch (const std::exception& error) {
        qCDebug(lcUi).noquote() << QStringLiteral("MiniPlayer: palette failed: ") + QString::fromUtf8(error.what());
    }
    if (!self) co_return;
    if (m_pendingBackgroundKey == key) m_pendingBackgroundKey.clear();
    if (generation != m_backgroundGeneration || key != m_backgroundCoverKey) co_return;  // a newer cover won
    if (colors && !colors->isEmpty()) {
        const QColor next = MiniRules::blendWithDarkOverlay(colors->first());
        if (next == m_dynamicBackground && key == m_appliedBackgroundKey) co_return;
        m_dynamicBackground = next;
        m_appliedBackgroundKey = key;
        emit displayChanged();
    } else if (key != m_appliedBackgroundKey) {
        m_appliedBackgroundKey = key;  // keeps the previous colour
    }
}

void MiniPlayerController::clearDynamicBackground() {
    ++m_backgroundGeneration;
    m_pendingBackgroundKey.clear();
    if (m_dynamicBackground.isValid() || !m_appliedBackgroundKey.isEmpty()) {
        m_dynamicBackground = QColor();
        m_appliedBackgroundKey.clear();
        emit displayChanged();
    }
}

void MiniPlayerController::toast(const QString& text) {
    if (m_deps.toasts) m_deps.toasts->show(text);
}

void MiniPlayerController::reportConnectionError() {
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
    MusicProvider* music = m_deps.music;
    if (!music) co_return;
    MiniRules::PlayPauseInputs in;
    in.deviceReady = m_deps.deviceReady && m_deps.deviceReady();
    in.source = music->controlMetadataKeySource();
    in.songPath = music->controlSongPath();
    in.songName = music->controlSongName();
    if (const auto& rt = music->thirdPartyMusicInfo()) {
        in.realtimeTrackId = rt->trackId;
        in.realtimeIsKugouHifi = rt->isKugouHifi();
    }
    if (const auto& local = music->currentMusic()) in.localTrackId = local->trackId;
    in.wasPlaying = music->isPlaying();
    in.requiresConcreteControlSongPath = music->requiresConcreteControlSongPath();
    in.canRestartInactiveLocalTrack = music->canRestartInactiveLocalTrack();
    in.hasRequiredControlSongPath = music->hasRequiredControlSongPath();
    in.blockPause = in.wasPlaying && music->shouldBlockKugouHifiPauseCommand(in.source);
    in.shellRules = m_shellActions;
    const MiniRules::PlayPausePlan plan = MiniRules::planPlayPause(in);
    const QString tag = m_shellActions ? QStringLiteral("MainTabView: ") : QStringLiteral("MiniPlayer: ");

    switch (plan.action) {
    case MiniRules::Action::NotReady:
        reportConnectionError();
        co_return;
    case MiniRules::Action::MissingTarget:
        qCInfo(lcUi).noquote() << tag + QStringLiteral("酷狗 HiFi 播放目标缺失，已拦截空播放指令 (metadataKeySource=") +
                                      in.source + u')';
        if (m_shellActions) emit snackBarRequested(catalogue().neteaseSongIdMissingCannotPlay(), false);
        else toast(catalogue().neteaseSongIdMissingCannotPlay());
        co_return;
    case MiniRules::Action::IgnorePause:
        qCInfo(lcUi).noquote() << tag + QStringLiteral("酷狗 HiFi 首播等待确认中，忽略暂停指令");
        co_return;
    case MiniRules::Action::Pause:
    case MiniRules::Action::Play:
        break;
    }
    QPointer<MiniPlayerController> self(this);
    QPointer<MusicProvider> guardedMusic(music);
    const bool pause = plan.action == MiniRules::Action::Pause;
    bool accepted = false;
    try {
        accepted = pause ? co_await m_deps.commands.pause(in.source, plan.songName, plan.songPath)
                         : co_await m_deps.commands.play(plan.songName, plan.songPath, plan.trackId, plan.options);
    } catch (const std::exception& error) {
        if (guardedMusic) guardedMusic->setPlayingState(in.wasPlaying);
        if (self && !m_shellActions) toast(catalogue().webSocketError(QString::fromUtf8(error.what())));
        co_return;
    }
    if (!guardedMusic) co_return;
    if (accepted) {
        if (!pause) guardedMusic->prepareForPlaybackCommand();
        guardedMusic->setPlayingState(!pause);
        co_return;
    }
    if (self) {
        if (m_shellActions) reportFailure(QStringLiteral("操作失败"));
        else toast(catalogue().playFailed());
    }
    guardedMusic->setPlayingState(in.wasPlaying);
}

QCoro::Task<> MiniPlayerController::nextTask() {
    MusicProvider* music = m_deps.music;
    if (!music) co_return;
    if (!(m_deps.deviceReady && m_deps.deviceReady())) {
        reportConnectionError();
        co_return;
    }
    const QString path = music->canRestartInactiveLocalTrack() ? music->controlSongPath().value_or(QString()) : QString();
    QPointer<MiniPlayerController> self(this);
    bool accepted = false;
    try {
        accepted = co_await m_deps.commands.next(music->controlMetadataKeySource(), path);
    } catch (const std::exception& error) {
        if (!self) co_return;
        const QString text = QString::fromUtf8(error.what());
        if (m_shellActions) reportFailure(QStringLiteral("操作失败: ") + text);
        else toast(catalogue().webSocketError(text));
        co_return;
    }
    if (!self || accepted) co_return;
    if (m_shellActions) reportFailure(QStringLiteral("切换失败"));
    else toast(catalogue().playFailed());
}
