#pragma once
#include "app_export.h"
#include "core/common/loaded_library.h"
#include "features/room_correction/data/room_measurement_recorder_backend.h"
#include <memory>

// The measurement's recorder on Qt Multimedia, a library of its own beside the
// App library (QtRoomMeasurementRecorderBackend), loaded by the first call.
// Without the library there are no inputs and no recording starts.
class APP_EXPORT LoadedRoomMeasurementRecorderBackend final : public RoomMeasurementRecorderBackend {
public:
    explicit LoadedRoomMeasurementRecorderBackend(
        const QString& libraryPath = QStringLiteral("libVessanyRoomRecorder.so"));
    ~LoadedRoomMeasurementRecorderBackend() override;

    QCoro::Task<QVariantList> listInputs() override;
    QCoro::Task<std::optional<QVariantMap>> startRecording(QVariantMap arguments) override;
    QCoro::Task<bool> markRecordingStart() override;
    QCoro::Task<std::optional<QVariantMap>> stopRecording() override;

private:
    RoomMeasurementRecorderBackend* backend();

    LoadedLibrary m_library;
    std::unique_ptr<RoomMeasurementRecorderBackend> m_backend;
    bool m_asked = false;
};
