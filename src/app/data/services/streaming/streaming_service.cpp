/*
 * Assembles a service's profile and derives its default entry from it. profile() is built anew on
 * each call, while entry() keeps the result of its first call, so later changes in the description
 * do not reach it.
 */
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/capabilities/streaming_profile_entry.h"

StreamingService::~StreamingService() = default;

StreamingServiceProfile StreamingService::profile() {
    StreamingServiceProfile profile;
    profile.packageName = packageName();
    profile.sourceKind = sourceKind();
    profile.routes = StreamingServiceRoutes::of(profile.packageName);
    // Runs last, so an override finds the identity and routes already filled in.
    describe(profile);
    return profile;
}

void StreamingService::describe(StreamingServiceProfile&) {}

StreamingEntry* StreamingService::entry() {
    if (!m_entryBuilt) {
        // Set before the profile is read, so a null result is remembered too, and a describe()
        // that calls entry() gets null instead of recursing.
        m_entryBuilt = true;
        StreamingServiceProfile described = profile();
        // Listed app names alone are enough for an entry.
        if (!described.entry.isEmpty() || !described.apps.names.isEmpty()) m_entry = std::make_shared<StreamingProfileEntry>(std::move(described));
    }
    return m_entry.get();
}
