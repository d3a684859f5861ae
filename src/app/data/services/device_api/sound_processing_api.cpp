// Sound processing routes: one queue for the whole family, fenced to the
// device that was current at queueing, with busy-admission retries.
#include "data/services/device_api/sound_processing_api.h"
#include "data/services/device_api/api_record_of.h"
#include "data/services/device_api/api_service.h"
#include "core/async/async_latch.h"
#include "core/async/clock.h"
#include "core/async/off_thread.h"
#include "core/json/json_reader.h"
#include "core/log/log_categories.h"
#include <QPointer>

namespace {
// Sends sound processing commands and status reads to the device one at a time and turns the
// replies into typed results. The public methods build a body or query and pass it, mostly through
// exposed, to requestSoundProcessing, which captures the current endpoint, waits for its turn and
// calls sendSoundProcessing for each attempt. The shared state is m_queueTail, the latch of the
// request queued last. An attempt whose endpoint has changed since queueing fails as stale and
// never reaches the new device. Ending a measurement goes through completeRoomMeasurement, which
// repeats the command and a status read until the measurement is seen to be inactive.
const QString kSoundTag = QStringLiteral("[SoundProcessing] ");
const QString kSoundPrefix = QStringLiteral("/settings/sound-processing");
constexpr int kSoundClipChars = 240;
// Pauses between measurement clean-up attempts.
constexpr qint64 kSoundCleanupWaitsMs[] = {150, 300, 600};

// Opens the call's place in the queue however the call ends.
struct SoundQueueRelease {
    // Shared with m_queueTail and with the request queued next, so the latch outlives this call's
    // frame for as long as someone may still wait on it.
    std::shared_ptr<AsyncLatch> latch;
    ~SoundQueueRelease() { latch->open(); }
};

// An EQ status lists every preset with its bands: read off the GUI thread.
// The lambda owns its copy of the reply, so a caller gone meanwhile is no matter.
QCoro::Task<ApiResult<EqEditorSnapshot>> eqSnapshotOf(ApiResult<QJsonObject> reply) {
    // A failed reply passes straight through with its error; only a successful one costs a trip to
    // another thread.
    if (!reply.ok()) co_return ApiResult<EqEditorSnapshot>::failure(reply.error);
    co_return ApiResult<EqEditorSnapshot>::success(
        co_await Async::offThread([object = *reply] { return EqEditorSnapshot::fromJson(object); }));
}

std::optional<QString> soundText(const QJsonObject& o, const char* key) {
    return JsonReader::optionalText(o.value(QLatin1String(key)));
}

// Keeps device text on one log line of bounded length: line breaks become spaces and the rest is
// cut after kSoundClipChars characters. A missing value prints as "unknown", an empty one as
// nothing.
QString soundClip(const std::optional<QString>& value) {
    if (!value) return QStringLiteral("unknown");
    QString text = *value;
    text.replace(u'\r', u' ').replace(u'\n', u' ');
    return text.left(kSoundClipChars);
}

ApiError soundUnsupported() {
    return ApiError::make(ApiError::Kind::Unsupported, QStringLiteral("sound_processing_api_unsupported"));
}

bool isSoundSuccessCode(const QJsonObject& reply) { return ApiService::isSuccessfulCommandResponse(reply); }

// Drops the reply's data for commands whose callers need only success or the error.
ApiDone soundDoneOf(const ApiResult<QJsonObject>& reply) {
    return reply.ok() ? ApiFamilyResults::done() : ApiDone::failure(reply.error);
}
}  // namespace

// One attempt's outcome, with what the retry rule needs.
struct SoundProcessingApi::Attempt {
    ApiResult<QJsonObject> result;
    // The device's own reason text, empty when the reply gave none; the busy test compares it
    // exactly, including case.
    QString reason;
    // Set only when an error reply carried a whole number of seconds in its Retry-After header.
    std::optional<int> retryAfter;
};

SoundProcessingApi::SoundProcessingApi(ApiService& api) : m_api(api), m_queueTail(AsyncLatch::create()) {
    // The first request waits on this latch like any other, so it must start open or the queue
    // would never move.
    m_queueTail->open();
}

SoundProcessingApi::~SoundProcessingApi() = default;

