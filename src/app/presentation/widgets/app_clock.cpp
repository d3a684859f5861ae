#include "presentation/widgets/app_clock.h"
#include "my_app.h"
#include "core/async/clock.h"

AppClock* AppClock::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::appClock); }

Clock& AppClock::forPages() {
    Clock* app = MyApp::pieceForQml(&MyApp::clock);
    return app ? *app : Clock::system();
}
#include "moc_app_clock.cpp"
