#pragma once
#include "features/room_correction/wizard/room_measurement_services.h"

// Points measurement services (the app's own too) at a test's clock, fake
// recorder and designer.
struct RoomMeasurementServicesTestAccess {
    static void replace(RoomMeasurementServices& services, Clock& clock, RoomMeasurementRecorderBackend& recorder,
                        RoomCorrectionDesignRunner::Settings design) {
        services.m_clock = &clock;
        services.m_recorder = &recorder;
        services.m_designSettings = std::move(design);
    }
};

// Services whose microphone permission a test can refuse.
class PermissionScriptedServices : public RoomMeasurementServices {
public:
    using RoomMeasurementServices::RoomMeasurementServices;
    bool microphoneGranted = true;
    QCoro::Task<bool> requestMicrophonePermission() override { co_return microphoneGranted; }
};
