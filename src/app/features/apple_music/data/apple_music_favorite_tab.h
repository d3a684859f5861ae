#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"

// Apple Music's tab of the favourites hub; "Apple Music Classical" is another app. The service's favourites source inherits it; until that source
// is built, the service offers this alone and the tab says so.
class APP_EXPORT AppleMusicFavoriteTab : public StreamingFavorites {
public:
    static QString sourceKind() { return QStringLiteral("appleMusic"); }
    std::optional<StreamingFavoriteTab> favoriteTab() const override;
};
