/*
 * Runs the measurement wizard around its sweeps: set-up stages, tone test, questions to the user,
 * failure, leaving with a draft, and restart. start() needs the services; it builds the recorder
 * and design runner and picks up a stored draft. Stages change through setStage(), which notifies
 * the page, while longer work runs as detached coroutines that check after a wait whether the
 * wizard still exists. Three flags, m_levelPreviewActive, m_levelApproved and
 * m_deviceMeasurementActive, record what the player has open and decide which cleanup call it
 * gets. They are lowered after the player has confirmed, so a failed cleanup can be tried again.
 */
#include "features/room_correction/wizard/room_measurement_wizard_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/room_correction/application/room_correction_design_runner.h"
#include "features/room_correction/data/room_measurement_recorder_backend.h"
#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include "presentation/screens/sound/sound_texts.h"

namespace Rules = RoomMeasurementWizardRules;
using Wizard = RoomMeasurementWizardController;

namespace {
// Indexed by the numeric value of Stage, so the order must match the enum; a new stage needs its
// name at the same place.
const char* const kStageNames[] = {"coverage", "channelSelection", "inputSetup", "preparation", "levelSetup",
                                   "positionReady", "left", "right", "combined", "measurementComplete",
                                   "processing", "complete", "failed"};
// Indexed by TonePhase in the same way.
const char* const kToneNames[] = {"idle", "left", "right", "combined", "completed", "error"};

// Disposal starts these and forgets them: nothing is left to show a failure to.
QCoro::Task<> ignoreCleanupFailure(QCoro::Task<ApiResult<SoundProcessingStatus>> cleanup) {
    const ApiResult<SoundProcessingStatus> reply = co_await std::move(cleanup);
    if (!reply.ok())
        qCWarning(lcUi).noquote() << "[RoomMeasurement] dispose cleanup did not complete: " + reply.error.message;
}
QCoro::Task<> stopQuietly(RoomMeasurementRecorderBackend& backend) { co_await backend.stopRecording(); }

// The page shows the name with its blanks tidied, as the dialogs do, and
// the glyph its kind calls for.
QVariantMap inputMap(const RoomMeasurementInput& input) {
    QVariantMap map = input.toMap();
    map.insert(QStringLiteral("displayName"), Rules::usbDisplayName(input));
    const Rules::InputGlyph glyph = Rules::inputGlyph(input);
    map.insert(QStringLiteral("glyphUsb"), glyph.usb);
    map.insert(QStringLiteral("glyphTint"), glyph.tint);
    return map;
}
}  // namespace

// Takes the player as a guarded pointer and uses nothing of the wizard, so it can finish after the
// wizard is gone.
QCoro::Task<> Wizard::discardQuietly(QPointer<SoundProcessingProvider> sound) {
    if (sound) co_await sound->discardCandidate();
}

Wizard::RoomMeasurementWizardController(QObject* parent) : QObject(parent) {}

Wizard::~RoomMeasurementWizardController() {
    // Set ahead of dropAll() and cancel(), so the flag already stands if either of them resumes a
    // coroutine.
    m_disposed = true;
    m_waits.dropAll();
    m_progressTimer.reset();
    m_toneChannelTimer.reset();
    m_toneFinishTimer.reset();
    m_tapTimer.reset();
    if (m_runner) m_runner->cancel();
    // Goes straight to the services' backend, because m_recorder is destroyed with the wizard
    // while this task may still be running. A destructor can't wait, hence the detached start.
    if (m_recording && m_services) Async::startDetached(stopQuietly(m_services->recorder()), "room measurement stop");
    if (m_sound) {
        // One cleanup call at most, chosen in the same order as in cleanUpPlayer(): an open
        // preview is cancelled, otherwise an approved level or a running measurement is finished.
        if (m_levelPreviewActive)
            Async::startDetached(ignoreCleanupFailure(m_sound->cancelMeasurementLevelPreview()), "room measurement cleanup");
        else if (m_levelApproved || m_deviceMeasurementActive)
            Async::startDetached(ignoreCleanupFailure(m_sound->finishMeasurement(true)), "room measurement cleanup");
        if (m_candidateStaged) Async::startDetached(discardQuietly(m_sound), "room candidate discard");
    }
}

