/*
 * Hands QML the hub services held by the app object, and gives the base class its answer of having
 * no sources.
 */
#include "features/unified_favorites/presentation/favorite_hub_services.h"
#include "features/unified_favorites/application/favorite_source_set.h"
#include "my_app.h"

FavoriteHubServices* FavoriteHubServices::create(QQmlEngine*, QJSEngine*) {
    return MyApp::forQml(&MyApp::favoriteHubServices);
}

std::unique_ptr<FavoriteSourceSet> FavoriteHubServices::buildSourceSet(bool) { return nullptr; }
#include "moc_favorite_hub_services.cpp"
