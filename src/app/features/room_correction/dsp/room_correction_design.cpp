/*
 * Turns sweep recordings of the left and right channels into a pair of correction filters, in one
 * pass down design(). The request is checked and decoded first, then recording quality is
 * measured, then the captures become impulse responses, and last the filters are designed and
 * tested against the gain check. Filter design alone can repeat, with a weaker correction, while
 * the impulse responses are reused. The first error ends the run and is returned as text. Progress
 * goes out through the hooks, and cancellation is noticed only at the points that poll the flag.
 */
#include "features/room_correction/dsp/room_correction_design.h"
#include "features/room_correction/dsp/capture_quality.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace RoomCorrectionDesign {
namespace {
using namespace RoomCorrectionDsp;
using Result = Expected<RoomCorrectionDesignResult, QString>;
using Samples = std::vector<double>;

// Keeps a reference to the caller's hooks, so it must not outlive them. Both hooks are optional:
// without a progress function nothing is sent, and a null flag means the run cannot be cancelled.
struct Stage {
    const RoomCorrectionDesignHooks& hooks;
    void send(const QString& phase, const QVariantMap& details = {}) const {
        if (hooks.progress) hooks.progress(phase, details);
    }
    bool cancelled() const { return hooks.cancelled && hooks.cancelled->load(); }
};

// Decodes and resamples in list order, so index i remains measurement position i. Empty lists
// succeed with no captures; design() turns that into a position-count error.
Expected<std::vector<Samples>, QString> readCaptures(const QList<QByteArray>& pcms, const QList<int>& rates) {
    using R = Expected<std::vector<Samples>, QString>;
    if (pcms.size() != rates.size()) return R::failure(QStringLiteral("Measurement sample-rate count does not match"));
    // Every rate is checked before the first recording is decoded.
    for (int rate : rates)
        if (!isRecordableRate(rate)) return R::failure(QStringLiteral("Invalid recording sample rate"));
    std::vector<Samples> captures;
    for (qsizetype i = 0; i < pcms.size(); ++i) {
        // The rates have passed their check by now, so a failure here means an empty recording at
        // a rate other than the design rate. At the design rate resample() hands even an empty
        // recording through.
        auto samples = resample(decodePcm16(pcms[i]), rates[i]);
        if (!samples) return R::failure(samples.error());
        captures.push_back(std::move(*samples));
    }
    return R::success(std::move(captures));
}

// An absent list and an empty one differ: the first gives the fallback for each position, the
// second is a count error. The minimum itself is accepted, so with 150 a delay of 150 passes and
// 149 fails.
Expected<QList<int>, QString> readTimings(const std::optional<QList<int>>& given, qsizetype count, int fallback, int minimum,
                                          const QString& countError, const QString& valueError) {
    using R = Expected<QList<int>, QString>;
    if (!given) return R::success(QList<int>(count, fallback));
    if (given->size() != count) return R::failure(countError);
    for (int v : *given)
        if (v < minimum) return R::failure(valueError);
    return R::success(*given);
}

// Success has two forms, so callers test twice: an empty optional means no calibration was given,
// a filled one holds a checked curve. The checks supply what responseAt() relies on: points exist,
// and frequencies are positive and strictly rising.
Expected<std::optional<CalibrationCurve>, QString> readCalibration(const RoomCorrectionDesignRequest& request) {
    using R = Expected<std::optional<CalibrationCurve>, QString>;
    if (!request.calibrationFrequencyHz && !request.calibrationResponseDb) return R::success(std::nullopt);
    if (!request.calibrationFrequencyHz || !request.calibrationResponseDb)
        return R::failure(QStringLiteral("Microphone calibration data is incomplete"));
    const auto& f = *request.calibrationFrequencyHz;
    const auto& r = *request.calibrationResponseDb;
    // The size tests come before first() and last(), which need a non-empty list. A NaN at either
    // end passes these comparisons and is caught by the loop below.
    if (f.size() != r.size() || f.size() < 100 || f.first() > 20 || f.last() < 20000)
        return R::failure(QStringLiteral("Microphone calibration coverage is invalid"));
    for (qsizetype i = 0; i < f.size(); ++i) {
        // Equal neighbours are refused too, because interpolation divides by the difference of
        // their logarithms.
        const bool ok = std::isfinite(f[i]) && f[i] > 0 && std::isfinite(r[i]) && std::abs(r[i]) <= 30 && (i == 0 || f[i] > f[i - 1]);
        if (!ok) return R::failure(QStringLiteral("Microphone calibration point is invalid"));
    }
    return R::success(CalibrationCurve{f, r});
}

}  // namespace

