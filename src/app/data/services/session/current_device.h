#pragma once
#include "data/models/device/service_capabilities.h"
#include "data/models/playback/now_playing_snapshot.h"
#include <QString>
#include <optional>

// The one published value of the current player. The session owns it; readers
// take a copy when they need one and never keep the address on their own.
struct CurrentDevice {
    QString address;                  // empty: no current player
    int port = 0;                     // HTTP port
    std::optional<QString> serial;    // the confirmed capabilities' serial when they carry one
    QString name;
    quint64 generation = 0;           // changes with every connection the session makes
    quint64 endpointGeneration = 0;   // changes whenever the session sets or clears the player
    std::optional<ServiceCapabilities> capabilities;
    // The last accepted now-playing v2 snapshot; filled by the foreground poll,
    // read by the commands, cleared when the player becomes unavailable.
    std::optional<NowPlayingSnapshot> nowPlayingV2;

    bool isSet() const { return !address.isEmpty(); }
};
