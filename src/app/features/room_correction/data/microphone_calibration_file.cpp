#include "features/room_correction/data/microphone_calibration_file.h"
#include "core/common/bounded_read.h"
#include "core/log/log_categories.h"
#include <QFile>
#include <QFileInfo>

Expected<MicrophoneCalibration, QString> MicrophoneCalibrationFile::read(const QString& path) {
    using Result = Expected<MicrophoneCalibration, QString>;
    const QFileInfo info(path);
    // Gone since it was picked, or not a file at all: the user picks again.
    if (!info.isFile()) {
        qCWarning(lcData) << "[MicrophoneCalibration] not a file" << info.fileName();
        return Result::failure(QStringLiteral("Calibration file cannot be read"));
    }
    if (info.size() <= 0 || info.size() > MicrophoneCalibration::kMaxFileBytes)
        return Result::failure(QStringLiteral("Calibration file size is invalid"));
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        qCWarning(lcData) << "[MicrophoneCalibration] cannot open" << info.fileName() << file.errorString();
        return Result::failure(QStringLiteral("Calibration file cannot be read"));
    }
    // One byte more than allowed, in case the file grew after the size test.
    return MicrophoneCalibration::fromFileBytes(BoundedRead::atMost(file, MicrophoneCalibration::kMaxFileBytes + 1), info.fileName());
}