void Wizard::setSound(SoundProcessingProvider* sound) {
    if (m_sound == sound) return;
    // Without this a replaced player would go on raising changed() here.
    if (m_sound) disconnect(m_sound, nullptr, this, nullptr);
    m_sound = sound;
    // The profile count and limit shown with the result come from the player.
    if (m_sound) connect(m_sound, &SoundProcessingProvider::changed, this, &Wizard::changed);
    emit bound();
}

void Wizard::setServices(RoomMeasurementServices* services) {
    if (m_services == services) return;
    m_services = services;
    emit bound();
}

void Wizard::start() {
    // A call before the services are set leaves m_started false, so a later call can still do the
    // work; after that, further calls do nothing.
    if (m_started || !m_services) return;
    m_started = true;
    m_recorder = std::make_unique<RoomMeasurementRecorder>(m_services->recorder(), m_services->clock());
    m_runner = std::make_unique<RoomCorrectionDesignRunner>(m_services->clock(), m_services->designSettings());
    // Taking the draft empties the slot, so it is resumed once. Leaving again stores a new one.
    std::optional<RoomMeasurementDraft> draft = m_services->takeDraft();
    if (!draft) return;
    m_combined = draft->channelMode == u"combined";
    // Positions count from 0, so the number completed is also the index of the next: after one
    // position, measuring goes on at index 1.
    m_positionIndex = draft->completedPositions;
    m_leftCaptures += draft->leftCaptures;
    m_rightCaptures += draft->rightCaptures;
    m_availableInputs = draft->inputs;
    m_selectedInput = draft->selectedInput;
    m_calibration = draft->calibration;
    m_detectingInput = false;
    // The input and calibration come from the draft, but the approved level doesn't, so the wizard
    // resumes at the tone test.
    setStage(Stage::levelSetup, 0.055);
}

void Wizard::launch(QCoro::Task<> task) { Async::startDetached(std::move(task), "room measurement wizard"); }


void Wizard::setStage(Stage stage, double progress) {
    m_stage = stage;
    m_progress = progress;
    notify();
}

QString Wizard::stageName() const { return QString::fromLatin1(kStageNames[int(m_stage)]); }
QString Wizard::toneTestPhase() const { return QString::fromLatin1(kToneNames[int(m_tonePhase)]); }

QString Wizard::soundFieldChannel() const {
    if (m_stage == Stage::right) return QStringLiteral("right");
    if (m_stage == Stage::combined) return QStringLiteral("combined");
    return QStringLiteral("left");
}

void Wizard::setChannelMode(const QString& mode) {
    const bool combined = mode == u"combined";
    if (combined == m_combined) return;
    m_combined = combined;
    notify();
}

// True while a sweep or the design has the stage; measuring, the tone test and a repeated design
// refuse to start then.
bool Wizard::busy() const {
    return m_stage == Stage::left || m_stage == Stage::right || m_stage == Stage::combined || m_stage == Stage::processing;
}

QVariantMap Wizard::selectedInputMap() const { return m_selectedInput ? inputMap(*m_selectedInput) : QVariantMap(); }

QVariantMap Wizard::findInput(bool usb) const {
    for (const auto& input : m_availableInputs)
        if (usb ? input.usb : input.builtIn) return inputMap(input);
    return {};
}

bool Wizard::canContinueInput() const {
    if (!m_selectedInput || !(m_selectedInput->builtIn || m_selectedInput->usb)) return false;
    // An input marked umik1 may not go on without its calibration; for other built-in or USB
    // inputs it is optional.
    return !(m_selectedInput->umik1 && !m_calibration);
}

QVariantMap Wizard::results() const { return m_results; }

