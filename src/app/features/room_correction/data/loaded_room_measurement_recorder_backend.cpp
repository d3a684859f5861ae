/*
 * Passes each recorder call on to a backend that a separately loaded library creates, and answers
 * with an empty list, nullopt or false when there is none.
 */
#include "features/room_correction/data/loaded_room_measurement_recorder_backend.h"

LoadedRoomMeasurementRecorderBackend::LoadedRoomMeasurementRecorderBackend(const QString& libraryPath)
    : m_library(libraryPath) {}

// Members are destroyed in reverse order of declaration, so m_backend, whose code lives in the
// library, goes before m_library.
LoadedRoomMeasurementRecorderBackend::~LoadedRoomMeasurementRecorderBackend() = default;

RoomMeasurementRecorderBackend* LoadedRoomMeasurementRecorderBackend::backend() {
    if (!m_asked) {
        // Set before the lookup, so a failed load is not tried again: later calls get the same
        // null backend for this object's lifetime.
        m_asked = true;
        using Create = RoomMeasurementRecorderBackend* (*)();
        if (const auto create = reinterpret_cast<Create>(m_library.resolve("vsnCreateRoomRecorderBackend")))
            m_backend.reset(create());
    }
    return m_backend.get();
}

QCoro::Task<QVariantList> LoadedRoomMeasurementRecorderBackend::listInputs() {
    auto* inner = backend();
    if (!inner) co_return QVariantList{};
    co_return co_await inner->listInputs();
}

QCoro::Task<std::optional<QVariantMap>> LoadedRoomMeasurementRecorderBackend::startRecording(QVariantMap arguments) {
    auto* inner = backend();
    if (!inner) co_return std::nullopt;
    co_return co_await inner->startRecording(std::move(arguments));
}

QCoro::Task<bool> LoadedRoomMeasurementRecorderBackend::markRecordingStart() {
    auto* inner = backend();
    if (!inner) co_return false;
    co_return co_await inner->markRecordingStart();
}

QCoro::Task<std::optional<QVariantMap>> LoadedRoomMeasurementRecorderBackend::stopRecording() {
    auto* inner = backend();
    if (!inner) co_return std::nullopt;
    co_return co_await inner->stopRecording();
}
