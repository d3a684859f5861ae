#include "features/kugou_music/data/kugou_favorite_library.h"

StreamingFavoriteFailure KugouFavoriteLibrary::notBuilt() { return {u"当前版本暂不支持RODAZ OvAv"_qs, false}; }

namespace {
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> kugouNotBuilt() {
    co_return StreamingFavoriteRead<T>::failure(KugouFavoriteLibrary::notBuilt());
}
}  // namespace

QCoro::Task<StreamingFavoriteRead<bool>> KugouFavoriteLibrary::isLoggedIn() { return kugouNotBuilt<bool>(); }
QCoro::Task<KugouFavoriteLibrary::Songs> KugouFavoriteLibrary::fetchMineFavoriteSongs(int, int) {
    return kugouNotBuilt<KugouFavoritePage<KugouFavoriteSong>>();
}
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineSelfPlaylists(int, int, bool) {
    return kugouNotBuilt<KugouFavoritePage<KugouFavoriteCollection>>();
}
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineFavoritePlaylists(int, int) {
    return kugouNotBuilt<KugouFavoritePage<KugouFavoriteCollection>>();
}
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineFavoriteAlbumList(int, int) {
    return kugouNotBuilt<KugouFavoritePage<KugouFavoriteCollection>>();
}
QCoro::Task<KugouFavoriteLibrary::Collections> KugouFavoriteLibrary::fetchMineFavoriteSingerList(int, int) {
    return kugouNotBuilt<KugouFavoritePage<KugouFavoriteCollection>>();
}
