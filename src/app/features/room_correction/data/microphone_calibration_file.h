#pragma once
#include "app_export.h"
#include "features/room_correction/dsp/microphone_calibration.h"

// Reads a calibration file the user picked. The size is checked before a
// byte is read, so a huge file is refused without loading it.
class APP_EXPORT MicrophoneCalibrationFile {
public:
    static Expected<MicrophoneCalibration, QString> read(const QString& path);
};
