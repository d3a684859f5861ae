#pragma once
#include <QByteArray>
#include <QList>
#include <vector>

// A room made of peaking biquads at 48 kHz: renders what a microphone hears
// when the player's sweep plays through it, so a design can be checked
// against what it must undo.
struct SimulatedRoom {
    struct Resonance {
        double frequencyHz = 80;
        double gainDb = 6;
        double q = 4;
    };
    QList<Resonance> resonances;  // none: a unit impulse
    double level = 0.5;           // the sweep's level at the microphone
    double noiseDb = -70;         // noise RMS against the sweep's RMS
    unsigned seed = 1;

    // Silence (with noise) for `delayMs`, the sweep through the room, then
    // `tailMs` + 300 ms more, as the wizard records it.
    std::vector<double> render(int durationMs, int delayMs = 700, int tailMs = 500) const;
    // A unit impulse at `lead` through the room, windowed as the
    // deconvolution windows a measured response.
    std::vector<double> windowedImpulse(int length = 8192, int lead = 256) const;
    static QByteArray toPcm16(const std::vector<double>& samples);
    // Runs `signal` through the room's resonances in place.
    void filter(std::vector<double>& signal) const;
    // The room's magnitude in dB at `hz`, from the biquads' own formula.
    double magnitudeDb(double hz) const;
};

struct RoomCorrectionDesignRequest;
// A design request of three positions per channel, each through its own room.
RoomCorrectionDesignRequest simulatedDesignRequest(const QList<SimulatedRoom>& rooms, int durationMs = 6000);
// The known room: an 80 Hz resonance (Q 4) of +5, +6 and +7 dB at the
// three positions, noise 45 dB down.
QList<SimulatedRoom> resonantRooms();
