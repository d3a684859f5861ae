#include "data/services/streaming/streaming_page_road.h"
#include "core/log/log_categories.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "my_app.h"

StreamingPageRoad* StreamingPageRoad::create(QQmlEngine*, QJSEngine*) {
    StreamingServiceRegistry* registry = MyApp::pieceForQml(&MyApp::streamingServices);
    if (!registry) return nullptr;
    StreamingPageRoad* road = &registry->pages();
    QJSEngine::setObjectOwnership(road, QJSEngine::CppOwnership);
    return road;
}

Outcome<> StreamingPageRoad::open(const StreamingPageRequest& request) {
    if (request.route.trimmed().isEmpty()) {
        qCWarning(lcApp).noquote() << "[StreamingPageRoad] a page without a route";
        return Outcome<>::failure(OutcomeKind::Failed);
    }
    qCDebug(lcApp).noquote() << "[StreamingPageRoad] open" << request.route;
    emit pageRequested(request.context.data(), request.route, request.properties);
    return Outcome<>::success();
}
#include "moc_streaming_page_road.cpp"