QString Wizard::inputStatus() const {
    // With nothing selected, a default input stands in, so the tests below need no check of their
    // own.
    const RoomMeasurementInput input = m_selectedInput.value_or(RoomMeasurementInput{});
    const auto named = [&](const QString& hint) {
        return Rules::formatMicrophoneHint(hint, Rules::usbDisplayName(input), text(QStringLiteral("measurementUsbMicrophoneName")));
    };
    if (m_calibration) {
        const bool upright = m_calibration->orientation == MicrophoneCalibrationOrientation::Degrees90;
        return named(text(QStringLiteral("measurementCalibrationSummary"),
                          {m_calibration->serial, upright ? QStringLiteral("90°") : QStringLiteral("0°")}));
    }
    if (input.builtIn) return text(QStringLiteral("measurementPhoneMicrophone"));
    // Must come before the usb test: an input can have both marks, and the missing calibration
    // would then be hidden behind the plain "connected" text.
    if (input.umik1) return named(text(QStringLiteral("measurementCalibrationNotImported")));
    if (input.usb) return text(QStringLiteral("measurementUsbConnected"));
    return text(QStringLiteral("measurementUnsupportedInput"));
}

QString Wizard::text(const QString& key, const QVariantList& args) const {
    return SoundTexts::catalogueFor(m_localeName).message(key, args);
}

// Publishes the question for the page and suspends until answerDialog() delivers a reply. If the
// wizard goes away meanwhile, the caller gets an invalid QVariant, which reads as "no" through
// toBool().
QCoro::Task<QVariant> Wizard::ask(QVariantMap question) {
    QPointer<Wizard> self(this);
    m_dialog = question;
    emit dialogChanged();
    co_await QueuedSignalWait(this, &Wizard::dialogAnswered, &m_waits);
    if (!alive(self)) co_return QVariant();
    // Taking the answer out resets it, so a later question can't pick up an old reply.
    const QVariant answer = std::exchange(m_dialogAnswer, QVariant());
    m_dialog.clear();
    emit dialogChanged();
    co_return answer;
}

void Wizard::answerDialog(const QVariant& answer) {
    // With no question open, an answer is dropped instead of being kept for the next one.
    if (m_dialog.isEmpty()) return;
    m_dialogAnswer = answer;
    emit dialogAnswered();
}

// ---- set-up stages

void Wizard::continueAfterCoverage() {
    m_errorKey.clear();
    setStage(Stage::channelSelection, 0.02);
}

void Wizard::continueAfterChannelSelection() {
    // Set before setStage(), so the page already shows the search when the input stage appears.
    m_detectingInput = true;
    m_errorKey.clear();
    setStage(Stage::inputSetup, 0.03);
    launch(detectInput({}));
}

void Wizard::continueAfterPreparation() {
    // A level approved earlier still counts when the user comes back to this stage.
    m_tonePhase = m_levelApproved ? TonePhase::completed : TonePhase::idle;
    setStage(Stage::levelSetup, 0.05);
}

void Wizard::cancelToneTimers() {
    m_toneChannelTimer.reset();
    m_toneFinishTimer.reset();
}

// Leaves the player flags as they are: the player may still have the preview or measurement open,
// and the next cleanup has to try again.
void Wizard::showToneCleanupFailure(const QString& error) {
    qCWarning(lcUi).noquote() << "[RoomMeasurement] tone cleanup failed: " + error;
    m_tonePhase = TonePhase::error;
    m_errorKey = QStringLiteral("measurementVolumePreviewFailed");
    notify();
}

