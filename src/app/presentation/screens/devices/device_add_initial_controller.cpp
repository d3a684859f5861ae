#include "presentation/screens/devices/device_add_initial_controller.h"
#include "my_app.h"
#include "platform/preferences_plugin.h"

DeviceAddInitialController::DeviceAddInitialController(QObject* parent) : QObject(parent) {
    if (MyApp* root = MyApp::current()) m_store = &root->preferenceStore();
}

void DeviceAddInitialController::markSeen() {
    if (m_store) m_store->setValue(kSeenKey, true);
}

bool DeviceAddInitialController::hasSeen() const { return m_store && m_store->value(kSeenKey).toBool(); }
