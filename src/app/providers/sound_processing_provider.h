#pragma once
#include "app_export.h"
#include "core/async/serial_task_queue.h"
#include "data/models/sound/room_correction_profile_summary.h"
#include "data/models/sound/sound_processing_state.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class CurrentDeviceSource;
class QJSEngine;
class QQmlEngine;
class SoundProcessingApi;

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

signals:
    void changed();

private:
    void notify();
    void replaceState(const QJsonObject& reply);
    bool accept(const std::optional<QJsonObject>& reply);
    void takeStatusRead(const QJsonObject& reply, quint64 toneGeneration, bool toneWritesWereInFlight);

    SoundProcessingApi& m_api;
    Clock& m_clock;
    SoundProcessingState m_state;
    QList<RoomCorrectionProfileSummary> m_roomProfiles;
    std::optional<RoomCorrectionProfileSummary> m_roomCandidate;
    int m_maxProfiles = kDefaultMaxProfiles;
    SerialTaskQueue m_toneWrites;
    int m_toneWritesInFlight = 0;
    quint64 m_toneWriteGeneration = 0;
    quint64 m_clearGeneration = 0;
    int m_version = 0;
    // The connection last refreshed for: its address and generation.
    QString m_followedAddress;
    quint64 m_followedGeneration = 0;
};
