#pragma once
#include "app_export.h"

struct NowPlayingSnapshot;

// Whether the device really moved on (another track, or the same one from
// its start) after a skip command sent while `baseline` was current.
class APP_EXPORT TrackSkipTransitionPolicy {
public:
    static bool isObserved(const NowPlayingSnapshot& latest, const NowPlayingSnapshot& baseline);
};
