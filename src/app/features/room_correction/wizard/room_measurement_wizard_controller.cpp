#include "features/room_correction/wizard/room_measurement_wizard_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/room_correction/application/room_correction_design_runner.h"
#include "features/room_correction/data/microphone_calibration_file.h"
#include "features/room_correction/data/room_measurement_recorder_backend.h"
#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include "presentation/screens/sound/sound_texts.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <cmath>

namespace Rules = RoomMeasurementWizardRules;
using Wizard = RoomMeasurementWizardController;

namespace {
const char* const kStageNames[] = {"coverage", "channelSelection", "inputSetup", "preparation", "levelSetup",
                                   "positionReady", "left", "right", "combined", "measurementComplete",
                                   "processing", "complete", "failed"};
const char* const kToneNames[] = {"idle", "left", "right", "combined", "completed", "error"};

// Disposal starts these and forgets them: nothing is left to show a failure to.
QCoro::Task<> ignoreCleanupFailure(QCoro::Task<ApiResult<SoundProcessingStatus>> cleanup) {
    const ApiResult<SoundProcessingStatus> reply = co_await std::move(cleanup);
    if (!reply.ok())
        qCWarning(lcUi).noquote() << "[RoomMeasurement] dispose cleanup did not complete: " + reply.error.message;
}
QCoro::Task<> discardQuietly(QPointer<SoundProcessingProvider> sound) {
    if (sound) co_await sound->discardCandidate();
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

QJsonArray toArray(const std::vector<double>& values) {
    QJsonArray out;
    for (double v : values) out.append(v);
    return out;
}

bool alive(const QPointer<Wizard>& self) { return self && !self->gone(); }
}  // namespace

Wizard::RoomMeasurementWizardController(QObject* parent) : QObject(parent) {}

Wizard::~RoomMeasurementWizardController() {
    m_disposed = true;
    m_waits.dropAll();
    m_progressTimer.reset();
    m_toneChannelTimer.reset();
    m_toneFinishTimer.reset();
    m_tapTimer.reset();
    if (m_runner) m_runner->cancel();
    if (m_recording && m_services) Async::startDetached(stopQuietly(m_services->recorder()), "room measurement stop");
    if (m_sound) {
        if (m_levelPreviewActive)
            Async::startDetached(ignoreCleanupFailure(m_sound->cancelMeasurementLevelPreview()), "room measurement cleanup");
        else if (m_levelApproved || m_deviceMeasurementActive)
            Async::startDetached(ignoreCleanupFailure(m_sound->finishMeasurement(true)), "room measurement cleanup");
        if (m_candidateStaged) Async::startDetached(discardQuietly(m_sound), "room candidate discard");
    }
}

void Wizard::setSound(SoundProcessingProvider* sound) {
    if (m_sound == sound) return;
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
    if (m_started || !m_services) return;
    m_started = true;
    m_recorder = std::make_unique<RoomMeasurementRecorder>(m_services->recorder(), m_services->clock());
    m_runner = std::make_unique<RoomCorrectionDesignRunner>(m_services->clock(), m_services->designSettings());
    std::optional<RoomMeasurementDraft> draft = m_services->takeDraft();
    if (!draft) return;
    m_combined = draft->channelMode == u"combined";
    m_positionIndex = draft->completedPositions;
    m_leftCaptures += draft->leftCaptures;
    m_rightCaptures += draft->rightCaptures;
    m_availableInputs = draft->inputs;
    m_selectedInput = draft->selectedInput;
    m_calibration = draft->calibration;
    m_detectingInput = false;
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
    return !(m_selectedInput->umik1 && !m_calibration);
}

QVariantMap Wizard::results() const { return m_results; }

QString Wizard::text(const QString& key, const QVariantList& args) const {
    return SoundTexts::catalogueFor(m_localeName).message(key, args);
}

QCoro::Task<QVariant> Wizard::ask(QVariantMap question) {
    QPointer<Wizard> self(this);
    m_dialog = question;
    emit dialogChanged();
    co_await QueuedSignalWait(this, &Wizard::dialogAnswered, &m_waits);
    if (!alive(self)) co_return QVariant();
    const QVariant answer = std::exchange(m_dialogAnswer, QVariant());
    m_dialog.clear();
    emit dialogChanged();
    co_return answer;
}

void Wizard::answerDialog(const QVariant& answer) {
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
    m_detectingInput = true;
    m_errorKey.clear();
    setStage(Stage::inputSetup, 0.03);
    launch(detectInput({}));
}

void Wizard::selectMeasurementInput(const QString& routeKey) {
    if (m_detectingInput || (m_selectedInput && m_selectedInput->routeKey == routeKey)) return;
    launch(detectInput(routeKey));
}

QCoro::Task<> Wizard::detectInput(QString preferredRouteKey) {
    QPointer<Wizard> self(this);
    if (busy() || !m_recorder) co_return;
    m_detectingInput = true;
    m_errorKey.clear();
    m_calibration.reset();
    notify();
    const bool granted = co_await m_services->requestMicrophonePermission();
    if (!alive(self)) co_return;
    if (!granted) {
        m_detectingInput = false;
        m_errorKey = QStringLiteral("microphonePermissionRequired");
        notify();
        co_return;
    }
    const QList<RoomMeasurementInput> inputs = co_await m_recorder->listInputs();
    if (!alive(self)) co_return;
    const QList<RoomMeasurementInput> supported = RoomMeasurementRecorder::selectSupportedInputs(inputs);
    std::optional<RoomMeasurementInput> candidate;
    for (const auto& input : supported) {
        if (preferredRouteKey.isEmpty() || input.routeKey == preferredRouteKey) {
            candidate = input;
            break;
        }
    }
    if (!preferredRouteKey.isEmpty() && !candidate) {
        qCWarning(lcUi).noquote() << "[RoomMeasurement] input probe failed: recording_route_changed";
        m_detectingInput = false;
        m_errorKey = Rules::friendlyErrorKey(QStringLiteral("recording_route_changed"));
        notify();
        co_return;
    }
    const std::optional<RoomMeasurementInput> probed = co_await m_recorder->probe(candidate ? candidate->routeKey : QString());
    if (!alive(self)) co_return;
    m_availableInputs = inputs;
    m_selectedInput = probed;
    m_detectingInput = false;
    if (!probed) m_errorKey = QStringLiteral("measurementInputUnavailable");
    else if (!probed->builtIn && !probed->usb)
        m_errorKey = probed->bluetooth ? QStringLiteral("measurementBluetoothInputUnsupported")
                                       : QStringLiteral("measurementExternalInputUnsupported");
    if (probed)
        qCInfo(lcUi).noquote() << QStringLiteral("[RoomMeasurement] input route: type=%1 name=%2 builtIn=%3 usb=%4 umik1=%5 supported=%6")
                                      .arg(probed->type, probed->name)
                                      .arg(probed->builtIn)
                                      .arg(probed->usb)
                                      .arg(probed->umik1)
                                      .arg(supported.size());
    notify();
}

void Wizard::continueWithSelectedInput() { launch(continueWithInput()); }

QCoro::Task<> Wizard::continueWithInput() {
    QPointer<Wizard> self(this);
    if (!m_selectedInput || !(m_selectedInput->builtIn || m_selectedInput->usb)) co_return;
    const RoomMeasurementInput input = *m_selectedInput;
    if (!input.usb || input.umik1) {
        if (input.umik1 && !m_calibration) {
            co_await importCalibrationFile();
            if (alive(self) && m_errorKey.isEmpty() && m_calibration) continueAfterInputSetup();
            co_return;
        }
        continueAfterInputSetup();
        co_return;
    }
    QString title = Rules::usbDisplayName(input);
    if (title.isEmpty()) title = text(QStringLiteral("measurementUsbMicrophoneName"));
    const QString hint = text(QStringLiteral("measurementGenericCalibrationHint"));
    if (!m_calibration) {
        const QVariant choice = co_await ask({{"kind", "confirm"}, {"name", "calibration-choice"}, {"title", title}, {"message", hint},
                                              {"cancel", text("measurementContinueWithoutCalibration")},
                                              {"confirm", text("measurementImportCalibration")}});
        if (!alive(self) || choice.isNull()) co_return;
        if (!choice.toBool()) {
            continueAfterInputSetup();
            co_return;
        }
        co_await importCalibrationFile();
        if (!alive(self) || !m_errorKey.isEmpty() || !m_calibration) co_return;
    }
    const QVariant use = co_await ask({{"kind", "confirm"}, {"name", "calibration-confirm"}, {"title", title},
                                       {"message", hint + QStringLiteral("\n\n") + m_calibration->fileName},
                                       {"cancel", text("cancel")}, {"confirm", text("measurementContinue")}});
    if (alive(self) && use.toBool()) continueAfterInputSetup();
}

void Wizard::continueAfterInputSetup() {
    if (!canContinueInput()) return;
    m_errorKey.clear();
    setStage(Stage::preparation, 0.04);
}

QCoro::Task<> Wizard::importCalibrationFile() {
    QPointer<Wizard> self(this);
    if (m_importingCalibration) co_return;
    m_importingCalibration = true;
    m_errorKey.clear();
    notify();
    const QVariant picked = co_await ask({{"kind", "file"}, {"name", "calibration-file"}, {"title", text("measurementImportCalibration")},
                                          {"message", text("measurementCalibrationFileHint")}, {"cancel", text("cancel")},
                                          {"confirm", text("confirm")}});
    if (!alive(self)) co_return;
    m_importingCalibration = false;
    const QString path = picked.typeId() == QMetaType::QUrl ? picked.toUrl().toLocalFile() : picked.toString();
    if (!path.isEmpty()) {
        const auto read = MicrophoneCalibrationFile::read(path);
        if (read.ok()) {
            m_calibration = *read;
        } else {
            const bool unreadable = read.error() == u"Calibration file cannot be read";
            qCWarning(lcUi).noquote() << (unreadable ? "[RoomMeasurement] calibration import failed: " : "[RoomMeasurement] calibration rejected: ") +
                                             read.error();
            m_calibration.reset();
            m_errorKey = unreadable ? QStringLiteral("measurementCalibrationImportFailed") : QStringLiteral("measurementCalibrationInvalid");
        }
    }
    notify();
}

void Wizard::handleInputDiagnosticsTap() {
    if (!m_services) return;
    m_tapTimer.reset();
    if (++m_diagnosticsTaps < Rules::kDiagnosticsTaps) {
        m_tapTimer = m_services->clock().createTimer(this);
        m_tapTimer->setSingleShot(true);
        connect(m_tapTimer.get(), &ClockTimer::timeout, this, [this] {
            m_diagnosticsTaps = 0;
            m_tapTimer.release()->deleteLater();
        });
        m_tapTimer->start(Rules::kDiagnosticsTapWindowMs);
        return;
    }
    m_diagnosticsTaps = 0;
    m_inputDiagnosticsUnlocked = true;
    notify();
}

void Wizard::showMeasurementInputDiagnostics() {
    if (m_detectingInput) return;
    QStringList blocks;
    const auto flag = [](bool on) { return on ? QStringLiteral("true") : QStringLiteral("false"); };
    for (const auto& input : std::as_const(m_availableInputs))
        blocks << QStringList{QStringLiteral("name: ") + (input.name.isEmpty() ? QStringLiteral("(empty)") : input.name),
                              QStringLiteral("type: ") + input.type, QStringLiteral("usb: ") + flag(input.usb),
                              QStringLiteral("builtIn: ") + flag(input.builtIn), QStringLiteral("external: ") + flag(input.external),
                              QStringLiteral("bluetooth: ") + flag(input.bluetooth), QStringLiteral("umik1: ") + flag(input.umik1),
                              QStringLiteral("routeKey: ") + input.routeKey}
                      .join(u'\n');
    const QString message = blocks.isEmpty() ? text("measurementInputDiagnosticsEmpty") : blocks.join(QStringLiteral("\n\n"));
    launch([](Wizard* w, QVariantMap q) -> QCoro::Task<> { co_await w->ask(std::move(q)); }(
        this, {{"kind", "info"}, {"name", "diagnostics"}, {"title", text("measurementInputDiagnosticsTitle")}, {"message", message},
               {"confirm", text("closeLabel")}}));
}

// ---- level test

void Wizard::continueAfterPreparation() {
    m_tonePhase = m_levelApproved ? TonePhase::completed : TonePhase::idle;
    setStage(Stage::levelSetup, 0.05);
}

void Wizard::cancelToneTimers() {
    m_toneChannelTimer.reset();
    m_toneFinishTimer.reset();
}

void Wizard::showToneCleanupFailure(const QString& error) {
    qCWarning(lcUi).noquote() << "[RoomMeasurement] tone cleanup failed: " + error;
    m_tonePhase = TonePhase::error;
    m_errorKey = QStringLiteral("measurementVolumePreviewFailed");
    notify();
}

QCoro::Task<> Wizard::runToneTest() {
    QPointer<Wizard> self(this);
    if (busy() || m_levelPreviewActive || !m_sound || !m_services) co_return;
    cancelToneTimers();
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
    if (!m_levelApproved || m_levelPreviewActive) return;
    setStage(Stage::positionReady, 0.06);
}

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
    m_levelPreviewActive = m_levelApproved = m_deviceMeasurementActive = false;
    m_tonePhase = TonePhase::idle;
    setStage(Stage::preparation, 0.04);
}

