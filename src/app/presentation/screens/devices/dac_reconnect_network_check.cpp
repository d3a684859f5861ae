/*
 * Decides whether a DAC can be reconnected from the current network, and supplies the toast for a
 * refusal. decide() tests Wi-Fi first, then the network names, then the addresses, and connects
 * only if no test objects.
 */
#include "presentation/screens/devices/dac_reconnect_network_check.h"
#include "core/net/network_utils.h"
#include "app_localizations.h"
#include "presentation/screens/devices/device_screen_rules.h"

DacReconnectNetworkCheck::Verdict DacReconnectNetworkCheck::decide(bool wifiActive, const QVariant& storedSsid,
                                                                   const std::optional<QString>& currentSsid,
                                                                   const std::optional<QString>& localAddress,
                                                                   const QString& dacAddress) {
    // Comes before the address test, so a computer without active Wi-Fi is refused even when it
    // shares the DAC's subnet.
    if (!wifiActive) return Verdict::notOnWifi;
    // Both names go through the same normalisation, so they are compared in one form.
    const auto stored = DeviceScreenRules::normalizeWifiSsid(storedSsid);
    const auto current = DeviceScreenRules::normalizeWifiSsid(currentSsid ? QVariant(*currentSsid) : QVariant());
    // An unknown name on either side leaves the decision to the addresses.
    const bool namesAgree = !stored || !current || *stored == *current;
    // Matching names alone are not enough: with "Home" on both sides but no local address, the
    // result is still setUpNetwork. Differing names refuse even on a shared subnet.
    if (namesAgree && localAddress && NetworkUtils::isSameSubnet24(*localAddress, dacAddress)) return Verdict::connect;
    return Verdict::setUpNetwork;
}

QString DacReconnectNetworkCheck::toastText(Verdict verdict, const S& catalogue) {
    switch (verdict) {
    case Verdict::notOnWifi: return catalogue.dacWifiRequired();
    case Verdict::setUpNetwork: return catalogue.dacNetworkMismatch();
    case Verdict::connect: break;
    }
    return {};
}
