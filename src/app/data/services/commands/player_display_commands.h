#pragma once
#include "app_export.h"
#include "core/result/outcome.h"
#include "core/async/cancel_token.h"
#include "data/models/device/vu_display_device_binding.h"
#include "data/models/playback/device_player_display_mode.h"
#include "data/models/playback/player_display_command_result.h"
#include "data/models/playback/player_display_result.h"
#include "data/models/playback/vu_display_styles_result.h"
#include <QCoroTask>
#include <QObject>
#include <memory>
#include <optional>

class AsyncLatch;
class DeviceCommandTransport;
class RemoteKeyCommands;

// What the player's own screen shows. Display commands run strictly one
// after another; each re-checks after every wait that the device it started
// for is still current on the same connection. Leaving an art-lyrics page on
// a device without the transient art-lyrics feature wakes it with Back first.
class APP_EXPORT PlayerDisplayCommands : public QObject {
    Q_OBJECT
public:
    static constexpr qint64 kBackKeySettleMs = 150;
    static constexpr qint64 kStyleCapabilityTimeoutMs = 3'000;
    static constexpr qint64 kVuDeadlineMs = 8'000;

    PlayerDisplayCommands(DeviceCommandTransport& transport, RemoteKeyCommands& keys, QObject* parent = nullptr);

    QCoro::Task<Outcome<>> showDevicePlayerDisplay(DevicePlayerDisplayMode mode);
    QCoro::Task<PlayerDisplayResult> showDevicePlayerDisplayResult(DevicePlayerDisplayMode mode);
    // For the player styles only.
    QCoro::Task<PlayerDisplayCommandResult> showDevicePlayerDisplayCommand(DevicePlayerDisplayMode mode);

    std::optional<VuDisplayDeviceBinding> captureVuDisplayDeviceBinding() const;
    bool isVuDisplayDeviceBindingCurrent(const VuDisplayDeviceBinding& binding) const;
    QCoro::Task<VuDisplayStylesResult> fetchDeviceVuDisplayStyles(VuDisplayDeviceBinding binding, CancelToken token);
    // Answers within 8 s of the call, queue time included: a request still
    // queued then fails "DEVICE_BUSY" and is never sent.
    QCoro::Task<PlayerDisplayCommandResult> showDeviceVuDisplayCommand(QString styleId, VuDisplayDeviceBinding binding,
                                                                        CancelToken token);

    std::optional<DevicePlayerDisplayMode> lastPlayerDisplayMode() const { return m_lastPlayerDisplayMode; }

private:
    // Waits for the previous display command; the returned latch is opened
    // when this one ends.
    struct ChainTurn;
    QCoro::Task<std::shared_ptr<ChainTurn>> waitForTurn();
    QCoro::Task<PlayerDisplayResult> showDevicePlayerDisplaySerially(DevicePlayerDisplayMode mode,
                                                                     quint64 generation, QString address);
    QCoro::Task<PlayerDisplayCommandResult> runPlayerStyleCommand(DevicePlayerDisplayMode mode, quint64 generation,
                                                                  QString address);
    bool isStillValid(const QString& address, quint64 generation) const;

    DeviceCommandTransport& m_transport;
    RemoteKeyCommands& m_keys;
    std::shared_ptr<AsyncLatch> m_chainTail;
    std::optional<DevicePlayerDisplayMode> m_lastPlayerDisplayMode;
};
