#pragma once
#include "app_export.h"
#include <QString>
#include <QVariant>
#include <optional>

// Whether this computer is on the network a configured DAC was set up on,
// before the DAC is reconnected. The Wi-Fi names decide when both are known;
// otherwise the LAN address has to share the DAC's /24 network.
class S;

class APP_EXPORT DacReconnectNetworkCheck {
public:
    enum class Verdict { connect, notOnWifi, setUpNetwork };

    // `storedSsid` is the "ssid" of the DAC's stored record (any JSON value);
    // `currentSsid` what the platform reports, none when it cannot tell.
    static Verdict decide(bool wifiActive, const QVariant& storedSsid, const std::optional<QString>& currentSsid,
                          const std::optional<QString>& localAddress, const QString& dacAddress);
    // The toast a stop shows, in the catalogue's language; empty for connect.
    static QString toastText(Verdict verdict, const S& catalogue);
};
