#pragma once
#include "app_export.h"
#include <QString>

// What to do with an album or artist collection.
enum class LocalAlbumAction { append, assign, favorite, remove };

// The request value: "delete" for remove, the value's own name otherwise.
APP_EXPORT QString requestValue(LocalAlbumAction action);
APP_EXPORT QString textOf(LocalAlbumAction action);
