/*
 * Turns the provider's sound state into the texts and flags of the overview page, and asks the
 * provider for fresh state at intervals. A change of provider, locale or provider state ends in
 * rebuild(), which replaces one cached view and announces it; the getters read that cache.
 * Refreshing is a separate path: start() arms a timer, refreshVisibleStatus() awaits the provider,
 * and new state comes back through the provider's changed signal. The refresh coroutines can
 * outlast the page, so they hold both objects through guarded pointers.
 */
#include "presentation/screens/sound/sound_optimization_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "presentation/screens/sound/sound_texts.h"
#include "presentation/widgets/app_clock.h"
#include "providers/sound_processing_provider.h"

namespace {
// Mode names compared with eqActiveMode; with PEQ support, a value equal to neither leaves both
// equalizer cards inactive.
const QString kGraphic = QStringLiteral("graphic");
const QString kParametric = QStringLiteral("parametric");
}  // namespace

SoundOptimizationController::SoundOptimizationController(QObject* parent) : SoundOptimizationController(AppClock::forPages(), parent) {}

SoundOptimizationController::SoundOptimizationController(Clock& clock, QObject* parent)
    : QObject(parent), m_clock(clock) {}

SoundOptimizationController::~SoundOptimizationController() = default;

void SoundOptimizationController::setSound(SoundProcessingProvider* sound) {
    if (m_sound == sound) return;
    // Drops only the connection to the old provider; a default or already broken handle makes this
    // a harmless no-op, so the first call needs no special case.
    disconnect(m_soundConnection);
    m_sound = sound;
    if (m_sound)
        m_soundConnection = connect(m_sound, &SoundProcessingProvider::changed, this, &SoundOptimizationController::rebuild);
    emit soundChanged();
    rebuild();
}

void SoundOptimizationController::setLocaleName(const QString& name) {
    if (m_localeName == name) return;
    m_localeName = name;
    rebuild();
}

void SoundOptimizationController::setOnTop(bool onTop) {
    if (m_onTop == onTop) return;
    m_onTop = onTop;
    emit refreshInputsChanged();
    // Back on top (a room wizard or an editor closed over it): what they changed, read at once.
    if (onTop && m_started) refreshVisibleStatus();
}

void SoundOptimizationController::setInForeground(bool foreground) {
    if (m_inForeground == foreground) return;
    m_inForeground = foreground;
    emit refreshInputsChanged();
    if (foreground && m_started) refreshVisibleStatus();  // one at once on return
}

SoundOptimizationController::View SoundOptimizationController::viewOf(
    const SoundProcessingState& state, const std::optional<RoomCorrectionProfileSummary>& activeRoom,
    const MessageCatalogue& s) {
    View v;
    v.processingActive = state.processingActive();
    v.title = s.message(v.processingActive ? QStringLiteral("soundProcessingActive") : QStringLiteral("soundProcessingTransparent"));

    const bool graphicMode = state.eqActiveMode == kGraphic;
    // The order of insertion is the order in the status line: room correction first, then the
    // equalizer, joined by a middle dot when both are active.
    QStringList names;
    if (state.roomCorrectionActive) names << s.message(QStringLiteral("roomCorrection"));
    if (state.toneEqActive) {
        if (!state.peqSupported) names << s.message(QStringLiteral("toneEqualizer"));
        else names << s.message(graphicMode ? QStringLiteral("graphicEqualizer") : QStringLiteral("parametricEqualizer"));
    }
    // The first match wins: a running measurement hides a bypass reason, and either hides the list
    // of active features, so the line says why sound is bypassed before what is applied.
    if (state.roomMeasurementActive) v.status = s.message(QStringLiteral("roomMeasurementBypass"));
    else if (state.bypassReason == SoundProcessingState::kBypassHighSampleRate) v.status = s.message(QStringLiteral("soundHighSampleRateBypass"));
    else if (state.bypassReason == SoundProcessingState::kBypassFormat) v.status = s.message(QStringLiteral("soundFormatBypass"));
    else if (v.processingActive) v.status = s.message(QStringLiteral("soundProcessingApplying"), {names.join(QStringLiteral(" · "))});
    else v.status = s.message(QStringLiteral("soundProcessingTransparentDescription"));

    v.roomEnabled = state.roomCorrectionEnabled;
    if (state.roomCorrectionEnabled) {
        // A missing profile and a name made only of spaces both give an empty string here, which
        // the next statement replaces with a generic text.
        const QString name = activeRoom ? activeRoom->name.trimmed() : QString();
        v.roomSubtitle = s.message(QStringLiteral("soundFeatureEnabledDetail"),
                                   {name.isEmpty() ? s.message(QStringLiteral("lowFrequencyRoomOptimization")) : name});
    } else {
        v.roomSubtitle = s.message(QStringLiteral("roomCorrectionOverviewDescription"));
    }

    v.peqSupported = state.peqSupported;
    v.toneEnabled = state.toneEqEnabled;
    const bool named = !state.eqPresetName.trimmed().isEmpty();
    // Without PEQ support there is a single tone card, and the parametric fields keep their
    // defaults: an empty subtitle and false.
    if (state.peqSupported) {
        v.toneTitle = s.message(QStringLiteral("graphicEqualizer"));
        v.toneSubtitle = graphicMode && named ? state.eqPresetName : s.message(QStringLiteral("eqDeviceLibrary"));
        v.toneActive = state.toneEqEnabled && graphicMode;
        const bool parametricMode = state.eqActiveMode == kParametric;
        v.parametricSubtitle = parametricMode && named ? state.eqPresetName : s.message(QStringLiteral("eqDeviceLibrary"));
        v.parametricActive = state.toneEqEnabled && parametricMode;
    } else {
        v.toneTitle = s.message(QStringLiteral("toneEqualizer"));
        v.toneSubtitle = state.toneEqEnabled
                             ? s.message(QStringLiteral("soundFeatureEnabledDetail"),
                                         {SoundTexts::tonePresetLabelFor(s, state.toneEqBands)})
                             : s.message(QStringLiteral("toneEqOverviewDescription"));
        v.toneActive = state.toneEqEnabled;
    }
    return v;
}

