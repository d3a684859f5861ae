/*
 * Supplies the base class's answers, each a task that yields the shared notBuilt failure without
 * sending a request or looking at its arguments.
 */
#include "features/qq_music/data/qq_music_favorite_library.h"

StreamingFavoriteFailure QqMusicFavoriteLibrary::notBuilt() { return {u"当前版本暂不支持QQ音乐"_qs, false}; }

namespace {
// The one coroutine behind all the defaults. T must be the payload type of the calling method,
// because the failure is wrapped in that method's own StreamingFavoriteRead.
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> qqNotBuilt() {
    co_return StreamingFavoriteRead<T>::failure(QqMusicFavoriteLibrary::notBuilt());
}
}  // namespace

QCoro::Task<StreamingFavoriteRead<QqMusicFavoriteLibrary::LoginStatus>> QqMusicFavoriteLibrary::checkLogin() {
    // The task is returned directly, so this method and those below are plain functions, not
    // coroutines.
    return qqNotBuilt<LoginStatus>();
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getLikedSongs(QString, int) {
    return qqNotBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>();
}
QCoro::Task<StreamingFavoriteRead<QqMusicFavoritePage<QqMusicFavoriteArtist>>>
QqMusicFavoriteLibrary::getFollowedArtists(int, int) {
    return qqNotBuilt<QqMusicFavoritePage<QqMusicFavoriteArtist>>();
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getMinePlaylists(int, int) {
    return qqNotBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>();
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getCollectedPlaylists(int, int) {
    return qqNotBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>();
}
QCoro::Task<QqMusicFavoriteLibrary::Items> QqMusicFavoriteLibrary::getCollectedAlbums(int, int) {
    return qqNotBuilt<QqMusicFavoritePage<QqMusicFavoriteItem>>();
}
