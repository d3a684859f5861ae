#include "api_local_library_batch_gateway.h"
#include "api_service.h"
#include "json_rules.h"
#include <QDebug>
#include <QJsonDocument>

namespace {
const QString kBatchApiTag = QStringLiteral("[LibraryBatchApi] ");

// The device answers some refusals with bare HTTP statuses.
QString reasonForStatus(int status, bool tooLargeIsPayload) {
    switch (status) {
    case 400: return QStringLiteral("INVALID_ARGUMENT");
    case 401:
    case 403: return QStringLiteral("PERMISSION_DENIED");
    case 404:
    case 405: return QStringLiteral("UNSUPPORTED_VERSION");
    case 413: return tooLargeIsPayload ? QStringLiteral("PAYLOAD_TOO_LARGE") : QStringLiteral("INVALID_ARGUMENT");
    default: return {};
    }
}

// A JSON exchange fenced to the captured endpoint, without the compatibility notice.
ApiRequest fencedRequest(const ApiService::DeviceEndpointSnapshot& snapshot, QByteArray method, QByteArray body,
                         int timeoutMs) {
    ApiRequest request;
    request.method = std::move(method);
    request.path = snapshot.uri.toString();
    request.body = std::move(body);
    request.sendTimeoutMs = request.receiveTimeoutMs = timeoutMs;
    request.overallTimeoutMs = timeoutMs;
    request.suppressApiCompatibilityNotification = true;
    request.deviceEndpointGeneration = snapshot.deviceEndpointGeneration;
    return request;
}

ApiError formatError(const QString& message) { return ApiError::make(ApiError::Kind::Format, message); }

// The batch records are strict about numbers and outcomes; a reply that
// breaks them is a format failure, not a crash.
template <typename Record>
ApiResult<Record> readBatchRecord(const QJsonObject& json) {
    try {
        return ApiResult<Record>::success(Record::fromJson(json));
    } catch (const JsonTypeError& e) {
        return ApiResult<Record>::failure(formatError(QString::fromUtf8(e.what())));
    }
}
}  // namespace

ApiLocalLibraryBatchGateway::ApiLocalLibraryBatchGateway(ApiService& api) : m_api(api) {}

QString ApiLocalLibraryBatchGateway::deviceIdentity() const {
    return QString::number(m_api.deviceEndpointGeneration()) + u'|' + m_api.baseUrl();
}

QString ApiLocalLibraryBatchGateway::deviceSn() const { return m_api.currentDeviceSn().trimmed().toUpper(); }

QCoro::Task<ApiResult<LocalLibraryBatchResponse>> ApiLocalLibraryBatchGateway::submit(LocalLibraryBatchRequest batch) {
    using Result = ApiResult<LocalLibraryBatchResponse>;
    const auto snapshot = m_api.captureDeviceEndpoint(QStringLiteral("/music/library/batch"));
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    const ApiReply reply = co_await m_api.send(fencedRequest(*snapshot, "POST", batch.toJsonText(), 40'000));
    if (const ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError())
        co_return Result::failure(stale);
    if (!reply.ok()) {
        const QString reason = reasonForStatus(reply.error.status, false);
        if (reason.isEmpty()) co_return Result::failure(reply.error);
        LocalLibraryBatchResponse refused;
        refused.reason = reason;
        co_return Result::success(refused);
    }
    const QJsonValue body = reply.json();
    if (!body.isObject()) co_return Result::failure(formatError(QStringLiteral("Invalid batch response")));
    co_return readBatchRecord<LocalLibraryBatchResponse>(body.toObject());
}

QCoro::Task<ApiResult<QList<MusicModel>>> ApiLocalLibraryBatchGateway::loadPage(int page, QString sortType,
                                                                                QString format) {
    using Result = ApiResult<QList<MusicModel>>;
    const auto reply = co_await m_api.getMusicList({}, format, page, kPageSize, sortType);
    if (!reply.ok() || reply->value("code").toInt() != 1)
        co_return Result::failure(formatError(QStringLiteral("library_load_failed")));
    const QJsonValue data = reply->value("data");
    const QJsonArray rows = data.isArray() ? data.toArray() : data.toObject().value("list").toArray();
    QList<MusicModel> songs;
    for (const QJsonValue& row : rows)
        if (auto song = MusicModel::tryFromJson(row.toObject())) songs.append(*song);
    co_return Result::success(songs);
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::createAllTask(QByteArray requestText) {
    const QString id = QJsonDocument::fromJson(requestText).object().value("clientCommandId").toString();
    return taskOperation(QStringLiteral("create"), id, "POST", QStringLiteral("/music/library/batch/task"),
                         requestText, {});
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::getAllTask(QString taskId) {
    StrictUrlQuery query;
    query.add(QStringLiteral("taskId"), taskId);
    return taskOperation(QStringLiteral("get"), taskId, "GET", QStringLiteral("/music/library/batch/task/status"), {},
                         query);
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::retryAllTask(QString taskId) {
    const QByteArray body = QJsonDocument(QJsonObject{{"taskId", taskId}}).toJson(QJsonDocument::Compact);
    return taskOperation(QStringLiteral("retry"), taskId, "POST", QStringLiteral("/music/library/batch/task/retry"),
                         body, {});
}

QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> ApiLocalLibraryBatchGateway::taskOperation(
    QString operation, QString taskId, QByteArray method, QString path, QByteArray body, StrictUrlQuery query) {
    using Result = ApiResult<LocalLibraryAllTaskStatus>;
    const auto snapshot = m_api.captureDeviceEndpoint(path);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    qInfo().noquote() << kBatchApiTag + "request operation=" + operation + " task=" + taskId;
    ApiRequest request = fencedRequest(*snapshot, method, body, 15'000);
    request.query = query;
    const ApiReply reply = co_await m_api.send(request);
    if (const ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError())
        co_return Result::failure(stale);
    if (!reply.ok()) {
        qWarning().noquote() << kBatchApiTag + "failure operation=" + operation + " task=" + taskId +
                                    " http=" + QString::number(reply.error.status);
        const QJsonValue errorBody = ApiReply{reply.error.status, reply.error.body}.json();
        if (errorBody.isObject()) {
            const QJsonObject o = errorBody.toObject();
            if (o.value("code").toInt() != 1 && !o.value("reason").toString().isEmpty()) {
                qWarning().noquote() << kBatchApiTag + "rejected operation=" + operation + " task=" + taskId;
                co_return readBatchRecord<LocalLibraryAllTaskStatus>(o);
            }
        }
        const QString reason = reasonForStatus(reply.error.status, true);
        if (reason.isEmpty()) co_return Result::failure(reply.error);
        LocalLibraryAllTaskStatus refused;
        refused.reason = reason;
        co_return Result::success(refused);
    }
    const QJsonValue json = reply.json();
    if (!json.isObject()) co_return Result::failure(formatError(QStringLiteral("Invalid device task response")));
    const Result read = readBatchRecord<LocalLibraryAllTaskStatus>(json.toObject());
    if (!read.ok()) co_return read;
    const LocalLibraryAllTaskStatus& status = *read;
    qInfo().noquote() << kBatchApiTag + "response operation=" + operation + " task=" + taskId +
                             " http=" + QString::number(reply.status) + " reason=" + status.reason +
                             " state=" + status.state;
    co_return read;
}
