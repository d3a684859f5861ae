/*
 * Supplies fixed names, icons, a page route and source ids for QQ Music; nothing here keeps state.
 * Names come in two forms: lower-case canonical keys such as "qq音乐", which the lookups compare
 * exactly, and display names such as "QQ音乐", which go into rows and labels. A free spelling is
 * first reduced to the canonical form by listsApp, which then leaves the decision to isQuickApp.
 */
#include "features/qq_music/application/qq_music_entry.h"
#include <QRegularExpression>

namespace {
// The service's one picture: its rows, its quick app and the player's source.
const QString kIcon = QStringLiteral("assets/images/apps/app_icon_qq_music.svg");
}  // namespace

bool QqMusicEntry::listsApp(const QString& appName) const {
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    // "QQ_Music" and "qq - music" both become "qqmusic" and match.
    return isQuickApp(appName.trimmed().toLower().remove(separators));
}
bool QqMusicEntry::isQuickApp(const QString& canonicalName) const {
    // An exact comparison: the caller must pass a name already in lower case and without
    // separators.
    return canonicalName == u"qq音乐" || canonicalName == u"qqmusic";
}
QString QqMusicEntry::ownRowName() const { return QStringLiteral("QQ音乐"); }
StreamingEntryPage QqMusicEntry::page() const { return {QStringLiteral("QqMusicPage"), {}}; }

QList<StreamingAppMapper::Row> QqMusicEntry::appRows() const {
    return {{QStringLiteral("QQ音乐HD"), kIcon, QStringLiteral("QQ音乐HD"), QStringLiteral("QQ Music HD")},
            {QStringLiteral("QQ音乐"), kIcon, QStringLiteral("QQ音乐"), QStringLiteral("QQ Music")}};
}
QStringList QqMusicEntry::greaterChinaOnlyApps() const { return {QStringLiteral("QQ音乐"), QStringLiteral("QQ音乐HD")}; }
QString QqMusicEntry::quickAppName() const { return QStringLiteral("qq音乐"); }
QString QqMusicEntry::quickAppDisplayName(const QString& canonicalName, const QString& languageCode) const {
    if (canonicalName != u"qq音乐hd" && canonicalName != u"qq音乐") return {};
    // A prefix test, so "zh", "zh_CN" and "zh-Hant" give the Chinese label.
    return languageCode.startsWith(u"zh") ? QStringLiteral("QQ音乐") : QStringLiteral("QQ Music");
}
QString QqMusicEntry::quickAppTableName(const QString& canonicalName) const {
    // The HD app keeps its own name here, unlike its display name; an unknown name gives a null
    // string.
    if (canonicalName == u"qq音乐hd") return QStringLiteral("QQ音乐HD");
    return canonicalName == u"qq音乐" ? QStringLiteral("QQ音乐") : QString();
}

QStringList QqMusicEntry::sourceAliases() const {
    return {"com.tencent.qqmusicpad", "com.tencent.qqmusic", "qqmusic", "qq music", "qq音乐"};
}

QHash<QString, QString> QqMusicEntry::sourceIcons() const {
    return {
        {"com.tencent.qqmusicpad", kIcon},
        {"com.vessany.qqmusic", kIcon},
    };
}
