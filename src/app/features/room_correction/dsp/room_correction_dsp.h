#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include <QList>
#include <QString>
#include <complex>
#include <vector>

// The signal-processing steps of the room-correction design. All work is at
// 48 kHz on doubles in -1..1; spectra of an N-point FFT hold bins 0..N/2 and
// magnitudes are natural logs of the amplitude.
namespace RoomCorrectionDsp {

constexpr int kDesignRate = 48000;
constexpr int kTapCount = 4096;
constexpr int kDisplayPointCount = 72;
// The rates an input can record the measurement at; the wizard asks for
// 48 kHz and an input may answer its own. Anything else is refused before
// any work: 1 Hz would upsample a recording 48000-fold.
constexpr int kLowestRecordingRate = 8000;
constexpr int kHighestRecordingRate = 192000;
inline bool isRecordableRate(int rate) { return rate >= kLowestRecordingRate && rate <= kHighestRecordingRate; }

// Milliseconds to frames at 48 kHz, truncating.
inline long long framesForMs(long long ms) { return ms * kDesignRate / 1000; }

// Where full correction starts, ends and fades out.
struct CorrectionBand {
    double startHz = 40;
    double endHz = 300;
    double fadeOutHz = 600;
    static CorrectionBand uncalibrated() { return {40, 300, 600}; }
    // A calibrated microphone is trusted higher up.
    static CorrectionBand calibrated() { return {40, 500, 800}; }
};

struct APP_EXPORT CalibrationCurve {
    QList<double> frequencyHz;
    QList<double> responseDb;
    // Interpolated in log frequency; held flat beyond both ends.
    double responseAt(double frequencyHz) const;
};

struct ResponseStats {
    double peakDb = 0;       // highest level 20 Hz .. 20 kHz
    double referenceDb = 0;  // mean level 300 .. 3000 Hz
};

struct CorrectionPeak {
    int frequencyHz = 0;
    double gainDb = 0;  // the deepest cut, negative
    bool operator==(const CorrectionPeak&) const = default;
};

struct DisplayCurve {
    QList<double> frequencyHz, beforeDb, minimumDb, maximumDb, predictedDb, correctionDb;
};

struct FilterDesign {
    std::vector<double> taps;
    double referenceGainDb = 0;
    int stablePeakCount = 0;
    QList<CorrectionPeak> peaks;
    DisplayCurve curve;
};

struct DeconvolutionKernel {
    int fftSize = 1;
    std::vector<std::complex<double>> sweepSpectrum;
    double regularization = 0;
};

// Halves away from zero, as the report writes its values.
APP_EXPORT double roundTo(double value, int digits = 3);
APP_EXPORT long long roundHalfAway(double value);

APP_EXPORT std::vector<double> decodePcm16(const QByteArray& bytes);
APP_EXPORT Expected<std::vector<double>, QString> resample(std::vector<double> samples, int sampleRate);

// The exponential 20 Hz .. 20 kHz sweep the player plays, faded in and out.
APP_EXPORT std::vector<double> generateSweep(int durationMs);
APP_EXPORT DeconvolutionKernel buildDeconvolutionKernel(const std::vector<double>& sweep, std::size_t longestCapture);
// The room's impulse response around its peak: 8192 samples, the peak at 256.
// `peakIndex`, when given, receives the peak's position before the window.
APP_EXPORT Expected<std::vector<double>, QString> deconvolve(const std::vector<double>& capture, const DeconvolutionKernel& kernel,
                                                             long long* peakIndex = nullptr);

APP_EXPORT std::vector<double> logMagnitude(const std::vector<double>& impulse, int fftSize);
APP_EXPORT void applyCalibration(std::vector<double>& logSpectrum, const CalibrationCurve& curve, int fftSize);
APP_EXPORT std::vector<double> smoothFractionalOctave(const std::vector<double>& logSpectrum, int fftSize, double fraction);
APP_EXPORT double lowFrequencyCorrectionWeight(const CorrectionBand& band, double frequencyHz);
// One bin's cut in dB from its positions' deviations (dB, any order): only
// when enough positions agree, never deeper than -6 dB.
APP_EXPORT double binGainDb(std::vector<double> deviationsDb, double weight, double strength);

APP_EXPORT Expected<std::vector<double>, QString> minimumPhaseTaps(const std::vector<double>& logGain, int fftSize);
APP_EXPORT ResponseStats responseStats(const std::vector<double>& taps, int sampleRate);
APP_EXPORT QList<CorrectionPeak> findCorrectionPeaks(const std::vector<double>& logGain, int fftSize, const CorrectionBand& band);
APP_EXPORT DisplayCurve buildDisplayCurve(const std::vector<std::vector<double>>& responses,
                                          const std::vector<std::vector<double>>& trends,
                                          const std::vector<double>& logGain, int fftSize);
APP_EXPORT Expected<FilterDesign, QString> designLowFrequencyMinimumPhase(const std::vector<std::vector<double>>& impulses,
                                                                          const CorrectionBand& band,
                                                                          const CalibrationCurve* calibration,
                                                                          double strength);

}  // namespace RoomCorrectionDsp
