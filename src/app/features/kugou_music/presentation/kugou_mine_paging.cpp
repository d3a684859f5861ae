#include "features/kugou_music/presentation/kugou_mine_paging.h"
#include <QRegularExpression>

int KugouMinePaging::pageSize(Kind kind) {
    switch (kind) {
    case Kind::favoriteSongs: return 30;
    case Kind::selfPlaylists:
    case Kind::savedPlaylists:
    case Kind::favoriteAlbums: return 40;
    case Kind::favoriteSingers: return 50;
    case Kind::recentPlays: return 500;
    }
    return 30;
}

KugouMinePaging::Step KugouMinePaging::next(Kind kind, const Answer& a) {
    const int size = pageSize(kind);
    Step s;
    s.total = a.total >= 1 ? a.total : a.listLength;
    switch (kind) {
    case Kind::favoriteSongs:
        // A short page ends paging whatever the total says.
        s.hasMore = a.pageRows >= size && (a.total < 1 || a.listLength < s.total);
        s.advancesPage = true;
        break;
    case Kind::recentPlays:
        s.hasMore = false;  // one answer holds the whole history
        s.advancesPage = false;
        break;
    default:
        s.hasMore = a.total >= 1 ? a.listLength < a.total : a.pageRows >= size;
        s.advancesPage = a.pageRows > 0;
        break;
    }
    return s;
}

bool KugouMinePaging::kindFromName(const QString& name, Kind* kind) {
    static const QList<QPair<QString, Kind>> names{{QStringLiteral("favoriteSongs"), Kind::favoriteSongs},
                                                   {QStringLiteral("selfPlaylists"), Kind::selfPlaylists},
                                                   {QStringLiteral("savedPlaylists"), Kind::savedPlaylists},
                                                   {QStringLiteral("favoriteAlbums"), Kind::favoriteAlbums},
                                                   {QStringLiteral("favoriteSingers"), Kind::favoriteSingers},
                                                   {QStringLiteral("recentPlays"), Kind::recentPlays}};
    for (const auto& [n, k] : names)
        if (n == name) {
            *kind = k;
            return true;
        }
    return false;
}

QString KugouMinePaging::joinNonEmpty(const QStringList& parts) {
    QStringList kept;
    for (const QString& p : parts)
        if (!p.trimmed().isEmpty()) kept.append(p.trimmed());
    return kept.join(QStringLiteral(" · "));
}

bool KugouMinePaging::isSameText(const QString& a, const QString& b) {
    static const QRegularExpression space(QStringLiteral("\\s+"));
    QString x = a.trimmed().toLower();
    QString y = b.trimmed().toLower();
    x.remove(space);
    y.remove(space);
    return !x.isEmpty() && x == y;
}

QString KugouMinePaging::unfavoritedBetween(const std::optional<FavoriteReport>& before,
                                            const std::optional<FavoriteReport>& now) {
    if (!before || !now) return {};
    const QString id = now->songId.trimmed();
    if (id.isEmpty() || before->songId.trimmed() != id) return {};
    return before->collect == true && now->collect == false ? id : QString();
}
