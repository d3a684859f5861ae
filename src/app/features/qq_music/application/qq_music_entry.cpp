#include "features/qq_music/application/qq_music_entry.h"
#include <QRegularExpression>

bool QqMusicEntry::listsApp(const QString& appName) const {
    static const QRegularExpression separators(QStringLiteral("[\\s_-]+"));
    return isQuickApp(appName.trimmed().toLower().remove(separators));
}
bool QqMusicEntry::isQuickApp(const QString& canonicalName) const {
    return canonicalName == u"qq音乐" || canonicalName == u"qqmusic";
}
QString QqMusicEntry::ownRowName() const { return QStringLiteral("QQ音乐"); }
StreamingEntryPage QqMusicEntry::page() const { return {QStringLiteral("QqMusicPage"), {}}; }