// Recognises an unknown route reported inside a normal reply. The code must read as 0 or 404, and
// then either data is literally false or the message names an unknown path. For example, code 404
// with message "Not Found" matches, while code 500 with the same message does not. No reply map
// counts as supported.
bool SoundProcessingApi::isUnsupportedSoundProcessingResponse(const std::optional<QJsonObject>& reply) {
    if (!reply) return false;
    const QString code = JsonReader::textForm(reply->value(QStringLiteral("code"))).value_or(QString());
    if (code != u"0" && code != u"404") return false;
    const QJsonValue data = reply->value(QStringLiteral("data"));
    // A false in data settles it without looking at the text; a missing or null data falls through
    // to the message.
    if (data.isBool() && !data.toBool()) return true;
    const QString message =
        soundText(*reply, "message").value_or(soundText(*reply, "error").value_or(QString())).trimmed().toLower();
    return message.contains(QStringLiteral("unknown request path")) || message.contains(QStringLiteral("not found"));
}

// Without a status the answer is false, so a failed command never passes for a finished
// measurement.
bool SoundProcessingApi::measurementIsInactive(const std::optional<QJsonObject>& status) {
    return status && SoundProcessingStatus::fromJson(*status).measurementInactive;
}

// Transport trouble is worth another try, because the command may or may not have arrived.
// Cancellation and a bad certificate are final. The remaining kinds are decided by text.
bool SoundProcessingApi::isRetryableMeasurementCleanupError(const ApiError& error) {
    switch (error.kind) {
    case ApiError::Kind::None: return false;
    case ApiError::Kind::ConnectTimeout:
    case ApiError::Kind::SendTimeout:
    case ApiError::Kind::ReceiveTimeout:
    case ApiError::Kind::Connection:
    case ApiError::Kind::Unknown: return true;
    case ApiError::Kind::Cancelled:
    case ApiError::Kind::BadCertificate: return false;
    default: break;
    }
    // The search covers both message and raw body, lowercased, so a body holding
    // "DEVICE_MUTATION_BUSY" matches even when the message says something else. The last two texts
    // are ones this class creates itself, so renaming them there means renaming them here.
    const QString text = (error.message + u' ' + QString::fromUtf8(error.body)).toLower();
    return text.contains(QStringLiteral("device_mutation_busy")) || text.contains(QStringLiteral("room_measurement_still_active")) ||
           text.contains(QStringLiteral("sound_processing_request_failed"));
}

