// Library song actions, library batches and tasks, album and artist collections.
#include "api_call_helpers.h"
#include "api_service.h"
#include "music_model.h"
#include "ordered_json.h"
#include <QJsonDocument>
#include <QPointer>
#include <QRandomGenerator>

namespace {

const QString kLibraryActionsTag = QStringLiteral("[ApiService] ");
const QString kBatchTag = QStringLiteral("[LibraryBatchApi] ");

// Builds the one result shape that the song actions answer with, so a refusal made locally carries
// the same keys as an answer from the device. The last two arguments default to no confirmation
// needed and zero tracks, which is what the failure paths rely on.
QJsonObject actionResult(bool success, const QString& reason, const QString& clientCommandId,
                         bool requiresContainerConfirmation = false, qint64 affectedTracks = 0) {
    return {{QStringLiteral("success"), success},
            {QStringLiteral("reason"), reason},
            {QStringLiteral("clientCommandId"), clientCommandId},
            {QStringLiteral("requiresContainerConfirmation"), requiresContainerConfirmation},
            {QStringLiteral("affectedTracks"), affectedTracks}};
}

// Used when the service was destroyed while a request was awaited, so it must not touch any
// member.
ApiError cancelledError() { return ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")); }

// Maps an HTTP status to a refusal reason whose outcome is known. An empty string means the status
// settles nothing, and callers test for that before they build a receipt: 403 gives
// PERMISSION_DENIED, while 500 gives an empty string and the callers fall back to their own
// handling.
QString batchReasonFor(int status) {
    switch (status) {
    case 400:
    case 413: return QStringLiteral("INVALID_ARGUMENT");
    case 401:
    case 403: return QStringLiteral("PERMISSION_DENIED");
    case 404:
    case 405: return QStringLiteral("UNSUPPORTED_VERSION");
    default: return {};
    }
}

}  // namespace

// Makes a random version 4 UUID in lower case, without braces, from 16 bytes of the system
// generator.
QString ApiService::newLibraryCommandId() {
    QByteArray bytes(16, Qt::Uninitialized);
    // Four 32-bit words fill the 16 bytes exactly. The buffer starts uninitialized, so the count
    // and the size must change together.
    QRandomGenerator::system()->fillRange(reinterpret_cast<quint32*>(bytes.data()), 4);
    // The high half of byte 6 becomes the version number 4 and the low half stays random: 0xC7
    // becomes 0x47.
    bytes[6] = char((quint8(bytes[6]) & 0x0F) | 0x40);
    // The top two bits of byte 8 become binary 10, the RFC variant, and six random bits remain:
    // 0xF2 becomes 0xB2.
    bytes[8] = char((quint8(bytes[8]) & 0x3F) | 0x80);
    const QString hex = QString::fromLatin1(bytes.toHex());
    // The 32 hex digits are cut into groups of 8, 4, 4, 4 and 12, which gives 36 characters with
    // the dashes.
    return hex.mid(0, 8) + u'-' + hex.mid(8, 4) + u'-' + hex.mid(12, 4) + u'-' + hex.mid(16, 4) + u'-' + hex.mid(20, 12);
}

// Sends the request once. If the result has requiresContainerConfirmation set, nothing here
// repeats it; a further call with confirmContainerDeletion is up to the caller.
QCoro::Task<QJsonObject> ApiService::removeLocalLibrarySong(MusicModel song, QString clientCommandId,
                                                            bool confirmContainerDeletion, bool deletePhysicalFile) {
    co_return co_await sendLocalLibraryAction(QStringLiteral("/music/library/remove"), song, clientCommandId,
                                              confirmContainerDeletion, deletePhysicalFile);
}

// Passes an empty command id, so each call gets a new one and counts as a separate command.
QCoro::Task<QJsonObject> ApiService::playLocalLibrarySongNext(MusicModel song) {
    co_return co_await sendLocalLibraryAction(QStringLiteral("/music/library/play-next"), song, {}, false, false);
}

// Shared path of the song actions. It reports every failure through the result object rather than
// an error type, so callers have to read success and reason.
QCoro::Task<QJsonObject> ApiService::sendLocalLibraryAction(QString path, MusicModel song, QString clientCommandId,
                                                            bool confirmContainerDeletion, bool deletePhysicalFile) {
    // The id is settled before the first check, so even a rejected target returns the id the
    // caller can match on.
    const QString commandId = clientCommandId.isEmpty() ? newLibraryCommandId() : clientCommandId;
    // Trimming serves only this test; the path is sent exactly as the song holds it.
    if (song.path.trimmed().isEmpty()) co_return actionResult(false, QStringLiteral("invalid_target"), commandId);

    ::OrderedJson body;
    body.set(QStringLiteral("path"), song.path);
    // Unset optionals are left out of the body instead of being sent as null or zero, so a track
    // id of 0 stays distinct from no track id.
    if (song.trackId) body.set(QStringLiteral("trackId"), *song.trackId);
    if (song.startOffset) body.set(QStringLiteral("startOffset"), *song.startOffset);
    // This flag and the confirmation flag below are written only when true; their absence stands
    // for false.
    if (deletePhysicalFile) body.set(QStringLiteral("deletePhysicalFile"), true);
    body.set(QStringLiteral("clientCommandId"), commandId);
    if (confirmContainerDeletion) body.set(QStringLiteral("confirmContainerDeletion"), true);

    ApiRequest request;
    request.method = "POST";
    request.path = path;
    request.body = body.toJson();
    request.contentType = "application/json; charset=UTF-8";
    request.sendTimeoutMs = 5'000;
    request.receiveTimeoutMs = 12'000;
    // The service may be destroyed while the coroutine is suspended. The pointer then turns null,
    // and no member may be used after the await until it has been checked.
    QPointer<ApiService> self(this);
    const ApiReply reply = co_await send(request);
    // The request may already have reached the device, so this is reported as an unknown outcome
    // and not as a plain failure.
    if (!self) co_return actionResult(false, QStringLiteral("operation_outcome_unknown"), commandId);
    const ApiResult<QJsonValue> answer = handleResponse(request, reply);
    if (!answer.ok()) {
        const ApiError& e = answer.error;
        const bool transport = e.isTransport();
        qDebug().noquote() << kLibraryActionsTag + (transport ? QStringLiteral("本地音乐库操作失败: path=")
                                                : QStringLiteral("本地音乐库操作 failed: path=")) +
                                  path + QStringLiteral(", error=") + e.toString();
        // All three timeout kinds share one reason, but only if the error also counts as a
        // transport error. Every other failure, an HTTP refusal included, leaves the outcome
        // unknown.
        const bool timedOut = e.kind == ApiError::Kind::ConnectTimeout || e.kind == ApiError::Kind::SendTimeout ||
                              e.kind == ApiError::Kind::ReceiveTimeout;
        co_return actionResult(false,
                               transport && timedOut ? QStringLiteral("file_delete_timeout")
                                                     : QStringLiteral("operation_outcome_unknown"),
                               commandId);
    }
    QJsonValue value = *answer;
    // The reply may be JSON wrapped in a string. Text that does not parse to an object turns into
    // an empty object here, which the next test has to tell apart from a real one.
    if (value.isString()) value = QJsonDocument::fromJson(value.toString().toUtf8()).object();
    // The && binds tighter than the ||. A string reply of "oops" becomes an empty object and is
    // rejected, while a reply that is itself {} passes and ends below as operation_failed.
    if (!value.isObject() || value.toObject().isEmpty() && !answer->isObject())
        co_return actionResult(false,
                               deletePhysicalFile ? QStringLiteral("operation_outcome_unknown")
                                                  : QStringLiteral("invalid_response"),
                               commandId);
    const QJsonObject object = value.toObject();
    const QJsonObject data = object.value(QStringLiteral("data")).toObject();
    // Both the outer response and data.success must agree, and data.success must be a JSON
    // boolean: 1 or "true" does not count as success.
    const bool success = isSuccessfulCommandResponse(object) && data.value(QStringLiteral("success")).toBool(false) &&
                         data.value(QStringLiteral("success")).isBool();
    const QJsonValue reason = data.value(QStringLiteral("reason"));
    // A missing or null reason gets a default that follows success. Any other value, even an empty
    // string, is taken from the reply.
    const QString reasonText = reason.isUndefined() || reason.isNull()
                                   ? (success ? QStringLiteral("ok") : QStringLiteral("operation_failed"))
                                   : ApiCallHelpers::queryText(reason);
    const QJsonValue echoed = data.value(QStringLiteral("clientCommandId"));
    const QJsonValue affected = data.value(QStringLiteral("affectedTracks"));
    // The id echoed by the device wins over the one sent; the sent one fills in when the echo is
    // missing or null.
    co_return actionResult(success, reasonText,
                           echoed.isUndefined() || echoed.isNull() ? commandId : ApiCallHelpers::queryText(echoed),
                           data.value(QStringLiteral("requiresContainerConfirmation")).toBool(false),
                           affected.isDouble() ? qint64(affected.toDouble()) : 0);
}

// Submits one batch to the endpoint captured at the start. A refusal with a known status comes
// back as a successful Result holding a receipt, so callers must read the receipt's reason as well
// as ok().
QCoro::Task<ApiResult<QJsonObject>> ApiService::submitLocalLibraryBatch(QJsonObject batch) {
    using Result = ApiResult<QJsonObject>;
    const ApiResult<DeviceEndpointSnapshot> snapshot = captureDeviceEndpoint(QStringLiteral("/music/library/batch"));
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    // The endpoint is checked before sending and again after the await, because it can change
    // while the request is under way.
    if (ApiError stale = ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    ApiRequest request;
    request.method = "POST";
    // The captured address replaces the relative path, so the request stays bound to the same
    // endpoint as the generation set below it.
    request.path = snapshot->uri.toString();
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    request.body = QJsonDocument(batch).toJson(QJsonDocument::Compact);
    request.receiveTimeoutMs = 40'000;
    request.suppressApiCompatibilityNotification = true;
    QPointer<ApiService> self(this);
    const ApiReply reply = co_await send(request);
    if (!self) co_return Result::failure(cancelledError());
    const ApiResult<QJsonValue> answer = handleResponse(request, reply);
    QJsonValue body;
    if (answer.ok()) {
        body = *answer;
    } else {
        // Only a transport error with a mapped status becomes a receipt. A 404 gives
        // UNSUPPORTED_VERSION; a 500, or an error that is not a transport error, is returned as a
        // failure.
        const QString reason = answer.error.isTransport() ? batchReasonFor(answer.error.status) : QString();
        if (reason.isEmpty()) co_return Result::failure(answer.error);
        // The refusal is written in the form of a device reply, so it passes through the same
        // endpoint check and normalization as a real one. The outcome is marked known because the
        // batch was turned down.
        body = QJsonObject{{QStringLiteral("code"), 0},
                           {QStringLiteral("reason"), reason},
                           {QStringLiteral("outcomeUnknown"), false}};
    }
    // Runs before the body is used, so even a good reply is dropped if the endpoint is no longer
    // current.
    if (ApiError stale = ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    const std::optional<QJsonObject> object = normalizeMapResponse(body, QStringLiteral("localLibraryBatch"));
    if (!object) co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("Invalid batch response")));
    co_return Result::success(*object);
}

// Creates, polls or retries a batch task, depending on operation. The payload is sent only by
// create, and taskId only by get and retry; an unknown operation fails before anything is captured
// or sent.
QCoro::Task<ApiResult<QJsonObject>> ApiService::localLibraryAllTask(QString operation, QJsonObject payload,
                                                                    QString taskId) {
    using Result = ApiResult<QJsonObject>;
    ApiRequest request;
    if (operation == u"create") {
        request.method = "POST";
        request.path = QStringLiteral("/music/library/batch/task");
        request.body = QJsonDocument(payload).toJson(QJsonDocument::Compact);
    } else if (operation == u"get") {
        request.path = QStringLiteral("/music/library/batch/task/status");
    } else if (operation == u"retry") {
        request.method = "POST";
        request.path = QStringLiteral("/music/library/batch/task/retry");
        request.body = ::OrderedJson().set(QStringLiteral("taskId"), taskId).toJson();
    } else {
        co_return Result::failure(
            ApiError::make(ApiError::Kind::Other, QStringLiteral("Invalid argument (operation): ") + operation));
    }
    // The relative path chosen above is needed here; afterwards the captured address takes its
    // place.
    const ApiResult<DeviceEndpointSnapshot> snapshot = captureDeviceEndpoint(request.path);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    if (ApiError stale = ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    request.path = snapshot->uri.toString();
    if (operation == u"get") request.query.set(QStringLiteral("taskId"), taskId);
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    request.receiveTimeoutMs = 15'000;
    request.suppressApiCompatibilityNotification = true;
    // Names the task in the log. A create call usually has no task id yet, so the command id from
    // the payload stands in.
    const QString label =
        !taskId.isEmpty() ? taskId : ApiCallHelpers::logText(payload.value(QStringLiteral("clientCommandId")));
    qInfo().noquote() << kBatchTag + QStringLiteral("request operation=") + operation + QStringLiteral(" task=") + label;

    QPointer<ApiService> self(this);
    const ApiReply reply = co_await send(request);
    if (!self) co_return Result::failure(cancelledError());
    const ApiResult<QJsonValue> answer = handleResponse(request, reply);
    // Errors that are not transport errors end here. Transport errors go on, since their body or
    // status may still hold a definite refusal.
    if (!answer.ok() && !answer.error.isTransport()) co_return Result::failure(answer.error);
    if (ApiError stale = ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    if (answer.ok()) {
        const std::optional<QJsonObject> object = normalizeMapResponse(*answer, QStringLiteral("localLibraryAllTask"));
        if (!object)
            co_return Result::failure(
                ApiError::make(ApiError::Kind::Format, QStringLiteral("Invalid device task response")));
        qInfo().noquote() << kBatchTag + QStringLiteral("response operation=") + operation + QStringLiteral(" task=") +
                                 label + QStringLiteral(" http=%1").arg(reply.status) + QStringLiteral(" reason=") +
                                 ApiCallHelpers::logText(object->value(QStringLiteral("reason"))) +
                                 QStringLiteral(" state=") + ApiCallHelpers::logText(object->value(QStringLiteral("state")));
        co_return Result::success(*object);
    }

    // From here on the error is a transport error and the endpoint is still current.
    const ApiError& e = answer.error;
    const QString status = e.hasReply() ? QString::number(e.status) : QStringLiteral("null");
    qWarning().noquote() << kBatchTag + QStringLiteral("failure operation=") + operation + QStringLiteral(" task=") + label +
                                QStringLiteral(" http=") + status + QStringLiteral(" type=") + e.kindName();
    // The body kept in the error is preferred, with the raw reply as the fallback.
    const QByteArray errorBody = !e.body.isEmpty() ? e.body : reply.body;
    if (!errorBody.trimmed().isEmpty()) {
        const std::optional<QJsonObject> rejection =
            normalizeMapResponse(QString::fromUtf8(errorBody), QStringLiteral("localLibraryAllTaskError"));
        if (rejection) {
            const QJsonValue code = rejection->value(QStringLiteral("code"));
            const QJsonValue reason = rejection->value(QStringLiteral("reason"));
            // A body counts as a refusal only with a non-empty string reason and a code other than
            // the number 1; a missing code is accepted. {"code":0,"reason":"BUSY"} is handed to
            // the caller, while the same reason with code 1 falls through to the status mapping.
            if (!(code.isDouble() && code.toDouble() == 1) && reason.isString() && !reason.toString().isEmpty()) {
                qWarning().noquote() << kBatchTag + QStringLiteral("rejected operation=") + operation +
                                            QStringLiteral(" task=") + label + QStringLiteral(" http=") + status +
                                            QStringLiteral(" reason=") + reason.toString() + QStringLiteral(" unknown=") +
                                            ApiCallHelpers::logText(rejection->value(QStringLiteral("outcomeUnknown")));
                // Success here means that the device gave a readable answer, not that the task was
                // accepted.
                co_return Result::success(*rejection);
            }
        }
    }
    // 413 is tested first because batchReasonFor would fold it into INVALID_ARGUMENT, and here an
    // oversized payload has its own reason.
    const QString reason = e.status == 413 ? QStringLiteral("PAYLOAD_TOO_LARGE")
                           : e.status == 400 ? QStringLiteral("INVALID_ARGUMENT")
                                             : batchReasonFor(e.status);
    if (reason.isEmpty()) co_return Result::failure(e);
    // Empty taskId and state keep the receipt's keys present for callers, although no task exists.
    co_return Result::success(QJsonObject{{QStringLiteral("success"), false},
                                          {QStringLiteral("taskId"), QString()},
                                          {QStringLiteral("state"), QString()},
                                          {QStringLiteral("reason"), reason},
                                          {QStringLiteral("outcomeUnknown"), false}});
}

// Reads a collection when payload is empty and performs an action when it is set. With a payload
// the value argument is not used, so the payload has to carry the value itself.
QCoro::Task<ApiResult<QJsonObject>> ApiService::localAlbumRequest(LocalCollectionScope scope, QString value,
                                                                  std::optional<QByteArray> payload) {
    using Result = ApiResult<QJsonObject>;
    ApiRequest request;
    request.path = scope == LocalCollectionScope::Album ? QStringLiteral("/music/library/collection")
                                                        : QStringLiteral("/music/library/artist/collection");
    if (payload) {
        request.method = "POST";
        // Added before the endpoint is captured, so that the captured address includes it. An
        // artist action goes to /music/library/artist/collection/action.
        request.path += QStringLiteral("/action");
        request.body = *payload;
    }
    const ApiResult<DeviceEndpointSnapshot> snapshot = captureDeviceEndpoint(request.path);
    if (!snapshot.ok()) co_return Result::failure(snapshot.error);
    if (ApiError stale = ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    request.path = snapshot->uri.toString();
    if (!payload) request.query.set(QStringLiteral("value"), value);
    request.deviceEndpointGeneration = snapshot->deviceEndpointGeneration;
    request.receiveTimeoutMs = 40'000;
    request.suppressApiCompatibilityNotification = true;
    QPointer<ApiService> self(this);
    const ApiReply reply = co_await send(request);
    if (!self) co_return Result::failure(cancelledError());
    const ApiResult<QJsonValue> answer = handleResponse(request, reply);
    // Only errors outside the transport are returned as they are. Every transport error ends as a
    // receipt below, even without a mapped status, unless the endpoint check fails first.
    if (!answer.ok() && !answer.error.isTransport()) co_return Result::failure(answer.error);
    if (ApiError stale = ensureDeviceEndpointCurrent(*snapshot); stale.isError()) co_return Result::failure(stale);
    if (answer.ok()) {
        const std::optional<QJsonObject> object = normalizeMapResponse(*answer, QStringLiteral("localAlbum"));
        if (!object) co_return Result::failure(ApiError::make(ApiError::Kind::Format, QStringLiteral("Invalid album receipt")));
        co_return Result::success(*object);
    }
    const int status = answer.error.status;
    QString reason = batchReasonFor(status);
    const bool known = !reason.isEmpty();
    // Without a definite refusal an action may still have been carried out, so it is PENDING; a
    // read changes nothing and is merely UNAVAILABLE.
    if (!known) reason = payload ? QStringLiteral("PENDING") : QStringLiteral("UNAVAILABLE");
    // For example, a 403 on an action gives PERMISSION_DENIED with outcomeUnknown false, a 500 on
    // an action gives PENDING with true, and a 500 on a read gives UNAVAILABLE with false.
    co_return Result::success(QJsonObject{{QStringLiteral("status"), reason},
                                          {QStringLiteral("groupIdentity"), QString()},
                                          {QStringLiteral("revision"), 0},
                                          {QStringLiteral("count"), 0},
                                          {QStringLiteral("completed"), 0},
                                          {QStringLiteral("total"), 0},
                                          {QStringLiteral("catalogChanged"), false},
                                          {QStringLiteral("outcomeUnknown"), payload.has_value() && !known}});
}

// Turns an action request into the JSON payload and posts it through localAlbumRequest. The action
// "remove" is sent as "delete"; other names go out unchanged.
QCoro::Task<ApiResult<QJsonObject>> ApiService::applyLocalAlbum(LocalAlbumActionRequest request) {
    const bool remove = request.action == u"remove";
    ::OrderedJson payload;
    payload.set(QStringLiteral("value"), request.value)
        .set(QStringLiteral("action"), remove ? QStringLiteral("delete") : request.action)
        .set(QStringLiteral("clientCommandId"),
             request.clientCommandId.isEmpty() ? newLibraryCommandId() : request.clientCommandId);
    // Unset optional fields are omitted, so the device can tell "not given" from an empty or zero
    // value.
    if (request.expected) payload.set(QStringLiteral("expected"), *request.expected);
    if (request.desired) payload.set(QStringLiteral("desired"), *request.desired);
    if (request.sourceRevision) payload.set(QStringLiteral("sourceRevision"), *request.sourceRevision);
    if (request.playlistId) payload.set(QStringLiteral("playlistId"), *request.playlistId);
    if (request.expectedRevision) payload.set(QStringLiteral("expectedRevision"), *request.expectedRevision);
    // A delete is sent as already confirmed, so any question to the user has to come before this
    // call.
    if (remove) payload.set(QStringLiteral("confirmed"), true);
    co_return co_await localAlbumRequest(request.scope, request.value, payload.toJson());
}
