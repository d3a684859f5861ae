#pragma once
#include "app_export.h"
#include "core/async/serial_task_queue.h"
#include "data/models/sound/eq_editor_snapshot.h"
#include "data/models/sound/room_correction_profile_summary.h"
#include "data/models/sound/sound_processing_state.h"
#include "data/services/device_api/sound_processing_api.h"
#include <QCoroTask>
#include <QHash>
#include <QJsonObject>
#include <functional>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class CurrentDeviceSource;
class QJSEngine;
class QQmlEngine;

// What the entry check found; the order is used as an index.
enum class SoundProcessingEntryAvailability { available, unsupported, queryFailed };

// The one owner of the player's sound-processing state. Every reply that
// carries the full status replaces it whole; screens read it and call these
// operations, never the API. Notifies through `changed` (also on refreshes
// that change nothing, so waiting indicators end).
class APP_EXPORT SoundProcessingProvider : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    // Bumped on every notification: QML bindings that read the state through
    // a controller re-evaluate on it.
    Q_PROPERTY(int version READ version NOTIFY changed)

public:
    static constexpr int kDefaultMaxProfiles = 5;

    SoundProcessingProvider(SoundProcessingApi& api, Clock& clock, QObject* parent = nullptr);
    ~SoundProcessingProvider() override;
    static SoundProcessingProvider* create(QQmlEngine*, QJSEngine*);

    const SoundProcessingState& state() const { return m_state; }
    const QList<RoomCorrectionProfileSummary>& roomProfiles() const { return m_roomProfiles; }
    const std::optional<RoomCorrectionProfileSummary>& roomCandidate() const { return m_roomCandidate; }
    int maxProfiles() const { return m_maxProfiles; }
    // The stored profile the state names as active.
    std::optional<RoomCorrectionProfileSummary> activeRoomProfile() const;
    int version() const { return m_version; }

    // Reads the status; true when the player answered. A read that starts
    // while a tone write is on its way leaves the state to that write.
    QCoro::Task<bool> refresh();
    // The same read as a capability probe, before the sound overview opens.
    // A player that answers at all is `available`, whatever `supported` says.
    QCoro::Task<SoundProcessingEntryAvailability> checkEntryAvailability();
    // Forgets what belonged to the previous player.
    void clear();
    // Queues a tone EQ write behind the earlier ones; true when the player
    // took it and its status was adopted.
    QCoro::Task<bool> setToneEq(QList<int> bands, bool enabled);

    // Refreshes when a player's connection comes up, clears when it goes.
    void followSession(CurrentDeviceSource& session);

    // The player's EQ editor, one snapshot per mode. Writes of both modes go
    // out one at a time in order; a read never rolls back a snapshot while a
    // write of its mode is queued, and replies of another device or from
    // before `clear` are dropped. False when nothing was taken.
    std::optional<EqEditorSnapshot> eqEditor(EqEditorMode mode) const;
    quint64 endpointGeneration() const;
    QCoro::Task<bool> refreshEqEditor(EqEditorMode mode);
    // With `endpointGeneration`, the write is void unless that device is still current.
    QCoro::Task<bool> applyEqEditorPreset(QString expectedRevision, EqEditorMode mode, PeqPreset preset,
                                          std::optional<quint64> endpointGeneration = std::nullopt);
    QCoro::Task<bool> saveEqEditorPreset(QString expectedRevision, EqEditorMode mode, PeqPreset preset);
    QCoro::Task<bool> deleteEqEditorPreset(QString expectedRevision, EqEditorMode mode, QString name);
    QCoro::Task<bool> setEqEditorEnabled(bool enabled, QString expectedRevision, EqEditorMode mode);

    // Room correction: the room screens and the measurement wizard work only
    // through these. Profile and candidate operations never fail loudly: they
    // notify and answer false. The measurement steps hand their failure back.
    std::optional<RoomCorrectionProfileSummary> oldestRoomProfile() const;
    std::optional<RoomCorrectionProfileSummary> roomProfileNamed(const QString& name,
                                                                const QString& excludingProfileId = {}) const;
    // The active profile's report as the player sent it; none when it did not match.
    const std::optional<QJsonObject>& roomReport() const { return m_roomReport; }
    bool hasPendingCommit() const { return m_pendingCommit.has_value(); }
    bool commitInProgress() const { return m_commitInProgress; }
    QCoro::Task<bool> refreshRoomProfiles();
    QCoro::Task<bool> refreshRoomCorrectionReport();
    QCoro::Task<bool> selectRoomProfile(QString profileId);
    QCoro::Task<bool> renameRoomProfile(QString name, QString profileId,
                                        std::optional<QString> replaceProfileId = std::nullopt);
    QCoro::Task<bool> deleteRoomProfile(QString profileId);
    QCoro::Task<bool> setRoomCorrectionEnabled(bool enabled);
    QCoro::Task<bool> stageCandidate(SoundProcessingApi::Candidate candidate);
    QCoro::Task<bool> discardCandidate();
    // Sends the commit once, then reads the profiles back to confirm it; an
    // unconfirmed commit is only ever re-checked, never sent twice.
    QCoro::Task<bool> commitCandidate(QString mode, QString name,
                                      std::optional<QString> replaceProfileId = std::nullopt);
    QCoro::Task<bool> verifyPendingCandidateCommit();
    // "combined" goes out as "both"; refused while a clean-up step runs.
    QCoro::Task<ApiResult<RoomMeasurementStart>> startMeasurement(QString channel);
    QCoro::Task<ApiResult<RoomMeasurementStatus>> getMeasurementStatus();
    QCoro::Task<ApiResult<SoundProcessingStatus>> pauseMeasurement();
    QCoro::Task<ApiResult<SoundProcessingStatus>> finishMeasurement(bool cancel = false);
    QCoro::Task<ApiResult<SoundProcessingStatus>> cancelMeasurementLevelPreview();
    QCoro::Task<bool> startMeasurementLevelPreview();
    QCoro::Task<bool> confirmMeasurementLevelPreview();

