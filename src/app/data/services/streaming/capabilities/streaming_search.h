#pragma once
#include "app_export.h"

// What search asks of a service: its lane of hits, a hit's hand-over to the player, further pages, and its album and artist rows.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingSearch {
public:
    virtual ~StreamingSearch() = default;
};
