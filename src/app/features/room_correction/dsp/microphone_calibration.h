#pragma once
#include "app_export.h"
#include "core/result/expected.h"
#include <QByteArray>
#include <QList>
#include <QString>

enum class MicrophoneCalibrationOrientation { Degrees0, Degrees90 };

// A measurement microphone's calibration: its identity and its response,
// which the design removes from every measured spectrum.
struct APP_EXPORT MicrophoneCalibration {
    // Larger files are refused before they are read.
    static constexpr qint64 kMaxFileBytes = 524288;

    QString serial;
    double sensitivityDb = 0;
    MicrophoneCalibrationOrientation orientation = MicrophoneCalibrationOrientation::Degrees0;
    QString fileName;
    // Strictly increasing, at least 100 points, 20 Hz to 20 kHz covered.
    QList<double> frequencyHz;
    QList<double> responseDb;

    // The text of a calibration file; the error is the text a user is shown.
    static Expected<MicrophoneCalibration, QString> parse(const QString& text, const QString& fileName);
    // The raw bytes of a file: size checked, strict UTF-8, then parse().
    static Expected<MicrophoneCalibration, QString> fromFileBytes(const QByteArray& bytes, const QString& fileName);
};
