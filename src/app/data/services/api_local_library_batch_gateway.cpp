#include "api_local_library_batch_gateway.h"
#include "api_service.h"
#include "local_library_all_task_status.h"
#include "local_library_batch_response.h"
#include <QDebug>
#include <QJsonDocument>

namespace {
ApiError batchGatewayFormatError(const QString& message) { return ApiError::make(ApiError::Kind::Format, message); }
}  // namespace

ApiLocalLibraryBatchGateway::ApiLocalLibraryBatchGateway(ApiService& api) : m_api(api) {}

QString ApiLocalLibraryBatchGateway::deviceIdentity() const {
    return QString::number(m_api.deviceEndpointGeneration()) + u'|' + m_api.baseUrl();
}

QString ApiLocalLibraryBatchGateway::deviceSn() const { return m_api.currentDeviceSn().trimmed().toUpper(); }

QCoro::Task<ApiResult<LibraryBatchReceipt>> ApiLocalLibraryBatchGateway::submit(LibraryBatchSubmission batch) {
    using Result = ApiResult<LibraryBatchReceipt>;
    const ApiResult<LocalLibraryBatchResponse> reply = co_await m_api.submitLocalLibraryBatch(batch.toJsonText());
    if (!reply.ok()) co_return Result::failure(reply.error);
    LibraryBatchReceipt receipt;
    receipt.code = reply->success ? 1 : 0;
    receipt.outcomeUnknown = reply->outcomeUnknown;
    receipt.reason = reply->reason;
    receipt.playlistId = reply->playlistId;
    receipt.revisionAfter = reply->revisionAfter.value_or(0);
    for (const LocalLibraryBatchOutcome& o : reply->outcomes)
        receipt.outcomes.append({int(o.index), o.success, o.reason, o.outcomeUnknown});
    co_return Result::success(receipt);
}

QCoro::Task<ApiResult<QList<MusicModel>>> ApiLocalLibraryBatchGateway::loadPage(int page, QString sortType,
                                                                                QString format) {
    using Result = ApiResult<QList<MusicModel>>;
    const auto reply = co_await m_api.getMusicList({}, format, page, kPageSize, sortType);
    if (!reply.ok() || reply->value("code").toInt() != 1)
        co_return Result::failure(batchGatewayFormatError(QStringLiteral("library_load_failed")));
    const QJsonValue data = reply->value("data");
    const QJsonArray rows = data.isArray() ? data.toArray() : data.toObject().value("list").toArray();
    QList<MusicModel> songs;
    for (const QJsonValue& row : rows)
        if (auto song = MusicModel::tryFromJson(row.toObject())) songs.append(*song);
    co_return Result::success(songs);
}

QCoro::Task<ApiResult<LibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::createAllTask(QByteArray requestText) {
    return taskOperation(QStringLiteral("create"), requestText, {});
}

QCoro::Task<ApiResult<LibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::getAllTask(QString taskId) {
    return taskOperation(QStringLiteral("get"), {}, taskId);
}

QCoro::Task<ApiResult<LibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::retryAllTask(QString taskId) {
    return taskOperation(QStringLiteral("retry"), {}, taskId);
}

QCoro::Task<ApiResult<LibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::taskOperation(QString operation,
                                                                                       QByteArray payload,
                                                                                       QString taskId) {
    using Result = ApiResult<LibraryAllTaskStatus>;
    const ApiResult<LocalLibraryAllTaskStatus> reply = co_await m_api.localLibraryAllTask(operation, payload, taskId);
    if (!reply.ok()) co_return Result::failure(reply.error);
    LibraryAllTaskStatus status;
    status.accepted = reply->success;
    status.taskId = reply->taskId;
    status.state = reply->state;
    status.reason = reply->reason;
    status.outcomeUnknown = reply->outcomeUnknown;
    status.succeeded = reply->succeeded;
    status.total = reply->total;
    status.playlistId = reply->playlistId;
    co_return Result::success(status);
}