// Makes one attempt and does not retry. The two captured values date from queueing time, and
// stale() compares them with the service's present state before and after the network wait. Every
// failure except the missing endpoint runs down to the single log line at the end, so branches
// fill in the details instead of returning.
QCoro::Task<SoundProcessingApi::Attempt> SoundProcessingApi::sendSoundProcessing(QString path, Options options,
                                                                                 QString capturedBaseUrl,
                                                                                 quint64 capturedGeneration) {
    const QString fullPath = kSoundPrefix + path;
    QPointer<ApiService> self(&m_api);
    const auto stale = [&]() -> std::optional<ApiError> {
        // Both parts must match: the generation catches a switch away and back to the same
        // address, the URL a changed address. A destroyed service also counts as stale, and self
        // is tested first so that it is not touched.
        if (self && self->deviceEndpointGeneration() == capturedGeneration && self->baseUrl().trimmed() == capturedBaseUrl)
            return std::nullopt;
        return ApiError::make(ApiError::Kind::StaleEndpoint, QStringLiteral("stale_device_endpoint(") + fullPath + u')');
    };

    // Failure details; logged once at the end.
    std::optional<int> status;
    std::optional<QString> reason, requestId, detail, message;
    std::optional<int> retryAfter;
    ApiError failure;

    const auto readErrorBody = [&](const QJsonObject& body) {
        // The log, the retry rule and the error want different fields. A body with error
        // "DEVICE_MUTATION_BUSY" and message "wait" gives that code as both reason and message,
        // and "wait" as the detail that the log prefers.
        reason = soundText(body, "reason");
        if (!reason) reason = soundText(body, "error");
        if (const auto id = soundText(body, "requestId")) requestId = id;
        detail = soundText(body, "message");
        message = soundText(body, "error");
        if (!message) message = soundText(body, "message");
    };

    std::optional<ApiError> fenced = stale();
    std::optional<QString> address;
    // Resolved only when the fence holds, since a stale result may mean that the service no longer
    // exists.
    if (!fenced) address = m_api.resolveTargetDeviceIp();
    // A base URL alone is enough to send; the resolved address matters only when there is none.
    // With neither, the attempt ends here without a log line.
    if (!fenced && (!address || address->isEmpty()) && capturedBaseUrl.isEmpty())
        co_return Attempt{ApiResult<QJsonObject>::failure(
                              ApiError::make(ApiError::Kind::EndpointUnavailable, QStringLiteral("not connected"))),
                          {}, std::nullopt};

    if (fenced) {
        failure = *fenced;
        message = failure.message;
    } else {
        ApiRequest request;
        request.method = options.post ? "POST" : "GET";
        request.query = options.query;
        request.suppressApiCompatibilityNotification = options.suppressApiCompatibilityNotification;
        if (options.post) {
            // A POST without data still carries an empty JSON object, so its body always matches
            // the declared content type.
            request.body = options.data ? options.data->toJson() : QByteArrayLiteral("{}");
            request.contentType = "application/json; charset=UTF-8";
        }
        // One value bounds each phase separately, not the request as a whole. The send timeout is
        // set only for a POST, which has a body to send.
        if (options.requestTimeoutMs) {
            request.connectTimeoutMs = *options.requestTimeoutMs;
            request.receiveTimeoutMs = *options.requestTimeoutMs;
            if (options.post) request.sendTimeoutMs = *options.requestTimeoutMs;
        }
        ApiReply reply;
        // With a base URL the relative path goes through the fenced send. Without one, the full
        // address is built from the resolved device address and sent directly, leaving the stale()
        // checks here as this method's guard.
        if (!capturedBaseUrl.isEmpty()) {
            request.path = fullPath;
            const ApiResult<ApiReply> sent = co_await m_api.sendFenced(request);
            if (sent.ok()) reply = *sent;
            else reply.error = sent.error;
        } else {
            request.path = QStringLiteral("http://") + *address + QStringLiteral(":5000") + fullPath;
            reply = co_await m_api.send(request);
        }
        // A device change during the wait turns even a good reply into a stale error, so data from
        // the earlier device is not shown as the new one's. A command may still have taken effect
        // on the earlier device.
        if (const std::optional<ApiError> late = stale()) reply.error = *late;

        if (reply.ok()) {
            const std::optional<QJsonObject> map =
                ApiService::normalizeMapResponse(reply.json(), QStringLiteral("settings/sound-processing") + path);
            if (map && isSoundSuccessCode(*map)) {
                const QJsonValue data = map->value(QStringLiteral("data"));
                // A success whose data is missing or not an object yields an empty object, so
                // callers always get an object to read.
                co_return Attempt{ApiResult<QJsonObject>::success(data.isObject() ? data.toObject() : QJsonObject()), {},
                                  std::nullopt};
            }
            // Only callers that ask for it get this check; for others the same reply is an
            // ordinary failure with the device's text.
            if (options.detectUnsupportedEndpoint && isUnsupportedSoundProcessingResponse(map)) {
                failure = soundUnsupported();
            } else {
                status = reply.status;
                if (map) readErrorBody(*map);
                if (!requestId && !reply.header("X-VSN-Request-Id").isEmpty())
                    requestId = QString::fromUtf8(reply.header("X-VSN-Request-Id"));
                if (!message) message = QStringLiteral("sound_processing_request_failed");
                failure = ApiError::make(ApiError::Kind::Other, *message, reply.status);
                // The raw body stays on the error because the clean-up rule searches it and the
                // busy retry reads its request id.
                failure.body = reply.body;
            }
        } else {
            failure = reply.error;
            message = failure.message;
            if (failure.hasReply()) {
                status = failure.status;
                const QJsonValue body = ApiReply::decodeJson(failure.body);
                if (body.isObject()) readErrorBody(body.toObject());
                // readErrorBody overwrites the message and leaves it empty when the body has
                // neither text, so the transport's own message is put back before it is used
                // below.
                if (!message) message = reply.error.message;
                if (!requestId && !reply.header("X-VSN-Request-Id").isEmpty())
                    requestId = QString::fromUtf8(reply.header("X-VSN-Request-Id"));
                bool isNumber = false;
                // Only a plain number counts: "2" gives 2 seconds, while the date form of the
                // header does not parse and leaves retryAfter empty.
                const int seconds = QString::fromLatin1(reply.header("Retry-After")).trimmed().toInt(&isNumber);
                if (isNumber) retryAfter = seconds;
                failure.message = *message;
                // A device without the family answers 404 or 405.
                if (failure.status == 404 || failure.status == 405) failure = soundUnsupported();
            }
        }
    }

    qCWarning(lcDeviceApi).noquote()
        << kSoundTag + QStringLiteral("request failed path=") + path + QStringLiteral(" method=") +
               (options.post ? QStringLiteral("POST") : QStringLiteral("GET")) + QStringLiteral(" status=") +
               (status ? QString::number(*status) : QStringLiteral("null")) + QStringLiteral(" reason=") + soundClip(reason) +
               QStringLiteral(" requestId=") + soundClip(requestId) + QStringLiteral(" retryAfter=") +
               (retryAfter ? QString::number(*retryAfter) : QStringLiteral("null")) + QStringLiteral(" message=") +
               soundClip(detail ? detail : message);
    // Set after all branches, because some of them replace the whole error and would lose the
    // value.
    failure.retryAfterSeconds = retryAfter;
    co_return Attempt{ApiResult<QJsonObject>::failure(failure), reason.value_or(QString()), retryAfter};
}