// ---- measuring

QCoro::Task<> Wizard::measurePosition() {
    QPointer<Wizard> self(this);
    if (busy() || !m_sound || !m_recorder) co_return;
    m_cancelRequested = false;
    const bool granted = co_await m_services->requestMicrophonePermission();
    if (!alive(self)) co_return;
    if (!granted) {
        m_errorKey = QStringLiteral("microphonePermissionRequired");
        setStage(Stage::failed, 0);
        co_return;
    }
    std::optional<Failure> failure;
    if (m_combined) {
        const auto both = co_await recordChannel(QStringLiteral("combined"), Stage::combined);
        if (!alive(self)) co_return;
        if (both.ok()) {
            m_leftCaptures.append(*both);
            m_rightCaptures.append(*both);
        } else {
            failure = both.error();
        }
    } else {
        const auto left = co_await recordChannel(QStringLiteral("left"), Stage::left);
        if (!alive(self)) co_return;
        if (!left.ok()) {
            failure = left.error();
        } else {
            co_await m_services->clock().sleep(Rules::kChannelPauseMs);
            if (!alive(self)) co_return;
            const auto right = m_cancelRequested ? Step<RoomMeasurementCapture>::failure(Failure{{}, true})
                                                 : co_await recordChannel(QStringLiteral("right"), Stage::right);
            if (!alive(self)) co_return;
            if (right.ok()) {
                m_leftCaptures.append(*left);
                m_rightCaptures.append(*right);
            } else {
                failure = right.error();
            }
        }
    }
    if (!failure && m_positionIndex + 1 < Rules::kPositions) {
        const auto paused = co_await m_sound->pauseMeasurement();
        if (!alive(self)) co_return;
        if (paused.ok()) {
            m_deviceMeasurementActive = false;
            ++m_positionIndex;
            setStage(Stage::positionReady, Rules::positionReadyProgress(m_positionIndex));
            co_return;
        }
        failure = Failure{paused.error.message};
    } else if (!failure) {
        const auto finished = co_await m_sound->finishMeasurement();
        if (!alive(self)) co_return;
        if (finished.ok()) {
            m_levelApproved = m_deviceMeasurementActive = false;
            m_services->storeDraft(std::nullopt);
            setStage(Stage::measurementComplete, 0.84);
            co_return;
        }
        failure = Failure{finished.error.message};
    }
    if (failure->cancelled) co_return;
    co_await fail(failure->message);
}

