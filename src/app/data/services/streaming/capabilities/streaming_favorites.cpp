/*
 * Builds a service's favourites tab from its profile and gives the fallback answers for sign-in
 * and section loading. The tab holds its own copy of what it takes from the profile, so its
 * lookups by app name and section id need no profile afterwards.
 */
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/streaming_service_profile.h"
#include "data/services/streaming/streaming_unavailable.h"

QCoro::Task<Outcome<FavoriteAvailability>> StreamingFavorites::checkSignIn() { co_return StreamingUnavailable::failure(); }

QCoro::Task<FavoritePageResult> StreamingFavorites::loadSection(FavoriteSectionDefinition, int,
                                                                std::optional<FavoritePageCursor>) {
    // The page result has its own failure type, so only the message of the shared failure is
    // carried over, under the kind unsupported.
    co_return FavoritePageResult::failed(FavoriteFailureKind::unsupported, StreamingUnavailable::failure().message);
}

bool StreamingFavoriteTab::listsApp(const QString& appName) const {
    return apps.matches(appName, StreamingAppMatch::Reading::installed);
}

std::optional<FavoriteSectionDefinition> StreamingFavoriteTab::section(const QString& id) const {
    // The first section with the id wins, and the caller gets a copy.
    for (const FavoriteSectionDefinition& d : sections)
        if (d.id == id) return d;
    return std::nullopt;
}

std::optional<StreamingFavoriteTab> StreamingFavoriteTab::of(const StreamingServiceProfile& profile) {
    const StreamingServiceProfile::FavoritesTab& described = profile.favorites;
    if (described.sections.isEmpty()) return std::nullopt;
    StreamingFavoriteTab tab;
    tab.name = profile.displayName;
    tab.titleKey = profile.titleKey;
    tab.otherTitle = profile.otherName;
    tab.accent = profile.accent;
    tab.entryLogo = profile.logo;
    tab.searchRoute = described.searchRoute;
    tab.greaterChinaOnly = described.greaterChinaOnly;
    tab.greaterChinaOrder = described.greaterChinaOrder;
    tab.needsApp = described.needsApp;
    tab.apps = profile.apps;
    // One source, made from the profile's kind, is shared by the tab's sections, which keep the
    // profile's order.
    const FavoriteSource source(profile.sourceKind);
    for (const StreamingServiceProfile::FavoriteSection& s : described.sections)
        tab.sections.append({s.id, s.defaultTitle, source, s.resourceType, s.role, s.titleKey});
    return tab;
}
