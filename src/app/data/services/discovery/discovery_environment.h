#pragma once
#include "app_export.h"
#include "data/services/discovery/datagram_transport.h"

class Clock;
class NetworkInterfaceSource;
class ServiceDiscoveryPlugin;

// What the scanners take from the machine. Every member left empty means the
// real thing: the system clock, QUdpSocket, the system interface list and the
// registered DNS-SD plug-in. Tests fill in their own.
struct APP_EXPORT DiscoveryEnvironment {
    Clock* clock = nullptr;
    DatagramTransport::Factory transportFactory;
    NetworkInterfaceSource* interfaces = nullptr;  // not owned
    ServiceDiscoveryPlugin* serviceDiscovery = nullptr;  // not owned
    bool useServiceDiscoveryPlugin = true;  // false: the client scanner has no browser
};

class ClockTimer;
class QObject;

// Starts a scanner timer on `clock` that calls `tick` in `context`.
APP_EXPORT std::unique_ptr<ClockTimer> startScanTimer(Clock& clock, qint64 intervalMs, bool repeating,
                                                      QObject* context, std::function<void()> tick);
