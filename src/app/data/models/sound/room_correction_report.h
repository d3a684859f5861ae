#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QList>
#include <QString>

// The eleven curve lists a report carries, all as long as `frequencyHz`
// when the report is usable.
struct APP_EXPORT RoomCorrectionCurves {
    QList<double> frequencyHz;
    QList<double> leftBeforeDb, leftMinimumDb, leftMaximumDb, leftPredictedDb, leftCorrectionDb;
    QList<double> rightBeforeDb, rightMinimumDb, rightMaximumDb, rightPredictedDb, rightCorrectionDb;

    static RoomCorrectionCurves fromJson(const QJsonObject& o);
    bool isValid() const;
};

// The measurement report the player keeps with a room profile, as the room
// screens read it; keys the app never reads back are not kept.
struct APP_EXPORT RoomCorrectionReport {
    QString profileId;
    int measurementPointCount = 0;
    bool inputCalibrated = false;
    QString inputName;
    QString calibrationSerial;
    QString calibrationOrientation;
    int sampleRate = 0;
    double leftSnrDb = 0;
    double rightSnrDb = 0;
    int correctionStartHz = 0;
    int correctionEndHz = 0;
    int tapCount = 0;
    int preampMillibels = 0;
    int leftStablePeakCount = 0;
    int rightStablePeakCount = 0;
    RoomCorrectionCurves curves;

    static RoomCorrectionReport fromJson(const QJsonObject& o);
    // Lenient real: a finite number, else number text, else 0.
    static double real(const QJsonValue& v);
};
