/*
 * Chooses catalogue texts for the favourites hub: failure messages by keyword, titles by key, id,
 * role and resource type. favoriteUiMessage runs the text gate first and turns to keywords only
 * when Chinese remains outside a Chinese locale. favoriteListTitle hands recent and recently added
 * lists to favoriteSectionTitle, so list and section carry the same name there.
 */
#include "presentation/l10n/favorite_ui_localizations.h"
#include "data/services/streaming/capabilities/streaming_favorites.h"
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

// The library's and the recent plays' sections; a service's name their keys in its tab.
const FavoriteSectionText kFavoriteSectionTexts[] = {
    {u"local_playlists", &S::unifiedFavoritesSectionLocalCreatedPlaylists},
    {u"local_songs", &S::unifiedFavoritesSectionLocalSavedSongs},
    {u"local_albums", &S::unifiedFavoritesSectionLocalSavedAlbums},
    {u"local_artists", &S::unifiedFavoritesSectionLocalSavedArtists},
    {u"recent_songs", &S::recentPlayed},
};

}  // namespace

QString favoriteUiMessage(const UiTextContext& context, const QString& message) {
    const QString shown = localizeHardcodedUiText(context, message);
    if (context.languageCode() == u"zh" || !UiTextRules::containsChinese(shown)) return shown;
    // Kinds are read from the source's own message, not from what the gate made of it.
    const S catalogue = context.catalogueOrEnglish();
    // The order of these tests decides for texts with several keywords: 登录后才能播放 holds both 登录 and
    // 播放 and gives the login hint, not the playback retry.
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
    // A title key wins over the id table, and the table over defaultTitle, which is shown as it
    // stands whatever the locale.
    if (!definition.titleKey.isEmpty()) return catalogue.message(definition.titleKey);
    for (const FavoriteSectionText& row : kFavoriteSectionTexts)
        if (definition.id == QStringView(row.id)) return (catalogue.*row.message)();
    return definition.defaultTitle;
}

QString favoriteListTitle(const UiTextContext& context, const FavoriteSectionDefinition& definition) {
    const S catalogue = context.catalogueOrEnglish();
    // Role is tested before resource type; otherwise a recent list of songs would be titled as
    // favourite songs.
    if (definition.role == FavoriteMembershipRole::recent || definition.role == FavoriteMembershipRole::recentlyAdded)
        return favoriteSectionTitle(context, definition);
    switch (definition.resourceType) {
    case FavoriteResourceType::song:
        return catalogue.favoriteListFavoriteSongs();
    case FavoriteResourceType::playlist:
        // Playlists are the one type here where the role matters: owned ones are titled as
        // created, the rest as saved.
        return definition.role == FavoriteMembershipRole::owned ? catalogue.favoriteListCreatedPlaylists()
                                                                : catalogue.unifiedFavoritesListSavedPlaylists();
    case FavoriteResourceType::album:
        return catalogue.unifiedFavoritesListSavedAlbums();
    case FavoriteResourceType::artist:
        return catalogue.favoriteSectionFollowedArtists();
    }
    // Reached only when resourceType holds none of the values above. Without a default case,
    // compilers can warn when an enumerator is added and not handled.
    return definition.defaultTitle;
}

QString favoriteSourceTitle(const UiTextContext& context, const FavoriteSource& source) {
    const S catalogue = context.catalogueOrEnglish();
    if (source == FavoriteSource::local) return catalogue.unifiedFavoritesSourceLocal();
    if (source == FavoriteSource::recent) return catalogue.recentPlayed();
    // Any source but these two gives an empty title, so callers must take a service's title from
    // elsewhere.
    return {};
}

QString favoriteTabTitle(const UiTextContext& context, const StreamingFavoriteTab& tab) {
    if (!tab.titleKey.isEmpty()) return context.catalogueOrEnglish().message(tab.titleKey);
    // A tab without otherTitle shows its name in other languages too, rather than a blank label.
    if (context.languageCode() == u"zh" || tab.otherTitle.isEmpty()) return tab.name;
    return tab.otherTitle;
}
