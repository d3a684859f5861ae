#pragma once
#include "app_export.h"

// What the favourites hub asks of a service: whether the user can use it, and its sections' pages.
// Every method's default answers as a service that does not offer it
// ("not available", StreamingUnavailable), so the registry's shared default
// is a plain instance of this class.
class APP_EXPORT StreamingFavorites {
public:
    virtual ~StreamingFavorites() = default;
};
