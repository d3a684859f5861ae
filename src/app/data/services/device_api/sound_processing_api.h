#pragma once
#include "data/services/device_api/api_family_results.h"
#include "data/services/device_api/api_result.h"
#include "data/models/sound/eq_editor_snapshot.h"
#include "data/services/device_api/sound_processing_records.h"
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
// device that was current when it was queued. Every call answers a record
// read from the reply's `data` (empty when it is not an object) or a failure:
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

    // The transport's current endpoint generation: callers compare it around
    // a request to drop another device's reply.
    quint64 endpointGeneration() const;
    static bool isUnsupportedSoundProcessingResponse(const std::optional<QJsonObject>& reply);
    static bool measurementIsInactive(const std::optional<QJsonObject>& status);
    static bool isRetryableMeasurementCleanupError(const ApiError& error);

    QCoro::Task<ApiResult<SoundProcessingStatus>> getSoundProcessingStatus(bool capabilityProbe = false);
    QCoro::Task<ApiResult<EqEditorSnapshot>> getEqEditorStatus(QString mode);
    QCoro::Task<ApiResult<EqEditorSnapshot>> applyEqEditorPreset(QString expectedRevision, QString mode, OrderedJson preset);
    QCoro::Task<ApiResult<EqEditorSnapshot>> saveEqEditorPreset(QString expectedRevision, QString mode, OrderedJson preset);
    QCoro::Task<ApiResult<EqEditorSnapshot>> deleteEqEditorPreset(QString expectedRevision, QString mode, QString name);
    QCoro::Task<ApiResult<EqEditorSnapshot>> setEqEditorEnabled(bool enabled, QString expectedRevision, QString mode);
    QCoro::Task<ApiResult<SoundProcessingStatus>> updateToneEq(QList<int> bands, bool enabled);
    QCoro::Task<ApiResult<SoundProcessingStatus>> getRoomCorrectionProfiles();
    QCoro::Task<ApiResult<RoomCorrectionReportReply>> getRoomCorrectionReport();
    QCoro::Task<ApiResult<SoundProcessingStatus>> selectRoomCorrectionProfile(QString profileId);
    QCoro::Task<ApiResult<SoundProcessingStatus>> deleteRoomCorrectionProfile(QString profileId);
    QCoro::Task<ApiResult<SoundProcessingStatus>> renameRoomCorrectionProfile(QString name, QString profileId,
                                                                    std::optional<QString> replaceProfileId = std::nullopt);
    QCoro::Task<ApiResult<SoundProcessingStatus>> setRoomCorrectionEnabled(bool enabled);
    struct Candidate {
        QJsonArray leftTaps;
        QString name;
        int preampMillibels = 0;
        QString profileId;
        QJsonObject report;
        QJsonArray rightTaps;
        int sampleRate = 0;
    };
    QCoro::Task<ApiResult<SoundProcessingStatus>> stageRoomCorrectionCandidate(Candidate candidate);
    // Repeats a busy refusal (503) after its Retry-After, clamped to 1..3 s.
    QCoro::Task<ApiDone> commitRoomCorrectionCandidate(QString mode, QString name,
                                                                      std::optional<QString> replaceProfileId = std::nullopt);
    QCoro::Task<ApiResult<SoundProcessingStatus>> discardRoomCorrectionCandidate();
    QCoro::Task<ApiResult<RoomMeasurementStart>> startRoomMeasurement(QString channel);
    QCoro::Task<ApiResult<RoomMeasurementStatus>> getRoomMeasurementStatus();
    QCoro::Task<ApiDone> startRoomMeasurementLevelPreview();
    QCoro::Task<ApiDone> confirmRoomMeasurementLevelPreview();
    // These end only once the device reports the measurement inactive
    // (four attempts, 150/300/600 ms apart); otherwise they fail with
    // "room_measurement_<label>_not_confirmed".
    QCoro::Task<ApiResult<SoundProcessingStatus>> pauseRoomMeasurement();
    QCoro::Task<ApiResult<SoundProcessingStatus>> finishRoomMeasurement(bool cancel = false);
    QCoro::Task<ApiResult<SoundProcessingStatus>> cancelRoomMeasurementLevelPreview();

private:
    struct Attempt;
    // The reply's `data` as it came: the calls above read their records from it.
    QCoro::Task<ApiResult<QJsonObject>> requestSoundProcessing(QString path, Options options);
    QCoro::Task<Attempt> sendSoundProcessing(QString path, Options options, QString capturedBaseUrl,
                                             quint64 capturedGeneration);
    QCoro::Task<ApiResult<SoundProcessingStatus>> completeRoomMeasurement(QString path, QString label);
    QCoro::Task<ApiResult<QJsonObject>> exposed(QString path, std::optional<OrderedJson> body = std::nullopt);

    ApiService& m_api;
    std::shared_ptr<AsyncLatch> m_queueTail;  // the most recently queued request
};
