/*
 * Handles taps on the home display rail and decodes VU previews ahead of their sheet. A tap enters
 * through select(), which either switches the page directly or opens a flow whose flag blocks
 * further taps until that flow ends. The waiting work runs as detached coroutines, so they hold
 * QPointers and check them after each wait. The warm-up goes one picture at a time:
 * advanceWarmUp() publishes a source and vuPreviewDecoded() must answer before the next. The VU
 * flow and the warm-up exclude each other, and endVu() starts the warm-up again.
 */
#include "presentation/screens/home/home_player_display_controller.h"
#include "presentation/widgets/app_clock.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/async/timed_task.h"
#include "core/log/log_categories.h"
#include "domain/playback/player_display_style_rules.h"
#include <algorithm>
#include <cmath>

HomePlayerDisplayController::HomePlayerDisplayController(QObject* parent) : HomePlayerDisplayController(AppClock::forPages(), parent) {}

// The default loader reads m_playerDisplay when it is called, not when it is built, so a display
// set after construction is still found.
HomePlayerDisplayController::HomePlayerDisplayController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock), m_vuStyleLoader([this](QString* error) -> std::optional<QList<VuDisplayStyle>> {
          // The player display listed the bundled styles once at start-up; an empty list means that failed.
          if (m_playerDisplay && !m_playerDisplay->appVuStyles().isEmpty()) return m_playerDisplay->appVuStyles();
          if (error) *error = m_playerDisplay ? QStringLiteral("VU previews not loaded") : QStringLiteral("no player display");
          return std::nullopt;
      }) {}

void HomePlayerDisplayController::setServices(HomeScreenServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit servicesChanged();
}

void HomePlayerDisplayController::setPlayerDisplay(DevicePlayerDisplay* display) {
    if (m_playerDisplay == display) return;
    m_playerDisplay = display;
    // The kept list came from the previous display; dropping it makes the next load ask the new
    // one.
    m_vuStyles.reset();
    emit servicesChanged();
}

void HomePlayerDisplayController::setHomeOnTop(bool onTop) {
    if (m_homeOnTop == onTop) return;
    m_homeOnTop = onTop;
    emit homeOnTopChanged();
}

QString HomePlayerDisplayController::pageLabelKey(DevicePlayerDisplayMode mode) {
    switch (mode) {
    case DevicePlayerDisplayMode::player: return QStringLiteral("devicePlaybackScreen");
    case DevicePlayerDisplayMode::playerVinyl: return QStringLiteral("screensaverStyleVinylRecord");
    case DevicePlayerDisplayMode::playerAlbum: return QStringLiteral("playbackDisplayAlbum");
    case DevicePlayerDisplayMode::playerEncyclopedia: return QStringLiteral("playbackDisplayEncyclopedia");
    case DevicePlayerDisplayMode::spectrum: return QStringLiteral("spectrum");
    case DevicePlayerDisplayMode::vuMeter: return QStringLiteral("vuMeterOnDevice");
    case DevicePlayerDisplayMode::lyrics: return QStringLiteral("lyrics");
    case DevicePlayerDisplayMode::artLyrics: return QStringLiteral("artLyrics");
    case DevicePlayerDisplayMode::artLyricsFloating: return QStringLiteral("screensaverFloatingLyric");
    case DevicePlayerDisplayMode::artLyricsSpatial: return QStringLiteral("screensaverSpatialLyric");
    }
    // Reached only by a value outside the listed cases, which gets an empty key.
    return {};
}

std::optional<DevicePlayerDisplayMode> HomePlayerDisplayController::modeNamed(const QString& name) {
    using M = DevicePlayerDisplayMode;
    // A mode can be reached by name only if it is in this list. The match is exact and
    // case-sensitive: "spectrum" is compared with the text "DevicePlayerDisplayMode.spectrum".
    for (M mode : {M::player, M::playerAlbum, M::playerVinyl, M::playerEncyclopedia, M::lyrics, M::artLyrics,
                   M::artLyricsFloating, M::artLyricsSpatial, M::spectrum, M::vuMeter}) {
        if (textOf(mode) == QStringLiteral("DevicePlayerDisplayMode.") + name) return mode;
    }
    return std::nullopt;
}

void HomePlayerDisplayController::select(const QString& name) {
    const auto mode = modeNamed(name);
    if (!mode || !m_services) return;
    if (*mode == DevicePlayerDisplayMode::player) {
        if (m_openingPlayback) return;
        // Set before the coroutine starts, because it runs at once up to its first wait and may
        // already call endPlayback() there, for instance without a display target. Setting the
        // flag afterwards would leave it stuck and block later taps.
        m_openingPlayback = true;
        emit flowsChanged();
        Async::startDetached(runPlaybackStyles(), "home playback display styles");
        return;
    }
    if (*mode == DevicePlayerDisplayMode::vuMeter) {
        if (m_openingVu) return;
        // Taken at the tap, so that anything arriving later can be checked against the player the
        // user meant.
        const auto binding = m_services->captureVuBinding();
        if (!binding) {
            emit snackRequested(QStringLiteral("deviceNotConnectedError"));
            return;
        }
        m_openingVu = true;
        m_vuBinding = binding;
        emit flowsChanged();
        // The sheet decodes its own pictures now; the warm-up resumes after it.
        if (m_warming) stopWarmUp(false);
        // Unknown capabilities go to the sheet as well; it can still fall back to the older page
        // through vuStylesClosed(true).
        const auto capabilities = m_services->knownCapabilities();
        // Known not to list VU styles: the older VU page at once.
        if (capabilities && !capabilities->supportsHttpVuDisplayStylesV1())
            Async::startDetached(runOlderVuPage(*binding), "home older VU page");
        else
            emit vuStylesRequested();
        return;
    }
    showPage(name);
}

