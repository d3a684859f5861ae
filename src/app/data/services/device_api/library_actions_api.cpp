// Library song actions, library batches and tasks, album and artist collections.
#include "data/services/device_api/api_call_helpers.h"
#include "data/services/device_api/library_actions_api.h"
#include "data/services/device_api/api_service.h"
#include "core/json/ordered_json.h"
#include "core/json/json_reader.h"
#include "data/models/library/local_album_action_result.h"
#include "data/models/library/local_library_all_task_status.h"
#include "data/models/library/local_library_batch_response.h"
#include "data/models/library/music_model.h"
#include <QJsonDocument>
#include <QPointer>
#include "core/log/log_categories.h"

namespace {

// Sends library changes and queries to the device and reduces the outcome to a typed result. Song
// removal and play-next share sendLocalLibraryAction(), which reports failures inside a plain
// LocalLibraryActionResult, while batches, tasks and collections answer an ApiResult. Those three
// capture the device endpoint, check it, fence the request to it, send, and check it again before
// a reply is accepted. After each wait the service may be gone, so a QPointer is tested before
// m_api is touched again. Some HTTP refusals come back as successful results carrying a reason
// code, so callers must read the reason as well as ok().
const QString kLibraryActionsTag = QStringLiteral("[ApiService] ");
const QString kBatchTag = QStringLiteral("[LibraryBatchApi] ");

// Used when the service was destroyed during the wait and can no longer interpret the reply.
ApiError libraryCancelledError() { return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")); }
ApiError libraryFormatError(const QString& message) { return ApiError::make(ApiError::Kind::Format, message); }

// Reason codes for refusals the device answers with a bare HTTP status.
QString libraryReasonForStatus(int status, bool tooLargeIsPayload) {
    // An empty result means the status has no known reason, and callers test for that with
    // isEmpty(). For example 405 gives UNSUPPORTED_VERSION and 500 gives nothing. The flag matters
    // for 413 alone: the task route passes true, batches and collections pass false.
    switch (status) {
    case 400: return QStringLiteral("INVALID_ARGUMENT");
    case 413: return tooLargeIsPayload ? QStringLiteral("PAYLOAD_TOO_LARGE") : QStringLiteral("INVALID_ARGUMENT");
    case 401:
    case 403: return QStringLiteral("PERMISSION_DENIED");
    case 404:
    case 405: return QStringLiteral("UNSUPPORTED_VERSION");
    default: return {};
    }
}

// A request fenced to the captured endpoint, without the missing-route notice.
void fenceLibraryRequest(ApiRequest& request, const ApiService::DeviceEndpointSnapshot& snapshot, int receiveTimeoutMs) {
    // Overwrites the relative route with the captured URI, so the route must be complete and
    // already given to captureDeviceEndpoint() before this runs.
    request.path = snapshot.uri.toString();
    request.deviceEndpointGeneration = snapshot.deviceEndpointGeneration;
    request.receiveTimeoutMs = receiveTimeoutMs;
    request.suppressApiCompatibilityNotification = true;
}

}  // namespace

// Keeps a reference without owning the service, which must exist when a call starts. Its loss
// during a call is caught after the wait.
LibraryActionsApi::LibraryActionsApi(ApiService& api) : m_api(api) {}



// Each flag is sent only when true, so a plain removal carries neither key.
QCoro::Task<LocalLibraryActionResult> LibraryActionsApi::removeLocalLibrarySong(MusicModel song, QString clientCommandId,
                                                                        bool confirmContainerDeletion,
                                                                        bool deletePhysicalFile) {
    co_return co_await sendLocalLibraryAction(QStringLiteral("/music/library/remove"), song, clientCommandId,
                                              confirmContainerDeletion, deletePhysicalFile);
}

// The empty id makes the shared sender create a fresh one, and with both flags false neither
// deletion key is sent.
QCoro::Task<LocalLibraryActionResult> LibraryActionsApi::playLocalLibrarySongNext(MusicModel song) {
    co_return co_await sendLocalLibraryAction(QStringLiteral("/music/library/play-next"), song, {}, false, false);
}

QCoro::Task<LocalLibraryActionResult> LibraryActionsApi::sendLocalLibraryAction(QString path, MusicModel song,
                                                                        QString clientCommandId,
                                                                        bool confirmContainerDeletion,
                                                                        bool deletePhysicalFile) {
    // Settled before anything can fail, so even a refusal made here carries the id the caller can
    // match.
    const QString commandId = clientCommandId.isEmpty() ? ApiCallHelpers::randomUuidV4() : clientCommandId;
    // A blank path is refused without a request. Trimming serves the test alone: three spaces are
    // refused, but a real path with a leading space is sent unchanged.
    if (song.path.trimmed().isEmpty()) co_return LocalLibraryActionResult::failure(QStringLiteral("invalid_target"), commandId);

    OrderedJson body;
    body.set(QStringLiteral("path"), song.path);
    // Unset optionals leave their key out, which keeps "not given" distinct from a real 0.
    if (song.trackId) body.set(QStringLiteral("trackId"), *song.trackId);
    if (song.startOffset) body.set(QStringLiteral("startOffset"), *song.startOffset);
    if (deletePhysicalFile) body.set(QStringLiteral("deletePhysicalFile"), true);
    body.set(QStringLiteral("clientCommandId"), commandId);
    if (confirmContainerDeletion) body.set(QStringLiteral("confirmContainerDeletion"), true);

    ApiRequest request;
    request.method = "POST";
    request.path = path;
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    // Limits are set directly because this request is not fenced: it keeps its relative route and
    // takes no endpoint snapshot.
    request.sendTimeoutMs = 5'000;
    request.receiveTimeoutMs = 12'000;
    // The service can be destroyed while the coroutine is suspended, and m_api would then dangle.
    // The QPointer turns null in that case.
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    const QString unknown = QStringLiteral("operation_outcome_unknown");
    // The command may already have reached the device, so the outcome is reported as unknown and
    // not as a refusal.
    if (!self) co_return LocalLibraryActionResult::failure(unknown, commandId);
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, reply);
    if (!answer.ok()) {
        const ApiError& e = answer.error;
        const bool transport = e.isTransport();
        qCDebug(lcDeviceApi).noquote() << kLibraryActionsTag +
                                  (transport ? QStringLiteral("本地音乐库操作失败: path=")
                                             : QStringLiteral("本地音乐库操作 failed: path=")) +
                                  path + QStringLiteral(", error=") + e.toString();
        // Only these three timeout kinds become file_delete_timeout, and play-next gets the same
        // word because it shares this code. Other errors leave the outcome unknown.
        const bool timedOut = e.kind == ApiError::Kind::ConnectTimeout || e.kind == ApiError::Kind::SendTimeout ||
                              e.kind == ApiError::Kind::ReceiveTimeout;
        co_return LocalLibraryActionResult::failure(transport && timedOut ? QStringLiteral("file_delete_timeout") : unknown,
                                                    commandId);
    }
    QJsonValue value = *answer;
    // The object may arrive wrapped as JSON text inside a string, so it is decoded once more. Text
    // that holds no object becomes null and is caught by the next check.
    if (value.isString()) {
        const QJsonDocument decoded = QJsonDocument::fromJson(value.toString().toUtf8());
        value = decoded.isObject() ? QJsonValue(decoded.object()) : QJsonValue();
    }
    // With a physical deletion requested, an unreadable reply cannot tell whether the file is
    // gone, so it counts as unknown. Otherwise it is just an invalid response.
    if (!value.isObject())
        co_return LocalLibraryActionResult::failure(deletePhysicalFile ? unknown : QStringLiteral("invalid_response"),
                                                    commandId);
    const QJsonObject object = value.toObject();
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    LocalLibraryActionResult result;
    // Both the outer reply and the inner data.success must agree. A missing data object reads as
    // an empty one.
    result.success = ApiService::isSuccessfulCommandResponse(object) && JsonReader::isTrue(data.value(QStringLiteral("success")));
    const QJsonValue reason = data.value(QStringLiteral("reason"));
    // Needs result.success to be set first, since it picks the fallback: an accepted reply without
    // a reason gives "ok", a rejected one "operation_failed".
    result.reason = reason.isUndefined() || reason.isNull()
                        ? (result.success ? QStringLiteral("ok") : QStringLiteral("operation_failed"))
                        : ApiCallHelpers::queryText(reason);
    const QJsonValue echoed = data.value(QStringLiteral("clientCommandId"));
    // The device's echo wins; the id that was sent fills in when the echo is missing or null.
    result.clientCommandId = echoed.isUndefined() || echoed.isNull() ? commandId : ApiCallHelpers::queryText(echoed);
    result.requiresContainerConfirmation = JsonReader::isTrue(data.value(QStringLiteral("requiresContainerConfirmation")));
    const QJsonValue affected = data.value(QStringLiteral("affectedTracks"));
    // Anything but a number counts as 0, and a fraction is cut off, so 3.7 becomes 3.
    result.affectedTracks = affected.isDouble() ? qint64(affected.toDouble()) : 0;
    co_return result;
}

