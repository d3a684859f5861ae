/*
 * Selects the rows of the Stream, Apps and Cloud tabs from the player's app library; without a
 * library, appsTab and cloudTab are empty. streamTab does more: it swaps in the services' own
 * rows, filters by region and moves the leading rows to the front, in that order.
 */
#include "domain/streaming/discover_app_lists.h"
#include "domain/streaming/streaming_app_availability.h"
#include "domain/streaming/streaming_app_region_policy.h"
#include <QRegularExpression>

QList<StreamingApp> DiscoverAppLists::streamTab(const std::optional<StreamingAppsResponse>& library,
                                                const QString& timeZone, const QString& timeZoneId,
                                                const StreamRules& rules) {
    QList<StreamingApp> apps = library ? library->vsnMusicApp : QList<StreamingApp>{};
    for (const StreamRules::OwnRow& own : rules.ownRows) {
        // An empty predicate would throw when called, so a row without one is just added.
        if (own.replaces) apps.removeIf([&](const StreamingApp& app) { return own.replaces(app.appName); });
        apps.append(StreamingApp{own.name, QStringLiteral("true")});
    }
    // Runs after the own rows are added, so the region rules apply to them too.
    apps = StreamingAppRegionPolicy::filterForDeviceTimeZone(apps, timeZone, timeZoneId, rules.greaterChinaOnly);
    if (!rules.leads) return apps;
    QList<StreamingApp> leading, rest;
    // Appending in list order keeps the relative order within both halves.
    for (const auto& app : apps) (rules.leads(app.appName) ? leading : rest).append(app);
    return leading + rest;
}

QList<StreamingApp> DiscoverAppLists::appsTab(const std::optional<StreamingAppsResponse>& library) {
    return library ? library->streamApp : QList<StreamingApp>{};
}

QList<StreamingApp> DiscoverAppLists::cloudTab(const std::optional<StreamingAppsResponse>& library) {
    QList<StreamingApp> out;
    if (library)
        for (const auto& app : library->netfileApp) out.append(StreamingAppAvailability::normalizeNetfileApp(app));
    return out;
}

bool DiscoverAppLists::isStorageLinkAppName(const QString& name) {
    return name.toLower().remove(u'-') == u"velink";
}

bool DiscoverAppLists::isMirroringUnsupported(const QString& name) {
    // Compares whole names, ignoring case and outer spaces.
    const QString key = name.trimmed().toLower();
    return key == u"spotify" || key == u"amazon music";
}
