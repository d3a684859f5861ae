/*
 * Implements the device search routes by handing each call to SearchApi and returning its
 * ApiResult unchanged, so failures reach the caller as results. Nothing is cached or retried here.
 */
#include "data/services/search/search_device_library.h"
#include "data/services/device_api/search_api.h"

// The keyword and token are taken by value and so live in the coroutine frame, which lets them be
// moved on to the API call.
QCoro::Task<ApiResult<QList<MusicModel>>> ApiSearchDeviceLibrary::searchSinglesPage(QString keyword, CancelToken token,
                                                                                    int limit, int offset) {
    co_return co_await m_api.searchSinglesBySourcePage(std::move(keyword), std::move(token), limit, offset);
}
QCoro::Task<ApiResult<QList<AlbumItem>>> ApiSearchDeviceLibrary::searchAlbumsPage(QString keyword, CancelToken token,
                                                                                  int limit, int offset) {
    co_return co_await m_api.searchAlbumsByKeywordPage(std::move(keyword), std::move(token), limit, offset);
}
QCoro::Task<ApiResult<QList<ArtistItem>>> ApiSearchDeviceLibrary::searchArtistsPage(QString keyword, CancelToken token,
                                                                                    int limit, int offset) {
    co_return co_await m_api.searchArtistsByKeywordPage(std::move(keyword), std::move(token), limit, offset);
}
// Takes no limit or offset, unlike the paged searches above.
QCoro::Task<ApiResult<QList<MusicModel>>> ApiSearchDeviceLibrary::searchSpotify(QString keyword, CancelToken token) {
    co_return co_await m_api.searchSinglesBySource(std::move(keyword), std::move(token));
}
