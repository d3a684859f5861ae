/*
 * Runs the second half of a DAC's set-up as one coroutine with a Bluetooth phase and a LAN phase.
 * Both entry points set m_connecting before they launch it, which keeps a second run from
 * starting. m_linkReleased and m_ipAddress outlive a failed run, so the next one can skip the
 * Bluetooth phase and still know the address. A run ends in failed or succeeded, unless the
 * controller is destroyed first, in which case it stops silently.
 */
#include "presentation/screens/dac_setup/wifi_password_controller.h"
#include "core/async/detached_task.h"
#include "data/services/ble/fsapi_service.h"
#include "presentation/screens/dac_setup/ble_setup_error_text.h"
#include "presentation/screens/dac_setup/dac_setup_hand_over.h"
#include <QPointer>

WifiPasswordController::WifiPasswordController(FsapiService& service, DacSetupHandOver& handOver, BleDevice device,
                                               QString ssid, QString deviceModel, S catalogue, QObject* parent)
    : QObject(parent),
      m_service(service),
      m_handOver(handOver),
      m_device(std::move(device)),
      m_ssid(std::move(ssid)),
      m_deviceModel(std::move(deviceModel)),
      m_s(std::move(catalogue)) {}

WifiPasswordController::~WifiPasswordController() = default;

void WifiPasswordController::setConnecting(bool connecting) {
    if (m_connecting == connecting) return;
    m_connecting = connecting;
    emit connectingChanged();
}

void WifiPasswordController::fail(const QString& message) {
    // Cleared before failed is emitted, so a handler of that signal can start another attempt at
    // once.
    setConnecting(false);
    emit failed(message);
}

void WifiPasswordController::connectWifi(const QString& passphrase) {
    if (m_connecting) return;
    // Blank is judged on the trimmed text; blanks inside or around a WPA
    // passphrase are part of it, so it is written as typed.
    if (passphrase.trimmed().isEmpty()) {
        emit passphraseRequired();
        return;
    }
    setConnecting(true);
    Async::startDetached(run(passphrase), "set up the DAC's Wi-Fi");
}

void WifiPasswordController::connectOpenNetwork() {
    if (m_connecting) return;
    setConnecting(true);
    Async::startDetached(run(QString()), "set up the DAC's open Wi-Fi");
}

QCoro::Task<> WifiPasswordController::run(QString passphrase) {
    QPointer<WifiPasswordController> self(this);
    // Captures this without a guard, so it may be called only after the check of self that follows
    // a co_await.
    const auto failWith = [this](const BleSetupError& error) {
        fail(m_s.networkConfigFailed() + QStringLiteral(": ") + BleSetupErrorText::localize(error, m_s));
    };
    // A failure before the flag is set repeats the whole Bluetooth phase on the next attempt.
    // After it, the passphrase passed in is no longer used.
    if (!m_linkReleased) {
        const auto configured = co_await m_service.configureWifiNetwork(m_ssid, passphrase);
        if (!self) co_return;
        if (!configured) {
            failWith(configured.error());
            co_return;
        }
        const bool joined = co_await m_service.waitForWifiConnection();
        if (!self) co_return;
        if (!joined) {
            fail(m_s.connectionFailed());
            co_return;
        }
        // No address is not a failure here: the LAN search below may still find the DAC by its
        // Bluetooth name.
        m_ipAddress = co_await m_service.waitForDeviceIP();
        if (!self) co_return;
        const auto left = co_await m_service.exitSetupMode();
        if (!self) co_return;
        if (!left) {
            failWith(left.error());
            co_return;
        }
        co_await m_service.disconnect();
        if (!self) co_return;
        m_linkReleased = true;
    }
    const auto ready = co_await m_handOver.waitUntilReady(m_ipAddress, m_device.platformName);
    if (!self) co_return;
    // The host that answered on the LAN is preferred over the address reported over Bluetooth.
    // Without an answer, port and scheme stay unset and the reported address, if there is one, is
    // used.
    const auto address = co_await m_handOver.registerDac(
        m_device, ready ? std::optional<QString>(ready->host) : m_ipAddress, m_deviceModel,
        ready ? std::optional<int>(ready->port) : std::nullopt, ready ? std::optional<QString>(ready->scheme) : std::nullopt,
        m_ssid);
    if (!self) co_return;
    if (!address) {
        // Tells two cases apart: the DAC reported an address but was not registered, or no address
        // was ever reported.
        fail(m_ipAddress ? m_s.deviceConnectedWifiSaveFailed() : m_s.deviceConnectedWifiNoIp());
        co_return;
    }
    co_await m_handOver.reloadConfiguredDacs();
    if (!self) co_return;
    co_await m_handOver.releaseConnectedPlayer();
    if (!self) co_return;
    const auto connected = co_await m_handOver.connectRegisteredDac();
    if (!self) co_return;
    if (!connected) {
        fail(connected.error().message.isEmpty() ? m_s.connectionFailed() : connected.error().message);
        co_return;
    }
    // m_connecting stays true after success, so later connect calls on this controller do nothing.
    emit succeeded(*address);
}
#include "moc_wifi_password_controller.cpp"
