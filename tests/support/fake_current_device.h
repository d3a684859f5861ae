/*
 * Public fields hold the whole session: `device` supplies identity and capabilities, while `link`
 * alone decides the reachability answers. setPlayer(), clearPlayer() and move() change them and
 * then emit, which is how observers hear of it. Writing a field directly changes what the getters
 * return but notifies nobody.
 */
#pragma once
#include "data/services/session/current_device_source.h"
#include <QObject>

// The session as its readers see it: one player whose link the test moves.
// What a reader asks beyond the published value answers from the fields below.
class FakeCurrentDevice : public QObject, public CurrentDeviceSource {
    Q_OBJECT
public:
    CurrentDevice device;
    // Independent of `device`: the link reads as online even before a player is set.
    DeviceLinkState link = DeviceLinkState::online;
    // The player's own record; empty: one built from `device`.
    std::optional<ServiceInfo> record;
    // Not derived from `link`; move() leaves it alone, so a test sets both when both should
    // change.
    bool websocketConnected = false;
    QString error;
    // The answer to a capability probe when `device` carries no capabilities of its own.
    ServiceCapabilitiesProbeResult probe;
    int capabilityResolutions = 0;  // how often a reader asked for the capabilities

    CurrentDevice currentDeviceValue() const override { return device; }
    QString currentDeviceAddress() const override { return device.address; }
    bool hasCurrentDevice() const override { return device.isSet(); }
    QString currentDeviceName() const override { return device.name; }
    std::optional<ServiceInfo> currentDevice() const override {
        // A scripted record wins even when no device is set. Without either, the empty record
        // itself is the "no player" answer.
        if (record || !device.isSet()) return record;
        ServiceInfo info;
        info.name = device.name;
        info.address = device.address;
        info.port = device.port;
        info.sn = device.serial;
        return info;
    }
    // Built from `device` alone; a scripted `record` does not affect it.
    std::optional<DeviceEndpointIdentity> currentDeviceEndpointIdentity() const override {
        if (!device.isSet()) return std::nullopt;
        return DeviceEndpointIdentity(QStringLiteral("mdns"), device.address, device.port, device.serial);
    }
    quint64 connectionGeneration() const override { return device.generation; }
    // Serial "S1" at generation 3 gives "<address>|S1|3", and a missing serial leaves its place
    // empty, as in "<address>||3". A new generation therefore changes the context even for the
    // same player.
    QString connectionHealthContext() const override {
        return device.address + u'|' + device.serial.value_or(QString()) + u'|' + QString::number(device.generation);
    }
    // Qt drops the connection when `context` is destroyed. The callback runs on later changes
    // only, not for the value current at the time of subscribing.
    QMetaObject::Connection observeCurrentDevice(QObject* context, std::function<void()> onChange) override {
        return connect(this, &FakeCurrentDevice::changed, context, std::move(onChange));
    }
    // Fires from clearPlayer() only; a move() to another link state counts as a change, not as a
    // disconnection.
    QMetaObject::Connection observeDeviceDisconnected(QObject* context, std::function<void()> onDisconnect) override {
        return connect(this, &FakeCurrentDevice::disconnected, context, std::move(onDisconnect));
    }

    DeviceLinkState linkState() const override { return link; }
    bool isConnecting() const override { return link == DeviceLinkState::connecting; }
    bool isSwitchingDevice() const override { return link == DeviceLinkState::switching; }
    // An unavailable player still counts as reachable, though it is neither healthy nor online
    // over HTTP.
    bool isReachable() const override { return link == DeviceLinkState::online || link == DeviceLinkState::unavailable; }
    bool isHttpMainOnline() const override { return link == DeviceLinkState::online; }
    bool isCurrentDeviceHealthy() const override { return link == DeviceLinkState::online; }
    bool isWebSocketConnected() const override { return websocketConnected; }
    QString errorMessage() const override { return error; }
    QString connectionDiagnosticMessage() const override { return {}; }

    std::optional<DeviceStatusMessageData> linkStatusMessage() const override { return std::nullopt; }
    WebSocketConnectionStatus webSocketStatus() const override {
        return websocketConnected ? WebSocketConnectionStatus::connected : WebSocketConnectionStatus::disconnected;
    }
    int webSocketReconnectAttempts() const override { return 0; }
    int webSocketMaxReconnectAttempts() const override { return 0; }
    bool isRealtimeSessionRequested() const override { return false; }
    bool isHeartbeatInFlight() const override { return false; }
    bool isAutomaticHttpConnectionActive() const override { return false; }
    bool hasConfirmedHttpMainFailure() const override { return false; }
    QString connectionHealthDiagnosticSummary() const override { return {}; }

    std::optional<ServiceCapabilities> serviceCapabilities() const override { return device.capabilities; }
    ServiceCapabilitiesProbeResult serviceCapabilitiesProbeResult() const override { return probe; }
    bool isServiceCapabilitiesLoadInFlight() const override { return false; }
    // Each call is counted, whatever the argument. Capabilities on the device take precedence over
    // `probe`.
    QCoro::Task<ServiceCapabilitiesProbeResult> resolveServiceCapabilities(bool) override {
        ++capabilityResolutions;
        co_return device.capabilities ? ServiceCapabilitiesProbeResult::available(*device.capabilities) : probe;
    }
    // Refers into `device`, so a held reference shows later changes to that field.
    const std::optional<NowPlayingSnapshot>& nowPlayingV2Snapshot() const override { return device.nowPlayingV2; }

    // Makes a player current as the session does: a new endpoint every time.
    void setPlayer(const QString& name, const QString& address, int port, const QString& serial = {}) {
        device.name = name;
        device.address = address;
        device.port = port;
        // An empty serial is stored as none, so readers see a missing serial and not a blank one.
        device.serial = serial.isEmpty() ? std::nullopt : std::optional<QString>(serial);
        ++device.endpointGeneration;
        emit changed();
    }
    // The record is dropped as well, since currentDevice() would otherwise go on answering with
    // it. Both signals come after the fields are emptied, `changed` first; `link` keeps its value.
    void clearPlayer() {
        device.name.clear();
        device.address.clear();
        device.port = 0;
        device.serial.reset();
        record.reset();
        ++device.endpointGeneration;
        emit changed();
        emit disconnected();
    }
    // Link and generation are both set before the one signal, so no observer sees a new link with
    // an old generation. It is emitted even when neither differs.
    void move(DeviceLinkState next, quint64 generation) {
        link = next;
        device.generation = generation;
        emit changed();
    }
signals:
    void changed();
    void disconnected();
};
