/*
 * Puts six interfaces on one object, so a step taken through one shows in the answers of the same
 * world: disconnecting empties what currentDevice() returns, and removing a DAC shortens what
 * configuredDacs() returns. Queries hand back the fields as they stand, while commands such as
 * connectDevice() log their argument and answer with a preset field. The coroutines finish without
 * suspending, so a busy state is seen only when a test sets its flag. services() passes pointers
 * to this object, which must therefore outlive the services built on it.
 */
#pragma once
#include "app_localizations.h"
#include "presentation/screens/devices/device_screen_gateways.h"
#include "presentation/screens/devices/devices_services.h"
#include <QSet>
#include <QStringList>
#include <memory>

// The Devices screens' world as plain fields: saved players, a session,
// DACs, the playing track and the toasts shown. A test sets the fields, reads
// what was asked, and overrides a method where it scripts more than a value.
class FakeDevicesGateway : public DeviceDiscoveryGateway,
                           public DeviceConnectionGateway,
                           public DeviceListStore,
                           public DacGateway,
                           public NowPlayingSource,
                           public ScreenFeedback {
public:
    // Discovery
    QList<ServiceInfo> discoveredDevices;
    bool scanning = false;
    // Each successful scan start returns this same number. Set it to nullopt to have startScan()
    // refused, which also leaves `scanning` false.
    std::optional<qint64> scanLease = 7;
    int scanStarts = 0;
    QStringList scanStops;
    int selectionLeases = 0;
    QList<int> releasedSelectionLeases;
    // Connection
    std::optional<ServiceInfo> current;
    bool playerOnline = false;
    bool busy = false;
    // One answer shared by connectDevice(), connectAddress() and switchToDevice(). It starts as
    // false, so a test has to ask for success.
    bool connectAnswer = false;
    QList<ServiceInfo> connects;
    QStringList addressConnects;
    QList<ServiceInfo> switches;
    int disconnects = 0;
    QStringList powerCommands;  // "restart:<name>" or "standby:<name>"
    bool powerAccepted = true;
    QString failure;
    std::optional<QString> local = QStringLiteral("10.0.0.100");
    QSet<QString> reachable;  // names that answer a probe
    QStringList probed;
    QList<NetworkDiagnosticResult> diagnosis;
    // Store
    QList<QJsonObject> saved;
    std::optional<QJsonObject> last;
    QList<QJsonObject> dacs;
    std::optional<QString> dacStoreError;
    QVariant storedSsid;
    bool seenAddInitial = false;
    // DAC
    QString connectedDac;  // address of the DAC the service is connected to
    bool dacBusy = false;
    bool dacConnectSucceeds = true;
    QString dacError;
    QStringList dacConnects, dacDisconnects, dacRemovals;
    bool lan = true;
    std::optional<QString> wifi;
    // Now playing
    std::optional<MusicModel> local_track;
    std::optional<ThirdPartyMusicInfo> remote_track;
    QString volume;
    // Feedback
    QString language = QStringLiteral("en");  // empty: the catalogue's defaults
    QStringList toasts;
    QList<qint64> toastTimes;  // the delay or duration each toast was given

    // The services object over this world; `multiRoom`, `dacProvider` and the sheet are optional.
    std::unique_ptr<DevicesServices> services(Clock& clock, DevicesServices::Parts extra = {}) {
        // These six parts are overwritten whatever the caller put in `extra`; its other members
        // pass through unchanged.
        extra.discovery = this;
        extra.connection = this;
        extra.store = this;
        extra.dac = this;
        extra.nowPlaying = this;
        extra.feedback = this;
        return std::make_unique<DevicesServices>(extra, clock);
    }

    QList<ServiceInfo> discovered() const override { return discoveredDevices; }
    bool isScanning() const override { return scanning; }
    QCoro::Task<std::optional<qint64>> startScan(QString) override {
        // Counts attempts, so a refused start is included.
        ++scanStarts;
        scanning = bool(scanLease);
        co_return scanLease;
    }
    void stopScan(QString reason, qint64 lease) override {
        // The lease is logged but not compared with `scanLease`: a stop with any lease ends the
        // scan. Stopping with reason "closed" and lease 7 logs "closed:7".
        scanning = false;
        scanStops << reason + ":" + QString::number(lease);
    }
    // Leases run 1, 2, 3 and so on. Releasing one does not lower the counter, so a number is not
    // handed out twice, and a test can match each release to its acquisition.
    int acquireSelectionLease() override { return ++selectionLeases; }
    void releaseSelectionLease(int lease) override { releasedSelectionLeases << lease; }

    std::optional<ServiceInfo> currentDevice() const override { return current; }
    // Without a current device the answer is false, even when `playerOnline` is set.
    bool currentOnline() const override { return current && playerOnline; }
    bool sessionBusy() const override { return busy; }
    bool manualConnectBusy() const override { return busy; }
    QCoro::Task<bool> connectDevice(ServiceInfo device, CancelToken) override {
        // A true answer does not change `current` or `playerOnline`; a test that expects the
        // device to become current sets those itself.
        connects << device;
        co_return connectAnswer;
    }
    QCoro::Task<bool> connectAddress(QString address, CancelToken) override {
        addressConnects << address;
        co_return connectAnswer;
    }
    QCoro::Task<bool> switchToDevice(ServiceInfo device) override {
        switches << device;
        co_return connectAnswer;
    }
    QCoro::Task<> disconnect() override {
        ++disconnects;
        // `last` is kept, so the last connected device is still known after a disconnect. The
        // counter rises even when there was no device.
        current.reset();
        co_return;
    }
    QCoro::Task<bool> restartDevice(ServiceInfo device) override {
        powerCommands << "restart:" + device.name;
        co_return powerAccepted;
    }
    QCoro::Task<bool> standbyDevice(ServiceInfo device) override {
        powerCommands << "standby:" + device.name;
        co_return powerAccepted;
    }
    QString failureReason() const override { return failure; }
    // The sheet's count shows, so a test sees it rise.
    QString describeFailure(const QString& reason, int sheetRetries) const override {
        // arg() applies to the literal alone, before the reason is put in front, so a percent sign
        // in the reason is left as it is. With `sheetRetries` 2 the text ends in "Retry count:
        // 2/3".
        return reason + QStringLiteral("\nRetry count: %1/3").arg(sheetRetries);
    }
    std::optional<QString> localAddress() const override { return local; }
    QCoro::Task<bool> probe(ServiceInfo device, bool, std::optional<QString>) override {
        // Logged whether or not the device answers. The result depends on the name alone; the
        // other two arguments are ignored.
        probed << device.name;
        co_return reachable.contains(device.name);
    }
    QCoro::Task<QList<NetworkDiagnosticResult>> diagnose(ServiceInfo) override { co_return diagnosis; }

    QList<QJsonObject> savedDevices() const override { return saved; }
    bool saveSavedDevices(const QList<QJsonObject>& list) override {
        // Replaces the whole list, so a caller has to pass the entries it wants to keep as well.
        saved = list;
        return true;
    }
    std::optional<QJsonObject> lastConnected() const override { return last; }
    void saveLastConnected(const QJsonObject& device) override { last = device; }
    void clearLastConnected() override { last.reset(); }
    Expected<QList<QJsonObject>, QString> configuredDacs() const override {
        // A set error hides `dacs` entirely, and an error that is an empty string counts too,
        // since only the optional is tested.
        if (dacStoreError) return Expected<QList<QJsonObject>, QString>::failure(*dacStoreError);
        return Expected<QList<QJsonObject>, QString>::success(dacs);
    }
    QVariant storedDacSsid(const ServiceInfo&) const override { return storedSsid; }
    bool hasSeenAddInitial() const override { return seenAddInitial; }
    void markAddInitialSeen() override { seenAddInitial = true; }

    bool connectedTo(const ServiceInfo& entry) const override {
        // The empty check matters when no DAC is connected: an entry without an address would
        // otherwise equal the empty `connectedDac` and look connected.
        return !connectedDac.isEmpty() && entry.address == connectedDac;
    }
    bool connecting() const override { return dacBusy; }
    QCoro::Task<bool> connect(ServiceInfo entry) override {
        dacConnects << entry.address;
        // A failed attempt leaves the earlier connection in place, though the attempt is still
        // logged.
        if (dacConnectSucceeds) connectedDac = entry.address;
        co_return dacConnectSucceeds;
    }
    QCoro::Task<> disconnect(ServiceInfo entry) override {
        dacDisconnects << entry.address;
        // Disconnecting some other DAC is logged but does not end the present connection.
        if (entry.address == connectedDac) connectedDac.clear();
        co_return;
    }
    QCoro::Task<> disconnectCurrent() override {
        // exchange() reads the address and clears it in one step, so the log gets the old value.
        // With nothing connected, nothing is logged.
        if (!connectedDac.isEmpty()) dacDisconnects << std::exchange(connectedDac, QString());
        co_return;
    }
    QCoro::Task<Outcome<>> remove(ServiceInfo entry) override {
        dacRemovals << entry.address;
        // Drops every record with this address, so duplicates go together. `connectedDac` is not
        // touched: connectedTo() stays true for a removed DAC until a disconnect.
        dacs.removeIf([&entry](const QJsonObject& r) { return r.value("address").toString() == entry.address; });
        co_return Outcome<>();
    }
    QString errorText() const override { return dacError; }
    bool lanActive() const override { return lan; }
    QCoro::Task<std::optional<QString>> wifiName() override { co_return wifi; }

    std::optional<MusicModel> localTrack() const override { return local_track; }
    std::optional<ThirdPartyMusicInfo> remoteTrack() const override { return remote_track; }
    QString deviceCoverUrl(const QString&) const override { return {}; }
    QString currentVolume() const override { return volume; }

    S catalogue() const override { return language.isEmpty() ? S() : lookupS(language); }
    void toast(const QString& text, qint64 delayMs = 0) override {
        toasts << text;
        // Both toast methods append to both lists, so the same index belongs to the same toast.
        // Here the number is a delay; from toastFor() it is a duration.
        toastTimes << delayMs;
    }
    void toastFor(const QString& text, qint64 durationMs) override {
        toasts << text;
        toastTimes << durationMs;
    }
};