// The task runs up to its first co_await during the call itself, so the endpoint and the place in
// the queue are fixed in call order. If A, B and C are called in turn, B waits on A's latch and C
// on B's. Waiting on another of these requests while holding the turn would block both.
QCoro::Task<ApiResult<QJsonObject>> SoundProcessingApi::requestSoundProcessing(QString path, Options options) {
    const quint64 generation = m_api.deviceEndpointGeneration();
    const QString baseUrl = m_api.baseUrl().trimmed();
    // Every sound-processing request of the app runs after the one queued before it.
    const std::shared_ptr<AsyncLatch> previous = m_queueTail;
    // Lives in the coroutine frame, so the turn lasts through all retries and their pauses. Later
    // requests wait that long too, and cannot slip in between two attempts.
    const SoundQueueRelease release{AsyncLatch::create()};
    m_queueTail = release.latch;
    QPointer<ApiService> self(&m_api);
    const auto gone = [] {
        return ApiResult<QJsonObject>::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    };
    co_await AsyncLatch::wait(previous, m_api.clock(), -1);

    for (int attempt = 0;; ++attempt) {
        // The service can go away during the wait for the turn or a retry pause, and m_api must
        // not be used after that.
        if (!self) co_return gone();
        Attempt outcome = co_await sendSoundProcessing(path, options, baseUrl, generation);
        if (outcome.result.ok()) co_return outcome.result;
        const ApiError& error = outcome.result.error;
        // Busy needs both the 503 status and one of the two exact reasons; any other 503 goes back
        // to the caller at once.
        const bool busy = error.status == 503 &&
                          (outcome.reason == u"DEVICE_MUTATION_BUSY" || outcome.reason == u"SLOW_SYNC_BUSY");
        // A longer wait than the longest retry pause is the caller's to make: the error carries it.
        const int asked = outcome.retryAfter.value_or(kMinBusyRetrySeconds);
        if (!options.retryAdmissionBusy || !busy || attempt + 1 >= kMaxAttempts || asked > kMaxBusyRetrySeconds)
            co_return outcome.result;
        // A Retry-After of zero, or a negative one, is raised to the minimum pause, so retries
        // never follow each other without a break.
        const int delaySeconds = qMax(kMinBusyRetrySeconds, asked);
        const QJsonValue body = ApiReply::decodeJson(error.body);
        const QString requestId = JsonReader::optionalText(body.toObject().value(QStringLiteral("requestId")))
                                      .value_or(QStringLiteral("unknown"));
        // The number logged is that of the coming attempt: after the first failure attempt is 0
        // and the line says 2.
        qCWarning(lcDeviceApi).noquote() << kSoundTag + QStringLiteral("admission retry path=") + path +
                                                QStringLiteral(" attempt=") + QString::number(attempt + 2) +
                                                QStringLiteral(" reason=") + outcome.reason + QStringLiteral(" requestId=") +
                                                requestId + QStringLiteral(" delaySeconds=") + QString::number(delaySeconds);
        // The next attempt reuses the endpoint captured at queueing, so a device change during
        // this pause ends the request as stale.
        co_await m_api.clock().sleep(qint64(delaySeconds) * 1000);
    }
}

