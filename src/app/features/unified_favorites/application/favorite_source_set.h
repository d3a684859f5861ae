#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"
#include <QList>
#include <memory>
#include <vector>

class Clock;
class DeviceFavoriteAvailabilityService;
class FavoriteDeviceLink;
class StreamingServiceRegistry;

// The hub's sources for one device region, in tab order: the library, the
// recent plays, then the registered services whose favourites describe a tab
// the region offers. A streaming source asks the registry for its service at
// call time. All share one availability service.
class APP_EXPORT FavoriteSourceSet {
public:
    FavoriteSourceSet(FavoriteDeviceLink& device, const StreamingServiceRegistry& services, Clock& clock,
                      bool chinaMusicRegion);
    ~FavoriteSourceSet();

    static QList<FavoriteSource> sourcesFor(const StreamingServiceRegistry& services, bool chinaMusicRegion);
    bool chinaMusicRegion() const { return m_china; }
    QList<FavoriteSourceGateway*> gateways() const;

private:
    bool m_china;
    std::unique_ptr<DeviceFavoriteAvailabilityService> m_availability;
    // The services whose sign-in decides which recent plays show.
    std::vector<std::unique_ptr<FavoriteSourceGateway>> m_probes;
    std::vector<std::unique_ptr<FavoriteSourceGateway>> m_gateways;
};
