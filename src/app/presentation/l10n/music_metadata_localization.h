#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class UiTextContext;

// Artist and album names from the device: a missing or blank name, or one of
// the placeholders for "unknown", becomes the catalogue's unknown text; any
// other name comes back exactly as given. Names never go through the UI text
// gate, which would turn an album called "Music" into catalogue text.
APP_EXPORT QString localizeMusicArtist(const UiTextContext& context, const std::optional<QString>& artist);
APP_EXPORT QString localizeMusicAlbum(const UiTextContext& context, const std::optional<QString>& album);
