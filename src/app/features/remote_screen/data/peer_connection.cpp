/*
 * Turns the three connection state enums into the lower-case names used by the WebRTC statistics
 * model, for example PeerState::Connected into "connected".
 */
#include "features/remote_screen/data/peer_connection.h"

// Defined out of line, which under the Itanium C++ ABI places the class's vtable in this one file.
PeerConnectionFactory::~PeerConnectionFactory() = default;

QString peerStateName(PeerState state) {
    // There is no default case, so compilers that check enum switches can warn when a new state
    // has no name here; the other two functions do the same.
    switch (state) {
    case PeerState::New: return QStringLiteral("new");
    case PeerState::Connecting: return QStringLiteral("connecting");
    case PeerState::Connected: return QStringLiteral("connected");
    case PeerState::Disconnected: return QStringLiteral("disconnected");
    case PeerState::Failed: return QStringLiteral("failed");
    case PeerState::Closed: return QStringLiteral("closed");
    }
    // Reached only by a value outside the enumerators, which gives a null string.
    return {};
}

QString iceStateName(IceState state) {
    switch (state) {
    case IceState::New: return QStringLiteral("new");
    case IceState::Checking: return QStringLiteral("checking");
    case IceState::Connected: return QStringLiteral("connected");
    case IceState::Completed: return QStringLiteral("completed");
    case IceState::Disconnected: return QStringLiteral("disconnected");
    case IceState::Failed: return QStringLiteral("failed");
    case IceState::Closed: return QStringLiteral("closed");
    }
    return {};
}

QString dataChannelStateName(DataChannelState state) {
    switch (state) {
    case DataChannelState::Connecting: return QStringLiteral("connecting");
    case DataChannelState::Open: return QStringLiteral("open");
    case DataChannelState::Closing: return QStringLiteral("closing");
    case DataChannelState::Closed: return QStringLiteral("closed");
    }
    return {};
}
#include "moc_peer_connection.cpp"
