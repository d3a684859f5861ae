/*
 * Holds references to the central and the hand-over, so both must outlive this object; QML's
 * singleton is fetched from MyApp.
 */
#include "presentation/screens/dac_setup/dac_setup_services.h"
#include "my_app.h"

DacSetupServices::DacSetupServices(BleCentral& central, DacSetupHandOver& handOver, QObject* parent)
    : QObject(parent), m_central(central), m_handOver(handOver) {}

DacSetupServices* DacSetupServices::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::dacSetupServices); }
#include "moc_dac_setup_services.cpp"
