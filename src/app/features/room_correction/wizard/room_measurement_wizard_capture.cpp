// The measurement itself: each position's sweeps, channel by channel, and
// the design of the candidate profile from the captures.
#include "features/room_correction/wizard/room_measurement_wizard_controller.h"
#include "core/async/clock.h"
#include "core/async/detached_task.h"
#include "core/log/log_categories.h"
#include "features/room_correction/application/room_correction_design_runner.h"
#include "features/room_correction/wizard/room_measurement_wizard_rules.h"
#include <QJsonArray>
#include <QJsonDocument>
#include <algorithm>

namespace Rules = RoomMeasurementWizardRules;
using Wizard = RoomMeasurementWizardController;

namespace {
QJsonArray toArray(const std::vector<double>& values) {
    QJsonArray out;
    for (double v : values) out.append(v);
    return out;
}
}  // namespace

// Measures one position: permission, one combined sweep or a left and a right one, then a pause or
// the end of the player's session. Captures are stored once the position's sweeps have succeeded,
// so both lists gain one entry together and entry i on either side belongs to the same position.
// Errors from the sweeps and the player are gathered in `failure` and handled once at the end.
QCoro::Task<> Wizard::measurePosition() {
    // The wizard can be destroyed while this coroutine is suspended. The pointer lives in the
    // coroutine frame, so it can be asked after a wait, before members are touched.
    QPointer<Wizard> self(this);
    if (busy() || !m_sound || !m_recorder) co_return;
    // An exit whose player cleanup failed leaves the flag set with the wizard still open; without
    // this reset the next sweep would count as cancelled.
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
            // The one combined sweep stands for both sides, so the design gets the same recording
            // as left and right.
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
            // A cancel during the pause between channels becomes a cancelled result here, so the
            // right sweep isn't started.
            const auto right = m_cancelRequested ? Step<RoomMeasurementCapture>::failure(Failure{{}, true})
                                                 : co_await recordChannel(QStringLiteral("right"), Stage::right);
            if (!alive(self)) co_return;
            if (right.ok()) {
                // The left capture waits for the right one. Appending it earlier would leave the
                // lists uneven after a failed right sweep, and a repeat of the position would add
                // a second left entry.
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
            // m_levelApproved stays true between positions, so leaving now still makes
            // cleanUpPlayer() finish the player's session.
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
            // The session is over: with both flags down, no later cleanup finishes it a second
            // time.
            m_levelApproved = m_deviceMeasurementActive = false;
            m_services->storeDraft(std::nullopt);
            setStage(Stage::measurementComplete, 0.84);
            co_return;
        }
        failure = Failure{finished.error.message};
    }
    // `failure` is set here on every path, as both successful endings have returned. A cancelled
    // sweep stays silent, because the exit that raised the flag does its own cleanup and a call to
    // fail() would show an error page.
    if (failure->cancelled) co_return;
    co_await fail(failure->message);
}

