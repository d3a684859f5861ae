#pragma once
#include "app_export.h"
#include "features/room_correction/data/room_measurement_input.h"
#include <QCoroTask>
#include <QList>
#include <optional>

class Clock;
class RoomMeasurementRecorderBackend;

struct RoomMeasurementSession {
    RoomMeasurementInput input;  // the input the backend really opened
};

// The measurement's only way to record. It keeps no state between calls: the
// wizard runs one recording at a time and stops every one it starts.
class APP_EXPORT RoomMeasurementRecorder {
public:
    RoomMeasurementRecorder(RoomMeasurementRecorderBackend& backend, Clock& clock);

    QCoro::Task<QList<RoomMeasurementInput>> listInputs();
    // USB inputs first, then the one preferred built-in microphone; nothing else.
    static QList<RoomMeasurementInput> selectSupportedInputs(const QList<RoomMeasurementInput>& inputs);
    QCoro::Task<std::optional<RoomMeasurementSession>> start(QString preferredRouteKey = {});
    QCoro::Task<bool> markValidStart();
    QCoro::Task<std::optional<RoomMeasurementCapture>> stop();
    // A short trial recording: the input that really records, or none.
    QCoro::Task<std::optional<RoomMeasurementInput>> probe(QString preferredRouteKey = {});

    // Bottom microphones first, then unnamed, others, back ones last.
    static int builtInRouteRank(const RoomMeasurementInput& input);

private:
    struct StopResult {
        QByteArray pcm16;
        bool hasPcm = false;
        int sampleRate = 48000;
        RoomMeasurementInput input;
        bool routeChanged = false;
    };
    QCoro::Task<std::optional<StopResult>> stopRaw();

    RoomMeasurementRecorderBackend& m_backend;
    Clock& m_clock;
};
