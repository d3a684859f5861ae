#pragma once
#include "app_export.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"

// Kugou's tab of the favourites hub (the Rodaz OvAv app on the player). The service's favourites source inherits it; until that source
// is built, the service offers this alone and the tab says so.
class APP_EXPORT KugouFavoriteTab : public StreamingFavorites {
public:
    static QString sourceKind() { return QStringLiteral("kugou"); }
    std::optional<StreamingFavoriteTab> favoriteTab() const override;
};