// Plays the level preview and lets two timers follow it: one moves the display from left to right
// when the channels play in turn, the other ends the test through finishToneTest(). The timers are
// started after the player has confirmed the start, so a refused preview leaves none behind.
QCoro::Task<> Wizard::runToneTest() {
    QPointer<Wizard> self(this);
    if (busy() || m_levelPreviewActive || !m_sound || !m_services) co_return;
    cancelToneTimers();
    // An approved level means that the player still has a session open, which has to end before a
    // new preview begins.
    if (m_levelApproved) {
        const auto reply = co_await m_sound->finishMeasurement(true);
        if (!alive(self)) co_return;
        if (!reply.ok()) {
            showToneCleanupFailure(reply.error.message);
            co_return;
        }
        m_levelApproved = false;
    }
    m_tonePhase = m_combined ? TonePhase::combined : TonePhase::left;
    m_errorKey.clear();
    notify();
    const bool started = co_await m_sound->startMeasurementLevelPreview();
    if (!alive(self)) co_return;
    if (!started) {
        m_tonePhase = TonePhase::error;
        m_errorKey = QStringLiteral("measurementVolumePreviewFailed");
        notify();
        co_return;
    }
    m_levelPreviewActive = true;
    const int duration = Rules::toneTestDurationMs(m_combined, m_sweepDurationMs);
    Clock& clock = m_services->clock();
    if (!m_combined) {
        m_toneChannelTimer = clock.createTimer(this);
        m_toneChannelTimer->setSingleShot(true);
        connect(m_toneChannelTimer.get(), &ClockTimer::timeout, this, [this] {
            // A tick after the preview has ended must not put the display back to "right".
            if (!m_levelPreviewActive) return;
            m_tonePhase = TonePhase::right;
            notify();
        });
        m_toneChannelTimer->start(Rules::toneLeftPartMs(duration));
    }
    m_toneFinishTimer = clock.createTimer(this);
    m_toneFinishTimer->setSingleShot(true);
    connect(m_toneFinishTimer.get(), &ClockTimer::timeout, this, [this] { launch(finishToneTest()); });
    m_toneFinishTimer->start(duration);
    notify();
}

QCoro::Task<> Wizard::finishToneTest() {
    QPointer<Wizard> self(this);
    if (!m_levelPreviewActive) co_return;
    // Timers go on the next turn: this may run from the finish timer's own signal.
    if (m_toneChannelTimer) m_toneChannelTimer.release()->deleteLater();
    if (m_toneFinishTimer) m_toneFinishTimer.release()->deleteLater();
    const bool confirmed = co_await m_sound->confirmMeasurementLevelPreview();
    if (!alive(self)) co_return;
    if (confirmed) {
        m_levelPreviewActive = false;
        m_levelApproved = true;
        m_tonePhase = TonePhase::completed;
        notify();
        co_return;
    }
    // A preview that couldn't be confirmed is still open on the player, so it is cancelled. If
    // that fails as well, m_levelPreviewActive stays true and a later cleanup cancels it again.
    const auto cancel = co_await m_sound->cancelMeasurementLevelPreview();
    if (!alive(self)) co_return;
    if (!cancel.ok()) {
        showToneCleanupFailure(cancel.error.message);
        co_return;
    }
    m_levelPreviewActive = false;
    m_tonePhase = TonePhase::error;
    m_errorKey = QStringLiteral("measurementVolumePreviewFailed");
    notify();
}

void Wizard::continueAfterToneTest() {
    // Measuring needs a confirmed level, and the preview must be over before a sweep starts.
    if (!m_levelApproved || m_levelPreviewActive) return;
    setStage(Stage::positionReady, 0.06);
}

// Ends whatever the flags say is open on the player and returns the error text, or nothing on
// success or without a player. It touches no member after its wait and changes no flag; callers
// check that the wizard still exists and then clear the flags themselves.
QCoro::Task<std::optional<QString>> Wizard::cleanUpPlayer() {
    if (!m_sound) co_return std::nullopt;
    if (m_levelPreviewActive) {
        const auto reply = co_await m_sound->cancelMeasurementLevelPreview();
        if (!reply.ok()) co_return reply.error.message;
    } else if (m_levelApproved || m_deviceMeasurementActive) {
        const auto reply = co_await m_sound->finishMeasurement(true);
        if (!reply.ok()) co_return reply.error.message;
    }
    co_return std::nullopt;
}

