/*
 * Turns a service's page request into the pageRequested signal, with a check on the route first.
 */
#include "data/services/streaming/streaming_page_road.h"
#include "core/log/log_categories.h"

Outcome<> StreamingPageRoad::open(const StreamingPageRequest& request) {
    if (request.route.trimmed().isEmpty()) {
        qCWarning(lcApp).noquote() << "[StreamingPageRoad] a page without a route";
        return Outcome<>::failure(OutcomeKind::Failed);
    }
    qCDebug(lcApp).noquote() << "[StreamingPageRoad] open" << request.route;
    // The context is a QPointer, so an asker destroyed meanwhile arrives as null. Success means
    // the signal was emitted, not that a page was shown.
    emit pageRequested(request.context.data(), request.route, request.properties);
    return Outcome<>::success();
}
#include "moc_streaming_page_road.cpp"
