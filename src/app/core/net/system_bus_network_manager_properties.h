#pragma once
#include "app_export.h"
#include "core/net/network_manager_properties.h"

// NetworkManager's properties on the system D-Bus. No bus, no service or an
// error reply all read as an invalid value.
class APP_EXPORT SystemBusNetworkManagerProperties final : public NetworkManagerProperties {
public:
    QVariant get(const QString& objectPath, const QString& interfaceName, const QString& property,
                 int timeoutMs) override;
};
