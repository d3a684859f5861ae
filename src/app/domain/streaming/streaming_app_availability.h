#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_app.h"

// The player's built-in file managers count as installed network drives.
class APP_EXPORT StreamingAppAvailability {
public:
    static StreamingApp normalizeNetfileApp(const StreamingApp& app);
};