signals:
    void changed();

private:
    void notify();
    void replaceState(const SoundProcessingStatus& reply);
    bool accept(const std::optional<SoundProcessingStatus>& reply);
    void takeStatusRead(const SoundProcessingStatus& reply, quint64 toneGeneration, bool toneWritesWereInFlight);
    void acceptEqEditor(const EqEditorSnapshot& snapshot);
    struct PendingRoomCommit {
        QString candidateProfileId;
        QString name;  // trimmed
        std::optional<QString> replacedProfileId;
        quint64 endpointGeneration = 0;
        quint64 clearGeneration = 0;
    };
    bool isCurrent(const PendingRoomCommit& commit) const;
    QCoro::Task<bool> verifyRoomCommit(PendingRoomCommit commit);
    QCoro::Task<ApiResult<SoundProcessingStatus>> cleanupStep(QString step,
                                                              QCoro::Task<ApiResult<SoundProcessingStatus>> completion);
    bool acceptReport(const QJsonObject& report, const QString& profileId);
    using EqWrite = std::function<QCoro::Task<ApiResult<EqEditorSnapshot>>()>;
    QCoro::Task<bool> queueEqEditorWrite(EqEditorMode mode, EqWrite write,
                                         std::optional<quint64> endpointGeneration = std::nullopt);

    SoundProcessingApi& m_api;
    Clock& m_clock;
    SoundProcessingState m_state;
    QList<RoomCorrectionProfileSummary> m_roomProfiles;
    std::optional<RoomCorrectionProfileSummary> m_roomCandidate;
    int m_maxProfiles = kDefaultMaxProfiles;
    std::optional<QJsonObject> m_roomReport;
    std::optional<PendingRoomCommit> m_pendingCommit;
    bool m_commitInProgress = false;
    int m_cleanupsInFlight = 0;
    SerialTaskQueue m_toneWrites;
    int m_toneWritesInFlight = 0;
    quint64 m_toneWriteGeneration = 0;
    quint64 m_clearGeneration = 0;
    QHash<int, EqEditorSnapshot> m_eqEditors;  // by the mode the player named
    QHash<int, quint64> m_eqWriteGeneration;
    QHash<int, int> m_eqWritesInFlight;
    SerialTaskQueue m_eqWrites;
    int m_version = 0;
    // The connection last refreshed for: its address and generation.
    QString m_followedAddress;
    quint64 m_followedGeneration = 0;
};
