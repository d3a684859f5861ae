#include "features/apple_music/application/apple_music_entry.h"
#include "domain/streaming/app_icons.h"

bool AppleMusicEntry::listsApp(const QString& appName) const { return appName == u"Apple Music"; }
bool AppleMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == quickAppName(); }
QString AppleMusicEntry::rowIcon() const { return AppIcons::asset(AppIcon::appleMusicDiscover); }
StreamingEntryPage AppleMusicEntry::page() const { return {QStringLiteral("AppleMusicPage"), {}}; }

QList<StreamingAppMapper::Row> AppleMusicEntry::appRows() const {
    return {{QStringLiteral("Apple Music"), AppIcons::asset(AppIcon::appleMusic), QStringLiteral("Apple Music"), {}},
            {QStringLiteral("Apple Classical"), AppIcons::asset(AppIcon::appleClassical), QStringLiteral("Apple Classical"), {}}};
}
QString AppleMusicEntry::quickAppName() const { return QStringLiteral("applemusic"); }
QString AppleMusicEntry::quickAppTableName(const QString& canonicalName) const {
    return isQuickApp(canonicalName) ? QStringLiteral("Apple Music") : QString();
}

QStringList AppleMusicEntry::sourceAliases() const {
    return {"com.apple.android.music", "com.apple.android.music.classical", "applemusic", "apple music"};
}

QHash<QString, QString> AppleMusicEntry::sourceIcons() const {
    return {
        {"com.apple.android.music", AppIcons::asset(AppIcon::appleMusic)},
        {"com.vessany.vsnapplemusic", AppIcons::asset(AppIcon::appleMusicDiscover)},
        {"com.apple.android.music.classical", AppIcons::asset(AppIcon::appleClassical)},
    };
}
