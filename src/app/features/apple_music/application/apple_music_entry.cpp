#include "features/apple_music/application/apple_music_entry.h"

bool AppleMusicEntry::listsApp(const QString& appName) const { return appName == u"Apple Music"; }
bool AppleMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == quickAppName(); }
QString AppleMusicEntry::rowIcon() const { return QStringLiteral("assets/images/third_party/icon_apple_discover_logo.svg"); }
StreamingEntryPage AppleMusicEntry::page() const { return {QStringLiteral("AppleMusicPage"), {}}; }

QList<StreamingAppMapper::Row> AppleMusicEntry::appRows() const {
    const QString icons = QStringLiteral("assets/images/third_party/");
    return {{QStringLiteral("Apple Music"), icons + "app_icon_applemusic.png", QStringLiteral("Apple Music"), {}},
            {QStringLiteral("Apple Classical"), icons + "app_icon_applemusicclassical.png", QStringLiteral("Apple Classical"), {}}};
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
        {"com.apple.android.music", "app_icon_applemusic.png"},
        {"com.vessany.vsnapplemusic", "icon_apple_discover_logo.png"},
        {"com.apple.android.music.classical", "app_icon_applemusicclassical.png"},
    };
}
