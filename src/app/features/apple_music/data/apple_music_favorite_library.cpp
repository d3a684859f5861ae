#include "features/apple_music/data/apple_music_favorite_library.h"

StreamingFavoriteFailure AppleFavoriteLibrary::notBuilt() { return {u"当前版本暂不支持Apple Music"_qs, false}; }

namespace {
template <class T>
QCoro::Task<StreamingFavoriteRead<T>> appleNotBuilt() {
    co_return StreamingFavoriteRead<T>::failure(AppleFavoriteLibrary::notBuilt());
}
}  // namespace

QCoro::Task<StreamingFavoriteRead<AppleFavoriteLibrary::LoginStatus>> AppleFavoriteLibrary::login() {
    return appleNotBuilt<LoginStatus>();
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibrarySongsStrict(int, int) {
    return appleNotBuilt<QList<AppleFavoriteEntry>>();
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryPlaylistsStrict(int, int) {
    return appleNotBuilt<QList<AppleFavoriteEntry>>();
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryRecentlyAddedStrict(int, int) {
    return appleNotBuilt<QList<AppleFavoriteEntry>>();
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryAlbumsStrict(int, int) {
    return appleNotBuilt<QList<AppleFavoriteEntry>>();
}
QCoro::Task<AppleFavoriteLibrary::Entries> AppleFavoriteLibrary::getLibraryArtistsStrict(int, int) {
    return appleNotBuilt<QList<AppleFavoriteEntry>>();
}