QCoro::Task<Wizard::Step<RoomMeasurementCapture>> Wizard::recordChannel(QString channel, Stage stage) {
    using Result = Step<RoomMeasurementCapture>;
    QPointer<Wizard> self(this);
    const auto failWith = [](const QString& text) { return Result::failure(Failure{text}); };
    const bool right = stage == Stage::right;
    const Rules::ProgressRange range = Rules::sweepRange(m_positionIndex, m_combined, right);
    m_sweepProgress = 0;
    setStage(stage, range.from);
    if (!m_selectedInput) co_return failWith(QStringLiteral("recording_route_changed"));
    const RoomMeasurementInput input = *m_selectedInput;
    const auto session = co_await m_recorder->start(input.routeKey);
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    if (!session || session->input.routeKey != input.routeKey) {
        if (session) co_await m_recorder->stop();
        co_return failWith(QStringLiteral("recording_route_changed"));
    }
    m_recording = true;
    Clock& clock = m_services->clock();
    if (input.usb) {
        co_await clock.sleep(Rules::kUsbWarmupMs);
        if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
        if (m_cancelRequested) co_return Result::failure(Failure{{}, true});
        const bool marked = co_await m_recorder->markValidStart();
        if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
        if (!marked) co_return failWith(QStringLiteral("recording_warmup_failed"));
    }
    const auto started = co_await m_sound->startMeasurement(channel);
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    if (!started.ok())
        co_return failWith(started.error.message.isEmpty() ? QStringLiteral("sweep_start_failed") : started.error.message);
    m_deviceMeasurementActive = true;
    const int startDelay = started->startDelayMs.value_or(Rules::kDefaultStartDelayMs);
    const int tail = started->tailSilenceMs.value_or(Rules::kDefaultTailSilenceMs);
    const int total = startDelay + m_sweepDurationMs + tail + Rules::kRecordingMarginMs;
    animateProgress(total, startDelay, range.from, range.to);
    co_await clock.sleep(total);
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    if (m_cancelRequested) co_return Result::failure(Failure{{}, true});
    m_progressTimer.reset();
    const auto status = co_await m_sound->getMeasurementStatus();
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    if (!status.ok()) co_return failWith(status.error.message);
    if (const QString code = status->failureCode; !code.isEmpty()) co_return failWith(code.toLower());
    const std::optional<RoomMeasurementCapture> capture = co_await m_recorder->stop();
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    m_recording = false;
    if (!capture || capture->pcm16.isEmpty()) co_return failWith(QStringLiteral("recording_empty"));
    if (capture->routeChanged || capture->input.routeKey != input.routeKey)
        co_return failWith(QStringLiteral("recording_route_changed"));
    co_return Result::success(capture->withSweepTiming(startDelay, tail));
}

