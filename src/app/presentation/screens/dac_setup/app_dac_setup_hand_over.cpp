/*
 * Carries a newly set up DAC through the last steps to a live connection, passing each step on to
 * a service, the DAC provider or the players' session. The one state kept between steps is the
 * registered device: registerDac() stores it and connectRegisteredDac() connects to it, so
 * registration has to come first.
 */
#include "presentation/screens/dac_setup/app_dac_setup_hand_over.h"
#include <utility>
#include "data/services/session/current_device_commands.h"
#include "data/services/session/current_device_source.h"
#include "providers/dac_device_provider.h"

AppDacSetupHandOver::AppDacSetupHandOver(const DacWifiFsapiReadyService& ready, const DacSetupDeviceRegistrar& registrar,
                                         DacDeviceProvider& dac, CurrentDeviceSource& session,
                                         CurrentDeviceCommands& sessionCommands)
    : m_ready(ready), m_registrar(registrar), m_dac(dac), m_session(session), m_sessionCommands(sessionCommands) {}

QCoro::Task<std::optional<DacSetupHandOver::Ready>> AppDacSetupHandOver::waitUntilReady(std::optional<QString> ipAddress,
                                                                                        QString bleName) {
    const auto ready = co_await m_ready.waitUntilReady(std::move(ipAddress), std::move(bleName));
    if (!ready) co_return std::nullopt;
    co_return Ready{ready->host, ready->port, ready->scheme};
}

QCoro::Task<std::optional<QString>> AppDacSetupHandOver::registerDac(BleDevice device, std::optional<QString> address,
                                                                     QString model, std::optional<int> port,
                                                                     std::optional<QString> scheme, QString ssid) {
    // A failed registration also clears the result of an earlier one, so a later connect cannot
    // reach the previous DAC.
    m_registered = co_await m_registrar.registerDevice(std::move(device), std::move(address), std::move(model), port,
                                                       std::move(scheme), std::move(ssid));
    if (!m_registered) co_return std::nullopt;
    // Read as const, so the address is copied out and the stored record stays whole for
    // connectRegisteredDac().
    co_return std::as_const(m_registered->address);
}

QCoro::Task<> AppDacSetupHandOver::reloadConfiguredDacs() { co_await m_dac.loadConfiguredDevices(); }

QCoro::Task<> AppDacSetupHandOver::releaseConnectedPlayer() {
    // Disconnects only a settled, healthy player; one that is still connecting or unhealthy is
    // left as it is.
    if (m_session.currentDevice() && !m_session.isConnecting() && m_session.isCurrentDeviceHealthy())
        co_await m_sessionCommands.disconnectDevice();
}

QCoro::Task<BleOutcome<BleDone>> AppDacSetupHandOver::connectRegisteredDac() {
    if (!m_registered) co_return BleOutcome<BleDone>::failure(BleSetupError::platform(QString()));
    if (co_await m_dac.connectToDevice(*m_registered)) co_return BleOutcome<BleDone>::success({});
    // The provider's error text is read after its connect attempt has failed, so the failure
    // carries the provider's message.
    co_return BleOutcome<BleDone>::failure(BleSetupError::platform(m_dac.errorText()));
}
