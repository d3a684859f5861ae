#pragma once
#include "data/services/device_api/api_result.h"
#include "core/json/ordered_json.h"
#include "core/net/strict_url_query.h"
#include "app_export.h"
#include <QCoroTask>
#include <QJsonArray>
#include <QJsonObject>
#include <memory>
#include <optional>

class ApiService;
class AsyncLatch;

// The player's sound processing under "/settings/sound-processing": EQ
// editor presets, tone EQ, room correction profiles, candidates and
// measurement. Requests run one at a time in call order, each fenced to the
// device that was current when it was queued. Every call answers the reply's
// `data` (empty when it is not an object) or a failure:
//  - Unsupported ("sound_processing_api_unsupported"): the device lacks the route;
//  - StaleEndpoint: the device changed while the request waited or ran;
//  - EndpointUnavailable: no device;
//  - a transport kind, or Other for a device refusal, with the HTTP status and
//    the reply body (its `reason`, `requestId`, `message`) kept.
class APP_EXPORT SoundProcessingApi {
public:
    static constexpr int kMaxAttempts = 3;
    static constexpr int kMinBusyRetrySeconds = 1;
    static constexpr int kMaxBusyRetrySeconds = 3;
    static constexpr int kCleanupAttempts = 4;
    static constexpr int kCleanupTimeoutMs = 3'000;
    static constexpr int kMeasurementDurationMs = 6'000;

    struct Options {
        bool post = false;
        std::optional<OrderedJson> data;  // POST body; none sends {}
        StrictUrlQuery query;
        bool detectUnsupportedEndpoint = false;
        bool suppressApiCompatibilityNotification = false;
        std::optional<int> requestTimeoutMs;  // connect, receive (and send for POST)
        bool retryAdmissionBusy = false;      // repeat a 503 busy refusal
    };

    explicit SoundProcessingApi(ApiService& api);
    ~SoundProcessingApi();

    QCoro::Task<ApiResult<QJsonObject>> requestSoundProcessing(QString path, Options options);
    // The transport's current endpoint generation: callers compare it around
    // a request to drop another device's reply.
    quint64 endpointGeneration() const;
    static bool isUnsupportedSoundProcessingResponse(const std::optional<QJsonObject>& reply);
    static bool measurementIsInactive(const std::optional<QJsonObject>& status);
    static bool isRetryableMeasurementCleanupError(const ApiError& error);

    QCoro::Task<ApiResult<QJsonObject>> getSoundProcessingStatus(bool capabilityProbe = false);
    QCoro::Task<ApiResult<QJsonObject>> getEqEditorStatus(QString mode);
    QCoro::Task<ApiResult<QJsonObject>> applyEqEditorPreset(QString expectedRevision, QString mode, OrderedJson preset);
    QCoro::Task<ApiResult<QJsonObject>> saveEqEditorPreset(QString expectedRevision, QString mode, OrderedJson preset);
    QCoro::Task<ApiResult<QJsonObject>> deleteEqEditorPreset(QString expectedRevision, QString mode, QString name);
    QCoro::Task<ApiResult<QJsonObject>> setEqEditorEnabled(bool enabled, QString expectedRevision, QString mode);
    QCoro::Task<ApiResult<QJsonObject>> updateToneEq(QList<int> bands, bool enabled);
    QCoro::Task<ApiResult<QJsonObject>> getRoomCorrectionProfiles();
    QCoro::Task<ApiResult<QJsonObject>> getRoomCorrectionReport();
    QCoro::Task<ApiResult<QJsonObject>> selectRoomCorrectionProfile(QString profileId);
    QCoro::Task<ApiResult<QJsonObject>> deleteRoomCorrectionProfile(QString profileId);
    QCoro::Task<ApiResult<QJsonObject>> renameRoomCorrectionProfile(QString name, QString profileId,
                                                                    std::optional<QString> replaceProfileId = std::nullopt);
    QCoro::Task<ApiResult<QJsonObject>> setRoomCorrectionEnabled(bool enabled);
    struct Candidate {
        QJsonArray leftTaps;
        QString name;
        int preampMillibels = 0;
        QString profileId;
        QJsonObject report;
        QJsonArray rightTaps;
        int sampleRate = 0;
    };
    QCoro::Task<ApiResult<QJsonObject>> stageRoomCorrectionCandidate(Candidate candidate);
    // Repeats a busy refusal (503) after its Retry-After, clamped to 1..3 s.
    QCoro::Task<ApiResult<QJsonObject>> commitRoomCorrectionCandidate(QString mode, QString name,
                                                                      std::optional<QString> replaceProfileId = std::nullopt);
    QCoro::Task<ApiResult<QJsonObject>> discardRoomCorrectionCandidate();
    QCoro::Task<ApiResult<QJsonObject>> startRoomMeasurement(QString channel);
    QCoro::Task<ApiResult<QJsonObject>> getRoomMeasurementStatus();
    QCoro::Task<ApiResult<QJsonObject>> startRoomMeasurementLevelPreview();
    QCoro::Task<ApiResult<QJsonObject>> confirmRoomMeasurementLevelPreview();
    // These end only once the device reports the measurement inactive
    // (four attempts, 150/300/600 ms apart); otherwise they fail with
    // "room_measurement_<label>_not_confirmed".
    QCoro::Task<ApiResult<QJsonObject>> pauseRoomMeasurement();
    QCoro::Task<ApiResult<QJsonObject>> finishRoomMeasurement(bool cancel = false);
    QCoro::Task<ApiResult<QJsonObject>> cancelRoomMeasurementLevelPreview();

private:
    struct Attempt;
    QCoro::Task<Attempt> sendSoundProcessing(QString path, Options options, QString capturedBaseUrl,
                                             quint64 capturedGeneration);
    QCoro::Task<ApiResult<QJsonObject>> completeRoomMeasurement(QString path, QString label);
    QCoro::Task<ApiResult<QJsonObject>> exposed(QString path, std::optional<OrderedJson> body = std::nullopt);

    ApiService& m_api;
    std::shared_ptr<AsyncLatch> m_queueTail;  // the most recently queued request
};