void HomePlayerDisplayController::showPage(const QString& name) {
    const auto mode = modeNamed(name);
    if (!mode || !m_services) return;
    // Either connection is enough to try; the tap is refused only when both are down.
    if (!m_services->isDeviceReady() && !m_services->isRealtimeConnected()) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), {});
        return;
    }
    Async::startDetached(runPage(*mode), "home display page");
}

QCoro::Task<> HomePlayerDisplayController::runPage(DevicePlayerDisplayMode mode) {
    // The controller may be destroyed during the wait, and touching a member or emitting after
    // that would be invalid.
    QPointer<HomePlayerDisplayController> self(this);
    const Outcome<> shown = co_await m_services->showPlayerDisplay(mode);
    if (!self) co_return;
    if (shown.ok())
        emit toastRequested(QStringLiteral("deviceNowDisplaying"), pageLabelKey(mode));
    else
        emit toastRequested(QStringLiteral("operationFailedRetry"), {});
}

QCoro::Task<> HomePlayerDisplayController::runPlaybackStyles() {
    QPointer<HomePlayerDisplayController> self(this);
    // Tracked apart from self, since the services object can go away, or be replaced in
    // m_services, while this controller lives on.
    QPointer<HomeScreenServices> services = m_services;
    const auto target = services->displayTarget();
    if (!target) {
        emit toastRequested(QStringLiteral("deviceNotConnectedError"), {});
        endPlayback();
        co_return;
    }
    std::optional<ServiceCapabilities> capabilities = services->knownCapabilities();
    if (!capabilities) {
        // Two levels tell the failures apart: an empty outer optional means the time ran out, an
        // empty inner one means the probe answered without capabilities.
        std::optional<std::optional<ServiceCapabilities>> probed;
        probed = co_await Async::withTimeout(services->probeCapabilities(), m_clock, kCapabilityProbeTimeoutMs);
        if (!self) co_return;
        const bool failed = !probed || !*probed;
        if (failed)
            qCCritical(lcUi).noquote() << QStringLiteral("[HomeScreen] 查询播放显示样式能力失败: ") +
                                              (probed ? QStringLiteral("probe failed") : QStringLiteral("timed out"));
        // The user moved on, or another player is current: end without a word.
        if (!services || services->displayTarget() != target || !m_homeOnTop) {
            endPlayback();
            co_return;
        }
        // Tested after the check above, so a failed probe is logged in any case but shown only to
        // a user who is still on Home with the same player.
        if (failed) {
            emit toastRequested(QStringLiteral("playbackDisplayCapabilityFailed"), {});
            endPlayback();
            co_return;
        }
        // Both levels hold a value here, because failed covered either being empty.
        capabilities = **probed;
    }
    if (capabilities->supportsHttpPlayerDisplayStylesV1()) {
        // The flow ends when the sheet closes.
        emit playbackStylesRequested();
        co_return;
    }
    // The flow ends before the plain page is shown. showPage() is used since select("player")
    // would begin this same flow again.
    endPlayback();
    showPage(QStringLiteral("player"));
}

void HomePlayerDisplayController::playbackStylesClosed() { endPlayback(); }

void HomePlayerDisplayController::vuStylesClosed(bool openOlderPage) {
    if (!m_openingVu) return;
    // The flow stays open while the older page is requested; runOlderVuPage() ends it. If the
    // player changed while the sheet was open, nothing is sent and the flow just ends.
    if (openOlderPage && m_services && m_vuBinding && m_services->isVuBindingCurrent(*m_vuBinding)) {
        Async::startDetached(runOlderVuPage(*m_vuBinding), "home older VU page");
        return;
    }
    endVu();
}

// The binding is passed by value because endVu() clears m_vuBinding before the last comparison
// needs it.
QCoro::Task<> HomePlayerDisplayController::runOlderVuPage(VuDisplayDeviceBinding binding) {
    QPointer<HomePlayerDisplayController> self(this);
    QPointer<HomeScreenServices> services = m_services;
    const PlayerDisplayResult result = co_await services->showPlayerDisplayResult(DevicePlayerDisplayMode::vuMeter);
    if (!self) co_return;
    // Comes before the binding check, so the flow is released even when the player has changed and
    // the result goes unreported.
    endVu();
    if (!services || !services->isVuBindingCurrent(binding)) co_return;
    switch (result) {
    case PlayerDisplayResult::submitted: emit toastRequested(QStringLiteral("playbackDisplaySubmitted"), {}); break;
    case PlayerDisplayResult::unsupported: emit toastRequested(QStringLiteral("deviceFirmwareTooOldForFeature"), {}); break;
    case PlayerDisplayResult::failed: emit toastRequested(QStringLiteral("operationFailedRetry"), {}); break;
    }
}

