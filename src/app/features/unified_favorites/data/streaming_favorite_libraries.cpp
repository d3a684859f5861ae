/*
 * Default bodies for the four streaming libraries' virtual reads. Each one forwards to notBuilt
 * with its result type and service, which wraps the text from streamingFavoriteNotBuilt in a
 * failed read. No request is made and no state is kept, so arguments have no effect and repeated
 * calls give the same kind of answer.
 */
#include "features/unified_favorites/data/streaming_favorite_libraries.h"
#include "features/unified_favorites/data/device_favorite_availability_service.h"

// transport is false because this is a definite answer, not a lost connection.
StreamingFavoriteFailure streamingFavoriteNotBuilt(FavoriteSource source) {
    return {u"当前版本暂不支持"_qs + DeviceFavoriteAvailabilityService::displayName(source), false};
}

namespace {
// T is the value inside the read, not the read itself: a method returning Cards passes
// QList<NetEaseFavoriteCard>, and StreamingFavoriteRead is added here.
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> notBuilt(FavoriteSource source) {
    // The coroutine has nothing to wait for, so it goes straight to its failed result.
    co_return StreamingFavoriteRead<T>::failure(streamingFavoriteNotBuilt(source));
}
constexpr FavoriteSource kNetEase = FavoriteSource::netease;
constexpr FavoriteSource kApple = FavoriteSource::appleMusic;
constexpr FavoriteSource kKugou = FavoriteSource::kugou;
constexpr FavoriteSource kQq = FavoriteSource::qqMusic;
}  // namespace

// Like the methods below, a plain function that hands on notBuilt's task rather than a coroutine
// of its own. Callers co_await it just as they would an override that does real work.
QCoro::Task<StreamingFavoriteRead<QJsonObject>> NetEaseFavoriteLibrary::neteaseMusicLogin() {
    return notBuilt<QJsonObject>(kNetEase);
}
// A failure and not an empty list, so a caller can tell an unsupported service from an account
// without playlists.
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCreatedPlaylists(int, int) {
    return notBuilt<QList<NetEaseFavoriteCard>>(kNetEase);
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineLikedSongs(int, int) {
    return notBuilt<QList<NetEaseFavoriteCard>>(kNetEase);
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCollectedPlaylists(int, int) {
    return notBuilt<QList<NetEaseFavoriteCard>>(kNetEase);
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCollectedAlbums(int, int) {
    return notBuilt<QList<NetEaseFavoriteCard>>(kNetEase);
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCollectedArtists(int, int) {
    return notBuilt<QList<NetEaseFavoriteCard>>(kNetEase);
}

// The read itself fails; no LoginStatus is produced. Callers have to check for the failure before
// they look at the status.
QCoro::Task<StreamingFavoriteRead<AppleFavoriteLibrary::LoginStatus>> AppleFavoriteLibrary::login() {
    return notBuilt<LoginStatus>(kApple);
}
// The Apple lists share one entry type, so songs, albums, playlists and artists differ only in the
// fields an override fills.
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibrarySongsStrict(int, int) {
    return notBuilt<QList<AppleFavoriteEntry>>(kApple);
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryPlaylistsStrict(int, int) {
    return notBuilt<QList<AppleFavoriteEntry>>(kApple);
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryRecentlyAddedStrict(int, int) {
    return notBuilt<QList<AppleFavoriteEntry>>(kApple);
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryAlbumsStrict(int, int) {
    return notBuilt<QList<AppleFavoriteEntry>>(kApple);
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryArtistsStrict(int, int) {
    return notBuilt<QList<AppleFavoriteEntry>>(kApple);
}

// Failure is a third outcome beside true and false: a signed-out user would be a successful read
// holding false.
QCoro::Task<StreamingFavoriteRead<bool>> KugouFavoriteLibrary::isLoggedIn() { return notBuilt<bool>(kKugou); }
// Kugou's lists come wrapped in a page with a total, so T is the page type and not a bare QList.
QCoro::Task<KugouFavoriteLibrary::Songs> KugouFavoriteLibrary::fetchMineFavoriteSongs(int, int) {
    return notBuilt<KugouFavoritePage<KugouFavoriteSong>>(kKugou);
}
// The third argument, includeFavoriteContainers, exists only for the user's own playlists; the
// other collection reads take just page and size.
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineSelfPlaylists(int, int, bool) {
    return notBuilt<KugouFavoritePage<KugouFavoriteCollection>>(kKugou);
}
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineFavoritePlaylists(int, int) {
    return notBuilt<KugouFavoritePage<KugouFavoriteCollection>>(kKugou);
}
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineFavoriteAlbumList(int, int) {
    return notBuilt<KugouFavoritePage<KugouFavoriteCollection>>(kKugou);
}
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineFavoriteSingerList(int, int) {
    return notBuilt<KugouFavoritePage<KugouFavoriteCollection>>(kKugou);
}

// LoginStatus has an unavailable value, but this default doesn't return it: the answer is a failed
// read, as for the other services.
QCoro::Task<StreamingFavoriteRead<QqMusicFavoriteLibrary::LoginStatus>> QqMusicFavoriteLibrary::checkLogin() {
    return notBuilt<LoginStatus>(kQq);
}
// Liked songs continue by a text token, the other QQ Music lists by page number. The token is
// taken by value, so an override written as a coroutine keeps its own copy across waits.
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getLikedSongs(QString, int) {
    return notBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>(kQq);
}
// Spelled out in full because the Items alias covers QqMusicFavoriteItem pages, and artists have
// their own type.
QCoro::Task<StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteArtist>>>
QqMusicFavoriteLibrary::getFollowedArtists(int, int) {
    return notBuilt<QqMusicFavoritePage<QqMusicFavoriteArtist>>(kQq);
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getMinePlaylists(int, int) {
    return notBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>(kQq);
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getCollectedPlaylists(int, int) {
    return notBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>(kQq);
}
// Albums use the same item type as songs and playlists, so the method called, not the type, tells
// a caller what the entries are.
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getCollectedAlbums(int, int) {
    return notBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>(kQq);
}
