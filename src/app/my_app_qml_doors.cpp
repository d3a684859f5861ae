#include "my_app.h"
#include "data/services/streaming/streaming_page_road.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "platform/system_ui_stand_in.h"
#include <QJSEngine>

// The doors QML opens to the root's singletons that stand below the floors
// QML reaches: their own sources stay free of the root.

SystemUiStandIn* SystemUiStandIn::create(QQmlEngine*, QJSEngine*) { return MyApp::forQml(&MyApp::systemUi); }

StreamingPageRoad* StreamingPageRoad::create(QQmlEngine*, QJSEngine*) {
    StreamingServiceRegistry* registry = MyApp::pieceForQml(&MyApp::streamingServices);
    if (!registry) return nullptr;
    StreamingPageRoad* road = &registry->pages();
    QJSEngine::setObjectOwnership(road, QJSEngine::CppOwnership);
    return road;
}
