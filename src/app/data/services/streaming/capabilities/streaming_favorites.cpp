#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<FavoriteAvailability>> StreamingFavorites::checkSignIn() { co_return StreamingUnavailable::failure(); }

QCoro::Task<FavoritePageResult> StreamingFavorites::loadSection(FavoriteSectionDefinition, int,
                                                                std::optional<FavoritePageCursor>) {
    co_return FavoritePageResult::failed(FavoriteFailureKind::unsupported, StreamingUnavailable::failure().message);
}

bool StreamingFavoriteTab::listsApp(const QString& appName) const {
    const QString name = appName.trimmed().toLower();
    for (const QString& whole : appNames)
        if (name == whole) return true;
    for (const QString& part : appNamesContaining)
        if (name.contains(part)) return true;
    return false;
}

std::optional<FavoriteSectionDefinition> StreamingFavoriteTab::section(const QString& id) const {
    for (const FavoriteSectionDefinition& d : sections)
        if (d.id == id) return d;
    return std::nullopt;
}
