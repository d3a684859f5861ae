#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"

// QQ Music's tab of the favourites hub; its lists are read through the player without the app. The service's favourites source inherits it; until that source
// is built, the service offers this alone and the tab says so.
class APP_EXPORT QqMusicFavoriteTab : public StreamingFavorites {
public:
    static QString sourceKind() { return QStringLiteral("qqMusic"); }
    std::optional<StreamingFavoriteTab> favoriteTab() const override;
};
