#pragma once
#include "app_export.h"
#include <QCoroTask>
#include <QDeadlineTimer>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class Clock;
class NetworkManagerProperties;

// The name (SSID) of the Wi-Fi network this computer is on, as NetworkManager
// knows it. None whenever it cannot be told: no NetworkManager, no active
// Wi-Fi connection, a hidden network, bytes that are not text, or no answer
// within a second; callers then fall back to comparing addresses.
class APP_EXPORT WifiNetworkNameReader {
public:
    static constexpr qint64 kTimeoutMs = 1000;

    WifiNetworkNameReader(std::shared_ptr<NetworkManagerProperties> properties, Clock& clock);

    // Runs the property reads on a worker thread; the GUI thread only waits.
    QCoro::Task<std::optional<QString>> read();

    // The blocking chain of reads: active connections, the activated Wi-Fi
    // one, its device's access point, that point's SSID.
    static std::optional<QString> readFrom(NetworkManagerProperties& properties, QDeadlineTimer deadline);
    // SSID bytes as a name; none for empty or all-zero bytes (a hidden
    // network), a zero inside, or bytes that are not UTF-8.
    static std::optional<QString> decodeSsid(const QVariant& bytes);

private:
    std::shared_ptr<NetworkManagerProperties> m_properties;
    Clock& m_clock;
};
