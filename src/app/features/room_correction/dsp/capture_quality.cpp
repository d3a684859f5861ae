/*
 * Judges one recorded sweep by comparing its loudest stretch with the room noise recorded after
 * it. checkQuality() first makes sure the recording is long enough, then measures peak, clipping
 * and the noise before and after the sweep, and picks one status from them. estimateNoiseFloor()
 * serves both noise windows. A passing capture is changed in place: its start is silenced.
 */
#include "features/room_correction/dsp/capture_quality.h"
#include "features/room_correction/dsp/room_correction_dsp.h"
#include <algorithm>
#include <cmath>
#include <limits>

namespace CaptureQuality {
namespace {
constexpr long long kBlock = 2400;       // 50 ms
constexpr long long kNoiseWindow = 14400;  // the last 300 ms
constexpr double kClip = 0.995;

QVariantList toList(const QList<double>& values) {
    QVariantList out;
    for (double v : values) out.append(v);
    return out;
}
}  // namespace

Expected<NoiseFloorEstimate, QString> estimateNoiseFloor(const std::vector<double>& samples, long long start, long long end) {
    NoiseFloorEstimate estimate;
    // Only whole blocks count: the 14400-frame tail gives 6, and a range shorter than 2400 frames
    // gives none, which fails below.
    for (long long block = start; block + kBlock <= end; block += kBlock) {
        double sum = 0;
        for (long long i = block; i < block + kBlock; ++i) sum += samples[std::size_t(i)] * samples[std::size_t(i)];
        estimate.blockRms.append(std::sqrt(sum / double(kBlock)));
    }
    if (estimate.blockRms.isEmpty())
        return Expected<NoiseFloorEstimate, QString>::failure(QStringLiteral("Recording does not contain a room-noise window"));
    QList<double> sorted = estimate.blockRms;
    std::sort(sorted.begin(), sorted.end());
    const qsizetype count = sorted.size();
    // With 6 blocks this is the mean of the third and fourth smallest, so a knock in a single
    // block hardly moves the estimate.
    estimate.medianRms = count % 2 ? sorted[count / 2] : (sorted[count / 2 - 1] + sorted[count / 2]) / 2;
    estimate.minimumRms = sorted.first();
    estimate.maximumRms = sorted.last();
    return Expected<NoiseFloorEstimate, QString>::success(estimate);
}

Expected<double, QString> checkQuality(std::vector<double>& samples, int sweepDurationMs, int index, const QString& channel,
                                       const Report& report, int startDelayMs, int tailSilenceMs) {
    using Result = Expected<double, QString>;
    using RoomCorrectionDsp::framesForMs;
    const auto n = (long long)samples.size();
    const QString label = QStringLiteral("%1 position %2").arg(channel).arg(index + 1);
    auto send = [&](const QVariantMap& map) {
        if (report) report(map);
    };
    if (n < 48000) {
        send({{"sampleCount", n}, {"status", "too_short"}});
        return Result::failure(QStringLiteral("Recording is too short (%1, samples=%2)").arg(label).arg(n));
    }
    // The window opens 100 ms before the sweep is due and closes 300 ms after it should end. With
    // a 700 ms delay and a 10000 ms sweep that is frames 28800 to 528000. Both ends are capped at
    // n so that no index passes the end of the buffer.
    const long long start = std::min(n, framesForMs(startDelayMs - 100));
    const long long end = std::min(n, framesForMs(startDelayMs + sweepDurationMs + 300));
    if (start >= end) {
        send({{"sampleCount", n}, {"measurementStartFrame", start}, {"measurementEndFrame", end}, {"status", "too_short"}});
        return Result::failure(QStringLiteral("Recording does not contain the measurement window (%1, samples=%2)").arg(label).arg(n));
    }
    auto peakAndClips = [&](long long from, long long to) {
        double peak = 0;
        long long clipped = 0;
        for (long long i = from; i < to; ++i) {
            const double magnitude = std::abs(samples[std::size_t(i)]);
            peak = std::max(peak, magnitude);
            if (magnitude >= kClip) ++clipped;
        }
        return std::pair{peak, clipped};
    };
    const auto [startupPeak, startupClipped] = peakAndClips(0, start);
    const auto [peak, clipped] = peakAndClips(start, end);
    // These figures are only reported; the SNR uses the noise after the sweep. Still, fewer than
    // 2400 frames before the window fail the check here, so a delay under 150 ms does not pass.
    const auto preSweep = estimateNoiseFloor(samples, 0, start);
    if (!preSweep) return Result::failure(preSweep.error());

    const long long sweepEnd = std::min(n, framesForMs(startDelayMs + sweepDurationMs));
    // The noise window may begin at the earliest 50 ms before the tail silence ends, and not
    // before the sweep's end. With a 700 ms delay, a 10000 ms sweep and a 500 ms tail that is
    // frame 535200, so the recording needs at least 549600 frames.
    const long long minimumNoiseStart =
        std::min(n, std::max(sweepEnd, framesForMs(startDelayMs + sweepDurationMs + tailSilenceMs - 50)));
    if (n - kNoiseWindow < minimumNoiseStart) {
        send({{"sampleCount", n}, {"sweepStartDelayMs", startDelayMs}, {"sweepTailSilenceMs", tailSilenceMs},
              {"sweepEndFrame", sweepEnd}, {"noiseWindowStartFrame", n - kNoiseWindow}, {"noiseWindowEndFrame", n},
              {"minimumNoiseStartFrame", minimumNoiseStart}, {"status", "tail_too_short"}});
        return Result::failure(
            QStringLiteral("Recording does not contain enough post-sweep silence (%1, samples=%2)").arg(label).arg(n));
    }
    const auto noise = estimateNoiseFloor(samples, n - kNoiseWindow, n);
    if (!noise) return Result::failure(noise.error());

    double signal = 0;
    // The loudest block stands for the signal; an average over the whole window would be pulled
    // down by the quiet margins around the sweep.
    for (long long block = start; block + kBlock <= end; block += kBlock) {
        double sum = 0;
        for (long long i = block; i < block + kBlock; ++i) sum += samples[std::size_t(i)] * samples[std::size_t(i)];
        signal = std::max(signal, std::sqrt(sum / double(kBlock)));
    }
    // The floor of 1e-7 keeps a digitally silent tail from dividing by zero. Signal 0.1 over noise
    // 0.01 gives 20 dB.
    const double snrDb = 20 * std::log10(signal / std::max(noise->medianRms, 1e-7));
    const long long windowSamples = end - start;
    QString status;
    // The first match wins, so a capture that is both clipped and noisy is reported as clipping.
    // The integer division allows 499 clipped samples in a window of 499200 frames; the 500th
    // fails it. The 12 dB limit is a ratio of about 4.
    if (peak < 0.004) status = QStringLiteral("too_quiet");
    else if (clipped > windowSamples / 1000) status = QStringLiteral("clipping");
    else if (std::isfinite(snrDb) && snrDb >= 12) status = QStringLiteral("valid");
    else status = QStringLiteral("too_noisy");
    const bool valid = status == QLatin1String("valid");
    // Runs after the measurements above, since it wipes the samples the startup and pre-sweep
    // figures come from. The length stays the same, so the frame positions still hold.
    if (valid) std::fill(samples.begin(), samples.begin() + start, 0.0);
    const double ratio = double(clipped) / double(windowSamples);

    send({{"sampleCount", n},
          {"startupPeak", startupPeak},
          {"startupClippedSamples", startupClipped},
          {"sweepStartDelayMs", startDelayMs},
          {"sweepTailSilenceMs", tailSilenceMs},
          {"sweepEndFrame", sweepEnd},
          {"preSweepNoiseWindowStartFrame", 0},
          {"preSweepNoiseWindowEndFrame", start},
          {"preSweepNoiseRms", preSweep->medianRms},
          {"preSweepNoiseBlockRms", toList(preSweep->blockRms)},
          {"preSweepNoiseBlockMinimumRms", preSweep->minimumRms},
          {"preSweepNoiseBlockMaximumRms", preSweep->maximumRms},
          {"noiseWindowStartFrame", n - kNoiseWindow},
          {"noiseWindowEndFrame", n},
          {"noiseWindowSource", "post_sweep_tail"},
          {"noiseEstimator", "tail_median_50ms_blocks"},
          {"noiseBlockFrames", noise->blockFrames},
          {"noiseBlockRms", toList(noise->blockRms)},
          {"noiseBlockMinimumRms", noise->minimumRms},
          {"noiseBlockMaximumRms", noise->maximumRms},
          {"sanitizedStartupFrames", valid ? start : 0},
          {"measurementStartFrame", start},
          {"measurementEndFrame", end},
          {"measurementSampleCount", windowSamples},
          {"peak", peak},
          {"clippedSamples", clipped},
          {"clippedRatio", ratio},
          {"noiseRms", noise->medianRms},
          {"signalRms", signal},
          {"snrDb", snrDb},
          {"status", status}});

    if (status == QLatin1String("too_quiet"))
        return Result::failure(QStringLiteral("Measurement signal is too quiet (%1, peak=%2)").arg(label, QString::number(peak, 'f', 6)));
    if (status == QLatin1String("clipping"))
        return Result::failure(QStringLiteral("Measurement signal is clipping (%1, peak=%2, clipped=%3/%4, ratio=%5)")
                                   .arg(label, QString::number(peak, 'f', 6))
                                   .arg(clipped)
                                   .arg(windowSamples)
                                   .arg(QString::number(ratio, 'f', 6)));
    if (status == QLatin1String("too_noisy"))
        return Result::failure(
            QStringLiteral("Measurement signal-to-noise ratio is too low (%1, snrDb=%2)").arg(label, QString::number(snrDb, 'f', 2)));
    // A valid SNR is at least 12, so only the upper limit can act: signal 0.5 over the 1e-7 floor
    // is about 134 dB and returns 120, while the report keeps the full value.
    return Result::success(std::clamp(snrDb, 0.0, 120.0));
}

}  // namespace CaptureQuality
