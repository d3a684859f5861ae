/*
 * Holds the signal arithmetic between raw PCM and finished filter taps, as functions that keep no
 * state between calls. Recordings are decoded, brought to the design rate and divided by the
 * sweep's spectrum to give impulse responses. Their smoothed spectra are compared with a broader
 * trend, and bumps that enough positions share become cuts, which are then turned into
 * minimum-phase taps. Spectra and gains pass between the steps as natural logarithms, while
 * thresholds and displayed values are in decibels. Steps that share a spectrum must be given the
 * same fftSize, since it sets the frequency of a bin.
 */
#include "features/room_correction/dsp/room_correction_dsp.h"
#include "features/room_correction/dsp/fft.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace RoomCorrectionDsp {
namespace {
constexpr double kPi = std::numbers::pi;
// One decibel on the natural-log scale, about 0.115. A doubled amplitude has logarithm 0.693,
// which toDb() turns into 6.02 dB.
const double kLn10Over20 = std::log(10.0) / 20.0;

double toDb(double logValue) { return logValue / kLn10Over20; }
double fromDb(double db) { return db * kLn10Over20; }
}  // namespace

// Halves move away from zero on both sides: 2.5 gives 3 and -2.5 gives -3.
long long roundHalfAway(double value) { return (long long)std::llround(value); }

double roundTo(double value, int digits) {
    const double scale = std::pow(10.0, digits);
    return double(std::llround(value * scale)) / scale;
}

// Interpolates decibels over the logarithm of frequency and holds the end values outside the
// curve. With 0 dB at 100 Hz and 2 dB at 400 Hz, 200 Hz gives 1 dB, being halfway in octaves. The
// curve must be non-empty and strictly rising.
double CalibrationCurve::responseAt(double f) const {
    if (f <= frequencyHz.first()) return responseDb.first();
    if (f >= frequencyHz.last()) return responseDb.last();
    qsizetype lo = 0;
    qsizetype hi = frequencyHz.size() - 1;
    // Keeps frequencyHz[lo] <= f < frequencyHz[hi] throughout and stops when the two are
    // neighbours.
    while (hi - lo > 1) {
        const qsizetype mid = (lo + hi) / 2;
        if (f < frequencyHz[mid]) hi = mid;
        else lo = mid;
    }
    const double t = (std::log(f) - std::log(frequencyHz[lo])) / (std::log(frequencyHz[hi]) - std::log(frequencyHz[lo]));
    return responseDb[lo] + (responseDb[hi] - responseDb[lo]) * t;
}

std::vector<double> decodePcm16(const QByteArray& bytes) {
    // Integer division drops an odd last byte.
    const qsizetype count = bytes.size() / 2;
    std::vector<double> out(std::size_t(count), 0.0);
    const auto* data = reinterpret_cast<const unsigned char*>(bytes.constData());
    for (qsizetype k = 0; k < count; ++k) {
        // Bytes are read unsigned and joined low byte first, so the host's byte order doesn't
        // matter and a low byte can't spread its sign. Bytes 00 80 become -32768, which scales to
        // -1.0; the largest value stays just under 1.
        const auto value = qint16(quint16(data[2 * k]) | quint16(quint16(data[2 * k + 1]) << 8));
        out[std::size_t(k)] = double(value) / 32768.0;
    }
    return out;
}

// Linear interpolation between neighbouring samples. From half the design rate, 100 samples become
// 200, and output 3 reads position 1.5, the mean of samples 1 and 2.
Expected<std::vector<double>, QString> resample(std::vector<double> samples, int sampleRate) {
    using Result = Expected<std::vector<double>, QString>;
    if (sampleRate == kDesignRate) return Result::success(std::move(samples));
    if (samples.empty() || !isRecordableRate(sampleRate)) return Result::failure(QStringLiteral("Invalid recording sample rate"));
    const auto n = (long long)samples.size();
    const long long outCount = roundHalfAway(double(n) * kDesignRate / sampleRate);
    std::vector<double> out(static_cast<std::size_t>(std::max(0LL, outCount)));
    for (long long i = 0; i < outCount; ++i) {
        const double p = double(i) * sampleRate / kDesignRate;
        // The last outputs can fall beyond the final sample. Clamping both indexes repeats that
        // sample: in the same example output 199 reads position 99.5 and gets sample 99.
        const long long i0 = std::clamp((long long)std::floor(p), 0LL, n - 1);
        const long long i1 = std::clamp(i0 + 1, 0LL, n - 1);
        out[std::size_t(i)] = samples[std::size_t(i0)] + (samples[std::size_t(i1)] - samples[std::size_t(i0)]) * (p - double(i0));
    }
    return Result::success(std::move(out));
}

