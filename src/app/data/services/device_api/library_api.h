#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/device/device_audio_format_category.h"
#include "data/models/library/album_list_response.h"
#include "data/models/library/artist_list_response.h"
#include "data/models/library/collect_list_response.h"
#include "data/models/library/genre_category_list.h"
#include "data/models/library/music_home_summary.h"
#include "data/models/library/music_library_overview_response.h"
#include "data/models/library/music_response.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <functional>
#include <optional>

class ApiService;

// Library pages, categories and summaries.
class APP_EXPORT LibraryApi {
public:
    explicit LibraryApi(ApiService& api);
    ApiService& transport() const { return m_api; }

    // ---- library page loads -----------------------------------------------------
    // A song page; a reply the page reader rejects fails with Kind::Format.
    QCoro::Task<ApiResult<MusicResponse>> getMusicList(CancelToken token, QString format, int page, int pageSize,
                                                       QString sortType = {});
    // Album and artist pages: fenced to the device they were asked of. A reply
    // the page reader rejects fails with Kind::Format.
    QCoro::Task<ApiResult<AlbumListResponse>> getAlbumList(CancelToken token, int page, int pageSize,
                                                           bool pagingVersion, QString letter = {});
    QCoro::Task<ApiResult<ArtistListResponse>> getArtistList(CancelToken token, int page, int pageSize,
                                                             bool pagingVersion, QString letter = {});
    // ---- library categories and summaries -------------------------------------------
    // The device's categories (an empty list for a missing route); a
    // failure's text starts "获取音乐风格列表失败: ".
    QCoro::Task<ApiResult<GenreCategoryList>> getGenreCategories();
    QCoro::Task<ApiResult<CollectListResponse>> getGenreCategoryMusicList(QString jsonKey, int page = 0, int pageSize = 20);
    // The categories the reader accepts, in the device's order.
    QCoro::Task<ApiResult<QList<DeviceAudioFormatCategory>>> getAudioFormatCategories();
    // A failure carries MusicLibraryOverviewResponse::failure()'s text.
    QCoro::Task<ApiResult<MusicLibraryOverviewResponse>> getMusicLibraryOverview();
    static bool isMusicHomeSummaryUnsupportedPayload(const QJsonObject& reply);
    // Fails with Kind::Unsupported (status in `status`) when the firmware lacks
    // the summary, with Kind::Format when the reply cannot be read as one.
    QCoro::Task<ApiResult<MusicHomeSummary>> getMusicHomeSummary(CancelToken token, int limit);

private:
    // Reads the reply into the caller's record: the rows read, or none with the reader's error.
    using PageReader = std::function<std::optional<int>(const QJsonObject& reply, QString* error)>;
    QCoro::Task<ApiError> getAggregatePage(QString kind, CancelToken token, int page, int pageSize,
                                           bool pagingVersion, QString letter, PageReader read);
    ApiService& m_api;
};
