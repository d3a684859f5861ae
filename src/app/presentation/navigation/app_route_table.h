#pragma once
#include "app_export.h"
#include "presentation/navigation/app_route_rules.h"
#include <QString>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>

// Every screen that can be pushed, by name. A screen that is not built yet
// opens as a placeholder page naming it.
struct APP_EXPORT AppRouteTable {
    static bool contains(const QString& name);
    static QStringList names();
    // The screen's page, or an empty URL while it is a placeholder.
    static QUrl pageUrl(const QString& name);
    // The properties a push of the route hands its page: the route's own,
    // under the caller's `given`.
    static QVariantMap properties(const QString& name, const QVariantMap& given = {});
    // "AlbumSongsScreen" → "Album Songs": what a placeholder shows.
    static QString displayName(const QString& name);
    // What the route's page is to the bottom chrome: one of the app's screens
    // (also for a name it does not hold) or one of a streaming service's pages.
    static AppRouteRules::PageKind pageKind(const QString& name);
    static QUrl placeholderUrl();
    // The layers the window loads once (the routes named "…WindowLayer").
    static QList<QUrl> windowLayerUrls();
};