// Frequency grows exponentially, 20 * e^(K * t / T), from 20 Hz to 20 kHz because K is ln 1000;
// halfway through it is about 632 Hz. Deconvolution divides by this signal's spectrum, so the
// recorded sweep has to match it.
std::vector<double> generateSweep(int durationMs) {
    const long long n = framesForMs(durationMs);
    const double T = durationMs / 1000.0;
    const double K = std::log(1000.0);
    constexpr int fade = 1920;
    std::vector<double> out(static_cast<std::size_t>(std::max(0LL, n)));
    for (long long i = 0; i < n; ++i) {
        const double t = double(i) / kDesignRate;
        double gain = 1;
        // Raised-cosine fades bring the first and last sample to zero, which avoids a click at
        // either end.
        if (i < fade) gain = 0.5 - 0.5 * std::cos(kPi * double(i) / fade);
        else if (i >= n - fade) gain = 0.5 - 0.5 * std::cos(kPi * double(n - i - 1) / fade);
        out[std::size_t(i)] = std::sin(2 * kPi * 20 * T / K * (std::exp(K * t / T) - 1)) * gain;
    }
    return out;
}

DeconvolutionKernel buildDeconvolutionKernel(const std::vector<double>& sweep, std::size_t longestCapture) {
    DeconvolutionKernel kernel;
    kernel.fftSize = Fft::sizeFor((long long)std::max(sweep.size(), longestCapture));
    kernel.sweepSpectrum.assign(std::size_t(kernel.fftSize), {});
    std::copy(sweep.begin(), sweep.end(), kernel.sweepSpectrum.begin());
    Fft::forward(kernel.sweepSpectrum);
    double largest = 0;
    for (const auto& x : kernel.sweepSpectrum) largest = std::max(largest, std::norm(x));
    // std::norm is squared magnitude, so this floor lies 80 dB below the sweep's strongest bin.
    kernel.regularization = 1e-8 * largest;
    return kernel;
}

// Finds the room's impulse response by spectral division, then cuts a fixed window of 8192 samples
// around its strongest point. peakIndex may be null and is written only on success.
Expected<std::vector<double>, QString> deconvolve(const std::vector<double>& capture, const DeconvolutionKernel& kernel,
                                                  long long* peakIndex) {
    using Result = Expected<std::vector<double>, QString>;
    const auto n = std::size_t(kernel.fftSize);
    ComplexVector spectrum(n);
    std::copy_n(capture.begin(), std::min(capture.size(), n), spectrum.begin());
    Fft::forward(spectrum);
    for (std::size_t k = 0; k < n; ++k) {
        const auto& x = kernel.sweepSpectrum[k];
        // Where the sweep is strong this is close to plain division. Where it has little energy,
        // the added term keeps the quotient small instead of magnifying noise; a bin whose power
        // equals the term comes out halved.
        spectrum[k] = spectrum[k] * std::conj(x) / (std::norm(x) + kernel.regularization);
    }
    Fft::inverse(spectrum);
    std::size_t peak = 0;
    double largest = -1;
    for (std::size_t i = 0; i < n; ++i) {
        // The absolute value also finds a peak of inverted polarity, and among equal peaks the
        // first wins.
        const double magnitude = std::abs(spectrum[i].real());
        if (magnitude > largest) {
            largest = magnitude;
            peak = i;
        }
    }
    if (largest < 1e-5) return Result::failure(QStringLiteral("No room impulse detected"));
    if (peakIndex) *peakIndex = (long long)peak;
    constexpr int length = 8192;
    constexpr int lead = 256;
    std::vector<double> out(length, 0.0);
    for (int i = 0; i < length; ++i) {
        // Puts the peak at index 256 of the output. Places outside the transform stay zero rather
        // than wrapping round: with the peak at 100, the first 156 samples are zero.
        const long long source = (long long)peak - lead + i;
        if (source < 0 || source >= (long long)n) continue;
        // The weight rises from 0 to exactly 1 at the peak, then falls to 0 at the last sample.
        const double w = i < lead ? 0.5 - 0.5 * std::cos(kPi * i / lead)
                                  : 0.5 + 0.5 * std::cos(kPi * (i - lead) / double(length - lead - 1));
        out[std::size_t(i)] = spectrum[std::size_t(source)].real() * w;
    }
    return Result::success(std::move(out));
}

