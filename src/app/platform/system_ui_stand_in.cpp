/*
 * Wires the settings calls to NetworkSettingsOpener through two replaceable functions, and makes
 * closing a recorded request, noted before the event loop is told to quit.
 */
#include "platform/system_ui_stand_in.h"
#include "platform/network_settings_opener.h"
#include <QCoreApplication>

SystemUiStandIn::SystemUiStandIn(QObject* parent)
    : QObject(parent),
      m_openSettings([] { return NetworkSettingsOpener::open(); }),
      m_canOpenSettings([] { return NetworkSettingsOpener::available(); }) {}

void SystemUiStandIn::closeApp() {
    record(QStringLiteral("closeApp"));
    QCoreApplication::quit();
}
#include "moc_system_ui_stand_in.cpp"
