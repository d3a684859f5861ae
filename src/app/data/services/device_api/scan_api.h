#pragma once
#include "data/services/device_api/api_result.h"
#include "data/models/library/scan_folder_list_response.h"
#include "data/services/preferences/scan_sync_settings.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QJsonValue>
#include <functional>
#include <optional>

class ApiService;

// Scan folders, scan progress and the scan sync snapshot and command.
// The progress the player reports for one folder. The entry stays whole: the
// library scan reads it as it reads the progress the player pushes.
struct APP_EXPORT ScanProgressReply {
    QJsonObject update;  // the folder's entry, its progress under "scanProgress" and "scanPath" the folder asked for
    QJsonValue progress;  // undefined or null when the entry holds none

    static ScanProgressReply of(QJsonObject entry, const QString& path);
    bool hasProgress() const { return !progress.isUndefined() && !progress.isNull(); }
};

class APP_EXPORT ScanApi {
public:
    ScanApi(ApiService& api, ScanSyncSettings settings);

    bool isChineseMode() const;
    static QJsonValue localizeScanFolderListResponse(const QJsonValue& body);
    // Scan folders. A device's own failure answer is a record; the progress
    // read answers the folder's raw progress object.
    QCoro::Task<ApiResult<ScanFolderListResponse>> getScanFolderList();
    QCoro::Task<ApiResult<ScanFolderListResponse>> getScanFolderListV2();
    static std::optional<QJsonObject> pickScanProgress(const QJsonObject& reply, const QString& path);
    QCoro::Task<ApiResult<ScanProgressReply>> getScanProgress(QString path);
    QString scanSyncClientId();
    // "ADD", "RESCAN" or "DELETE"; the device's snapshot after the command.
    QCoro::Task<ApiResult<ScanFolderListResponse>> sendScanSyncV2Command(QString operation, QString path,
                                                                         std::optional<qint64> expectedGeneration = {},
                                                                         QString clientCommandId = {});

private:
    ApiService& m_api;
    ScanSyncSettings m_settings;
};
