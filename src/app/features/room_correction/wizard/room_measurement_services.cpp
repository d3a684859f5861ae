#include "features/room_correction/wizard/room_measurement_services.h"
#include "my_app.h"
#include "providers/sound_processing_provider.h"
#include <QJSEngine>

RoomMeasurementServices::RoomMeasurementServices(Clock& clock, RoomMeasurementRecorderBackend& recorder, QObject* parent)
    : QObject(parent), m_clock(&clock), m_recorder(&recorder) {}

RoomMeasurementServices* RoomMeasurementServices::create(QQmlEngine*, QJSEngine*) {
    // The root builds it as a child of the sound-processing state it belongs with.
    SoundProcessingProvider* sound = MyApp::forQml(&MyApp::soundProcessingProvider);
    auto* services = sound ? sound->findChild<RoomMeasurementServices*>(QString(), Qt::FindDirectChildrenOnly) : nullptr;
    if (services) QJSEngine::setObjectOwnership(services, QJSEngine::CppOwnership);
    return services;
}

QCoro::Task<bool> RoomMeasurementServices::requestMicrophonePermission() { co_return m_microphoneGranted; }

void RoomMeasurementServices::replaceForTests(Clock& clock, RoomMeasurementRecorderBackend& recorder,
                                              RoomCorrectionDesignRunner::Settings design) {
    m_clock = &clock;
    m_recorder = &recorder;
    m_designSettings = std::move(design);
}
