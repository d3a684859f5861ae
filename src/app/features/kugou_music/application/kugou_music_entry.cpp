#include "features/kugou_music/application/kugou_music_entry.h"
#include "features/kugou_music/domain/kugou_entry_app_policy.h"

bool KugouMusicEntry::listsApp(const QString& appName) const { return KugouEntryAppPolicy::isKugouHifi(appName); }
// Home's quick apps know any Kugou HiFi spelling by one canonical name.
bool KugouMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == u"kugou_hifi"; }
QString KugouMusicEntry::rowName() const { return QStringLiteral("RODAZ OvAv"); }
QString KugouMusicEntry::rowIcon() const { return QStringLiteral("assets/images/svg/app_icon_kugou_hifi.svg"); }
StreamingEntryPage KugouMusicEntry::page() const { return {QStringLiteral("KugouMusicPage"), {}}; }
QString KugouMusicEntry::playerPackage() const { return QStringLiteral("com.vessany.kugouhifi"); }
StreamingEntryPage KugouMusicEntry::signInPage() const { return {QStringLiteral("KugouLoginPage"), {}}; }