std::vector<double> logMagnitude(const std::vector<double>& impulse, int fftSize) {
    ComplexVector spectrum(static_cast<std::size_t>(fftSize));
    std::copy_n(impulse.begin(), std::min(impulse.size(), spectrum.size()), spectrum.begin());
    Fft::forward(spectrum);
    std::vector<double> out(static_cast<std::size_t>(fftSize / 2 + 1));
    // The floor turns an empty bin into about -20.7 (-180 dB) instead of minus infinity, which
    // would spoil the running sums used for smoothing.
    for (std::size_t k = 0; k < out.size(); ++k) out[k] = std::log(std::max(std::abs(spectrum[k]), 1e-9));
    return out;
}

// Subtracting logarithms divides the microphone's response out of the spectrum. Bin 0 is left
// alone, and the smoothing keeps it out of its averages.
void applyCalibration(std::vector<double>& logSpectrum, const CalibrationCurve& curve, int fftSize) {
    for (std::size_t k = 1; k < logSpectrum.size(); ++k)
        logSpectrum[k] -= fromDb(curve.responseAt(double(k) * kDesignRate / fftSize));
}

// Averages a window 1/fraction octave wide, half of it on either side, using prefix sums so that
// cost doesn't grow with window width. At bin 100 a fraction of 6 averages bins 94 to 106, and a
// fraction of 1 averages bins 70 to 142. Near the top the window is cut at the last bin.
std::vector<double> smoothFractionalOctave(const std::vector<double>& x, int fftSize, double fraction) {
    const auto length = (long long)x.size();
    std::vector<double> prefix(x.size() + 1, 0.0);
    for (std::size_t i = 0; i < x.size(); ++i) prefix[i + 1] = prefix[i] + x[i];
    const double q = std::pow(2.0, 1.0 / (2 * fraction));
    const double d = double(kDesignRate) / fftSize;
    std::vector<double> out(x.size());
    if (x.empty()) return out;
    out[0] = x[0];
    for (long long i = 1; i < length; ++i) {
        const double f = double(i) * d;
        const long long lo = std::clamp((long long)std::floor(f / q / d), 1LL, length - 1);
        const long long hi = std::clamp((long long)std::ceil(f * q / d), lo, length - 1);
        out[std::size_t(i)] = (prefix[std::size_t(hi + 1)] - prefix[std::size_t(lo)]) / double(hi - lo + 1);
    }
    return out;
}

// Zero below 30 Hz and from fadeOutHz up, one between startHz and endHz, with cosine ramps
// between. For edges at 40, 300 and 600 Hz, both 35 Hz and 450 Hz give 0.5. A ramp of zero width
// is never entered, so neither division meets zero.
double lowFrequencyCorrectionWeight(const CorrectionBand& band, double f) {
    if (f < 30 || f >= band.fadeOutHz) return 0;
    if (f < band.startHz) return 0.5 - 0.5 * std::cos(kPi * (f - 30) / (band.startHz - 30));
    if (f > band.endHz) return 0.5 + 0.5 * std::cos(kPi * (f - band.endHz) / (band.fadeOutHz - band.endHz));
    return 1;
}

// Gives a cut between 0 and -6 dB, never a boost, so dips are left alone. Deviations of 1, 4 and 5
// dB have the middle value 4 and yield -3.25 dB at full weight and strength.
double binGainDb(std::vector<double> deviationsDb, double weight, double strength) {
    if (deviationsDb.empty()) return 0;
    std::sort(deviationsDb.begin(), deviationsDb.end());
    const auto positions = (long long)deviationsDb.size();
    // Two thirds of the positions, rounded up: 1 of 1, 2 of 2, 2 of 3, 3 of 4. Once that many
    // reach 0.75 dB, the middle value does too.
    const long long needed = (2 * positions + 2) / 3;
    const auto agreeing = std::count_if(deviationsDb.begin(), deviationsDb.end(), [](double e) { return e >= 0.75; });
    if (agreeing < needed) return 0;
    const double middle = deviationsDb[std::size_t(positions / 2)];
    return std::clamp(-(middle - 0.75) * weight * strength, -6.0, 0.0);
}