// The JSON is sent exactly as the caller built it; only the reply is checked for shape.
QCoro::Task<ApiResult<LocalLibraryBatchResponse>> LibraryActionsApi::submitLocalLibraryBatch(QByteArray requestJson) {
    using Result = ApiResult<LocalLibraryBatchResponse>;
    const ApiResult<ApiService::DeviceEndpointSnapshot> snapshot = m_api.captureDeviceEndpoint(QStringLiteral("/music/library/batch"));
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    // Stops before sending when the endpoint is no longer the captured one, so the batch is not
    // sent on its behalf.
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    ApiRequest request;
    request.method = "POST";
    request.body = requestJson;
    fenceLibraryRequest(request, *snapshot, 40'000);
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(libraryCancelledError());
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, reply);
    QJsonValue body;
    if (answer.ok()) {
        body = *answer;
    } else {
        // Only transport errors are mapped by status. A 413 becomes INVALID_ARGUMENT here, as the
        // false flag asks.
        const QString reason =
            answer.error.isTransport() ? libraryReasonForStatus(answer.error.status, false) : QString();
        // Not sendFenced(): this failure wins over a device change, so staleness is checked after it.
        if (reason.isEmpty()) co_return Result::failure(answer.error);
        // Dresses the refusal as a device reply so it passes through the same parser below. A 404
        // becomes code 0 with UNSUPPORTED_VERSION, and outcomeUnknown is false because the device
        // did answer.
        body = QJsonObject{{QStringLiteral("code"), 0},
                           {QStringLiteral("reason"), reason},
                           {QStringLiteral("outcomeUnknown"), false}};
    }
    // Real replies and mapped refusals both pass here, so neither is credited to a device that has
    // since changed.
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    const std::optional<QJsonObject> object = ApiService::normalizeMapResponse(body, QStringLiteral("localLibraryBatch"));
    if (!object) co_return Result::failure(libraryFormatError(QStringLiteral("Invalid batch response")));
    QString unreadable;
    // On failure the parser explains itself through the second argument, and that text ends up in
    // the error message.
    std::optional<LocalLibraryBatchResponse> batch = LocalLibraryBatchResponse::tryFromJson(*object, &unreadable);
    if (!batch) co_return Result::failure(libraryFormatError(QStringLiteral("Invalid batch response: ") + unreadable));
    co_return Result::success(std::move(*batch));
}

