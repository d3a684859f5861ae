#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// A room profile the player keeps (or the staged candidate, which carries the
// same fields).
struct APP_EXPORT RoomCorrectionProfileSummary {
    QString profileId;
    QString name;  // trimmed; may be empty
    std::optional<qint64> createdAtEpochMs;
    bool calibratedMicrophone = false;
    bool active = false;
    int measurementPointCount = 0;

    static RoomCorrectionProfileSummary fromJson(const QJsonObject& o);
    bool operator==(const RoomCorrectionProfileSummary&) const = default;
};
