#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "data/services/streaming/streaming_app_match.h"
#include "features/unified_favorites/domain/favorite_records.h"
#include <QCoroTask>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

struct StreamingServiceProfile;

// A service's tab of the favourites hub: how it is named and marked, its
// sections, where it is offered, and how the player shows it has the app.
struct APP_EXPORT StreamingFavoriteTab {
    // The service's name in Simplified Chinese, inside the hub's own messages ("<name>尚未安装").
    QString name;
    // The catalogue key of the tab's title; empty: `name` in Chinese, `otherTitle` in other languages.
    QString titleKey;
    QString otherTitle;  // empty: `name`
    // The colour that marks the service's song the player plays (a recent play's badge).
    QString accent;
    // The route of the service's own search, which the hub's search button opens; empty: the Search tab.
    QString searchRoute;
    // The service's logo (an asset path) on the hub's card that leads into its own pages
    // (the page its entry opens); empty: the card shows the tab's title alone.
    QString entryLogo;
    // In the order the hub shows and loads them; each with its catalogue key.
    QList<FavoriteSectionDefinition> sections;
    // Offered only in mainland China, Hong Kong and Taiwan.
    bool greaterChinaOnly = false;
    // The tab's place among the services' tabs in Greater China, lowest first;
    // elsewhere the registry's order.
    int greaterChinaOrder = 0;
    // The service's lists live in its app on the player, which must be installed.
    bool needsApp = true;
    // The service's app names (its profile's); an app counts as installed as they read its name.
    StreamingAppMatch apps;

    // The tab a service's profile describes; none when it names no sections.
    static std::optional<StreamingFavoriteTab> of(const StreamingServiceProfile& profile);

    bool listsApp(const QString& appName) const;
    std::optional<FavoriteSectionDefinition> section(const QString& id) const;
};

// What the favourites hub asks of a service once the player is connected and
// has the service's app: whether the user is signed in, and its sections'
// pages mapped to hub items. Every method's default answers as a service that
// does not offer it ("not available", StreamingUnavailable), so the registry's
// shared default is a plain instance of this class.
class APP_EXPORT StreamingFavorites {
public:
    virtual ~StreamingFavorites() = default;
    // The hub's availability of the service: available, or why not (signed out, time-out, …).
    virtual QCoro::Task<Outcome<FavoriteAvailability>> checkSignIn();
    // `limit` is a wish; a cursor of another kind than the section pages by reads the first page.
    virtual QCoro::Task<FavoritePageResult> loadSection(FavoriteSectionDefinition definition, int limit,
                                                        std::optional<FavoritePageCursor> cursor);
};
