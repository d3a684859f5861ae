#pragma once
#include "app_export.h"
#include "features/unified_favorites/data/favorite_source_gateway.h"
#include "features/unified_favorites/data/streaming_favorite_libraries.h"
#include <QList>
#include <memory>
#include <vector>

class Clock;
class DeviceFavoriteAvailabilityService;
class FavoriteDeviceLink;

// The hub's sources for one device region, in tab order: the library, the
// recent plays, then QQ Music and NetEase (mainland only), Apple Music, and
// Kugou (mainland only). All share one availability service.
class APP_EXPORT FavoriteSourceSet {
public:
    FavoriteSourceSet(FavoriteDeviceLink& device, Clock& clock, bool chinaMusicRegion);
    ~FavoriteSourceSet();

    static QList<FavoriteSource> sourcesFor(bool chinaMusicRegion);
    bool chinaMusicRegion() const { return m_china; }
    QList<FavoriteSourceGateway*> gateways() const;

private:
    bool m_china;
    std::unique_ptr<DeviceFavoriteAvailabilityService> m_availability;
    // What answers for a service the link does not bring: "not available".
    NetEaseFavoriteLibrary m_noNetEase;
    AppleFavoriteLibrary m_noApple;
    KugouFavoriteLibrary m_noKugou;
    QqMusicFavoriteLibrary m_noQqMusic;
    // The services whose sign-in decides which recent plays show.
    std::vector<std::unique_ptr<FavoriteSourceGateway>> m_probes;
    std::vector<std::unique_ptr<FavoriteSourceGateway>> m_gateways;
};
