#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/library/folder_continuation_preview_response.h"
#include "data/models/library/folder_list_response.h"
#include "data/models/library/scan_music_list_response.h"
#include "app_export.h"
#include <QCoroTask>
#include <functional>
#include <optional>

class ApiService;

// Folder browsing.
class APP_EXPORT FolderApi {
public:
    explicit FolderApi(ApiService& api);

    // Folder browsing.
    struct FolderListQuery {
        QString folder;
        QString serverName;
        QString serverIp;
        QString serverType;
    };
    struct ScanMusicListQuery {
        QString folderName;
        QString folderPath;
        int page = 0;
        int pageSize = 30;
        bool hierarchyMode = false;
        QString sortType;
        QString pageToken;
    };
    QCoro::Task<ApiResult<FolderListResponse>> getFolderList(FolderListQuery query = {});
    // A device without the asked hierarchy or sort support answers code -1
    // with its own message.
    QCoro::Task<ApiResult<ScanMusicListResponse>> getScanMusicList(ScanMusicListQuery query);
    // The fixed "stale" (device changed meanwhile) and "unavailable" answers.
    static FolderContinuationPreviewResponse folderContinuationPreviewAnswer(bool stale);
    // The device's preview; fails with StaleEndpoint when the device changed
    // meanwhile. Callers show folderContinuationPreviewAnswer() for failures.
    QCoro::Task<ApiResult<FolderContinuationPreviewResponse>> getFolderContinuationPreview();

private:
    ApiService& m_api;
};
