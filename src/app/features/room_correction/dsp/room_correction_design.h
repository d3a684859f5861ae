#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include "features/room_correction/dsp/room_correction_dsp.h"
#include "features/room_correction/dsp/runtime_gain_validation.h"
#include <QByteArray>
#include <QList>
#include <QMetaType>
#include <QString>
#include <QVariantMap>
#include <atomic>
#include <functional>
#include <optional>

// What the wizard hands to the design: one recording per position and
// channel (signed 16-bit little-endian mono PCM), with each sweep's timing.
struct RoomCorrectionDesignRequest {
    int durationMs = 6000;
    QList<QByteArray> leftPcms;
    QList<QByteArray> rightPcms;
    QList<int> leftSampleRates;
    QList<int> rightSampleRates;
    // Absent: 700 ms and 500 ms for every position.
    std::optional<QList<int>> leftSweepStartDelayMs;
    std::optional<QList<int>> rightSweepStartDelayMs;
    std::optional<QList<int>> leftSweepTailSilenceMs;
    std::optional<QList<int>> rightSweepTailSilenceMs;
    // The microphone's response; both or neither.
    std::optional<QList<double>> calibrationFrequencyHz;
    std::optional<QList<double>> calibrationResponseDb;
    QString channelMode;
};

struct RoomCorrectionDesignResult {
    std::vector<double> leftTaps;
    std::vector<double> rightTaps;
    int sampleRate = RoomCorrectionDsp::kDesignRate;
    int preampMillibels = 0;
    double leftSnrDb = 0;
    double rightSnrDb = 0;
    int algorithmVersion = 3;
    bool inputCalibrated = false;
    int measurementPointCount = 0;
    int correctionStartHz = 40;
    int correctionEndHz = 300;
    int correctionFadeOutHz = 600;
    int maximumOutputSampleRate = 192000;
    int leftStablePeakCount = 0;
    int rightStablePeakCount = 0;
    double leftReferenceGainDb = 0;
    double rightReferenceGainDb = 0;
    double worstPeakGainDb = 0;
    double effectiveWorstPeakGainDb = 0;
    double minimumEffectiveReferenceGainDb = 0;
    double maximumChannelReferenceDeltaDb = 0;
    double correctionStrength = 1.0;
    QList<RoomCorrectionDsp::CorrectionPeak> leftCorrectionPeaks;
    QList<RoomCorrectionDsp::CorrectionPeak> rightCorrectionPeaks;
    RoomCorrectionDsp::DisplayCurve leftCurve;
    RoomCorrectionDsp::DisplayCurve rightCurve;
};

Q_DECLARE_METATYPE(RoomCorrectionDesignRequest)
Q_DECLARE_METATYPE(RoomCorrectionDesignResult)

using RoomCorrectionProgress = std::function<void(const QString& phase, const QVariantMap& details)>;

struct RoomCorrectionDesignHooks {
    RoomCorrectionProgress progress;
    // Checked between stages; a set flag ends the design.
    const std::atomic_bool* cancelled = nullptr;
    // The runtime check; tests replace it to script safe and unsafe attempts.
    std::function<RuntimeGainValidation::Validation(const std::vector<double>&, const std::vector<double>&)> validate;
};

namespace RoomCorrectionDesign {
inline const QString kCancelled = QStringLiteral("room_correction_design_cancelled");

// The whole design, from recordings to the pair of correction filters; the
// error is the message the wizard matches its words in.
APP_EXPORT Expected<RoomCorrectionDesignResult, QString> design(const RoomCorrectionDesignRequest& request,
                                                                const RoomCorrectionDesignHooks& hooks = {});
}  // namespace RoomCorrectionDesign