// The presence of a body picks the method: none means GET, while an empty OrderedJson still means
// POST. Commands without parameters therefore have to pass OrderedJson() explicitly.
QCoro::Task<ApiResult<QJsonObject>> SoundProcessingApi::exposed(QString path, std::optional<OrderedJson> body) {
    Options options;
    options.post = body.has_value();
    options.data = std::move(body);
    co_return co_await requestSoundProcessing(path, std::move(options));
}

// A probe asks whether the device has these routes at all, so it also recognises the unknown-route
// reply and asks for the compatibility notification to be suppressed. A 404 or 405 status becomes
// Unsupported with or without the probe.
QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::getSoundProcessingStatus(bool capabilityProbe) {
    Options options;
    options.detectUnsupportedEndpoint = capabilityProbe;
    options.suppressApiCompatibilityNotification = capabilityProbe;
    co_return apiRecordOf<SoundProcessingStatus>(co_await requestSoundProcessing(QStringLiteral("/status"), std::move(options)));
}

// The same counter each request captures when queued, so a caller can compare it around its own
// waits.
quint64 SoundProcessingApi::endpointGeneration() const { return m_api.deviceEndpointGeneration(); }

QCoro::Task<ApiResult<EqEditorSnapshot>> SoundProcessingApi::getEqEditorStatus(QString mode) {
    Options options;
    options.query.set(QStringLiteral("mode"), mode);
    co_return co_await eqSnapshotOf(co_await requestSoundProcessing(QStringLiteral("/eq-editor/status"), std::move(options)));
}

namespace {
// Apply and save share this body and differ only in their route; delete names the preset instead
// of sending it.
OrderedJson presetBody(const QString& mode, const OrderedJson& preset, const QString& expectedRevision) {
    OrderedJson body;
    body.set(QStringLiteral("mode"), mode);
    body.set(QStringLiteral("preset"), preset);
    body.set(QStringLiteral("expectedRevision"), expectedRevision);
    return body;
}
}  // namespace

QCoro::Task<ApiResult<EqEditorSnapshot>> SoundProcessingApi::applyEqEditorPreset(QString expectedRevision, QString mode,
                                                                            OrderedJson preset) {
    co_return co_await eqSnapshotOf(co_await exposed(QStringLiteral("/eq-editor/apply"), presetBody(mode, preset, expectedRevision)));
}

QCoro::Task<ApiResult<EqEditorSnapshot>> SoundProcessingApi::saveEqEditorPreset(QString expectedRevision, QString mode,
                                                                           OrderedJson preset) {
    co_return co_await eqSnapshotOf(co_await exposed(QStringLiteral("/eq-editor/preset/save"), presetBody(mode, preset, expectedRevision)));
}

QCoro::Task<ApiResult<EqEditorSnapshot>> SoundProcessingApi::deleteEqEditorPreset(QString expectedRevision, QString mode,
                                                                             QString name) {
    OrderedJson body;
    body.set(QStringLiteral("mode"), mode);
    body.set(QStringLiteral("name"), name);
    body.set(QStringLiteral("expectedRevision"), expectedRevision);
    co_return co_await eqSnapshotOf(co_await exposed(QStringLiteral("/eq-editor/preset/delete"), body));
}

QCoro::Task<ApiResult<EqEditorSnapshot>> SoundProcessingApi::setEqEditorEnabled(bool enabled, QString expectedRevision,
                                                                           QString mode) {
    OrderedJson body;
    body.set(QStringLiteral("mode"), mode);
    body.set(QStringLiteral("enabled"), enabled);
    body.set(QStringLiteral("expectedRevision"), expectedRevision);
    co_return co_await eqSnapshotOf(co_await exposed(QStringLiteral("/eq-editor/enabled"), body));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::updateToneEq(QList<int> bands, bool enabled) {
    QJsonArray gains;
    for (int band : bands) gains.append(band);
    OrderedJson body;
    body.set(QStringLiteral("enabled"), enabled);
    body.set(QStringLiteral("bands"), gains);
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(QStringLiteral("/eq"), body));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::getRoomCorrectionProfiles() {
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(QStringLiteral("/profiles")));
}

