#pragma once
#include "app_export.h"

// A recently played song of the service: its sheet, and its album and artist pages.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingSongActions {
public:
    virtual ~StreamingSongActions() = default;
};
