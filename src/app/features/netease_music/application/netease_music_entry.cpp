#include "features/netease_music/application/netease_music_entry.h"
#include "domain/streaming/app_icons.h"

bool NeteaseMusicEntry::listsApp(const QString& appName) const { return appName == u"网易云音乐"; }
bool NeteaseMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == quickAppName(); }
StreamingEntryPage NeteaseMusicEntry::page() const { return {QStringLiteral("NetEaseMusicPage"), {}}; }
QString NeteaseMusicEntry::makersAppPackage(const QString& appName) const {
    return appName.trimmed() == u"网易云音乐" ? QStringLiteral("com.netease.cloudmusic.iot") : QString();
}

QList<StreamingAppMapper::Row> NeteaseMusicEntry::appRows() const {
    return {{QStringLiteral("网易云音乐"), AppIcons::asset(AppIcon::netease),
             QStringLiteral("网易云音乐"), QStringLiteral("NetEase Cloud Music")}};
}
QStringList NeteaseMusicEntry::greaterChinaOnlyApps() const { return {QStringLiteral("网易云音乐")}; }
QString NeteaseMusicEntry::quickAppName() const { return QStringLiteral("网易云音乐"); }

QStringList NeteaseMusicEntry::sourceAliases() const {
    return {"com.netease.cloudmusic.iot", "com.netease.cloudmusic", "netease", "netease_music", "网易云音乐"};
}

QHash<QString, QString> NeteaseMusicEntry::sourceIcons() const {
    return {
        {"com.netease.cloudmusic.iot", AppIcons::asset(AppIcon::netease)},
        {"com.vessany.vsncloudmusic", AppIcons::asset(AppIcon::netease)},
    };
}
