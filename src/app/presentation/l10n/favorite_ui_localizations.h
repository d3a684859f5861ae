#pragma once
#include "app_export.h"
#include "features/unified_favorites/domain/favorite_section_definition.h"
#include <QString>

struct StreamingFavoriteTab;
class UiTextContext;

// Texts of the favourites hub in the user's locale.

// A status or failure message of a source (Simplified Chinese): through the UI
// text gate, and where that still leaves Chinese outside a Chinese locale, the
// catalogue message of the message's kind (sign-in, unavailable, connection,
// playback, loading, anything else).
APP_EXPORT QString favoriteUiMessage(const UiTextContext& context, const QString& message);
APP_EXPORT QString favoriteSectionTitle(const UiTextContext& context, const FavoriteSectionDefinition& definition);
APP_EXPORT QString favoriteListTitle(const UiTextContext& context, const FavoriteSectionDefinition& definition);
// The library's or the recent plays' tab; a service's is favoriteTabTitle.
APP_EXPORT QString favoriteSourceTitle(const UiTextContext& context, const FavoriteSource& source);
// A service's tab: its catalogue title, else its name (in Chinese) or its other title.
APP_EXPORT QString favoriteTabTitle(const UiTextContext& context, const StreamingFavoriteTab& tab);
