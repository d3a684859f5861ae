/*
 * Keeps the given pieces and clock unchanged, while QML gets its instance through MyApp rather
 * than constructing one.
 */
#include "presentation/screens/devices/devices_services.h"
#include "my_app.h"

DevicesServices::DevicesServices(Parts parts, Clock& clock, QObject* parent)
    : QObject(parent), m_parts(parts), m_clock(clock) {}

DevicesServices* DevicesServices::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::devicesServices); }
#include "moc_devices_services.cpp"
