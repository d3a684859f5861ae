#include "presentation/l10n/favorite_ui_localizations.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/l10n/ui_text_rules.h"
#include <algorithm>
#include <initializer_list>

namespace {

bool containsAnyFavoriteKeyword(const QString& text, std::initializer_list<const char16_t*> keywords) {
    return std::any_of(keywords.begin(), keywords.end(), [&](const char16_t* k) { return text.contains(QStringView(k)); });
}

struct FavoriteSectionText {
    const char16_t* id;
    QString (S::*message)() const;
};

const FavoriteSectionText kFavoriteSectionTexts[] = {
    {u"local_playlists", &S::unifiedFavoritesSectionLocalCreatedPlaylists},
    {u"local_songs", &S::unifiedFavoritesSectionLocalSavedSongs},
    {u"local_albums", &S::unifiedFavoritesSectionLocalSavedAlbums},
    {u"local_artists", &S::unifiedFavoritesSectionLocalSavedArtists},
    {u"recent_songs", &S::recentPlayed},
    {u"netease_created_playlists", &S::unifiedFavoritesSectionNetEaseCreatedPlaylists},
    {u"netease_liked_songs", &S::unifiedFavoritesSectionNetEaseLikedSongs},
    {u"netease_collected_playlists", &S::unifiedFavoritesSectionNetEaseSavedPlaylists},
    {u"netease_albums", &S::unifiedFavoritesSectionLocalSavedAlbums},
    {u"netease_artists", &S::unifiedFavoritesSectionNetEaseSavedArtists},
    {u"apple_playlists", &S::unifiedFavoritesSectionApplePlaylists},
    {u"apple_songs", &S::unifiedFavoritesSectionAppleSongs},
    {u"apple_recently_added", &S::unifiedFavoritesSectionAppleRecentlyAdded},
    {u"apple_albums", &S::albumsTab},
    {u"apple_artists", &S::artistsTab},
    {u"kugou_self_playlists", &S::unifiedFavoritesSectionKugouCreatedPlaylists},
    {u"kugou_songs", &S::kugouFavoriteSongsLabel},
    {u"kugou_playlists", &S::unifiedFavoritesSectionKugouSavedPlaylists},
    {u"kugou_albums", &S::homeSectionAlbums},
    {u"kugou_artists", &S::homeSectionArtists},
    {u"qq_created_playlists", &S::unifiedFavoritesSectionKugouCreatedPlaylists},
    {u"qq_liked_songs", &S::unifiedFavoritesSectionNetEaseLikedSongs},
    {u"qq_collected_playlists", &S::unifiedFavoritesSectionKugouSavedPlaylists},
    {u"qq_albums", &S::homeSectionAlbums},
    {u"qq_artists", &S::neteaseMineFollowedArtists},
};

}  // namespace

QString favoriteUiMessage(const UiTextContext& context, const QString& message) {
    const QString shown = localizeHardcodedUiText(context, message);
    if (context.languageCode() == u"zh" || !UiTextRules::containsChinese(shown)) return shown;
    // Kinds are read from the source's own message, not from what the gate made of it.
    const S catalogue = context.catalogueOrEnglish();
    if (containsAnyFavoriteKeyword(message, {u"登录", u"授权"})) return catalogue.unifiedFavoritesLoginHint();
    if (containsAnyFavoriteKeyword(message, {u"未安装", u"不支持", u"不可用"}))
        return catalogue.unifiedFavoritesSourceUnavailable();
    if (message.contains(u"连接")) return catalogue.deviceNotConnectedError();
    if (containsAnyFavoriteKeyword(message, {u"播放", u"歌曲"})) return catalogue.playFailedRetry();
    if (containsAnyFavoriteKeyword(message, {u"加载", u"获取"})) return catalogue.unifiedFavoritesLoadRetry();
    return catalogue.operationFailedRetry();
}

QString favoriteSectionTitle(const UiTextContext& context, const FavoriteSectionDefinition& definition) {
    const S catalogue = context.catalogueOrEnglish();
    for (const FavoriteSectionText& row : kFavoriteSectionTexts)
        if (definition.id == QStringView(row.id)) return (catalogue.*row.message)();
    return definition.defaultTitle;
}

QString favoriteListTitle(const UiTextContext& context, const FavoriteSectionDefinition& definition) {
    const S catalogue = context.catalogueOrEnglish();
    if (definition.role == FavoriteMembershipRole::recent || definition.role == FavoriteMembershipRole::recentlyAdded)
        return favoriteSectionTitle(context, definition);
    switch (definition.resourceType) {
    case FavoriteResourceType::song:
        return catalogue.kugouFavoriteSongsLabel();
    case FavoriteResourceType::playlist:
        return definition.role == FavoriteMembershipRole::owned ? catalogue.neteaseMineCreatedPlaylists()
                                                                : catalogue.unifiedFavoritesListSavedPlaylists();
    case FavoriteResourceType::album:
        return catalogue.unifiedFavoritesListSavedAlbums();
    case FavoriteResourceType::artist:
        return catalogue.neteaseMineFollowedArtists();
    }
    return definition.defaultTitle;
}

QString favoriteSourceTitle(const UiTextContext& context, FavoriteSource source) {
    const S catalogue = context.catalogueOrEnglish();
    switch (source) {
    case FavoriteSource::local:
        return catalogue.unifiedFavoritesSourceLocal();
    case FavoriteSource::recent:
        return catalogue.recentPlayed();
    case FavoriteSource::netease:
        return catalogue.unifiedFavoritesSourceNetEase();
    case FavoriteSource::appleMusic:
        return QStringLiteral("Apple Music");
    case FavoriteSource::kugou:
        return QStringLiteral("RODAZ OvAv");
    case FavoriteSource::qqMusic:
        return context.languageCode() == u"zh" ? QStringLiteral("QQ音乐") : QStringLiteral("QQ Music");
    }
    return {};
}
