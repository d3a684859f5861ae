/*
 * Answers Discover and Home about Apple Music with fixed names, icons, a route and source aliases;
 * it loads and stores nothing. quickAppName() is the one key behind both isQuickApp() and
 * quickAppTableName(). The same values appear in describeAppleMusicEntry() in
 * apple_music_service.cpp, so a change to one needs making in the other.
 */
#include "features/apple_music/application/apple_music_entry.h"

namespace {
// The pictures of the service's apps, each drawn the same wherever the app shows.
const QString kMusicIcon = QStringLiteral("assets/images/third_party/app_icon_applemusic.svg");
const QString kDiscoverIcon = QStringLiteral("assets/images/third_party/icon_apple_discover_logo.svg");
const QString kClassicalIcon = QStringLiteral("assets/images/apps/app_icon_apple_classical.svg");
}  // namespace

// An exact, case-sensitive match: "apple music" is not listed, nor is "Apple Classical", although
// appRows() has a row for it.
bool AppleMusicEntry::listsApp(const QString& appName) const { return appName == u"Apple Music"; }
bool AppleMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == quickAppName(); }
QString AppleMusicEntry::rowIcon() const { return kDiscoverIcon; }
StreamingEntryPage AppleMusicEntry::page() const { return {QStringLiteral("AppleMusicPage"), {}}; }

QList<StreamingAppMapper::Row> AppleMusicEntry::appRows() const {
    return {{QStringLiteral("Apple Music"), kMusicIcon, QStringLiteral("Apple Music"), {}},
            {QStringLiteral("Apple Classical"), kClassicalIcon, QStringLiteral("Apple Classical"), {}}};
}
QString AppleMusicEntry::quickAppName() const { return QStringLiteral("applemusic"); }
QString AppleMusicEntry::quickAppTableName(const QString& canonicalName) const {
    // Names other than the quick app's get an empty string.
    return isQuickApp(canonicalName) ? QStringLiteral("Apple Music") : QString();
}

QStringList AppleMusicEntry::sourceAliases() const {
    return {"com.apple.android.music", "com.apple.android.music.classical", "applemusic", "apple music"};
}

QHash<QString, QString> AppleMusicEntry::sourceIcons() const {
    // Keyed by package name only; the plain aliases "applemusic" and "apple music" have no icon of
    // their own here.
    return {
        {"com.apple.android.music", kMusicIcon},
        {"com.vessany.vsnapplemusic", kDiscoverIcon},
        {"com.apple.android.music.classical", kClassicalIcon},
    };
}
