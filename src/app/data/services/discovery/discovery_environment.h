#pragma once
#include "app_export.h"
#include "data/services/discovery/datagram_transport.h"

class Clock;
class NetworkInterfaceSource;
class ServiceDiscoveryPlugin;

// What the scanners take from the machine: the root's clock (a test's fake),
// and a transport and interfaces that, left empty, mean the real thing:
// QUdpSocket and the system interface list. The DNS-SD plug-in is the root's
// registered one; without it the client scanner has no browser. Tests fill in their own.
struct APP_EXPORT DiscoveryEnvironment {
    Clock& clock;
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