QCoro::Task<ApiResult<RoomCorrectionReportReply>> SoundProcessingApi::getRoomCorrectionReport() {
    co_return apiRecordOf<RoomCorrectionReportReply>(co_await exposed(QStringLiteral("/profile/report")));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::selectRoomCorrectionProfile(QString profileId) {
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(QStringLiteral("/profile/select"), OrderedJson().set(QStringLiteral("profileId"), profileId)));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::deleteRoomCorrectionProfile(QString profileId) {
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(QStringLiteral("/profile/delete"), OrderedJson().set(QStringLiteral("profileId"), profileId)));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::renameRoomCorrectionProfile(QString name, QString profileId,
                                                                                    std::optional<QString> replaceProfileId) {
    OrderedJson body;
    body.set(QStringLiteral("profileId"), profileId);
    body.set(QStringLiteral("name"), name);
    // The optional id decides both the extra field and the route below, so the two must stay in
    // step.
    if (replaceProfileId) body.set(QStringLiteral("replaceProfileId"), *replaceProfileId);
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(replaceProfileId ? QStringLiteral("/profile/rename-replacing") : QStringLiteral("/profile/rename"),
                               body));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::setRoomCorrectionEnabled(bool enabled) {
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(QStringLiteral("/room/enabled"), OrderedJson().set(QStringLiteral("enabled"), enabled)));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::stageRoomCorrectionCandidate(Candidate candidate) {
    OrderedJson body;
    body.set(QStringLiteral("profileId"), candidate.profileId);
    body.set(QStringLiteral("name"), candidate.name);
    // Stamped when the body is built, before the request waits for its turn, so time spent in the
    // queue does not shift it.
    body.set(QStringLiteral("createdAtEpochMs"), m_api.clock().now().toMSecsSinceEpoch());
    body.set(QStringLiteral("sampleRate"), candidate.sampleRate);
    body.set(QStringLiteral("preampMillibels"), candidate.preampMillibels);
    body.set(QStringLiteral("leftTaps"), candidate.leftTaps);
    body.set(QStringLiteral("rightTaps"), candidate.rightTaps);
    body.set(QStringLiteral("report"), candidate.report);
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(QStringLiteral("/profile/candidate/stage"), body));
}