Result design(const RoomCorrectionDesignRequest& request, const RoomCorrectionDesignHooks& hooks) {
    const Stage stage{hooks};
    // Cancellation travels as an ordinary failure; the fixed text is how a caller tells it from a
    // real error.
    const auto cancelled = [] { return Result::failure(kCancelled); };
    stage.send(QStringLiteral("design_started"), {{"durationMs", request.durationMs}});

    const auto calibration = readCalibration(request);
    if (!calibration) return Result::failure(calibration.error());
    // The Expected was tested above, so this tests the optional inside it: having a curve is what
    // selects the calibrated band.
    const CorrectionBand band = *calibration ? CorrectionBand::calibrated() : CorrectionBand::uncalibrated();

    auto left = readCaptures(request.leftPcms, request.leftSampleRates);
    if (!left) return Result::failure(left.error());
    auto right = readCaptures(request.rightPcms, request.rightSampleRates);
    if (!right) return Result::failure(right.error());
    const auto positions = qsizetype(left->size());
    // From here on both channels hold the same number of captures, at least one, and the loops
    // below index either channel with the same i.
    if (positions == 0 || left->size() != right->size())
        return Result::failure(QStringLiteral("Measurement position count does not match"));

    const QString delayCount = QStringLiteral("Measurement sweep-delay count does not match");
    const QString delayInvalid = QStringLiteral("Measurement sweep delay is invalid");
    const QString tailCount = QStringLiteral("Measurement tail-silence count does not match");
    const QString tailInvalid = QStringLiteral("Measurement tail silence is invalid");
    // Timing lists are checked only now because their length is compared with the position count,
    // which the decoded captures supply.
    const auto leftDelays = readTimings(request.leftSweepStartDelayMs, positions, 700, 150, delayCount, delayInvalid);
    if (!leftDelays) return Result::failure(leftDelays.error());
    const auto rightDelays = readTimings(request.rightSweepStartDelayMs, positions, 700, 150, delayCount, delayInvalid);
    if (!rightDelays) return Result::failure(rightDelays.error());
    const auto leftTails = readTimings(request.leftSweepTailSilenceMs, positions, 500, 0, tailCount, tailInvalid);
    if (!leftTails) return Result::failure(leftTails.error());
    const auto rightTails = readTimings(request.rightSweepTailSilenceMs, positions, 500, 0, tailCount, tailInvalid);
    if (!rightTails) return Result::failure(rightTails.error());
    stage.send(QStringLiteral("captures_decoded"), {{"leftCount", positions}, {"rightCount", positions}});

    // Returns the lowest signal-to-noise ratio of the channel, so positions at 42, 35 and 40 dB
    // report 35. One capture that fails its check fails the whole channel.
    auto validateChannel = [&](const QString& channel, std::vector<Samples>& captures, const QList<int>& delays,
                               const QList<int>& tails) -> Expected<double, QString> {
        double lowest = std::numeric_limits<double>::infinity();
        for (qsizetype i = 0; i < positions; ++i) {
            const auto report = [&](const QVariantMap& diagnostics) {
                QVariantMap details{{"channel", channel}, {"index", i}, {"position", i + 1}};
                // Inserting a map overwrites equal keys, so a diagnostic named like one of the
                // three fields above would replace it.
                details.insert(diagnostics);
                stage.send(QStringLiteral("capture_quality_analyzed"), details);
            };
            const auto snr = CaptureQuality::checkQuality(captures[std::size_t(i)], request.durationMs, int(i), channel, report,
                                                          delays[i], tails[i]);
            if (!snr) return snr;
            lowest = std::min(lowest, *snr);
        }
        return Expected<double, QString>::success(lowest);
    };
    const auto leftSnr = validateChannel(QStringLiteral("left"), *left, *leftDelays, *leftTails);
    if (!leftSnr) return Result::failure(leftSnr.error());
    const auto rightSnr = validateChannel(QStringLiteral("right"), *right, *rightDelays, *rightTails);
    if (!rightSnr) return Result::failure(rightSnr.error());
    stage.send(QStringLiteral("quality_validated"), {{"leftSnrDb", *leftSnr}, {"rightSnrDb", *rightSnr}});
    if (stage.cancelled()) return cancelled();

    // One kernel serves both channels, so the sweep is transformed once. It is sized by the
    // longest capture because deconvolve() copies at most fftSize samples and would cut off the
    // end of a longer one.
    std::size_t longest = 0;
    for (const auto* channel : {&*left, &*right})
        for (const auto& capture : *channel) longest = std::max(longest, capture.size());
    const auto kernel = buildDeconvolutionKernel(generateSweep(request.durationMs), longest);
    stage.send(QStringLiteral("sweep_spectrum_ready"), {{"fftSize", kernel.fftSize}});

    std::vector<Samples> leftImpulses;
    std::vector<Samples> rightImpulses;
    // The tuples carry pointers, so the recordings are not copied and the results land in the two
    // vectors above.
    for (const auto& [name, captures, impulses] : {std::tuple{QStringLiteral("left"), &*left, &leftImpulses},
                                                   std::tuple{QStringLiteral("right"), &*right, &rightImpulses}}) {
        for (qsizetype i = 0; i < positions; ++i) {
            if (stage.cancelled()) return cancelled();
            const QVariantMap where{{"channel", name}, {"index", i}, {"count", positions}};
            stage.send(QStringLiteral("deconvolution_started"), where);
            auto impulse = deconvolve((*captures)[std::size_t(i)], kernel);
            if (!impulse) return Result::failure(impulse.error());
            impulses->push_back(std::move(*impulse));
            stage.send(QStringLiteral("deconvolution_completed"), where);
        }
    }

    const auto validate = hooks.validate ? hooks.validate : RuntimeGainValidation::validateRuntimePair;
    // Points into the local calibration, which lives until design() returns. Null means
    // uncalibrated.
    const CalibrationCurve* curve = *calibration ? &**calibration : nullptr;
    double strength = 1.0;
    FilterDesign leftDesign;
    FilterDesign rightDesign;
    RuntimeGainValidation::Validation check;
    // Strength runs 1, 0.3, 0.09. A bump that earns a 6 dB cut at first gets 1.8 dB and then 0.54
    // dB. Both channels share one strength, so a failed check weakens them together.
    for (int attempt = 1; attempt <= 3; ++attempt) {
        if (stage.cancelled()) return cancelled();
        stage.send(QStringLiteral("filter_design_started"), {{"attempt", attempt}, {"correctionStrength", strength}});
        auto l = designLowFrequencyMinimumPhase(leftImpulses, band, curve, strength);
        if (!l) return Result::failure(l.error());
        auto r = designLowFrequencyMinimumPhase(rightImpulses, band, curve, strength);
        if (!r) return Result::failure(r.error());
        leftDesign = std::move(*l);
        rightDesign = std::move(*r);
        check = validate(leftDesign.taps, rightDesign.taps);
        stage.send(QStringLiteral("filter_design_validated"),
                   {{"attempt", attempt}, {"safe", check.safe}, {"worstPeakDb", check.worstPeakDb}});
        if (check.safe) break;
        // Skipped after the last attempt, so strength still names the value the current filters
        // were built with when the loop ends.
        if (attempt < 3) strength *= 0.3;
    }
    // The figures come from the last attempt, the one with the weakest correction.
    if (!check.safe)
        return Result::failure(QStringLiteral("Generated correction exceeds safe gain limits: peak=%1, peakRate=%2, "
                                              "minimumReference=%3, minimumReferenceRate=%4, channelDelta=%5")
                                   .arg(QString::number(check.worstPeakDb, 'f', 2))
                                   .arg(check.worstPeakRate)
                                   .arg(QString::number(check.minimumReferenceDb, 'f', 2))
                                   .arg(check.minimumReferenceRate)
                                   .arg(QString::number(check.channelDeltaDb, 'f', 2)));

    RoomCorrectionDesignResult result;
    result.preampMillibels = RuntimeGainValidation::preampMillibelsForPeak(check.worstPeakDb);
    stage.send(QStringLiteral("design_completed"), {{"pointCount", positions}, {"preampMillibels", result.preampMillibels}});
    // A millibel is a hundredth of a decibel: -250 becomes -2.5 dB. The effective gains below are
    // the measured ones with this added.
    const double preampDb = result.preampMillibels / 100.0;
    // Only the taps are moved out; the peaks, curve and reference gain of both designs are still
    // read below.
    result.leftTaps = std::move(leftDesign.taps);
    result.rightTaps = std::move(rightDesign.taps);
    result.leftSnrDb = *leftSnr;
    result.rightSnrDb = *rightSnr;
    // The version depends on the calibration alone, not on how many attempts were needed.
    result.algorithmVersion = curve ? 4 : 3;
    result.inputCalibrated = curve != nullptr;
    result.measurementPointCount = int(positions);
    result.correctionStartHz = int(roundHalfAway(band.startHz));
    result.correctionEndHz = int(roundHalfAway(band.endHz));
    result.correctionFadeOutHz = int(roundHalfAway(band.fadeOutHz));
    result.leftStablePeakCount = leftDesign.stablePeakCount;
    result.rightStablePeakCount = rightDesign.stablePeakCount;
    result.leftReferenceGainDb = leftDesign.referenceGainDb;
    result.rightReferenceGainDb = rightDesign.referenceGainDb;
    result.worstPeakGainDb = check.worstPeakDb;
    result.effectiveWorstPeakGainDb = check.worstPeakDb + preampDb;
    result.minimumEffectiveReferenceGainDb = check.minimumReferenceDb + preampDb;
    result.maximumChannelReferenceDeltaDb = check.channelDeltaDb;
    result.correctionStrength = strength;
    result.leftCorrectionPeaks = leftDesign.peaks;
    result.rightCorrectionPeaks = rightDesign.peaks;
    result.leftCurve = leftDesign.curve;
    result.rightCurve = rightDesign.curve;
    return Result::success(std::move(result));
}

}  // namespace RoomCorrectionDesign
