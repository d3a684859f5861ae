#pragma once
#include "app_export.h"
#include "data/models/streaming/streaming_apps_response.h"
#include <QList>
#include <QString>
#include <optional>

// What each Discover tab lists from the player's app library.
class APP_EXPORT DiscoverAppLists {
public:
    // The player's own music apps for the player's time zone: China-only apps
    // leave outside Greater China, where instead exactly one QQ Music row ends
    // the list (the player's own QQ rows are replaced by it); Kugou first.
    static QList<StreamingApp> streamTab(const std::optional<StreamingAppsResponse>& library, const QString& timeZone,
                                         const QString& timeZoneId);
    static QList<StreamingApp> appsTab(const std::optional<StreamingAppsResponse>& library);
    // Cloud drives; the built-in file-manager entries count as installed.
    static QList<StreamingApp> cloudTab(const std::optional<StreamingAppsResponse>& library);

    // "qqmusic" or "qq音乐", ignoring case, whitespace, "_" and "-".
    static bool isQqMusicAppName(const QString& name);
    // "Ve-Link", "velink", ...: the storage-link browser.
    static bool isStorageLinkAppName(const QString& name);
    // Spotify and Amazon Music run only on the player itself.
    static bool isMirroringUnsupported(const QString& name);
    // The package a launch names, for the few apps that need one.
    static QString launchPackageName(const QString& name);
};
