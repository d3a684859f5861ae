#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// The player's sound-processing status as its last reply told it. Every
// status-carrying reply replaces it whole.
struct APP_EXPORT SoundProcessingState {
    static constexpr int kToneBandCount = 10;
    static constexpr int kToneLevelLimit = 12;

    bool supported = false;
    bool toneEqEnabled = false;
    bool toneEqActive = false;
    QList<int> toneEqBands = QList<int>(kToneBandCount, 0);  // lowest band first, -12..12
    bool roomCorrectionEnabled = false;
    bool roomCorrectionActive = false;
    QString roomCorrectionProfileId;
    int roomCorrectionSampleRate = 0;
    int roomCorrectionTapCount = 0;
    int roomCorrectionPreampMillibels = 0;
    int roomCorrectionLatencyFrames = 0;
    bool roomMeasurementActive = false;
    int bypassReason = 0;
    bool peqSupported = false;
    QString eqActiveMode;  // "parametric" or "graphic"
    QString eqPresetName;

    // Bypass codes of the player that block every adjustment.
    static constexpr int kBypassFormat = 3;        // DSD/DoP
    static constexpr int kBypassHighSampleRate = 4; // PCM above 192 kHz

    static SoundProcessingState fromJson(const QJsonObject& o);
    // Always ten levels: the first ten read, clamped, then padded with 0.
    static QList<int> readToneBands(const QJsonValue& v);

    struct EqChange {
        bool toneEqEnabled;
        bool toneEqActive;
        bool roomCorrectionEnabled;
        bool roomCorrectionActive;
        bool peqSupported;
        QString eqActiveMode;
        QString eqPresetName;
    };
    SoundProcessingState copyWith(const EqChange& change) const;

    bool processingActive() const { return roomCorrectionActive || toneEqActive; }
    bool operator==(const SoundProcessingState&) const = default;
};
