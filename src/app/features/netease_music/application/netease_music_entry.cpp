/*
 * Gives the fixed names, icons, package and page route by which the app lists and opens NetEase
 * Cloud Music. The answers hold no state, and app names are matched against the Chinese name only.
 */
#include "features/netease_music/application/netease_music_entry.h"

namespace {
// The service's one picture: its row, its quick app and the player's source.
const QString kIcon = QStringLiteral("assets/images/third_party/app_icon_wangyicloud.svg");
}  // namespace

bool NeteaseMusicEntry::listsApp(const QString& appName) const { return appName == u"网易云音乐"; }
// Compares with the virtual quickAppName(), so a subclass that overrides the name changes this
// answer along with it.
bool NeteaseMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == quickAppName(); }
StreamingEntryPage NeteaseMusicEntry::page() const { return {QStringLiteral("NetEaseMusicPage"), {}}; }
// Blanks around the name are ignored here, unlike in listsApp; any other app gets an empty string.
QString NeteaseMusicEntry::makersAppPackage(const QString& appName) const {
    return appName.trimmed() == u"网易云音乐" ? QStringLiteral("com.netease.cloudmusic.iot") : QString();
}

QList<StreamingAppMapper::Row> NeteaseMusicEntry::appRows() const {
    return {{QStringLiteral("网易云音乐"), kIcon,
             QStringLiteral("网易云音乐"), QStringLiteral("NetEase Cloud Music")}};
}
QStringList NeteaseMusicEntry::greaterChinaOnlyApps() const { return {QStringLiteral("网易云音乐")}; }
QString NeteaseMusicEntry::quickAppName() const { return QStringLiteral("网易云音乐"); }

QStringList NeteaseMusicEntry::sourceAliases() const {
    return {"com.netease.cloudmusic.iot", "com.netease.cloudmusic", "netease", "netease_music", "网易云音乐"};
}

QHash<QString, QString> NeteaseMusicEntry::sourceIcons() const {
    return {
        {"com.netease.cloudmusic.iot", kIcon},
        {"com.vessany.vsncloudmusic", kIcon},
    };
}
