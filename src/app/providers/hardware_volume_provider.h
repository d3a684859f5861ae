#pragma once
#include "app_export.h"
#include "domain/device/hardware_volume_policy.h"
#include <QObject>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>

class Clock;
class ClockTimer;
class HardwareVolumeInputs;
class MethodChannel;

// Lets the computer's volume keys change the player's volume. It asks the key
// bridge (over its method channel) to take the keys only while the player is
// online and its volume known and adjustable, or for the first 5 s while that
// is still loading; a key is applied only when the player was ready both when
// it was pressed and now. Otherwise the user is told the volume is loading,
// at most once every 2 s.
class APP_EXPORT HardwareVolumeProvider : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kLoadingGraceMs = 5'000;
    static constexpr qint64 kFeedbackGapMs = 2'000;
    static constexpr const char* kChannel = "com.vessany.devicecontrol/hardware_volume";

    HardwareVolumeProvider(HardwareVolumeInputs& inputs, MethodChannel& channel, Clock& clock,
                           QObject* parent = nullptr);
    ~HardwareVolumeProvider() override;

    bool isHandlingEnabled() const;
    bool isAdjustmentReady() const;
    HardwareVolumeReadiness readiness() const;
    // One key step on the player; true when a change was sent.
    bool adjustConnectedDeviceVolume(int step);
    // The application came to the front (true) or left it.
    void setAppResumed(bool resumed);
    // A call of the key bridge: "onHardwareVolumeChanged" or "onHardwareVolumeDiagnostic".
    void handlePlatformCall(const QString& method, const QVariant& arguments);

signals:
    // Show "loading device volume" briefly.
    void loadingFeedbackRequested();
    void handlingChanged();

private:
    void reevaluate();
    void syncLoadingGraceTimer();
    void refreshVolumeReadiness();
    void showLoadingFeedback();
    bool hasInterceptionContext() const;

    HardwareVolumeInputs& m_inputs;
    MethodChannel& m_channel;
    Clock& m_clock;
    bool m_appResumed = true;
    bool m_graceExpired = false;
    std::optional<std::pair<bool, bool>> m_lastSent;
    std::unique_ptr<ClockTimer> m_graceTimer;
    bool m_refreshPending = false;
    std::optional<qint64> m_lastFeedbackMs;
};
