/*
 * Simulates a room as a chain of peaking filters at 48 kHz. render() and windowedImpulse() both
 * send their signal through filter(), while magnitudeDb() computes the same chain's response from
 * the coefficients, so one can be checked against the other. The functions at the end build whole
 * design requests out of such rooms.
 */
#include "room_correction/simulated_room.h"
#include "features/room_correction/dsp/room_correction_design.h"
#include "features/room_correction/dsp/room_correction_dsp.h"
#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>

namespace {
struct Biquad {
    double b0, b1, b2, a1, a2;
};

// The audio-EQ cookbook's peaking filter.
Biquad peaking(const SimulatedRoom::Resonance& r) {
    // Divided by 40, not 20, because the peak gain is a squared: +6 dB gives a = 1.41 and a gain
    // of about 2.
    const double a = std::pow(10.0, r.gainDb / 40);
    const double w = 2 * std::numbers::pi * r.frequencyHz / 48000;
    const double alpha = std::sin(w) / (2 * r.q);
    const double a0 = 1 + alpha / a;
    return {(1 + alpha * a) / a0, -2 * std::cos(w) / a0, (1 - alpha * a) / a0, -2 * std::cos(w) / a0, (1 - alpha / a) / a0};
}
}  // namespace

// The resonances act in series, each starting from silence and working on the output of the one
// before.
void SimulatedRoom::filter(std::vector<double>& out) const {
    for (const auto& r : resonances) {
        const Biquad f = peaking(r);
        double x1 = 0, x2 = 0, y1 = 0, y2 = 0;
        for (double& s : out) {
            const double y = f.b0 * s + f.b1 * x1 + f.b2 * x2 - f.a1 * y1 - f.a2 * y2;
            x2 = x1;
            // The input has to be saved before `s` is overwritten with the output below.
            x1 = s;
            y2 = y1;
            y1 = y;
            s = y;
        }
    }
}

std::vector<double> SimulatedRoom::render(int durationMs, int delayMs, int tailMs) const {
    const auto sweep = RoomCorrectionDsp::generateSweep(durationMs);
    const auto delay = std::size_t(delayMs * 48);
    // 48 samples per millisecond: 700 + 6000 + 500 + 300 ms make 360000 samples.
    std::vector<double> out(std::size_t((delayMs + durationMs + tailMs + 300) * 48), 0.0);
    for (std::size_t i = 0; i < sweep.size() && delay + i < out.size(); ++i) out[delay + i] = level * sweep[i];
    filter(out);
    std::mt19937 random(seed);
    // A sine of amplitude `level` has an RMS of level * sqrt(0.5), and noiseDb counts from there.
    // The same seed repeats the same noise.
    std::normal_distribution<double> gauss(0, level * std::sqrt(0.5) * std::pow(10.0, noiseDb / 20));
    for (double& s : out) s += gauss(random);
    return out;
}

std::vector<double> SimulatedRoom::windowedImpulse(int length, int lead) const {
    std::vector<double> out(std::size_t(length), 0.0);
    out[std::size_t(lead)] = 1;
    filter(out);
    // Half a cosine rises from 0 to 1 at `lead`, another falls to 0 at the last sample. `lead`
    // must stay below length - 1, the span the falling half divides by.
    for (int i = 0; i < length; ++i)
        out[std::size_t(i)] *= i < lead ? 0.5 - 0.5 * std::cos(std::numbers::pi * i / lead)
                                        : 0.5 + 0.5 * std::cos(std::numbers::pi * (i - lead) / double(length - lead - 1));
    return out;
}

QByteArray SimulatedRoom::toPcm16(const std::vector<double>& samples) {
    QByteArray bytes(qsizetype(samples.size() * 2), '\0');
    for (std::size_t i = 0; i < samples.size(); ++i) {
        // Full scale 1.0 would become 32768, one more than 16 bits hold, so it is clamped to
        // 32767.
        const auto v = qint16(std::clamp(std::lround(samples[i] * 32768), -32768L, 32767L));
        // Low byte first, whatever the byte order of the host.
        bytes[qsizetype(2 * i)] = char(quint16(v) & 0xff);
        bytes[qsizetype(2 * i + 1)] = char(quint16(v) >> 8);
    }
    return bytes;
}

double SimulatedRoom::magnitudeDb(double hz) const {
    // This is the delay of one sample at `hz`, z to the power -1, so it multiplies b1 and a1
    // directly.
    const std::complex<double> z = std::polar(1.0, -2 * std::numbers::pi * hz / 48000);
    double db = 0;
    for (const auto& r : resonances) {
        const Biquad f = peaking(r);
        db += 20 * std::log10(std::abs((f.b0 + f.b1 * z + f.b2 * z * z) / (1.0 + f.a1 * z + f.a2 * z * z)));
    }
    return db;
}

RoomCorrectionDesignRequest simulatedDesignRequest(const QList<SimulatedRoom>& rooms, int durationMs) {
    RoomCorrectionDesignRequest r;
    r.durationMs = durationMs;
    unsigned seed = 1;
    for (auto room : rooms) {
        for (auto* side : {&r.leftPcms, &r.rightPcms}) {
            // Every recording gets its own noise: the first room uses seeds 1 and 2, the second 3
            // and 4. `room` is a copy, so the caller's seeds stay.
            room.seed = seed++;
            side->append(SimulatedRoom::toPcm16(room.render(durationMs)));
        }
        r.leftSampleRates.append(48000);
        r.rightSampleRates.append(48000);
    }
    return r;
}

QList<SimulatedRoom> resonantRooms() {
    QList<SimulatedRoom> rooms;
    for (double gain : {5.0, 6.0, 7.0}) {
        SimulatedRoom room;
        room.resonances = {SimulatedRoom::Resonance{80, gain, 4}};
        room.noiseDb = -45;
        room.level = 0.25;  // +7 dB at 80 Hz must not clip
        rooms.append(room);
    }
    return rooms;
}
