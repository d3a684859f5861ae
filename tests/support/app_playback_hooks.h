#pragma once
#include "app_streaming_services.h"

// The app's services' playback hooks, in the order its table registers them.
struct AppPlaybackHooks {
    const StreamingPlaybackHookSet& set = appPlaybackHookSet();
    // The hooks of the table's `Service`.
    template <class Service>
    const StreamingPlaybackHooks& of() const {
        return *appStreamingServices().registry.template service<Service>()->playbackHooks();
    }
};