void SoundOptimizationController::rebuild() {
    // A provider that is unset or already destroyed is shown as a default state with no room
    // profile.
    const SoundProcessingState state = m_sound ? m_sound->state() : SoundProcessingState{};
    const auto room = m_sound ? m_sound->activeRoomProfile() : std::nullopt;
    m_view = viewOf(state, room, SoundTexts::catalogueFor(m_localeName));
    emit viewChanged();
}

void SoundOptimizationController::start() {
    // Repeated calls do nothing, so there is one timer; the flag also lets setOnTop() and
    // setInForeground() refresh on return.
    if (m_started) return;
    m_started = true;
    refreshVisibleStatus();
    // The timer keeps ticking while the page is covered or the app is in the background;
    // refreshVisibleStatus() drops those ticks.
    m_timer = m_clock.createTimer();
    connect(m_timer.get(), &ClockTimer::timeout, this, &SoundOptimizationController::refreshVisibleStatus);
    m_timer->start(kRefreshIntervalMs);
}

void SoundOptimizationController::refreshVisibleStatus() {
    // A tick during a running refresh is dropped, not queued: if one takes 5 s, the ticks at 2 s
    // and 4 s do nothing and the one at 6 s asks again.
    if (!m_sound || !m_inForeground || !m_onTop || m_refreshing) return;
    m_refreshing = true;
    emit refreshingChanged();
    // The pointers are passed as parameters because the coroutine frame keeps copies of them;
    // captures would live in the temporary lambda and dangle after the first suspension.
    Async::startDetached([](QPointer<SoundOptimizationController> self, QPointer<SoundProcessingProvider> sound) -> QCoro::Task<> {
        if (sound) co_await sound->refresh();
        // The controller may have been destroyed during the await, so no member is touched before
        // this check.
        if (!self) co_return;
        self->m_refreshing = false;
        emit self->refreshingChanged();
    }(this, m_sound), "sound overview refresh");
}

// Leaves m_refreshing alone, so it can overlap a timed refresh, and it reports the end even
// without a provider, so the page's indicator is not left waiting.
void SoundOptimizationController::pullRefresh() {
    Async::startDetached([](QPointer<SoundOptimizationController> self, QPointer<SoundProcessingProvider> sound) -> QCoro::Task<> {
        if (sound) co_await sound->refresh();
        if (self) emit self->pullRefreshFinished();
    }(this, m_sound), "sound overview pull refresh");
}

QString SoundOptimizationController::toneCardRoute() const {
    return m_view.peqSupported ? QStringLiteral("ParametricEqualizerScreen") : QStringLiteral("ToneEqualizerScreen");
}
#include "moc_sound_optimization_controller.cpp"
