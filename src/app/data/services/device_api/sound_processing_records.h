#pragma once
#include "app_export.h"
#include "data/models/sound/room_correction_profile_summary.h"
#include "data/models/sound/sound_processing_state.h"
#include <QJsonObject>
#include <QList>
#include <QString>
#include <optional>

// What a status-carrying sound-processing reply says. The state is always
// read whole; the rest only where the reply carries it.
struct APP_EXPORT SoundProcessingStatus {
    SoundProcessingState state;
    std::optional<QList<RoomCorrectionProfileSummary>> profiles;  // when the reply lists them
    // Only a real boolean says a candidate is staged (or that none is).
    std::optional<bool> candidateAvailable;
    std::optional<RoomCorrectionProfileSummary> candidate;  // when staged and described
    std::optional<int> maxProfiles;                         // a number of at least 1
    // Read as the measurement clean-up reads it (text "false"/"0" counts too).
    bool measurementInactive = false;

    static SoundProcessingStatus fromJson(const QJsonObject& o);
};

// The stored profile's measurement report.
struct APP_EXPORT RoomCorrectionReportReply {
    // The report as the player keeps it: the room screens show it whole, and
    // its keys are the player's to define.
    std::optional<QJsonObject> report;  // only when the player says one is available

    static RoomCorrectionReportReply fromJson(const QJsonObject& o);
};

// A started sweep's timing; none where the player did not give a number.
struct APP_EXPORT RoomMeasurementStart {
    std::optional<int> startDelayMs;
    std::optional<int> tailSilenceMs;

    static RoomMeasurementStart fromJson(const QJsonObject& o);
};

// A running measurement's status: the player's failure code, empty when none.
struct APP_EXPORT RoomMeasurementStatus {
    QString failureCode;

    static RoomMeasurementStatus fromJson(const QJsonObject& o);
};
