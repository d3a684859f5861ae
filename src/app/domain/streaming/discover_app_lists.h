#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

// What each Discover tab lists from the player's app library.
class APP_EXPORT DiscoverAppLists {
public:
    // What the streaming services ask of the Stream tab.
    struct StreamRules {
        // A row this app lists for a service, replacing the player's rows the predicate claims.
        struct OwnRow {
            QString name;
            std::function<bool(const QString&)> replaces;
        };
        QList<OwnRow> ownRows;
        // Rows that lead the list, in the player's order.
        std::function<bool(const QString&)> leads;
        // The names of the services' apps offered only in Greater China.
        QStringList greaterChinaOnly;
    };
    // The player's own music apps for the player's time zone: China-only apps
    // leave outside Greater China. A service's own row replaces the player's
    // rows of it and ends the list (installed, and only where the region
    // filter keeps it); the leading rows come first.
    static QList<StreamingApp> streamTab(const std::optional<StreamingAppsResponse>& library, const QString& timeZone,
                                         const QString& timeZoneId, const StreamRules& rules = {});
    static QList<StreamingApp> appsTab(const std::optional<StreamingAppsResponse>& library);
    // Cloud drives; the built-in file-manager entries count as installed.
    static QList<StreamingApp> cloudTab(const std::optional<StreamingAppsResponse>& library);

    // "Ve-Link", "velink", ...: the storage-link browser.
    static bool isStorageLinkAppName(const QString& name);
    // Spotify and Amazon Music run only on the player itself.
    static bool isMirroringUnsupported(const QString& name);
};
