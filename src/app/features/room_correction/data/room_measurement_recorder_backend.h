#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QVariantMap>
#include <optional>

// The four recording operations the measurement needs from the computer,
// in plain maps (keys of RoomMeasurementInput; "pcm16", "sampleRate",
// "input", "routeChanged" for a stopped recording). The app's backend
// records with Qt Multimedia; tests play a known signal.
class APP_EXPORT RoomMeasurementRecorderBackend {
public:
    virtual ~RoomMeasurementRecorderBackend();
    virtual QCoro::Task<QVariantList> listInputs() = 0;
    // {"sampleRate": 48000, "preferredRouteKey": key (only when one is wanted)}:
    // the input really opened, or nothing when recording could not start.
    virtual QCoro::Task<std::optional<QVariantMap>> startRecording(QVariantMap arguments) = 0;
    // Drops what was recorded so far: the samples start at this mark.
    virtual QCoro::Task<bool> markRecordingStart() = 0;
    virtual QCoro::Task<std::optional<QVariantMap>> stopRecording() = 0;
};
