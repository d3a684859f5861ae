#pragma once
#include "app_export.h"

// The now-playing page's quality for the service's songs: the current song's quality and the quality sheet.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingQuality {
public:
    virtual ~StreamingQuality() = default;
};
