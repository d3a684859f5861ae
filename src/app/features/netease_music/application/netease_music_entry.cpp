#include "features/netease_music/application/netease_music_entry.h"

bool NeteaseMusicEntry::listsApp(const QString& appName) const { return appName == u"网易云音乐"; }
bool NeteaseMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == u"网易云音乐"; }
StreamingEntryPage NeteaseMusicEntry::page() const { return {QStringLiteral("NetEaseMusicPage"), {}}; }
QString NeteaseMusicEntry::makersAppPackage(const QString& appName) const {
    return appName.trimmed() == u"网易云音乐" ? QStringLiteral("com.netease.cloudmusic.iot") : QString();
}