void Wizard::animateProgress(int totalMs, int startDelayMs, double from, double to) {
    Clock& clock = m_services->clock();
    const qint64 startedAt = clock.nowMs();
    m_progressTimer = clock.createTimer(this);
    m_progressTimer->setSingleShot(false);
    connect(m_progressTimer.get(), &ClockTimer::timeout, this, [this, &clock, startedAt, totalMs, startDelayMs, from, to] {
        const qint64 elapsed = clock.nowMs() - startedAt;
        const double f = std::clamp(double(elapsed) / totalMs, 0.0, 1.0);
        const double progress = from + (to - from) * f;
        const double sweep = std::clamp(double(elapsed - startDelayMs) / m_sweepDurationMs, 0.0, 1.0);
        if (f >= 1 && m_progressTimer) m_progressTimer.release()->deleteLater();
        if (progress == m_progress && sweep == m_sweepProgress) return;
        m_progress = progress;
        m_sweepProgress = sweep;
        emit progressChanged();
    });
    m_progressTimer->start(Rules::kProgressTickMs);
}

// ---- failure, leaving, restart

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
    if (!co_await stopLocalWork()) co_return;
    const bool preview = m_levelPreviewActive;
    const bool measuring = m_levelApproved || m_deviceMeasurementActive;
    const std::optional<QString> cleanup = co_await cleanUpPlayer();
    if (!alive(self)) co_return;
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
    const int completed = int(std::min(m_leftCaptures.size(), m_rightCaptures.size()));
    const QString message = completed == 0 ? text("measurementExitEmptyDescription")
                                           : text("measurementExitSavedDescription", {completed});
    const QVariant leave = co_await ask({{"kind", "confirm"}, {"name", "exit"}, {"title", text("measurementExitTitle")},
                                         {"message", message}, {"cancel", text("measurementContinueMeasuring")},
                                         {"confirm", text("measurementExitToCalibration")}});
    if (alive(self) && leave.toBool()) co_await exitPreservingDraft(completed);
}

