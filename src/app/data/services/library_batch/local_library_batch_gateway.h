#pragma once
#include "data/services/device_api/api_result.h"
#include "app_export.h"
#include "data/models/library/local_library_all_task_status.h"
#include "data/models/library/local_library_batch_action.h"
#include "data/models/library/local_library_batch_request.h"
#include "data/models/library/local_library_batch_response.h"
#include "data/models/library/local_library_selection_snapshot.h"
#include <QCoroTask>
#include <QList>
#include <QString>

// The gateway the library batch tasks reach the device through (faked in tests).

class APP_EXPORT LocalLibraryBatchGateway {
public:
    virtual ~LocalLibraryBatchGateway() = default;
    // Endpoint generation + "|" + base URL of the current device.
    virtual QString deviceIdentity() const = 0;
    // Trimmed, upper case; empty without a device.
    virtual QString deviceSn() const = 0;
    virtual QCoro::Task<ApiResult<LocalLibraryBatchResponse>> submit(LocalLibraryBatchRequest request) = 0;
    virtual QCoro::Task<ApiResult<QList<MusicModel>>> loadPage(int page, QString sortType, QString format) = 0;
    // `requestText` is the ordered JSON of the task request.
    virtual QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> createAllTask(QByteArray requestText) = 0;
    virtual QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> getAllTask(QString taskId) = 0;
    virtual QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> retryAllTask(QString taskId) = 0;
};
