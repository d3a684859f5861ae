#pragma once
#include "app_export.h"

// What the favourites hub does with a service's entries: play a collection or song, open a collection's page, a song's actions, and the sign-in.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingHub {
public:
    virtual ~StreamingHub() = default;
};
