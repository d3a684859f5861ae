#include "presentation/widgets/library/playlist_cover_rules.h"
#include <QUrl>

QString PlaylistCoverRules::coverUrl(const QString& baseUrl, const QString& path) {
    // As encodeURIComponent: everything but A-Z a-z 0-9 - _ . ! ~ * ' ( ) is escaped.
    return baseUrl + QStringLiteral("/music/cover?path=") +
           QString::fromLatin1(QUrl::toPercentEncoding(path, QByteArrayLiteral("!~*'()")));
}

int PlaylistCoverRules::cellCount(const QStringList& coverPaths, const QString& baseUrl) {
    if (coverPaths.isEmpty() || baseUrl.isEmpty()) return 0;
    return coverPaths.size() == 1 ? 1 : 4;
}

QStringList PlaylistCoverRules::cellSources(const QStringList& coverPaths, const QString& baseUrl) {
    QStringList sources;
    const int cells = cellCount(coverPaths, baseUrl);
    for (int i = 0; i < cells; ++i)
        // The cover rounds and fetches a web address itself, through the app's artwork loader.
        sources << (i < coverPaths.size() ? coverUrl(baseUrl, coverPaths.at(i)) : QString());
    return sources;
}
#include "moc_playlist_cover_rules.cpp"
