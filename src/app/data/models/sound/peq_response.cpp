/*
 * Turns parametric EQ bands into second-order filter sections and sums their magnitudes in dB. A
 * band first passes the enabled and Nyquist filter, then design() computes its coefficients and a
 * stability check accepts or drops them. prepare() does this once and keeps the sections for
 * repeated evaluation, while peakGainDb() designs again at each frequency it probes. Neither sum
 * includes the preset's own preamp, so suggestedPreampDb() can derive one from the bands alone.
 */
#include "data/models/sound/peq_response.h"
#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

namespace {
std::optional<PeqBiquad> normalizedIfStable(double b0, double b1, double b2, double a0, double a1, double a2) {
    for (double c : {b0, b1, b2, a0, a1, a2})
        if (!std::isfinite(c)) return std::nullopt;
    if (!(std::abs(a0) > 1e-12)) return std::nullopt;
    // Dividing by a0 comes before the stability test, whose inequalities hold only for a0 = 1. For
    // example a1 = -1.8, a2 = 0.81 (both poles at 0.9) gives 1 + a1 + a2 = 0.01 and passes.
    PeqBiquad q{b0 / a0, b1 / a0, b2 / a0, a1 / a0, a2 / a0, 1.0};
    if (!std::isfinite(q.a1) || !std::isfinite(q.a2)) return std::nullopt;
    // Poles strictly inside the unit circle.
    if (!(std::abs(q.a2) < 0.999999999999) || !(1 + q.a1 + q.a2 > 1e-12) || !(1 - q.a1 + q.a2 > 1e-12) ||
        !(1 - q.a2 > 1e-12))
        return std::nullopt;
    return q;
}

// Shared by every loop over bands, so the curve and the peak skip the same ones. The comparison is
// strict: at 48000 Hz a band at 24000 is left out.
bool takes(const PeqBand& band, double fs) { return band.enabled && band.frequencyHz < fs / 2; }

double summedGainDb(const PeqPreset& preset, double fs, double f) {
    if (!std::isfinite(f) || f < 0 || f > fs / 2) return 0;
    double sum = 0;
    for (const PeqBand& b : preset.bands) {
        if (!takes(b, fs)) continue;
        if (const auto q = PeqBiquad::design(b, fs)) sum += q->gainDb(f, fs);
    }
    return std::isfinite(sum) ? sum : 0;
}
}  // namespace

