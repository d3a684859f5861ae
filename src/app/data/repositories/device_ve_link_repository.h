#pragma once
#include "data/services/device_api/api_family_results.h"
#include "app_export.h"
#include "data/models/storage/ve_link_directory.h"
#include "data/models/storage/ve_link_storage.h"
#include <QCoroTask>

class StorageApi;

// The storage-link browser's way to the device: its storages, directory
// pages and play requests. Endpoint failures pass through unchanged (kind
// Other with the storage-link error code as message, or the fence's kinds);
// a reply whose values have the wrong type fails with kind Format.
class APP_EXPORT DeviceVeLinkRepository {
public:
    explicit DeviceVeLinkRepository(StorageApi& api);

    // Only the kinds the browser shows ("local", "baidu", "pan115"), in the device's order.
    QCoro::Task<ApiResult<QList<VeLinkStorage>>> storages();
    // `page` from 1; `refresh` asks the device to read the directory again.
    QCoro::Task<ApiResult<VeLinkDirectory>> browse(QString storageId, QString path, int page, bool refresh);
    // Completes when the device has taken the play request.
    QCoro::Task<ApiDone> play(QString storageId, QString path);

private:
    StorageApi& m_api;
};
