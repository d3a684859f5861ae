/*
 * Turns decoded tunnel messages into partial states and combines them. A message fills at most one
 * field, and merge lays a later snapshot over an earlier one. The source fields are not set from
 * messages, only carried through merge.
 */
#include "data/services/dac/dac_tunnel_snapshot.h"

std::optional<DacTunnelSnapshot> DacTunnelSnapshot::fromMessage(const DacTunnelMessage& message) {
    DacTunnelSnapshot s;
    switch (message.type()) {
    case DacTunnelCommandType::audioFormat: s.audioInfo = message.audioInfo(); break;
    case DacTunnelCommandType::outputPort: s.outputPort = message.outputPort(); break;
    case DacTunnelCommandType::identity: s.identity = message.identity(); break;
    case DacTunnelCommandType::volume: s.volumeRaw = message.volumeProtocolValue(); break;
    case DacTunnelCommandType::unknown: return std::nullopt;
    }
    // A known command with an undecodable payload leaves its field empty, so the snapshot still
    // equals a default one and none is returned.
    if (s == DacTunnelSnapshot{}) return std::nullopt;
    return s;
}

std::optional<DacTunnelSnapshot> DacTunnelSnapshot::merge(const std::optional<DacTunnelSnapshot>& first,
                                                          const std::optional<DacTunnelSnapshot>& second) {
    if (!first) return second;
    if (!second) return first;
    // A field missing from the second never erases the first's: volume 300 merged with a snapshot
    // holding only a port keeps both.
    DacTunnelSnapshot m = *first;
    if (second->audioInfo) m.audioInfo = second->audioInfo;
    if (second->outputPort) m.outputPort = second->outputPort;
    if (second->identity) m.identity = second->identity;
    if (second->volumeRaw) m.volumeRaw = second->volumeRaw;
    if (second->sourceId) m.sourceId = second->sourceId;
    if (second->sourceLabel) m.sourceLabel = second->sourceLabel;
    return m;
}
