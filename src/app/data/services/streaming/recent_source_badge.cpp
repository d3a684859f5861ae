#include "data/services/streaming/recent_source_badge.h"
#include "data/services/streaming/streaming_service.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/streaming_service_registry.h"

QString RecentSourceBadge::assetFor(const QString& sourceKind, const StreamingServiceRegistry* services) {
    if (sourceKind == u"local") return u"assets/images/icon_player_source_local.svg"_qs;
    // A service's badge is its profile's logo, so a new service brings its own.
    StreamingService* service = services && !sourceKind.isEmpty() ? services->bySourceKind(sourceKind) : nullptr;
    return service ? service->profile().logo : QString();
}
