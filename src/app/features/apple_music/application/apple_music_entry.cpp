#include "features/apple_music/application/apple_music_entry.h"

bool AppleMusicEntry::listsApp(const QString& appName) const { return appName == u"Apple Music"; }
bool AppleMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == u"applemusic"; }
QString AppleMusicEntry::rowIcon() const { return QStringLiteral("assets/images/third_party/icon_apple_discover_logo.svg"); }
StreamingEntryPage AppleMusicEntry::page() const { return {QStringLiteral("AppleMusicPage"), {}}; }
