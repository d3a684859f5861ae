#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"

// NetEase Cloud Music's tab of the favourites hub. The service's favourites source inherits it; until that source
// is built, the service offers this alone and the tab says so.
class APP_EXPORT NetEaseFavoriteTab : public StreamingFavorites {
public:
    static QString sourceKind() { return QStringLiteral("netease"); }
    std::optional<StreamingFavoriteTab> favoriteTab() const override;
};