QCoro::Task<> Wizard::exitPreservingDraft(int completed) {
    QPointer<Wizard> self(this);
    m_cancelRequested = true;
    if (!co_await stopLocalWork()) co_return;
    const bool preview = m_levelPreviewActive;
    const std::optional<QString> cleanup = co_await cleanUpPlayer();
    if (!alive(self)) co_return;
    if (cleanup) {
        qCWarning(lcUi).noquote() << "[RoomMeasurement] exit cleanup failed: " + *cleanup;
        emit snackRequested(QStringLiteral("roomMeasurementFailed"));
        co_return;
    }
    if (preview) m_levelPreviewActive = false;
    m_levelApproved = m_deviceMeasurementActive = false;
    if (completed >= 1 && m_selectedInput) {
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
    setStage(Stage::coverage, 0);
}

void Wizard::handleStageBack() {
    switch (m_stage) {
    case Stage::channelSelection: setStage(Stage::coverage, 0); return;
    case Stage::inputSetup: setStage(Stage::channelSelection, 0.02); return;
    case Stage::preparation: setStage(Stage::inputSetup, 0.03); return;
    case Stage::levelSetup: launch(stopToneTest()); return;
    case Stage::positionReady: setStage(Stage::levelSetup, 0.05); return;
    default:
        if (!m_saving) emit closeRequested(QVariant());
    }
}

// ---- design and staging

void Wizard::retryReportGeneration() {
    if (busy() || !m_runner || m_runner->isRunning()) return;
    m_errorKey.clear();
    setStage(Stage::measurementComplete, 0.84);
    launch(generate());
}

void Wizard::retry() {
    if (m_generationTimedOut) retryReportGeneration();
    else restart();
}

QCoro::Task<> Wizard::generate() {
    QPointer<Wizard> self(this);
    if (m_stage != Stage::measurementComplete || !m_runner) co_return;
    m_errorKey.clear();
    m_generationTimedOut = false;
    setStage(Stage::processing, 0.9);
    co_await m_services->clock().sleep(Rules::kDesignPauseMs);
    if (!alive(self)) co_return;
    const Step<bool> outcome = co_await designAndApply();
    if (!alive(self) || outcome.ok() || outcome.error().cancelled) co_return;
    co_await fail(outcome.error().message);
}

QCoro::Task<Wizard::Step<bool>> Wizard::designAndApply() {
    using Result = Step<bool>;
    QPointer<Wizard> self(this);
    RoomCorrectionDesignRequest request;
    request.durationMs = m_sweepDurationMs;
    request.channelMode = channelMode();
    QList<int> leftDelays, leftTails, rightDelays, rightTails;
    for (const auto& c : std::as_const(m_leftCaptures)) {
        request.leftPcms << c.pcm16;
        request.leftSampleRates << c.sampleRate;
        leftDelays << c.startDelayMs;
        leftTails << c.tailSilenceMs;
    }
    for (const auto& c : std::as_const(m_rightCaptures)) {
        request.rightPcms << c.pcm16;
        request.rightSampleRates << c.sampleRate;
        rightDelays << c.startDelayMs;
        rightTails << c.tailSilenceMs;
    }
    request.leftSweepStartDelayMs = leftDelays;
    request.leftSweepTailSilenceMs = leftTails;
    request.rightSweepStartDelayMs = rightDelays;
    request.rightSweepTailSilenceMs = rightTails;
    if (m_calibration) {
        request.calibrationFrequencyHz = m_calibration->frequencyHz;
        request.calibrationResponseDb = m_calibration->responseDb;
    }
    const auto run = co_await m_runner->run(std::move(request), [](const QString& phase, const QVariantMap& details) {
        QStringList pairs;
        for (auto it = details.begin(); it != details.end(); ++it) pairs << it.key() + u'=' + it.value().toString();
        qCInfo(lcUi).noquote() << "[RoomMeasurement] design phase=" + phase + u' ' + pairs.join(u' ');
    });
    if (!alive(self)) co_return Result::failure(Failure{{}, true});
    if (!run.ok()) {
        const RoomCorrectionRunFailure& why = run.error();
        if (why.kind == RoomCorrectionRunFailure::Kind::Cancelled) co_return Result::failure(Failure{why.message, true});
        if (why.kind == RoomCorrectionRunFailure::Kind::Timeout) m_generationTimedOut = true;
        co_return Result::failure(Failure{why.message});
    }
    const RoomCorrectionDesignResult& r = *run;
    qCInfo(lcUi).noquote() << QStringLiteral("[RoomMeasurement] FIR v%1 points=%2 range=%3-%4Hz peaks=%5/%6 ref=%7/%8 worst=%9 preamp=%10mB")
                                  .arg(r.algorithmVersion)
                                  .arg(r.measurementPointCount)
                                  .arg(r.correctionStartHz)
                                  .arg(r.correctionEndHz)
                                  .arg(r.leftStablePeakCount)
                                  .arg(r.rightStablePeakCount)
                                  .arg(r.leftReferenceGainDb, 0, 'f', 2)
                                  .arg(r.rightReferenceGainDb, 0, 'f', 2)
                                  .arg(r.worstPeakGainDb, 0, 'f', 2)
                                  .arg(r.preampMillibels);
    const QString profileId = Rules::profileId(m_calibration.has_value(), m_services->clock().uniqueWallMicros());
    const QString name = text(QStringLiteral("roomProfileDefaultName"), {int(m_sound->roomProfiles().size()) + 1});
    const OrderedJson report = Rules::reportJson(
        r, {profileId, int(r.leftTaps.size()), channelMode(), m_selectedInput, m_calibration, m_services->clock().now()});
    SoundProcessingApi::Candidate candidate;
    candidate.leftTaps = toArray(r.leftTaps);
    candidate.rightTaps = toArray(r.rightTaps);
    candidate.name = name;
    candidate.preampMillibels = r.preampMillibels;
    candidate.sampleRate = r.sampleRate;
    candidate.profileId = profileId;
    candidate.report = QJsonDocument::fromJson(report.toJson()).object();
    QPointer<SoundProcessingProvider> sound = m_sound;
    const bool staged = co_await sound->stageCandidate(std::move(candidate));
    if (staged && !alive(self)) {
        Async::startDetached(discardQuietly(sound), "room candidate discard");
        co_return Result::failure(Failure{{}, true});
    }
    if (!alive(self)) co_return Result::failure(Failure{{}, true});
    if (!staged) {
        if (m_sound->roomCandidate()) {
            co_await m_sound->discardCandidate();
            if (!alive(self)) co_return Result::failure(Failure{{}, true});
        }
        co_return Result::failure(Failure{QStringLiteral("profile_apply_failed")});
    }
    m_candidateStaged = true;
    m_results = {{"leftSnrDb", r.leftSnrDb},
                 {"rightSnrDb", r.rightSnrDb},
                 {"correctionStartHz", r.correctionStartHz},
                 {"correctionEndHz", r.correctionEndHz},
                 {"leftStablePeakCount", r.leftStablePeakCount},
                 {"rightStablePeakCount", r.rightStablePeakCount},
                 {"calibrated", m_calibration.has_value()},
                 {"positions", int(m_leftCaptures.size())}};
    m_report = m_sound->roomReport();
    m_defaultProfileName = name;
    setStage(Stage::complete, 1);
    co_return Result::success(true);
}
