#pragma once
#include "app_export.h"
#include "features/room_correction/application/room_correction_design_runner.h"
#include "features/room_correction/data/room_measurement_input.h"
#include "features/room_correction/dsp/microphone_calibration.h"
#include <QCoroTask>
#include <QList>
#include <QObject>
#include <optional>
#include <qqmlregistration.h>

class Clock;
class QJSEngine;
class QQmlEngine;
class RoomMeasurementRecorderBackend;

// The positions measured before the user left the wizard; the next wizard
// resumes from them.
struct RoomMeasurementDraft {
    QString channelMode;
    int completedPositions = 0;  // 1 or 2
    QList<RoomMeasurementCapture> leftCaptures;
    QList<RoomMeasurementCapture> rightCaptures;
    QList<RoomMeasurementInput> inputs;
    RoomMeasurementInput selectedInput;
    std::optional<MicrophoneCalibration> calibration;
};

// What every measurement wizard shares and what outlives one: the computer's
// recorder, the clock, how designs run, the microphone permission and the
// one draft slot. The root builds one over Qt Multimedia and the app clock.
class APP_EXPORT RoomMeasurementServices : public QObject {
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON

public:
    RoomMeasurementServices(Clock& clock, RoomMeasurementRecorderBackend& recorder, QObject* parent = nullptr);
    static RoomMeasurementServices* create(QQmlEngine*, QJSEngine*);

    Clock& clock() const { return *m_clock; }
    RoomMeasurementRecorderBackend& recorder() const { return *m_recorder; }
    const RoomCorrectionDesignRunner::Settings& designSettings() const { return m_designSettings; }

    // Desktop Qt has no permission prompt: access is granted.
    virtual QCoro::Task<bool> requestMicrophonePermission();

    std::optional<RoomMeasurementDraft> takeDraft() { return std::exchange(m_draft, std::nullopt); }
    void storeDraft(std::optional<RoomMeasurementDraft> draft) { m_draft = std::move(draft); }
    bool hasDraft() const { return m_draft.has_value(); }

private:
    // Tests measure through a fake room, on their own clock and designer.
    friend struct RoomMeasurementServicesTestAccess;

    Clock* m_clock;
    RoomMeasurementRecorderBackend* m_recorder;
    RoomCorrectionDesignRunner::Settings m_designSettings;
    std::optional<RoomMeasurementDraft> m_draft;
};
