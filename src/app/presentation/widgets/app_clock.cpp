#include "presentation/widgets/app_clock.h"
#include "my_app.h"

AppClock* AppClock::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::appClock); }
#include "moc_app_clock.cpp"
