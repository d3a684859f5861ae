#pragma once
#include "core/result/outcome.h"
#include "app_export.h"
#include "core/async/cancel_token.h"
#include "core/result/expected.h"
#include "data/models/device/service_info.h"
#include "data/models/library/music_model.h"
#include "data/models/streaming/third_party_music_info.h"
#include "data/services/session/network_diagnostic_service.h"
#include <QCoroTask>
#include <QJsonObject>
#include <QList>
#include <QVariant>
#include <optional>

class S;

// What the Devices screens ask of the app, in small pieces. The root's
// adapter (AppDevicesGateway) implements them over the real services; tests
// implement them with fakes. Change notifications come through
// DevicesServices' signals.

// Players seen on the LAN and the scan leases that keep mDNS running.
class APP_EXPORT DeviceDiscoveryGateway {
public:
    virtual ~DeviceDiscoveryGateway() = default;
    virtual QList<ServiceInfo> discovered() const = 0;
    virtual bool isScanning() const = 0;
    // A scan lease, or none when no scan could be started or claimed.
    virtual QCoro::Task<std::optional<qint64>> startScan(QString reason) = 0;
    virtual void stopScan(QString reason, qint64 lease) = 0;
    // A player put into standby counts as offline for a while, whatever answers at its address.
    virtual bool isHeldOffline(const ServiceInfo&) const { return false; }
    // Keeps automatic connects away while the user picks a player by hand.
    virtual int acquireSelectionLease() = 0;
    virtual void releaseSelectionLease(int lease) = 0;
};

// The link to the current player: who it is, whether it answers, and the
// connects, switches and checks the screens start.
class APP_EXPORT DeviceConnectionGateway {
public:
    virtual ~DeviceConnectionGateway() = default;
    virtual std::optional<ServiceInfo> currentDevice() const = 0;
    // No connect runs, the player is reachable and its HTTP main link is up.
    virtual bool currentOnline() const = 0;
    // A connect or a device switch runs.
    virtual bool sessionBusy() const = 0;
    // Another manual connect or a device switch runs (an automatic connect does not count).
    virtual bool manualConnectBusy() const = 0;
    virtual QCoro::Task<bool> connectDevice(ServiceInfo device, CancelToken handle) = 0;
    virtual QCoro::Task<bool> connectAddress(QString address, CancelToken handle) = 0;
    virtual QCoro::Task<bool> switchToDevice(ServiceInfo device) = 0;
    virtual QCoro::Task<> disconnect() = 0;
    // The player's power commands: restart over the realtime link, standby
    // over HTTP; true when the player took it.
    virtual QCoro::Task<bool> restartDevice(ServiceInfo device) = 0;
    virtual QCoro::Task<bool> standbyDevice(ServiceInfo device) = 0;
    // The session's diagnostic text, else its last error; and the sheet's text for it.
    virtual QString failureReason() const = 0;
    // `sheetRetries`: the Reconnects already pressed on the failure sheet.
    virtual QString describeFailure(const QString& reason, int sheetRetries) const = 0;
    // This computer's LAN address, when it has one.
    virtual std::optional<QString> localAddress() const = 0;
    // Whether a player on loopback counts as on this computer's network:
    // only where the local address lookup says so (tests' loopback players).
    virtual bool loopbackIsLan() const { return false; }
    // Whether a device answers now; the current device runs the session's own
    // check, and a player the session holds offline after a standby does not.
    virtual QCoro::Task<bool> probe(ServiceInfo device, bool isCurrent, std::optional<QString> localAddress) = 0;
    virtual QCoro::Task<QList<NetworkDiagnosticResult>> diagnose(ServiceInfo device) = 0;
};

// What is remembered about devices: saved players, the last connected one,
// the configured DACs and the first-run page.
class APP_EXPORT DeviceListStore {
public:
    virtual ~DeviceListStore() = default;
    virtual QList<QJsonObject> savedDevices() const = 0;
    virtual bool saveSavedDevices(const QList<QJsonObject>& list) = 0;
    virtual std::optional<QJsonObject> lastConnected() const = 0;
    virtual void saveLastConnected(const QJsonObject& device) = 0;
    virtual void clearLastConnected() = 0;
    // The configured DAC records, or why the store could not be read.
    virtual Expected<QList<QJsonObject>, QString> configuredDacs() const = 0;
    // The network name stored with the DAC; invalid when none.
    virtual QVariant storedDacSsid(const ServiceInfo& entry) const = 0;
    virtual bool hasSeenAddInitial() const = 0;
    virtual void markAddInitialSeen() = 0;
};

// The DAC service: its connection, connect, disconnect and removal, and what
// the Wi-Fi check before a reconnect reads.
class APP_EXPORT DacGateway {
public:
    virtual ~DacGateway() = default;
    virtual bool connectedTo(const ServiceInfo& entry) const = 0;
    virtual bool connecting() const = 0;
    virtual QCoro::Task<bool> connect(ServiceInfo entry) = 0;
    virtual QCoro::Task<> disconnect(ServiceInfo entry) = 0;
    // Ends the session of whichever DAC is connected; nothing when none is.
    virtual QCoro::Task<> disconnectCurrent() = 0;
    virtual QCoro::Task<Outcome<>> remove(ServiceInfo entry) = 0;
    virtual QString errorText() const = 0;
    // This computer is on a LAN (Wi-Fi or Ethernet); the current Wi-Fi name, none when unknown.
    virtual bool lanActive() const = 0;
    virtual QCoro::Task<std::optional<QString>> wifiName() = 0;
};

// What the connected card's strip shows: the playing track and its cover.
class APP_EXPORT NowPlayingSource {
public:
    virtual ~NowPlayingSource() = default;
    virtual std::optional<MusicModel> localTrack() const = 0;
    virtual std::optional<ThirdPartyMusicInfo> remoteTrack() const = 0;
    virtual QString deviceCoverUrl(const QString& coverArt) const = 0;
    // The current player's raw volume as text; empty while unknown.
    virtual QString currentVolume() const = 0;
    // Its volume limit (dB, as text; empty: none) and whether volumes show as the raw number.
    virtual QString maxVolumeLimit() const { return {}; }
    virtual bool linearVolume() const { return false; }
};

// Texts in the user's language and the toasts that report outcomes.
class APP_EXPORT ScreenFeedback {
public:
    virtual ~ScreenFeedback() = default;
    virtual S catalogue() const = 0;
    // Shown after `delayMs` for the default time.
    virtual void toast(const QString& text, qint64 delayMs = 0) = 0;
    // Shown now for `durationMs`.
    virtual void toastFor(const QString& text, qint64 durationMs) = 0;
};