void HomePlayerDisplayController::endPlayback() {
    if (!m_openingPlayback) return;
    m_openingPlayback = false;
    emit flowsChanged();
}

void HomePlayerDisplayController::endVu() {
    m_vuBinding.reset();
    if (!m_openingVu) return;
    m_openingVu = false;
    emit flowsChanged();
    // Must follow the clearing of m_openingVu, since warmVuPreviews() returns early while that
    // flag is set.
    warmVuPreviews();
}

// Hiding Home interrupts a running warm-up. Showing it again only announces the change;
// warmVuPreviews() has to be called to start over.
void HomePlayerDisplayController::setHomeVisible(bool visible) {
    if (m_homeVisible == visible) return;
    m_homeVisible = visible;
    if (!visible && m_warming) stopWarmUp(false);
    emit warmUpChanged();
}

void HomePlayerDisplayController::setScreenWidth(double width) {
    if (m_screenWidth == width) return;
    m_screenWidth = width;
    emit warmUpChanged();
}

void HomePlayerDisplayController::setDevicePixelRatio(double ratio) {
    if (m_devicePixelRatio == ratio) return;
    m_devicePixelRatio = ratio;
    emit warmUpChanged();
}

double HomePlayerDisplayController::vuTileWidth(double screenWidth) {
    if (!std::isfinite(screenWidth)) screenWidth = 1;
    // Takes 40 and 10 off the width and halves the rest: 390 gives 170, and 640 or more gives 295.
    // Widths too small for that, and non-finite ones, end at 1.
    return std::max(1.0, (std::clamp(screenWidth, 1.0, 640.0) - 40 - 10) / 2);
}

int HomePlayerDisplayController::previewDecodeWidth(double screenWidth, double devicePixelRatio) {
    return PlayerDisplayStyleRules::previewDecodeWidth(vuTileWidth(screenWidth), devicePixelRatio);
}

void HomePlayerDisplayController::setVuStyleLoader(VuStyleLoader loader) {
    m_vuStyleLoader = std::move(loader);
    m_vuStyles.reset();
}

std::optional<QList<VuDisplayStyle>> HomePlayerDisplayController::loadVuPreviewAssets(QString* error) {
    // Only a successful listing is kept. The error text is written by the loader alone, so an
    // answer from the kept list leaves it untouched.
    if (!m_vuStyles && m_vuStyleLoader) m_vuStyles = m_vuStyleLoader(error);
    return m_vuStyles;
}

void HomePlayerDisplayController::warmVuPreviews() {
    if (m_warming || m_warmed || !m_homeVisible || m_openingVu) return;
    QString error;
    const auto styles = loadVuPreviewAssets(&error);
    if (!styles) {
        qCWarning(lcUi).noquote() << QStringLiteral("[HomeScreen] VU预览列表预加载失败: ") + error;
        return;
    }
    m_warming = true;
    m_warmList = *styles;
    // One before the first entry, because advanceWarmUp() increments before it reads.
    m_warmIndex = -1;
    advanceWarmUp();
}

void HomePlayerDisplayController::vuPreviewDecoded(const QString& source, bool ok, const QString& error) {
    // Drops late answers: after a stop m_warming is false, and after a restart the source has to
    // match the current one.
    if (!m_warming || source != m_warmSource) return;
    // A picture that fails is logged and skipped, so one bad file doesn't end the warm-up. The
    // duplicate check matters because an interrupted run begins again at the first picture.
    if (!ok)
        qCWarning(lcUi).noquote() << QStringLiteral("[HomeScreen] VU预览预加载失败: ") + error;
    else if (!m_warmedSources.contains(source))
        m_warmedSources << source;
    advanceWarmUp();
}

void HomePlayerDisplayController::advanceWarmUp() {
    if (!m_homeVisible || m_openingVu) return stopWarmUp(false);
    // With 3 styles, index 3 ends the run as done. An empty list also counts as done, since the
    // first increment gives 0 >= 0.
    if (++m_warmIndex >= m_warmList.size()) return stopWarmUp(true);
    m_warmSource = QStringLiteral("qrc:/") + m_warmList.at(m_warmIndex).assetPath;
    emit warmUpChanged();
}

void HomePlayerDisplayController::stopWarmUp(bool done) {
    m_warming = false;
    // Once true it stays true, so a later interruption can't cause a second full run.
    // m_warmedSources is left alone here, as Home still holds those pictures.
    m_warmed = m_warmed || done;
    m_warmList.clear();
    m_warmIndex = -1;
    m_warmSource.clear();
    emit warmUpChanged();
}
#include "moc_home_player_display_controller.cpp"