std::optional<PeqBiquad> PeqBiquad::design(const PeqBand& band, double fs) {
    const double f0 = band.frequencyHz;
    const double Q = band.q;
    // These bounds keep w0 between 0 and pi, so sin(w0) and therefore alpha are positive. The
    // negated comparison also refuses a NaN rate.
    if (!std::isfinite(f0) || !std::isfinite(Q) || f0 <= 0 || Q <= 0 || !(f0 < fs / 2)) return std::nullopt;
    const double w0 = 2 * std::numbers::pi * f0 / fs;
    // Divided by 40, not 20, because the gain at the centre of a peak is A squared: +6 dB gives A
    // = 1.413 and A * A = 1.995, which is 6 dB again.
    const double A = std::pow(10.0, band.gainDb / 40);
    const double alpha = std::sin(w0) / (2 * Q);
    const double c = std::cos(w0);
    const double rootA = 2 * std::sqrt(A) * alpha;
    const QString type = band.type.toUpper();
    if (type == u"PK")
        return normalizedIfStable(1 + alpha * A, -2 * c, 1 - alpha * A, 1 + alpha / A, -2 * c, 1 - alpha / A);
    if (type == u"LS")
        return normalizedIfStable(A * ((A + 1) - (A - 1) * c + rootA), 2 * A * ((A - 1) - (A + 1) * c),
                                  A * ((A + 1) - (A - 1) * c - rootA), (A + 1) + (A - 1) * c + rootA,
                                  -2 * ((A - 1) + (A + 1) * c), (A + 1) + (A - 1) * c - rootA);
    if (type == u"HS")
        return normalizedIfStable(A * ((A + 1) + (A - 1) * c + rootA), -2 * A * ((A - 1) + (A + 1) * c),
                                  A * ((A + 1) + (A - 1) * c - rootA), (A + 1) - (A - 1) * c + rootA,
                                  2 * ((A - 1) - (A + 1) * c), (A + 1) - (A - 1) * c - rootA);
    // The numerator sums to zero at 0 Hz, so the gain there is the floor. The pass and notch types
    // ignore the band's gain.
    if (type == u"HP")
        return normalizedIfStable((1 + c) / 2, -(1 + c), (1 + c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    if (type == u"LP")
        return normalizedIfStable((1 - c) / 2, 1 - c, (1 - c) / 2, 1 + alpha, -2 * c, 1 - alpha);
    if (type == u"NO") return normalizedIfStable(1, -2 * c, 1, 1 + alpha, -2 * c, 1 - alpha);
    return std::nullopt;
}

double PeqBiquad::gainDb(double f, double fs) const {
    const double w = 2 * std::numbers::pi * f / fs;
    return gainDbAt(std::cos(w), std::sin(w), std::cos(2 * w), std::sin(2 * w));
}

// Evaluates numerator and denominator on the unit circle. Both imaginary parts have their sign
// flipped, which squaring cancels. The factor is 10, not 20, since n and d are squared magnitudes:
// n = 4, d = 1 gives 6.02 dB.
double PeqBiquad::gainDbAt(double cw, double sw, double c2w, double s2w) const {
    const double nRe = b0 + b1 * cw + b2 * c2w, nIm = b1 * sw + b2 * s2w;
    const double n = nRe * nRe + nIm * nIm;
    if (!std::isfinite(n)) return 0;
    const double dRe = 1 + a1 * cw + a2 * c2w, dIm = a1 * sw + a2 * s2w;
    const double d = dRe * dRe + dIm * dIm;
    if (!std::isfinite(d) || !(d > 0)) return 0;
    // An exact null, as at a notch's centre, would take the logarithm of zero.
    if (!(n > 0)) return PeqResponse::kFloorDb;
    const double g = 10 * std::log10(n / d);
    return std::isfinite(g) ? std::max(g, PeqResponse::kFloorDb) : PeqResponse::kFloorDb;
}

double PeqPreparedResponse::gainDb(double f) const {
    if (!std::isfinite(f) || f < 0 || f > sampleRateHz / 2) return 0;
    const double w = 2 * std::numbers::pi * f / sampleRateHz;
    const double cw = std::cos(w), sw = std::sin(w), c2w = std::cos(2 * w), s2w = std::sin(2 * w);
    double sum = 0;
    for (const PeqBiquad& q : biquads) sum += q.gainDbAt(cw, sw, c2w, s2w);
    return std::isfinite(sum) ? sum : 0;
}

namespace PeqResponse {

double sampleRateFor(double rate) { return std::isfinite(rate) && rate > 0 ? rate : 48000.0; }

PeqPreparedResponse prepare(const PeqPreset& preset, double sampleRate) {
    PeqPreparedResponse r;
    r.preampDb = preset.preampDb;
    r.sampleRateHz = sampleRateFor(sampleRate);
    for (const PeqBand& b : preset.bands) {
        if (!takes(b, r.sampleRateHz)) continue;
        if (const auto q = PeqBiquad::design(b, r.sampleRateHz)) r.biquads.append(*q);
    }
    return r;
}

double peakGainDb(const PeqPreset& preset, double sampleRate) {
    const double fs = sampleRateFor(sampleRate);
    const double nyq = fs / 2;
    // The sweep below runs upwards from 20 Hz and needs room under Nyquist.
    if (!(nyq > 20)) return 0;
    if (std::none_of(preset.bands.begin(), preset.bands.end(), [&](const PeqBand& b) { return takes(b, fs); }))
        return 0;
    // Starts below any gain so that a preset that only cuts can report a negative peak.
    double peak = -std::numeric_limits<double>::infinity();
    auto probe = [&](double f) {
        if (f >= 0 && f <= nyq) peak = std::max(peak, summedGainDb(preset, fs, f));
    };
    probe(0);
    probe(nyq);
    for (const PeqBand& b : preset.bands) {
        if (!takes(b, fs)) continue;
        // Sweep points at 48 kHz lie about 0.35% apart, so a very narrow band could peak between
        // them; its centre is probed directly. A probe pushed past Nyquist by the 1.01 is dropped.
        probe(b.frequencyHz / 1.01);
        probe(b.frequencyHz);
        probe(b.frequencyHz * 1.01);
    }
    constexpr int kPoints = 2048;
    for (int i = 0; i < kPoints; ++i) probe(20 * std::pow(nyq / 20, double(i) / (kPoints - 1)));
    return std::isfinite(peak) ? peak : 0;
}

double suggestedPreampDb(const PeqPreset& preset, double sampleRate) {
    // A 6 dB peak asks for -6.5 before clamping; with no usable band the request is -0.5.
    return PeqPreset::clampPreamp(-peakGainDb(preset, sampleRate) - 0.5);
}

}  // namespace PeqResponse