QCoro::Task<ApiDone> SoundProcessingApi::commitRoomCorrectionCandidate(QString mode, QString name,
                                                                                      std::optional<QString> replaceProfileId) {
    OrderedJson body;
    body.set(QStringLiteral("mode"), mode);
    body.set(QStringLiteral("name"), name);
    if (replaceProfileId) body.set(QStringLiteral("replaceProfileId"), *replaceProfileId);
    Options options;
    options.post = true;
    options.data = body;
    // Set here directly, which is why this command fills in its own Options instead of going
    // through exposed.
    options.retryAdmissionBusy = true;
    co_return soundDoneOf(co_await requestSoundProcessing(QStringLiteral("/profile/candidate/commit"), std::move(options)));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::discardRoomCorrectionCandidate() {
    co_return apiRecordOf<SoundProcessingStatus>(co_await exposed(QStringLiteral("/profile/candidate/discard"), OrderedJson()));
}

QCoro::Task<ApiResult<RoomMeasurementStart>> SoundProcessingApi::startRoomMeasurement(QString channel) {
    OrderedJson body;
    body.set(QStringLiteral("channel"), channel);
    // The caller chooses only the channel; the duration and the approved-level demand are the same
    // for every measurement.
    body.set(QStringLiteral("durationMs"), kMeasurementDurationMs);
    body.set(QStringLiteral("requireApprovedLevel"), true);
    co_return apiRecordOf<RoomMeasurementStart>(co_await exposed(QStringLiteral("/measurement/start"), body));
}

QCoro::Task<ApiResult<RoomMeasurementStatus>> SoundProcessingApi::getRoomMeasurementStatus() {
    co_return apiRecordOf<RoomMeasurementStatus>(co_await exposed(QStringLiteral("/measurement/status")));
}

QCoro::Task<ApiDone> SoundProcessingApi::startRoomMeasurementLevelPreview() {
    co_return soundDoneOf(co_await exposed(QStringLiteral("/measurement/level-preview/start"), OrderedJson()));
}

QCoro::Task<ApiDone> SoundProcessingApi::confirmRoomMeasurementLevelPreview() {
    co_return soundDoneOf(co_await exposed(QStringLiteral("/measurement/level-preview/confirm"), OrderedJson()));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::pauseRoomMeasurement() {
    co_return co_await completeRoomMeasurement(QStringLiteral("/measurement/pause"), QStringLiteral("pause"));
}

// The label passed along with the route only names the operation in the final error text.
QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::finishRoomMeasurement(bool cancel) {
    if (cancel) co_return co_await completeRoomMeasurement(QStringLiteral("/measurement/cancel"), QStringLiteral("cancel"));
    co_return co_await completeRoomMeasurement(QStringLiteral("/measurement/finish"), QStringLiteral("finish"));
}

QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::cancelRoomMeasurementLevelPreview() {
    co_return co_await completeRoomMeasurement(QStringLiteral("/measurement/level-preview/cancel"),
                                               QStringLiteral("level_preview_cancel"));
}

// Succeeds only once a reply shows the measurement inactive; an accepted command alone is not
// enough. Each round sends the command, checks its reply, and if that does not settle it reads the
// status. Command and status read are queued separately, so other requests may run between them.
QCoro::Task<ApiResult<SoundProcessingStatus>> SoundProcessingApi::completeRoomMeasurement(QString path, QString label) {
    using Result = ApiResult<SoundProcessingStatus>;
    std::optional<ApiError> lastError;
    QPointer<ApiService> self(&m_api);
    for (int attempt = 0; attempt < kCleanupAttempts; ++attempt) {
        Options operation;
        operation.post = true;
        operation.requestTimeoutMs = kCleanupTimeoutMs;
        const ApiResult<QJsonObject> reply = co_await requestSoundProcessing(path, operation);
        if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
        std::optional<QJsonObject> replyMap;
        if (reply.ok()) {
            replyMap = *reply;
            // Clears the error of an earlier round, which would otherwise hide what this round's
            // status read finds.
            lastError.reset();
        } else {
            lastError = reply.error;
        }
        if (measurementIsInactive(replyMap)) co_return apiRecordOf<SoundProcessingStatus>(reply);

        Options statusRead;
        statusRead.requestTimeoutMs = kCleanupTimeoutMs;
        const ApiResult<QJsonObject> status = co_await requestSoundProcessing(QStringLiteral("/status"), statusRead);
        if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
        // This also covers a command whose reply was lost: if the POST timed out but took effect,
        // the status read confirms it and the timeout is dropped.
        if (status.ok() && measurementIsInactive(*status)) co_return apiRecordOf<SoundProcessingStatus>(status);
        // The command's own error takes precedence, so the status read supplies one only when the
        // command was accepted.
        if (status.ok() && !lastError)
            lastError = ApiError::make(ApiError::Kind::Other, QStringLiteral("room_measurement_still_active"));
        if (!status.ok() && !lastError) lastError = status.error;

        if (attempt == kCleanupAttempts - 1) break;
        // A failed command leaves replyMap empty and is repeated whatever its error. The error
        // test therefore decides only after an accepted command: a measurement that is still
        // active is retried, a cancelled status read is not.
        const bool retry = (lastError && isRetryableMeasurementCleanupError(*lastError)) || !replyMap;
        if (!retry) break;
        // The last round breaks out above, so the three pauses serve at most four attempts;
        // raising kCleanupAttempts beyond that needs more entries in the table.
        co_await m_api.clock().sleep(kSoundCleanupWaitsMs[attempt]);
        if (!self) co_return Result::failure(ApiError::make(ApiError::Kind::Cancelled, QStringLiteral("请求被取消")));
    }
    // For a pause that was accepted but never took hold, the text is
    // "room_measurement_pause_not_confirmed: room_measurement_still_active". The kind is always
    // Other, and the last error's status is kept, or 0 without one.
    QString text = QStringLiteral("room_measurement_") + label + QStringLiteral("_not_confirmed");
    if (lastError && !lastError->message.isEmpty()) text += QStringLiteral(": ") + lastError->message;
    ApiError cleanup = ApiError::make(ApiError::Kind::Other, text, lastError ? lastError->status : 0);
    co_return Result::failure(cleanup);
}
