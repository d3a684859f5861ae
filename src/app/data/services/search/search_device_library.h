/*
 * Separates the search state from the device API: SearchState calls the abstract interface, and
 * the final class below fulfils it through SearchApi. Each search is a coroutine that takes its
 * arguments by value and reports its outcome in an ApiResult.
 */
#pragma once
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "data/models/library/album_item.h"
#include "data/models/library/artist_item.h"
#include "data/models/library/music_model.h"
#include "data/services/device_api/api_result.h"
#include <QCoroTask>

// A forward declaration is enough, because the class below holds only a reference.
class SearchApi;

// The player's own search routes, as the search state uses them.
class APP_EXPORT SearchDeviceLibrary {
public:
    // Virtual so that an implementation can be deleted through this interface.
    virtual ~SearchDeviceLibrary() = default;
    // The first page has offset 0, and the token lets the caller cancel the search.
    virtual QCoro::Task<ApiResult<QList<MusicModel>>> searchSinglesPage(QString keyword, CancelToken token, int limit,
                                                                        int offset) = 0;
    virtual QCoro::Task<ApiResult<QList<AlbumItem>>> searchAlbumsPage(QString keyword, CancelToken token, int limit,
                                                                      int offset) = 0;
    virtual QCoro::Task<ApiResult<QList<ArtistItem>>> searchArtistsPage(QString keyword, CancelToken token, int limit,
                                                                        int offset) = 0;
    // Every page of the player's "spotify" search.
    virtual QCoro::Task<ApiResult<QList<MusicModel>>> searchSpotify(QString keyword, CancelToken token) = 0;
};

// Over the device API's search family.
class APP_EXPORT ApiSearchDeviceLibrary final : public SearchDeviceLibrary {
public:
    // The API is borrowed, not owned: it must outlive this object and the searches still running
    // on it.
    explicit ApiSearchDeviceLibrary(SearchApi& api) : m_api(api) {}
    QCoro::Task<ApiResult<QList<MusicModel>>> searchSinglesPage(QString keyword, CancelToken token, int limit,
                                                                int offset) override;
    QCoro::Task<ApiResult<QList<AlbumItem>>> searchAlbumsPage(QString keyword, CancelToken token, int limit,
                                                              int offset) override;
    QCoro::Task<ApiResult<QList<ArtistItem>>> searchArtistsPage(QString keyword, CancelToken token, int limit,
                                                                int offset) override;
    QCoro::Task<ApiResult<QList<MusicModel>>> searchSpotify(QString keyword, CancelToken token) override;

private:
    SearchApi& m_api;
};
