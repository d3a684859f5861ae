#pragma once
#include "app_export.h"
#include "data/services/ble/ble_central.h"
#include <QString>
#include <QCoroTask>
#include <optional>

// What a DAC's set-up needs of the rest of the app once the DAC has joined
// the network: find it on the LAN, store it as a configured DAC, let go of
// the player in use and connect to the DAC. The root implements it over the
// DAC discovery, the configured-DAC store and the device providers.
class APP_EXPORT DacSetupHandOver {
public:
    struct Ready {
        QString host;
        int port = 0;
        QString scheme;
    };

    virtual ~DacSetupHandOver();
    // Where the DAC answered on the LAN, or none within about 20 s.
    virtual QCoro::Task<std::optional<Ready>> waitUntilReady(std::optional<QString> ipAddress, QString bleName) = 0;
    // The registered DAC's address, or none when no usable address is known.
    virtual QCoro::Task<std::optional<QString>> registerDac(BleDevice device, std::optional<QString> address,
                                                            QString model, std::optional<int> port,
                                                            std::optional<QString> scheme, QString ssid) = 0;
    virtual QCoro::Task<> reloadConfiguredDacs() = 0;
    // The DAC becomes the only device: the connected player is let go.
    virtual QCoro::Task<> releaseConnectedPlayer() = 0;
    // Connects to the DAC just registered; on failure the provider's message (may be empty).
    virtual QCoro::Task<BleOutcome<BleDone>> connectRegisteredDac() = 0;
};
