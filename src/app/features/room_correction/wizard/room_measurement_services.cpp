/*
 * Hands QML the services object that MyApp supplies; the clock and recorder are kept as plain
 * pointers, not owned, and must outlive it.
 */
#include "features/room_correction/wizard/room_measurement_services.h"
#include "my_app.h"

RoomMeasurementServices::RoomMeasurementServices(Clock& clock, RoomMeasurementRecorderBackend& recorder, QObject* parent)
    : QObject(parent), m_clock(&clock), m_recorder(&recorder) {}

RoomMeasurementServices* RoomMeasurementServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::roomMeasurementServices);
}

QCoro::Task<bool> RoomMeasurementServices::requestMicrophonePermission() { co_return true; }
#include "moc_room_measurement_services.cpp"
