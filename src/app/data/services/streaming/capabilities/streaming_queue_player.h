#pragma once
#include "app_export.h"

// Plays one of the service's play-queue entries on the player through the service's own device control.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingQueuePlayer {
public:
    virtual ~StreamingQueuePlayer() = default;
};
