#pragma once
#include "app_export.h"

// The service's pictures and quality badges: artwork addresses at a size, and the badge of a quality label.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingArtwork {
public:
    virtual ~StreamingArtwork() = default;
};
