#include "features/kugou_music/application/kugou_music_entry.h"
#include "features/kugou_music/data/kugou_auth_service.h"
#include "features/kugou_music/data/kugou_entry_content_service.h"
#include "features/kugou_music/domain/kugou_entry_app_policy.h"
#include "generated/l10n/message_catalogue.h"

namespace {
// The pictures of Kugou's two apps, each drawn the same wherever the app shows.
const QString kKugouMusicIcon = QStringLiteral("assets/images/apps/app_icon_kugou_music.svg");
const QString kKugouHifiIcon = QStringLiteral("assets/images/svg/icon_player_source_kugou_hifi.svg");
}  // namespace

QString KugouMusicEntry::serviceName(const QString& languageCode) {
    const MessageCatalogue catalogue =
        languageCode.isEmpty() ? MessageCatalogue::lookup(QLocale::system()) : MessageCatalogue::lookup(QLocale(languageCode));
    return catalogue.message(QStringLiteral("kugouServiceName"));
}

bool KugouMusicEntry::listsApp(const QString& appName) const { return KugouEntryAppPolicy::isKugouHifi(appName); }
// Home's quick apps know any Kugou HiFi spelling by one canonical name.
bool KugouMusicEntry::isQuickApp(const QString& canonicalName) const { return canonicalName == quickAppName(); }
QString KugouMusicEntry::rowName() const { return serviceName(); }
QString KugouMusicEntry::rowIcon() const { return kKugouHifiIcon; }
StreamingEntryPage KugouMusicEntry::page() const { return {QStringLiteral("KugouMusicPage"), {}}; }
QString KugouMusicEntry::playerPackage() const { return QStringLiteral("com.vessany.kugouhifi"); }
StreamingEntryPage KugouMusicEntry::signInPage() const { return {QStringLiteral("KugouLoginPage"), {}}; }

QList<StreamingAppMapper::Row> KugouMusicEntry::appRows() const {
    // Both names the player lists the service under read as the service's one name.
    return {{QStringLiteral("酷狗音乐"), kKugouMusicIcon, rowName(), rowName()},
            {QStringLiteral("酷狗HIFI"), rowIcon(), rowName(), rowName()}};
}
QStringList KugouMusicEntry::greaterChinaOnlyApps() const {
    return {QStringLiteral("酷狗音乐"), QStringLiteral("酷狗HIFI"), QStringLiteral("RODAZ OVAV"), QStringLiteral("RODAZ OvAv")};
}
QString KugouMusicEntry::quickAppName() const { return QStringLiteral("kugou_hifi"); }
QString KugouMusicEntry::quickAppSpelling(const QString& key) const {
    const bool kugouHifi = (key.contains(u"kugou") || key.contains(u"酷狗")) && key.contains(u"hifi");
    // Every name the player lists the service under is the one quick app.
    return kugouHifi || KugouEntryAppPolicy::isKugouHifi(key) ? quickAppName() : QString();
}
QString KugouMusicEntry::quickAppDisplayName(const QString& canonicalName, const QString& languageCode) const {
    return isQuickApp(canonicalName) ? serviceName(languageCode) : QString();
}
QString KugouMusicEntry::quickAppTableName(const QString& canonicalName) const {
    return isQuickApp(canonicalName) ? QStringLiteral("酷狗HIFI") : QString();
}

QStringList KugouMusicEntry::sourceAliases() const {
    return {"kugouhifi", "kugou_hifi", "rodaz ovav"};
}

QHash<QString, QString> KugouMusicEntry::sourceIcons() const {
    return {
        {"com.vessany.kugouhifi", kKugouHifiIcon},
        {"com.kugou.playerHD", kKugouMusicIcon},
    };
}

QCoro::Task<Outcome<bool>> KugouMusicEntry::isSignedIn() {
    if (!m_auth) co_return StreamingUnavailable::failure();
    co_return co_await m_auth->isLoggedIn();
}

QCoro::Task<Outcome<QString>> KugouMusicEntry::badgeText() {
    if (!m_content) co_return StreamingUnavailable::failure();
    co_return co_await m_content->fetchEntryContent();
}
