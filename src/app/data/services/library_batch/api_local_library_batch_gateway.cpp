/*
 * Passes the library batch tasks' calls on to the device: batches and whole-library task
 * operations go through m_actions, library pages through m_music, and the identity and serial come
 * from m_api. Create, get and retry share taskOperation and differ just in the operation name and
 * in which of payload and task ID is filled. The three collaborators are held by reference, so
 * they must outlive the gateway and the calls still awaited on it.
 */
#include "data/services/library_batch/api_local_library_batch_gateway.h"
#include "data/services/device_api/api_service.h"
#include "data/services/device_api/library_actions_api.h"
#include "data/models/library/local_library_all_task_status.h"
#include "data/models/library/local_library_batch_response.h"
#include "data/repositories/music_repository.h"

namespace {
ApiError batchGatewayFormatError(const QString& message) { return ApiError::make(ApiError::Kind::Format, message); }
}  // namespace

ApiLocalLibraryBatchGateway::ApiLocalLibraryBatchGateway(ApiService& api, MusicRepository& music,
                                                         LibraryActionsApi& actions)
    : m_api(api), m_music(music), m_actions(actions) {}

QString ApiLocalLibraryBatchGateway::deviceIdentity() const {
    // The generation is part of the value, so a new generation at an unchanged base URL, such as
    // 3|url becoming 4|url, already counts as another device for a task that compares identities.
    return QString::number(m_api.deviceEndpointGeneration()) + u'|' + m_api.baseUrl();
}

QString ApiLocalLibraryBatchGateway::deviceSn() const { return m_api.currentDeviceSn().trimmed().toUpper(); }

QCoro::Task<ApiResult<LocalLibraryBatchResponse>> ApiLocalLibraryBatchGateway::submit(LocalLibraryBatchRequest batch) {
    co_return co_await m_actions.submitLocalLibraryBatch(batch.toJsonText());
}

QCoro::Task<ApiResult<QList<MusicModel>>> ApiLocalLibraryBatchGateway::loadPage(int page, QString sortType,
                                                                                QString format) {
    using Result = ApiResult<QList<MusicModel>>;
    m_music.initialize();
    MusicRepository::MusicListQuery query;
    query.format = format;
    query.page = page;
    query.pageSize = kPageSize;
    query.sortType = sortType;
    // A failed or unreadable page fails the call; a player's refusal is a code other than 1.
    const auto reply = co_await m_music.getMusicList(query);
    // ok() is tested first because the reply's code can be read only from a successful call. The
    // repository's own error text is replaced by one fixed code, so callers can't tell the two
    // cases apart.
    if (!reply.ok() || reply->code != 1)
        co_return Result::failure(batchGatewayFormatError(QStringLiteral("library_load_failed")));
    co_return Result::success(reply->data);
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::createAllTask(QByteArray requestText) {
    return taskOperation(QStringLiteral("create"), requestText, {});
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::getAllTask(QString taskId) {
    return taskOperation(QStringLiteral("get"), {}, taskId);
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::retryAllTask(QString taskId) {
    return taskOperation(QStringLiteral("retry"), {}, taskId);
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::taskOperation(QString operation,
                                                                                             QByteArray payload,
                                                                                             QString taskId) {
    co_return co_await m_actions.localLibraryAllTask(operation, payload, taskId);
}
