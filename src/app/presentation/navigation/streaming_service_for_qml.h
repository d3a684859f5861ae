#pragma once
#include "data/services/streaming/streaming_service_registry.h"
#include "my_app.h"

// For a streaming service's QML singleton create(): the registered service of
// type T through the registry's typed door, or null before the root exists.
template <class T>
T* streamingServiceForQml() {
    StreamingServiceRegistry* registry = MyApp::pieceForQml(&MyApp::streamingServices);
    return registry ? registry->service<T>() : nullptr;
}
