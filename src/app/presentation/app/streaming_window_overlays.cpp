/*
 * Collects the window overlay sources of each registered streaming service, in registry order,
 * into the QML singleton; with no current app the list is empty.
 */
#include "presentation/app/streaming_window_overlays.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_registry.h"
#include "my_app.h"

StreamingWindowOverlays* StreamingWindowOverlays::create(QQmlEngine*, QJSEngine*) {
    QStringList sources;
    if (MyApp* root = MyApp::current())
        for (const StreamingService* service : root->streamingServices().services()) sources << service->windowOverlays();
    return new StreamingWindowOverlays(sources);
}
