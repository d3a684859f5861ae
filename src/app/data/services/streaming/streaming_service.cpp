#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_profile.h"

StreamingService::~StreamingService() = default;

StreamingServiceProfile StreamingService::profile() {
    StreamingServiceProfile profile;
    profile.packageName = packageName();
    profile.sourceKind = sourceKind();
    profile.routes = StreamingServiceRoutes::of(profile.packageName);
    describe(profile);
    return profile;
}

void StreamingService::describe(StreamingServiceProfile&) {}
