#pragma once
#include "app_export.h"

// The service's say in what the app believes is playing: its decisions over the player's frames, taken by the playback rules through one hook each.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingPlaybackHooks {
public:
    virtual ~StreamingPlaybackHooks() = default;
};
