#pragma once
#include "data/services/library_batch/local_library_batch_gateway.h"

class ApiService;
class LibraryActionsApi;
class MusicRepository;

// The library batch gateway over the device API client; library pages come
// through the music repository.
class APP_EXPORT ApiLocalLibraryBatchGateway : public LocalLibraryBatchGateway {
public:
    static constexpr int kPageSize = 200;

    ApiLocalLibraryBatchGateway(ApiService& api, MusicRepository& music, LibraryActionsApi& actions);

    QString deviceIdentity() const override;
    QString deviceSn() const override;
    QCoro::Task<ApiResult<LocalLibraryBatchResponse>> submit(LocalLibraryBatchRequest request) override;
    // A page the repository could not read (its reply's code is not 1) fails
    // with "library_load_failed"; a short page is only ever the library's end.
    QCoro::Task<ApiResult<QList<MusicModel>>> loadPage(int page, QString sortType, QString format) override;
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> createAllTask(QByteArray requestText) override;
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> getAllTask(QString taskId) override;
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> retryAllTask(QString taskId) override;

private:
    QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> taskOperation(QString operation, QByteArray payload,
                                                                     QString taskId);
    ApiService& m_api;
    MusicRepository& m_music;
    LibraryActionsApi& m_actions;
};