QCoro::Task<> Wizard::stopToneTest() {
    QPointer<Wizard> self(this);
    cancelToneTimers();
    const std::optional<QString> failure = co_await cleanUpPlayer();
    if (!alive(self)) co_return;
    if (failure) {
        showToneCleanupFailure(*failure);
        co_return;
    }
    // Reached after a successful cleanup, so the three flags match a player with nothing left
    // open.
    m_levelPreviewActive = m_levelApproved = m_deviceMeasurementActive = false;
    m_tonePhase = TonePhase::idle;
    setStage(Stage::preparation, 0.04);
}

// ---- measuring


QCoro::Task<bool> Wizard::stopLocalWork() {
    QPointer<Wizard> self(this);
    m_progressTimer.reset();
    cancelToneTimers();
    if (!m_recording) co_return true;
    co_await m_recorder->stop();
    if (!alive(self)) co_return false;
    m_recording = false;
    co_return true;
}

QCoro::Task<> Wizard::fail(QString error) {
    QPointer<Wizard> self(this);
    qCWarning(lcUi).noquote() << "[RoomMeasurement] failed: " + error;
    // The recorder stops before the player is cleaned up, and the failed stage comes last, so the
    // error page appears when both attempts are over.
    if (!co_await stopLocalWork()) co_return;
    // Read before the wait, so that the flags cleared below belong to the state the cleanup
    // started from.
    const bool preview = m_levelPreviewActive;
    const bool measuring = m_levelApproved || m_deviceMeasurementActive;
    const std::optional<QString> cleanup = co_await cleanUpPlayer();
    if (!alive(self)) co_return;
    // A failed cleanup is logged and the flags stay up, but the user still gets to the failed
    // stage with the first error, not this one.
    if (cleanup) {
        qCWarning(lcUi).noquote() << "[RoomMeasurement] failure cleanup did not complete: " + *cleanup;
    } else if (preview) {
        m_levelPreviewActive = false;
    } else if (measuring) {
        m_levelApproved = m_deviceMeasurementActive = false;
    }
    m_errorKey = Rules::friendlyErrorKey(error);
    m_sweepProgress = 0;
    setStage(Stage::failed, 0);
}

QCoro::Task<> Wizard::askToExit() {
    QPointer<Wizard> self(this);
    // Counts positions with a capture on both sides; a position broken off halfway isn't included.
    const int completed = int(std::min(m_leftCaptures.size(), m_rightCaptures.size()));
    const QString message = completed == 0 ? text("measurementExitEmptyDescription")
                                           : text("measurementExitSavedDescription", {completed});
    const QVariant leave = co_await ask({{"kind", "confirm"}, {"destructive", true}, {"name", "exit"}, {"title", text("measurementExitTitle")},
                                         {"message", message}, {"cancel", text("measurementContinueMeasuring")},
                                         {"confirm", text("measurementExitToCalibration")}});
    // Checks for the wizard first, then the answer; a dismissed question without a value means
    // staying.
    if (alive(self) && leave.toBool()) co_await exitPreservingDraft(completed);
}

QCoro::Task<> Wizard::exitPreservingDraft(int completed) {
    QPointer<Wizard> self(this);
    // Raised before the recorder stops, so a sweep still waiting ends as cancelled and doesn't
    // report the stopped recording as an error.
    m_cancelRequested = true;
    if (!co_await stopLocalWork()) co_return;
    const bool preview = m_levelPreviewActive;
    const std::optional<QString> cleanup = co_await cleanUpPlayer();
    if (!alive(self)) co_return;
    if (cleanup) {
        qCWarning(lcUi).noquote() << "[RoomMeasurement] exit cleanup failed: " + *cleanup;
        // The wizard stays open with its captures, so the user can try to leave again.
        emit snackRequested(QStringLiteral("roomMeasurementFailed"));
        co_return;
    }
    if (preview) m_levelPreviewActive = false;
    m_levelApproved = m_deviceMeasurementActive = false;
    if (completed >= 1 && m_selectedInput) {
        // Leaving during the second position keeps one capture for each side and a count of 1, so
        // the next wizard continues with that second position.
        m_services->storeDraft(RoomMeasurementDraft{channelMode(), std::clamp(completed, 0, 2),
                                                    m_leftCaptures.mid(0, completed), m_rightCaptures.mid(0, completed),
                                                    m_availableInputs, *m_selectedInput, m_calibration});
    } else {
        m_services->storeDraft(std::nullopt);
    }
    emit closeRequested(false);
}

