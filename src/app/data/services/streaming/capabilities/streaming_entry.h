#pragma once
#include "app_export.h"

// The service's row in Discover and its quick app on Home: its badge text, its sign-in check and the page it opens.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingEntry {
public:
    virtual ~StreamingEntry() = default;
};
