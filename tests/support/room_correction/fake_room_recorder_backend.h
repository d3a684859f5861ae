#pragma once
#include "features/room_correction/data/room_measurement_recorder_backend.h"
#include "room_correction/simulated_room.h"
#include <QStringList>

// A recorder backend without a microphone: it "records" the player's sweep
// through a simulated room. Scripted answers cover what real inputs do
// wrong: nothing opened, another route answering, a route change.
class FakeRoomRecorderBackend final : public RoomMeasurementRecorderBackend {
public:
    QVariantList inputs;
    bool answersInputs = true;
    bool opens = true;
    SimulatedRoom room;
    int sweepMs = 6000;
    int delayMs = 700;
    int tailMs = 500;
    int sampleRate = 48000;  // 0: the answer names no rate
    // Set: the stop answer names this route instead of the opened one.
    QString stopRouteKey;
    bool routeChanged = false;
    bool dropInputFromStop = false;
    QStringList log;  // "start <route>", "mark", "stop"

    QCoro::Task<QVariantList> listInputs() override;
    QCoro::Task<std::optional<QVariantMap>> startRecording(QVariantMap arguments) override;
    QCoro::Task<bool> markRecordingStart() override;
    QCoro::Task<std::optional<QVariantMap>> stopRecording() override;

private:
    QVariantMap m_opened;
    bool m_recording = false;
};
