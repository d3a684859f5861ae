// The streaming services' table: the one place that lists which services this
// build has. A service's folder under features/ supplies its StreamingService;
// its line here registers it. Everything else reaches it through the registry.
#include "my_app_members.h"
#include "data/services/streaming/streaming_service_registry.h"

void MyApp::Members::registerStreamingServices() {
    // No service is built yet: every capability answers "not available".
}