ResponseStats responseStats(const std::vector<double>& taps, int sampleRate) {
    // Zero-padding to at least 16 times the filter length samples the response finely, so a narrow
    // peak is less likely to fall between bins.
    const int m = Fft::sizeFor(std::max<long long>(65536, 16 * (long long)taps.size()));
    ComplexVector spectrum(static_cast<std::size_t>(m));
    std::copy_n(taps.begin(), std::min(taps.size(), spectrum.size()), spectrum.begin());
    Fft::forward(spectrum);
    ResponseStats stats{-std::numeric_limits<double>::infinity(), 0};
    double referenceSum = 0;
    int referenceCount = 0;
    for (int k = 0; k <= m / 2; ++k) {
        const double f = double(sampleRate) * k / m;
        if (f < 20 || f > 20000) continue;
        const double level = 20 * std::log10(std::max(std::abs(spectrum[std::size_t(k)]), 1e-12));
        stats.peakDb = std::max(stats.peakDb, level);
        if (f >= 300 && f <= 3000) {
            referenceSum += level;
            ++referenceCount;
        }
    }
    // The reference is the mean of decibel values from 300 to 3000 Hz; with no bin in that range
    // it is 0.
    stats.referenceDb = referenceSum / std::max(referenceCount, 1);
    return stats;
}

// Builds a filter with the given gain and the least delay that gain allows, by folding the
// cepstrum. logGain must hold fftSize / 2 + 1 natural-log values.
Expected<std::vector<double>, QString> minimumPhaseTaps(const std::vector<double>& logGain, int fftSize) {
    using Result = Expected<std::vector<double>, QString>;
    const auto n = std::size_t(fftSize);
    const std::size_t half = n / 2;
    ComplexVector work(n);
    for (std::size_t k = 0; k <= half; ++k) work[k] = logGain[k];
    // Mirrors the gain so that the inverse transform is real: for n = 8, bins 1 to 3 are copied to
    // 7 to 5.
    for (std::size_t k = 1; k < half; ++k) work[n - k] = logGain[k];
    Fft::inverse(work);  // the real cepstrum
    ComplexVector folded(n);
    folded[0] = work[0].real();
    folded[half] = work[half].real();
    // Doubling the first half and leaving the second at zero keeps the magnitude and creates the
    // matching phase. Indexes 0 and half are their own mirror images, so they count once.
    for (std::size_t k = 1; k < half; ++k) folded[k] = 2 * work[k].real();
    Fft::forward(folded);
    for (auto& bin : folded) bin = std::exp(bin.real()) * std::complex<double>(std::cos(bin.imag()), std::sin(bin.imag()));
    Fft::inverse(folded);

    std::vector<double> taps(kTapCount, 0.0);
    // Tap 0 stays zero, so the response starts one sample late.
    for (int i = 1; i < kTapCount && std::size_t(i - 1) < n; ++i) taps[std::size_t(i)] = folded[std::size_t(i - 1)].real();
    constexpr int fadeStart = kTapCount - 512;
    // Fades the last 512 taps from 1 to 0, so that cutting the response to kTapCount leaves no
    // step.
    for (int i = fadeStart; i < kTapCount; ++i) taps[std::size_t(i)] *= 0.5 + 0.5 * std::cos(kPi * (i - fadeStart) / 511.0);
    // Measured after the fade, which alters the level slightly. The mean from 300 to 3000 Hz lands
    // on 0 dB: a reference of -0.5 dB scales the taps by about 1.059.
    const double scale = std::pow(10.0, -responseStats(taps, kDesignRate).referenceDb / 20);
    for (double& tap : taps) tap *= scale;
    const bool finite = std::all_of(taps.begin(), taps.end(), [](double t) { return std::isfinite(t); });
    if (!finite || !std::isfinite(responseStats(taps, kDesignRate).peakDb))
        return Result::failure(QStringLiteral("Generated correction contains invalid values"));
    return Result::success(std::move(taps));
}

// Two thresholds keep ripple from splitting one cut: it opens at -1 dB and closes above -0.5 dB.
// Gains of -1.2, -2, -0.8, -1.5 and -0.3 give a single entry at -2.
QList<CorrectionPeak> findCorrectionPeaks(const std::vector<double>& logGain, int fftSize, const CorrectionBand& band) {
    QList<CorrectionPeak> peaks;
    bool open = false;
    double deepestDb = 0;
    double deepestHz = 0;
    auto close = [&] {
        peaks.append({int(roundHalfAway(deepestHz)), roundTo(deepestDb)});
        open = false;
    };
    for (int k = 0; k <= fftSize / 2 && std::size_t(k) < logGain.size(); ++k) {
        const double f = double(k) * kDesignRate / fftSize;
        if (f < band.startHz) continue;
        if (f > band.endHz) break;
        const double gain = toDb(logGain[std::size_t(k)]);
        if (!open) {
            if (gain <= -1) {
                open = true;
                deepestDb = gain;
                deepestHz = f;
            }
            continue;
        }
        if (gain < deepestDb) {
            deepestDb = gain;
            deepestHz = f;
        }
        if (gain > -0.5) close();
    }
    // A cut still open at the band's upper edge is recorded too.
    if (open) close();
    return peaks;
}