// Only create uses the payload for its body, while get and retry work from taskId.
QCoro::Task<ApiResult<LocalLibraryAllTaskStatus>> LibraryActionsApi::localLibraryAllTask(QString operation,
                                                                                  QByteArray payload,
                                                                                  QString taskId) {
    using Result = ApiResult<LocalLibraryAllTaskStatus>;
    ApiRequest request;
    // The route must be chosen before the endpoint is captured, since the capture is made for that
    // route. An unknown operation is refused before any device access.
    if (operation == u"create") {
        request.method = "POST";
        request.path = QStringLiteral("/music/library/batch/task");
        request.body = payload;
    } else if (operation == u"get") {
        request.path = QStringLiteral("/music/library/batch/task/status");
    } else if (operation == u"retry") {
        request.method = "POST";
        request.path = QStringLiteral("/music/library/batch/task/retry");
        request.body = OrderedJson().set(QStringLiteral("taskId"), taskId).toJson();
    } else {
        co_return Result::failure(
            ApiError::make(ApiError::Kind::Other, QStringLiteral("Invalid argument (operation): ") + operation));
    }
    const ApiResult<ApiService::DeviceEndpointSnapshot> snapshot = m_api.captureDeviceEndpoint(request.path);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    fenceLibraryRequest(request, *snapshot, 15'000);
    // The id travels in the query for get but in the body for retry.
    if (operation == u"get") request.query.set(QStringLiteral("taskId"), taskId);
    // Log label only. Without a task id, as a create may have, it falls back to the
    // clientCommandId inside the payload; a payload that is not valid JSON reads as an empty
    // object.
    const QString label = !taskId.isEmpty() ? taskId
                                            : ApiCallHelpers::logText(QJsonDocument::fromJson(payload).object().value(
                                                  QStringLiteral("clientCommandId")));
    qCInfo(lcDeviceApi).noquote() << kBatchTag + QStringLiteral("request operation=") + operation + QStringLiteral(" task=") + label;

    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(libraryCancelledError());
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, reply);
    // Not sendFenced(): a non-transport failure wins over a device change, so staleness is checked after it.
    if (!answer.ok() && !answer.error.isTransport()) co_return Result::failure(answer.error);
    // Reached by good replies and by transport failures, so a refusal from a former device is
    // dropped as well.
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    const auto unreadableTask = [](const QString& error) {
        return Result::failure(libraryFormatError(QStringLiteral("Invalid device task response: ") + error));
    };
    {
        if (answer.ok()) {
            const std::optional<QJsonObject> object = ApiService::normalizeMapResponse(*answer, QStringLiteral("localLibraryAllTask"));
            if (!object) co_return Result::failure(libraryFormatError(QStringLiteral("Invalid device task response")));
            QString unreadable;
            const std::optional<LocalLibraryAllTaskStatus> read = LocalLibraryAllTaskStatus::tryFromJson(*object, &unreadable);
            if (!read) co_return unreadableTask(unreadable);
            const LocalLibraryAllTaskStatus& status = *read;
            qCInfo(lcDeviceApi).noquote() << kBatchTag + QStringLiteral("response operation=") + operation + QStringLiteral(" task=") +
                                     label + QStringLiteral(" http=%1").arg(reply.status) + QStringLiteral(" reason=") +
                                     status.reason + QStringLiteral(" state=") + status.state;
            co_return Result::success(status);
        }

        const ApiError& e = answer.error;
        // The word null in the log marks a failure that got no HTTP reply at all.
        const QString http = e.hasReply() ? QString::number(e.status) : QStringLiteral("null");
        qCWarning(lcDeviceApi).noquote() << kBatchTag + QStringLiteral("failure operation=") + operation + QStringLiteral(" task=") +
                                    label + QStringLiteral(" http=") + http + QStringLiteral(" type=") + e.kindName();
        // The body kept in the error comes first, and the raw reply body is the fallback.
        const QByteArray errorBody = !e.body.isEmpty() ? e.body : reply.body;
        if (!errorBody.trimmed().isEmpty()) {
            const std::optional<QJsonObject> rejection =
                ApiService::normalizeMapResponse(QString::fromUtf8(errorBody), QStringLiteral("localLibraryAllTaskError"));
            if (rejection) {
                const QJsonValue code = rejection->value(QStringLiteral("code"));
                const QJsonValue reason = rejection->value(QStringLiteral("reason"));
                // A failure body counts as a structured refusal unless its code is the number 1 or
                // its reason is missing, empty or not text. Code 0 with reason BUSY is parsed as a
                // task status; code 1 with the same reason falls through to the status table. A
                // missing code also passes.
                if (!(code.isDouble() && code.toDouble() == 1) && reason.isString() && !reason.toString().isEmpty()) {
                    QString unreadable;
                    const std::optional<LocalLibraryAllTaskStatus> read =
                        LocalLibraryAllTaskStatus::tryFromJson(*rejection, &unreadable);
                    if (!read) co_return unreadableTask(unreadable);
                    const LocalLibraryAllTaskStatus& status = *read;
                    qCWarning(lcDeviceApi).noquote() << kBatchTag + QStringLiteral("rejected operation=") + operation +
                                                QStringLiteral(" task=") + label + QStringLiteral(" http=") + http +
                                                QStringLiteral(" reason=") + status.reason + QStringLiteral(" unknown=") +
                                                (status.outcomeUnknown ? QStringLiteral("true") : QStringLiteral("false"));
                    // The call succeeds although the device refused, because the status itself
                    // carries the refusal. Callers must look at reason and outcomeUnknown.
                    co_return Result::success(status);
                }
            }
        }
    }
    // Last resort when the body explained nothing. Here 413 means PAYLOAD_TOO_LARGE, while a
    // status outside the table, such as 500, returns the original error.
    const QString reason = libraryReasonForStatus(answer.error.status, true);
    if (reason.isEmpty()) co_return Result::failure(answer.error);
    // Only the reason is filled in; the other fields keep their defaults.
    LocalLibraryAllTaskStatus refused;
    refused.reason = reason;
    co_return Result::success(refused);
}

