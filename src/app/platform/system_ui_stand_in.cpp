#include "platform/system_ui_stand_in.h"
#include "my_app.h"
#include <QCoreApplication>

SystemUiStandIn* SystemUiStandIn::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::systemUi); }

void SystemUiStandIn::closeApp() {
    record(QStringLiteral("closeApp"));
    QCoreApplication::quit();
}