DisplayCurve buildDisplayCurve(const std::vector<std::vector<double>>& responses, const std::vector<std::vector<double>>& trends,
                               const std::vector<double>& logGain, int fftSize) {
    DisplayCurve curve;
    const std::size_t positions = responses.size();
    for (int i = 0; i < kDisplayPointCount; ++i) {
        // Points are spaced by equal ratios from 20 Hz to 1000 Hz.
        const double f = 20 * std::pow(50.0, i / double(kDisplayPointCount - 1));
        const auto bin = std::size_t(std::clamp(roundHalfAway(f * fftSize / kDesignRate), 0LL, (long long)fftSize / 2));
        std::vector<double> deviations;
        for (std::size_t j = 0; j < positions; ++j) deviations.push_back(toDb(responses[j][bin] - trends[j][bin]));
        std::sort(deviations.begin(), deviations.end());
        const double correction = toDb(logGain[bin]);
        // Picks the same middle value as binGainDb(), the upper one for an even count, so the
        // curve shows the figure the cut was based on.
        const double before = deviations.empty() ? 0 : deviations[positions / 2];
        curve.frequencyHz.append(roundTo(f, 1));
        curve.beforeDb.append(roundTo(before));
        curve.minimumDb.append(roundTo(deviations.empty() ? 0 : deviations.front()));
        curve.maximumDb.append(roundTo(deviations.empty() ? 0 : deviations.back()));
        curve.predictedDb.append(roundTo(before + correction));
        curve.correctionDb.append(roundTo(correction));
    }
    return curve;
}

// Designs one channel's filter from its impulse responses, one per position. A null calibration
// leaves the spectra as measured.
Expected<FilterDesign, QString> designLowFrequencyMinimumPhase(const std::vector<std::vector<double>>& impulses,
                                                               const CorrectionBand& band, const CalibrationCurve* calibration,
                                                               double strength) {
    using Result = Expected<FilterDesign, QString>;
    std::size_t longest = 0;
    for (const auto& ir : impulses) longest = std::max(longest, ir.size());
    const int n = Fft::sizeFor(2 * (long long)longest);
    std::vector<std::vector<double>> responses;
    std::vector<std::vector<double>> trends;
    for (const auto& ir : impulses) {
        auto spectrum = logMagnitude(ir, n);
        if (calibration) applyCalibration(spectrum, *calibration, n);
        responses.push_back(smoothFractionalOctave(spectrum, n, 6));
        // The trend is the already smoothed response averaged over a full octave. Measuring
        // against it removes overall level and broad tone, leaving local bumps.
        trends.push_back(smoothFractionalOctave(responses.back(), n, 1));
    }
    // Zero is unity gain on the log scale, so bins outside the correction band pass unchanged.
    std::vector<double> gain(std::size_t(n / 2 + 1), 0.0);
    for (std::size_t k = 0; k < gain.size(); ++k) {
        const double weight = lowFrequencyCorrectionWeight(band, double(k) * kDesignRate / n);
        if (weight <= 0) continue;
        std::vector<double> deviations;
        for (std::size_t j = 0; j < responses.size(); ++j) deviations.push_back(toDb(responses[j][k] - trends[j][k]));
        gain[k] = fromDb(binGainDb(std::move(deviations), weight, strength));
    }
    auto taps = minimumPhaseTaps(gain, n);
    if (!taps) return Result::failure(taps.error());
    FilterDesign design;
    design.taps = *taps;
    design.referenceGainDb = responseStats(design.taps, kDesignRate).referenceDb;
    // Peaks and the curve are taken from the intended gain, not measured on the finished taps.
    design.peaks = findCorrectionPeaks(gain, n, band);
    design.stablePeakCount = int(design.peaks.size());
    design.curve = buildDisplayCurve(responses, trends, gain, n);
    return Result::success(std::move(design));
}

}  // namespace RoomCorrectionDsp