// The payload decides the kind of call: with one it is a POST action, without one a read of the
// collection named by value.
QCoro::Task<ApiResult<LocalAlbumActionResult>> LibraryActionsApi::localAlbumRequest(LocalCollectionScope scope, QString value,
                                                                             std::optional<QByteArray> payload) {
    using Result = ApiResult<LocalAlbumActionResult>;
    ApiRequest request;
    request.path = scope == LocalCollectionScope::album ? QStringLiteral("/music/library/collection")
                                                        : QStringLiteral("/music/library/artist/collection");
    // The suffix has to be added before the capture below. An artist action ends up at
    // /music/library/artist/collection/action.
    if (payload) {
        request.method = "POST";
        request.path += QStringLiteral("/action");
        request.body = *payload;
    }
    const ApiResult<ApiService::DeviceEndpointSnapshot> snapshot = m_api.captureDeviceEndpoint(request.path);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    fenceLibraryRequest(request, *snapshot, 40'000);
    // Only a read puts the value in the query; an action already has it in its payload.
    if (!payload) request.query.set(QStringLiteral("value"), value);
    QPointer<ApiService> self(&m_api);
    const ApiReply reply = co_await m_api.send(request);
    if (!self) co_return Result::failure(libraryCancelledError());
    const ApiResult<QJsonValue> answer = m_api.handleResponse(request, reply);
    // Not sendFenced(): a non-transport failure wins over a device change, so staleness is checked after it.
    if (!answer.ok() && !answer.error.isTransport()) co_return Result::failure(answer.error);
    if (ApiError stale = m_api.ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    if (answer.ok()) {
        const std::optional<QJsonObject> object = ApiService::normalizeMapResponse(*answer, QStringLiteral("localAlbum"));
        if (!object) co_return Result::failure(libraryFormatError(QStringLiteral("Invalid album receipt")));
        co_return Result::success(LocalAlbumActionResult::fromJson(*object));
    }
    // 413 is a bad argument here, not a payload size.
    const QString known = libraryReasonForStatus(answer.error.status, false);
    LocalAlbumActionResult result;
    // A status in the table wins for both kinds of call, so 403 gives PERMISSION_DENIED. Otherwise
    // a 500 gives PENDING for an action, which may have taken effect, and UNAVAILABLE for a read,
    // which changes nothing.
    result.status = !known.isEmpty() ? known : payload ? QStringLiteral("PENDING") : QStringLiteral("UNAVAILABLE");
    // True only for an action whose failure has no known reason, the same case that gives PENDING.
    result.outcomeUnknown = payload.has_value() && known.isEmpty();
    co_return Result::success(result);
}

QCoro::Task<ApiResult<LocalAlbumActionResult>> LibraryActionsApi::applyLocalAlbum(LocalAlbumActionRequest request) {
    const bool remove = request.action == LocalAlbumAction::remove;
    OrderedJson payload;
    // An empty clientCommandId is replaced by a new UUID on each call, so a caller that wants to
    // repeat the same id has to supply it.
    payload.set(QStringLiteral("value"), request.value)
        .set(QStringLiteral("action"), requestValue(request.action))
        .set(QStringLiteral("clientCommandId"),
             request.clientCommandId.isEmpty() ? ApiCallHelpers::randomUuidV4() : request.clientCommandId);
    // Unset optionals are left out, so the device can tell "not given" from an empty value.
    if (request.expected) payload.set(QStringLiteral("expected"), *request.expected);
    if (request.desired) payload.set(QStringLiteral("desired"), *request.desired);
    if (request.sourceRevision) payload.set(QStringLiteral("sourceRevision"), *request.sourceRevision);
    if (request.playlistId) payload.set(QStringLiteral("playlistId"), *request.playlistId);
    if (request.expectedRevision) payload.set(QStringLiteral("expectedRevision"), *request.expectedRevision);
    // Choosing remove already counts as confirmation. Nothing is asked here, so the caller must
    // have the user's consent beforehand.
    if (remove) payload.set(QStringLiteral("confirmed"), true);
    co_return co_await localAlbumRequest(request.scope, request.value, payload.toJson());
}
