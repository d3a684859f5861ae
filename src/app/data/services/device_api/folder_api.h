#pragma once
#include "data/services/device_api/api_result.h"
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
    QCoro::Task<struct FolderListResponse> getFolderList(FolderListQuery query = {});
    // Failures answer ScanMusicListResponse::defaultValue(); a device without
    // the asked hierarchy or sort support answers code -1 with its own message.
    QCoro::Task<struct ScanMusicListResponse> getScanMusicList(ScanMusicListQuery query);
    static struct FolderContinuationPreviewResponse folderContinuationPreviewAnswer(bool stale);
    // The device's preview, or the fixed "stale" (device changed meanwhile)
    // and "unavailable" (any failure) answers.
    QCoro::Task<struct FolderContinuationPreviewResponse> getFolderContinuationPreview();

private:
    ApiService& m_api;
};
