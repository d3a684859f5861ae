/*
 * Gives the library's reads one shared default: a failure carrying the notBuilt message, whatever
 * page size or offset is asked. The methods are plain functions that hand on the task of one
 * template coroutine and differ only in the result type.
 */
#include "features/netease_music/data/netease_favorite_library.h"

StreamingFavoriteFailure NetEaseFavoriteLibrary::notBuilt() { return {u"当前版本暂不支持网易云音乐"_qs, false}; }

namespace {
// Takes no arguments, so the lazily or eagerly run task refers to nothing of the caller's or the
// library's.
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> netEaseNotBuilt() {
    co_return StreamingFavoriteRead<T>::failure(NetEaseFavoriteLibrary::notBuilt());
}
}  // namespace

QCoro::Task<StreamingFavoriteRead<QJsonObject>> NetEaseFavoriteLibrary::neteaseMusicLogin() {
    return netEaseNotBuilt<QJsonObject>();
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCreatedPlaylists(int, int) {
    return netEaseNotBuilt<QList<NetEaseFavoriteCard>>();
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineLikedSongs(int, int) {
    return netEaseNotBuilt<QList<NetEaseFavoriteCard>>();
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCollectedPlaylists(int, int) {
    return netEaseNotBuilt<QList<NetEaseFavoriteCard>>();
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCollectedAlbums(int, int) {
    return netEaseNotBuilt<QList<NetEaseFavoriteCard>>();
}
QCoro::Task<NetEaseFavoriteLibrary::Cards> NetEaseFavoriteLibrary::getMineCollectedArtists(int, int) {
    return netEaseNotBuilt<QList<NetEaseFavoriteCard>>();
}
