#include "domain/streaming/discover_app_lists.h"
#include "domain/streaming/kugou_entry_app_policy.h"
#include "domain/streaming/streaming_app_availability.h"
#include "domain/streaming/streaming_app_region_policy.h"
#include <QRegularExpression>

QList<StreamingApp> DiscoverAppLists::streamTab(const std::optional<StreamingAppsResponse>& library,
                                                const QString& timeZone, const QString& timeZoneId) {
    QList<StreamingApp> apps = StreamingAppRegionPolicy::filterForDeviceTimeZone(
        library ? library->vsnMusicApp : QList<StreamingApp>{}, timeZone, timeZoneId);
    apps.removeIf([](const StreamingApp& app) { return isQqMusicAppName(app.appName); });
    if (StreamingAppRegionPolicy::isGreaterChinaTimeZone(timeZone, timeZoneId))
        apps.append(StreamingApp{QStringLiteral("QQ音乐"), QStringLiteral("true")});
    return KugouEntryAppPolicy::moveKugouHifiFirst(apps);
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

bool DiscoverAppLists::isQqMusicAppName(const QString& name) {
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    const QString key = name.trimmed().toLower().remove(separators);
    return key == u"qq音乐" || key == u"qqmusic";
}

bool DiscoverAppLists::isStorageLinkAppName(const QString& name) {
    return name.toLower().remove(u'-') == u"velink";
}

bool DiscoverAppLists::isMirroringUnsupported(const QString& name) {
    const QString key = name.trimmed().toLower();
    return key == u"spotify" || key == u"amazon music";
}

QString DiscoverAppLists::launchPackageName(const QString& name) {
    return name.trimmed() == u"网易云音乐" ? QStringLiteral("com.netease.cloudmusic.iot") : QString();
}
