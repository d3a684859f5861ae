/*
 * Declares the hand-over as a set of coroutines over services it only refers to, plus the one
 * device record that links registration to connection.
 */
#pragma once
#include "app_export.h"
#include "data/services/ble/dac_setup_lan.h"
#include "presentation/screens/dac_setup/dac_setup_hand_over.h"
#include <optional>

class DacDeviceProvider;
class CurrentDeviceCommands;
class CurrentDeviceSource;

// The hand-over over the real pieces: the LAN wait and the registrar, the
// DAC provider and the players' session.
class APP_EXPORT AppDacSetupHandOver : public DacSetupHandOver {
public:
    AppDacSetupHandOver(const DacWifiFsapiReadyService& ready, const DacSetupDeviceRegistrar& registrar,
                        DacDeviceProvider& dac, CurrentDeviceSource& session,
                        CurrentDeviceCommands& sessionCommands);

    // Arguments are taken by value so that the coroutine owns them while it is suspended, whatever
    // the caller does with its own.
    QCoro::Task<std::optional<Ready>> waitUntilReady(std::optional<QString> ipAddress, QString bleName) override;
    QCoro::Task<std::optional<QString>> registerDac(BleDevice device, std::optional<QString> address, QString model,
                                                    std::optional<int> port, std::optional<QString> scheme,
                                                    QString ssid) override;
    QCoro::Task<> reloadConfiguredDacs() override;
    QCoro::Task<> releaseConnectedPlayer() override;
    QCoro::Task<BleOutcome<BleDone>> connectRegisteredDac() override;

private:
    // None of these are owned: they must outlive this object and its running coroutines.
    const DacWifiFsapiReadyService& m_ready;
    const DacSetupDeviceRegistrar& m_registrar;
    DacDeviceProvider& m_dac;
    CurrentDeviceSource& m_session;
    CurrentDeviceCommands& m_sessionCommands;
    // Empty until registerDac() succeeds, and replaced by each later call.
    std::optional<ServiceInfo> m_registered;
};
