/*
 * Passes the "add page seen" mark between QML and the store reached through the services object.
 */
#include "presentation/screens/devices/device_add_initial_controller.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"

DeviceAddInitialController::DeviceAddInitialController(QObject* parent) : QObject(parent) {}

DevicesServices* DeviceAddInitialController::services() const { return m_services; }

void DeviceAddInitialController::setServices(DevicesServices* services) {
    if (services == m_services) return;
    m_services = services;
    emit servicesChanged();
}

void DeviceAddInitialController::markSeen() {
    // Without services or a store the mark is dropped silently.
    if (m_services && m_services->store()) m_services->store()->markAddInitialSeen();
}

// A missing store reads as "not seen", so callers get the first-run answer rather than an error.
bool DeviceAddInitialController::hasSeen() const { return m_services && m_services->store() && m_services->store()->hasSeenAddInitial(); }
#include "moc_device_add_initial_controller.cpp"
