/*
 * Holds the section tables of the library and the recent plays, builds the key that identifies a
 * favourite, and sorts error texts into failure kinds. The key is joined from the source name, the
 * type name and the record's id, so changing one of those strings changes the identity of existing
 * entries.
 */
#include "features/unified_favorites/domain/favorite_records.h"

QString favoriteResourceTypeName(FavoriteResourceType type) {
    switch (type) {
    case FavoriteResourceType::song: return QStringLiteral("song");
    case FavoriteResourceType::playlist: return QStringLiteral("playlist");
    case FavoriteResourceType::album: return QStringLiteral("album");
    case FavoriteResourceType::artist: return QStringLiteral("artist");
    }
    return {};
}

const QList<FavoriteSectionDefinition>& favoriteSectionsOf(const FavoriteSource& source) {
    using S = FavoriteSource;
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    // The lists are function statics because the function returns a reference to them.
    static const QList<FavoriteSectionDefinition> local{
        {"local_playlists", u"我创建的歌单"_qs, S::local, T::playlist, R::owned},
        {"local_songs", u"我收藏的单曲"_qs, S::local, T::song, R::saved},
        {"local_albums", u"我收藏的专辑"_qs, S::local, T::album, R::saved},
        {"local_artists", u"我收藏的艺人"_qs, S::local, T::artist, R::saved}};
    static const QList<FavoriteSectionDefinition> recent{{"recent_songs", u"最近播放"_qs, S::recent, T::song, R::recent}};
    static const QList<FavoriteSectionDefinition> none;
    if (source == S::local) return local;
    if (source == S::recent) return recent;
    return none;
}

std::optional<FavoriteSectionDefinition> favoriteSectionById(const QString& id) {
    for (const FavoriteSource& s : {FavoriteSource::local, FavoriteSource::recent})
        for (const FavoriteSectionDefinition& d : favoriteSectionsOf(s))
            if (d.id == id) return d;
    return std::nullopt;
}

QString FavoriteResourceRef::sourceId() const {
    switch (kind) {
    case Kind::localSong: return music.playbackIdentity();
    // The record id goes in front because one song can be in the recent plays twice: records 7 and
    // 9 of it give two different keys.
    case Kind::recentSong: return QString::number(recordId) + u':' + music.playbackIdentity();
    default: return collectionId;
    }
}

QString FavoriteItem::stableKey() const {
    return favoriteSourceName(source) + u':' + favoriteResourceTypeName(resourceType) + u':' + resourceRef.sourceId();
}

FavoriteGatewayFailure normalizeFavoriteFailure(const QString& errorText, bool transportFailure, const QString& fallback) {
    // Outcomes carry the user's words already: the text is judged as it stands.
    const QString text = errorText.trimmed();
    // The first matching group wins, so "network error, token expired" counts as network, not as a
    // lost login. The caller's text is kept, trimmed; the fallback words serve only an empty one.
    const QString lower = text.toLower();
    const auto orElse = [&](const QString& other) { return text.isEmpty() ? other : text; };
    if (transportFailure || lower.contains(u"timeout") || lower.contains(u"连接") || lower.contains(u"network"))
        return {FavoriteFailureKind::network, orElse(fallback)};
    if (lower.contains(u"登录") || lower.contains(u"token") || lower.contains(u"授权"))
        return {FavoriteFailureKind::unauthenticated, orElse(u"登录状态已失效"_qs)};
    if (lower.contains(u"不支持") || lower.contains(u"unsupported"))
        return {FavoriteFailureKind::unsupported, orElse(u"当前设备暂不支持此功能"_qs)};
    return {FavoriteFailureKind::server, orElse(fallback)};
}