// Records one sweep. The recorder starts before the player, so the start of the sweep isn't
// missed, and stops after the computed time has passed and the player has reported its status.
// Errors are returned, not shown; the caller passes them to fail(), which also stops a recorder
// left running. `channel` is taken by value so that it lives in the coroutine frame across the
// waits.
QCoro::Task<Wizard::Step<RoomMeasurementCapture>> Wizard::recordChannel(QString channel, Stage stage) {
    using Result = Step<RoomMeasurementCapture>;
    QPointer<Wizard> self(this);
    const auto failWith = [](const QString& text) { return Result::failure(Failure{text}); };
    const bool right = stage == Stage::right;
    const Rules::ProgressRange range = Rules::sweepRange(m_positionIndex, m_combined, right);
    m_sweepProgress = 0;
    setStage(stage, range.from);
    if (!m_selectedInput) co_return failWith(QStringLiteral("recording_route_changed"));
    // A copy, so that a new selection during the waits can't change the route the capture is
    // compared with.
    const RoomMeasurementInput input = *m_selectedInput;
    const auto session = co_await m_recorder->start(input.routeKey);
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    if (!session || session->input.routeKey != input.routeKey) {
        // m_recording is still false, so stopLocalWork() would skip this session; it has to be
        // stopped here.
        if (session) co_await m_recorder->stop();
        co_return failWith(QStringLiteral("recording_route_changed"));
    }
    // From here an early return may leave the recorder running: fail(), the exit and the
    // destructor look at this flag to stop it.
    m_recording = true;
    Clock& clock = m_services->clock();
    if (input.usb) {
        // The warm-up must be over before the player starts, because the waiting time below counts
        // from the player's reply and doesn't include it.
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
    // If the delay were 500 ms, the sweep 6000, the tail 300 and the margin 200, the recording
    // would go on for 7000 ms after the player's reply.
    const int total = startDelay + m_sweepDurationMs + tail + Rules::kRecordingMarginMs;
    animateProgress(total, startDelay, range.from, range.to);
    co_await clock.sleep(total);
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    // The flag doesn't shorten the sleep; it is read when the sleep ends. By then the exit may
    // have stopped the recorder, so the steps below must not run.
    if (m_cancelRequested) co_return Result::failure(Failure{{}, true});
    // The last tick may still be due, and it would write this sweep's progress over that of the
    // next stage.
    m_progressTimer.reset();
    const auto status = co_await m_sound->getMeasurementStatus();
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    if (!status.ok()) co_return failWith(status.error.message);
    // The player can report a failed sweep although the recorder has data, so its verdict comes
    // before the capture is accepted.
    if (const QString code = status->failureCode; !code.isEmpty()) co_return failWith(code.toLower());
    const std::optional<RoomMeasurementCapture> capture = co_await m_recorder->stop();
    if (!alive(self)) co_return failWith(QStringLiteral("screen_closed"));
    // Cleared after stop() has returned: if the wizard is destroyed during that wait, its
    // destructor still sees a recording to stop.
    m_recording = false;
    if (!capture || capture->pcm16.isEmpty()) co_return failWith(QStringLiteral("recording_empty"));
    // Catches a route that changed during the recording as well as a capture that came from
    // another input than the one chosen at the start.
    if (capture->routeChanged || capture->input.routeKey != input.routeKey)
        co_return failWith(QStringLiteral("recording_route_changed"));
    // The capture carries the delay and tail in use, defaults included, because designAndApply()
    // later reads them from it.
    co_return Result::success(capture->withSweepTiming(startDelay, tail));
}

// Progress comes from the clock, not from a count of ticks, so late ticks cause no drift. Take a
// total of 8000 ms, a delay of 500, a sweep of 6000 and a range of 0.2 to 0.3: after 2000 ms, f is
// 0.25, progress is 0.225 and the sweep is at 1500 / 6000 = 0.25.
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
        // This runs inside the timer's own signal, so the timer can't be destroyed here; it is
        // released and deleted on a later turn of the event loop.
        if (f >= 1 && m_progressTimer) m_progressTimer.release()->deleteLater();
        if (progress == m_progress && sweep == m_sweepProgress) return;
        m_progress = progress;
        m_sweepProgress = sweep;
        emit progressChanged();
    });
    m_progressTimer->start(Rules::kProgressTickMs);
}

// ---- failure, leaving, restart

QCoro::Task<> Wizard::generate() {
    QPointer<Wizard> self(this);
    // The stage is the lock: it moves to processing before the first wait, so a second call
    // returns here.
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

// Turns the captures into a design request, runs it, and stages the result with the player as a
// candidate. Members that describe the result are set after staging has succeeded, and the stage
// changes last, so the page finds them filled in when it is notified.
QCoro::Task<Wizard::Step<bool>> Wizard::designAndApply() {
    using Result = Step<bool>;
    QPointer<Wizard> self(this);
    RoomCorrectionDesignRequest request;
    request.durationMs = m_sweepDurationMs;
    request.channelMode = channelMode();
    // The lists run in parallel: entry i of samples, rate, delay and tail comes from the same
    // capture, in the order of the positions.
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
    // The callback captures nothing and just logs, so it doesn't depend on the wizard still being
    // there.
    const auto run = co_await m_runner->run(std::move(request), [](const QString& phase, const QVariantMap& details) {
        QStringList pairs;
        for (auto it = details.begin(); it != details.end(); ++it) pairs << it.key() + u'=' + it.value().toString();
        qCInfo(lcUi).noquote() << "[RoomMeasurement] design phase=" + phase + u' ' + pairs.join(u' ');
    });
    if (!alive(self)) co_return Result::failure(Failure{{}, true});
    if (!run.ok()) {
        const RoomCorrectionRunFailure& why = run.error();
        if (why.kind == RoomCorrectionRunFailure::Kind::Cancelled) co_return Result::failure(Failure{why.message, true});
        // retry() reads this: after a timeout the design runs again on the same captures instead
        // of the whole measurement starting over.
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
    // The default name is numbered after the profiles present: with two of them, the new one gets
    // 3.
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
    // A local copy, because m_sound can't be read once the wizard is gone and the discard below
    // still needs the player.
    QPointer<SoundProcessingProvider> sound = m_sound;
    const bool staged = co_await sound->stageCandidate(std::move(candidate));
    // The wizard went away while staging was under way. Its destructor saw m_candidateStaged as
    // false and discarded nothing, so the candidate is removed here.
    if (staged && !alive(self)) {
        Async::startDetached(discardQuietly(sound), "room candidate discard");
        co_return Result::failure(Failure{{}, true});
    }
    if (!alive(self)) co_return Result::failure(Failure{{}, true});
    if (!staged) {
        // Staging can fail and still leave a candidate with the player; it must not stay behind.
        if (m_sound->roomCandidate()) {
            co_await m_sound->discardCandidate();
            if (!alive(self)) co_return Result::failure(Failure{{}, true});
        }
        co_return Result::failure(Failure{QStringLiteral("profile_apply_failed")});
    }
    // From here on the destructor and restartWizard() discard the candidate.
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