QCoro::Task<> Wizard::restartWizard() {
    QPointer<Wizard> self(this);
    // The draft goes first, so even a restart that stops at a failed cleanup leaves nothing to
    // resume.
    if (m_services) m_services->storeDraft(std::nullopt);
    cancelToneTimers();
    m_tapTimer.reset();
    m_diagnosticsTaps = 0;
    const std::optional<QString> cleanup = co_await cleanUpPlayer();
    if (!alive(self)) co_return;
    if (cleanup) {
        qCWarning(lcUi).noquote() << "[RoomMeasurement] restart cleanup failed: " + *cleanup;
        m_errorKey = QStringLiteral("roomMeasurementFailed");
        notify();
        co_return;
    }
    // The candidate must go before the state below is cleared; without the discard the player
    // would keep a design whose captures are gone.
    if (m_candidateStaged && m_sound) {
        co_await m_sound->discardCandidate();
        if (!alive(self)) co_return;
        m_candidateStaged = false;
    }
    m_leftCaptures.clear();
    m_rightCaptures.clear();
    m_positionIndex = 0;
    m_sweepProgress = 0;
    m_errorKey.clear();
    m_generationTimedOut = m_levelPreviewActive = m_levelApproved = m_deviceMeasurementActive = false;
    m_importingCalibration = m_inputDiagnosticsUnlocked = m_saving = false;
    m_detectingInput = true;
    m_tonePhase = TonePhase::idle;
    m_availableInputs.clear();
    m_selectedInput.reset();
    m_calibration.reset();
    m_report.reset();
    m_results.clear();
    m_defaultProfileName.clear();
    m_combined = false;
    // Last, because it sends the notification: the page then sees a fully reset wizard.
    setStage(Stage::coverage, 0);
}

void Wizard::handleStageBack() {
    switch (m_stage) {
    case Stage::channelSelection: setStage(Stage::coverage, 0); return;
    case Stage::inputSetup: setStage(Stage::channelSelection, 0.02); return;
    case Stage::preparation: setStage(Stage::inputSetup, 0.03); return;
    // A tone may still be playing, so the stage changes inside stopToneTest() once the player has
    // stopped; if that fails, the user stays here with an error.
    case Stage::levelSetup: launch(stopToneTest()); return;
    // The approved level is kept, so the user can go forward again without another tone test.
    case Stage::positionReady: setStage(Stage::levelSetup, 0.05); return;
    default:
        // Sends an empty value, unlike the false sent after a finished exit. While a save is under
        // way, going back does nothing.
        if (!m_saving) emit closeRequested(QVariant());
    }
}

// ---- design and staging

void Wizard::retryReportGeneration() {
    // The runner is asked as well as the stage, since a run can still be active after the stage
    // has left processing.
    if (busy() || !m_runner || m_runner->isRunning()) return;
    m_errorKey.clear();
    // generate() accepts no other stage, so the wizard has to be put back here first.
    setStage(Stage::measurementComplete, 0.84);
    launch(generate());
}

void Wizard::retry() {
    // The captures are still good after a timeout, so the design alone is repeated; other failures
    // start over.
    if (m_generationTimedOut) retryReportGeneration();
    else restart();
}
#include "moc_room_measurement_wizard_controller.cpp"
