#pragma once
#include "app_streaming_services.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
#include "data/services/streaming/streaming_service.h"
#include "fake_music_library.h"
#include "layout_service_parts.h"
#include "service_layout_parts.h"
#include <QString>
#include <QStringList>
#include <QVariantMap>

namespace LayoutRouteSweep {

// What an opener hands a page that shows one thing (an album, a playlist, an
// artist), pointing at the fake player's or the fake catalogue's rows, so the
// page's first state has rows to lay out; an empty map for a page that finds
// its own.
inline QVariantMap pageProperties(const QString& route, const FakeMusicLibrary& library) {
    const FakeMusicLibrary::Song song = library.song(0);
    if (route == QLatin1String("PlaylistSongsScreen"))
        return {{QStringLiteral("playlistId"), QStringLiteral("1")},
                {QStringLiteral("playlistName"), QStringLiteral("Late Night")},
                {QStringLiteral("songCount"), 12}};
    if (route == QLatin1String("AlbumSongsScreen"))
        return {{QStringLiteral("albumName"), song.album}, {QStringLiteral("albumLookupName"), song.album},
                {QStringLiteral("artistName"), song.artist}};
    if (route == QLatin1String("ArtistDetailScreen")) return {{QStringLiteral("artistName"), song.artist}};
    // As Settings opens it: with the withdrawal of consent.
    if (route == QLatin1String("PrivacyPolicyScreen")) return {{QStringLiteral("showWithdrawConsent"), true}};
    for (const ServicePartKind& part : ServiceParts::all())
        if (QVariantMap properties = part.pageProperties(route); !properties.isEmpty()) return properties;
    return {};
}

// The items that show a page's rows have come, for a page that asks a
// service for them; none for one whose first state is drawn at once. A page
// whose sections come one by one names one row of each above the fold.
inline QStringList rowsShownBy(const QString& route) {
    if (route == QLatin1String("PlaylistSongsScreen")) return {QStringLiteral("song-row-more")};
    // The sweep's app has no web engine: the policy page opens on its failure view.
    if (route == QLatin1String("PrivacyPolicyScreen")) return {QStringLiteral("privacyPolicyFailure")};
    for (const ServicePartKind& part : ServiceParts::all())
        if (QStringList rows = part.rowsShownBy(route); !rows.isEmpty()) return rows;
    return {};
}

// The tabs the sweep opens besides the routes' first ones: the library's, the favourites hub's and each service's.
// The library's genres are the genre list's own page, swept as its route.
inline QList<TabOpening> tabOpenings() {
    QList<TabOpening> tabs{
        {QStringLiteral("MusicManagementPage.songs"), QStringLiteral("MusicManagementPage"), QStringLiteral("music-library-tab-1"),
         {QStringLiteral("song-row-0")}},
        {QStringLiteral("MusicManagementPage.albums"), QStringLiteral("MusicManagementPage"), QStringLiteral("music-library-tab-2"),
         {QStringLiteral("albums-row-0"), QStringLiteral("albums-cell-0")}},
        {QStringLiteral("MusicManagementPage.artists"), QStringLiteral("MusicManagementPage"), QStringLiteral("music-library-tab-3"),
         {QStringLiteral("artists-row-0"), QStringLiteral("artists-cell-0")}},
        {QStringLiteral("MusicManagementPage.sources"), QStringLiteral("MusicManagementPage"), QStringLiteral("music-library-tab-5"),
         {QStringLiteral("scan-folder-0"), QStringLiteral("scan-sources-empty"), QStringLiteral("scan-sources-error")}},
        // The favourites hub's other sources: the recent plays' one long list, and each streaming
        // service's tab: its entry over its sections where the sweep signs it in, else its panel.
        {QStringLiteral("UnifiedFavoritesScreen.recent"), QStringLiteral("UnifiedFavoritesScreen"), QStringLiteral("favorites-tab-recent"),
         {QStringLiteral("favorites-recent-row-0"), QStringLiteral("favorites-recent-empty"), QStringLiteral("favorites-recent-failure")}},
    };
    for (StreamingService* service : appStreamingServices().registry.services())
        if (StreamingFavoriteTab::of(service->profile()))
            tabs << TabOpening{QStringLiteral("UnifiedFavoritesScreen.") + service->sourceKind(), QStringLiteral("UnifiedFavoritesScreen"),
                               QStringLiteral("favorites-tab-") + service->sourceKind(),
                               {QStringLiteral("favorites-panel-retry"), QStringLiteral("favorites-entry-card")}};
    for (const ServicePartKind& part : ServiceParts::all()) tabs << part.tabs;
    return tabs;
}

// The tab `subject` names, or null for a route.
inline const TabOpening* tabOpening(const QString& subject) {
    static const QList<TabOpening> tabs = tabOpenings();
    for (const TabOpening& tab : tabs)
        if (tab.subject == subject) return &tab;
    return nullptr;
}

// A state whose parts a low window may keep below the fold: the item that
// tells the user what happened, which must show whole as the page opens, and
// the one they act on, which must show whole once they scroll to it; the page
// is judged again scrolled there. Empty names: nothing of the kind.
struct StateShown {
    QString atRest;
    QString scrolledTo;
};
inline StateShown stateShownBy(const QString& route) {
    if (route == QLatin1String("PrivacyPolicyScreen"))
        return {QStringLiteral("privacyPolicyLoadFailed"), QStringLiteral("privacyPolicyRetry")};
    return {};
}

}  // namespace LayoutRouteSweep
