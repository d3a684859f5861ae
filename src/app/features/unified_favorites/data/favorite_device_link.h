#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QCoroTask>
#include <optional>

class CollectionsApi;

// What the favourites sources need of the current player.
class APP_EXPORT FavoriteDeviceLink {
public:
    virtual ~FavoriteDeviceLink() = default;
    // A current player, no attempt running, reachable, HTTP main connection online.
    virtual bool isPrimaryControlAvailable() const = 0;
    // The player's app library read afresh; none when it could not be read.
    virtual QCoro::Task<std::optional<StreamingAppsResponse>> readStreamingApps() = 0;
    virtual CollectionsApi& collections() = 0;
};
