#include "features/unified_favorites/domain/favorite_records.h"

QString favoriteSourceName(FavoriteSource source) {
    switch (source) {
    case FavoriteSource::local: return QStringLiteral("local");
    case FavoriteSource::recent: return QStringLiteral("recent");
    case FavoriteSource::netease: return QStringLiteral("netease");
    case FavoriteSource::appleMusic: return QStringLiteral("appleMusic");
    case FavoriteSource::kugou: return QStringLiteral("kugou");
    case FavoriteSource::qqMusic: return QStringLiteral("qqMusic");
    }
    return {};
}

QList<FavoriteSource> favoriteSourcesFor(bool china) {
    using S = FavoriteSource;
    if (china) return {S::local, S::recent, S::qqMusic, S::netease, S::appleMusic, S::kugou};
    return {S::local, S::recent, S::appleMusic};
}

QString favoriteResourceTypeName(FavoriteResourceType type) {
    switch (type) {
    case FavoriteResourceType::song: return QStringLiteral("song");
    case FavoriteResourceType::playlist: return QStringLiteral("playlist");
    case FavoriteResourceType::album: return QStringLiteral("album");
    case FavoriteResourceType::artist: return QStringLiteral("artist");
    }
    return {};
}

const QList<FavoriteSectionDefinition>& favoriteSectionsOf(FavoriteSource source) {
    using S = FavoriteSource;
    using T = FavoriteResourceType;
    using R = FavoriteMembershipRole;
    static const QMap<S, QList<FavoriteSectionDefinition>> table{
        {S::local,
         {{"local_playlists", u"我创建的歌单"_qs, S::local, T::playlist, R::owned},
          {"local_songs", u"我收藏的单曲"_qs, S::local, T::song, R::saved},
          {"local_albums", u"我收藏的专辑"_qs, S::local, T::album, R::saved},
          {"local_artists", u"我收藏的艺人"_qs, S::local, T::artist, R::saved}}},
        {S::recent, {{"recent_songs", u"最近播放"_qs, S::recent, T::song, R::recent}}},
        {S::netease,
         {{"netease_created_playlists", u"我创建的歌单"_qs, S::netease, T::playlist, R::owned},
          {"netease_liked_songs", u"我喜欢的音乐"_qs, S::netease, T::song, R::liked},
          {"netease_collected_playlists", u"我收藏的歌单"_qs, S::netease, T::playlist, R::saved},
          {"netease_albums", u"我收藏的专辑"_qs, S::netease, T::album, R::saved},
          {"netease_artists", u"我收藏的歌手"_qs, S::netease, T::artist, R::saved}}},
        {S::appleMusic,
         {{"apple_playlists", u"播放列表"_qs, S::appleMusic, T::playlist, R::saved},
          {"apple_songs", u"歌曲"_qs, S::appleMusic, T::song, R::saved},
          {"apple_recently_added", u"最近添加"_qs, S::appleMusic, T::album, R::recentlyAdded},
          {"apple_albums", u"专辑"_qs, S::appleMusic, T::album, R::saved},
          {"apple_artists", u"艺人"_qs, S::appleMusic, T::artist, R::saved}}},
        {S::kugou,
         {{"kugou_self_playlists", u"自建歌单"_qs, S::kugou, T::playlist, R::owned},
          {"kugou_songs", u"收藏单曲"_qs, S::kugou, T::song, R::saved},
          {"kugou_playlists", u"收藏歌单"_qs, S::kugou, T::playlist, R::saved},
          {"kugou_albums", u"收藏专辑"_qs, S::kugou, T::album, R::saved},
          {"kugou_artists", u"收藏艺人"_qs, S::kugou, T::artist, R::saved}}},
        {S::qqMusic,
         {{"qq_created_playlists", u"自建歌单"_qs, S::qqMusic, T::playlist, R::owned},
          {"qq_liked_songs", u"我喜欢的音乐"_qs, S::qqMusic, T::song, R::liked},
          {"qq_collected_playlists", u"收藏歌单"_qs, S::qqMusic, T::playlist, R::saved},
          {"qq_albums", u"收藏专辑"_qs, S::qqMusic, T::album, R::saved},
          {"qq_artists", u"关注歌手"_qs, S::qqMusic, T::artist, R::saved}}},
    };
    return *table.find(source);
}

std::optional<FavoriteSectionDefinition> favoriteSectionById(const QString& id) {
    for (FavoriteSource s : {FavoriteSource::local, FavoriteSource::recent, FavoriteSource::netease,
                             FavoriteSource::appleMusic, FavoriteSource::kugou, FavoriteSource::qqMusic})
        for (const FavoriteSectionDefinition& d : favoriteSectionsOf(s))
            if (d.id == id) return d;
    return std::nullopt;
}

QString FavoriteResourceRef::sourceId() const {
    switch (kind) {
    case Kind::localSong: return music.playbackIdentity();
    case Kind::recentSong: return QString::number(recordId) + u':' + music.playbackIdentity();
    default: return collectionId;
    }
}

QString FavoriteItem::stableKey() const {
    return favoriteSourceName(source) + u':' + favoriteResourceTypeName(resourceType) + u':' + resourceRef.sourceId();
}

FavoriteGatewayFailure normalizeFavoriteFailure(const QString& errorText, bool transportFailure, const QString& fallback) {
    QString text = errorText;
    if (const qsizetype at = text.indexOf(u"Exception: "); at >= 0) text.remove(at, 11);
    if (const qsizetype at = text.indexOf(u"HttpException: "); at >= 0) text.remove(at, 15);
    text = text.trimmed();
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
