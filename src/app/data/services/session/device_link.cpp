/*
 * Works out the next connection state as a pure step: a link value and an event go in, a new link
 * value comes out, and nothing is stored here. The session's moveLink feeds each result back in as
 * the next input, so the order in which events are reported decides the state. An event that does
 * not apply to the current state leaves that state alone.
 */
#include "data/services/session/device_link.h"

QString linkStateName(DeviceLinkState state) {
    switch (state) {
    case DeviceLinkState::none: return QStringLiteral("none");
    case DeviceLinkState::connecting: return QStringLiteral("connecting");
    case DeviceLinkState::online: return QStringLiteral("online");
    case DeviceLinkState::unavailable: return QStringLiteral("unavailable");
    case DeviceLinkState::unreachable: return QStringLiteral("unreachable");
    case DeviceLinkState::switching: return QStringLiteral("switching");
    }
    return {};
}

DeviceLink DeviceLink::next(const DeviceLink& link, DeviceLinkEvent event, const QString& reason) {
    using S = DeviceLinkState;
    // Starting from a copy lets a case touch only what it changes: connectStarted, for example,
    // keeps the old reason and identity.
    DeviceLink out = link;
    // While an attempt or a switch runs or nothing is current, only their own
    // events and a clear move the link.
    const bool settled = link.state != S::none && link.state != S::connecting && link.state != S::switching;
    switch (event) {
    case DeviceLinkEvent::connectStarted: out.state = S::connecting; break;
    case DeviceLinkEvent::connectCommitted:
        out.state = S::online;
        out.reason.clear();
        out.identity = DeviceIdentityCheck::settled;
        break;
    case DeviceLinkEvent::pathConfirmed:
        // A confirmed path alone proves nothing about HTTP, so the link climbs only to
        // unavailable.
        if (link.state == S::unreachable) out.state = S::unavailable;
        break;
    case DeviceLinkEvent::pathLost:
        if (settled) out.state = S::unreachable;
        break;
    case DeviceLinkEvent::httpSucceeded:
        if (settled) {
            out.state = S::online;
            out.reason.clear();
        }
        break;
    case DeviceLinkEvent::httpFailed:
        // The reason is replaced in every state, but only online drops to unavailable; an
        // unreachable player stays unreachable.
        if (link.state == S::online) out.state = S::unavailable;
        out.reason = reason;
        break;
    case DeviceLinkEvent::cleared:
        out = DeviceLink{};
        // Letting the old player go is part of a switch, not its end.
        if (link.state == S::switching) out.state = S::switching;
        break;
    case DeviceLinkEvent::switchStarted: out.state = S::switching; break;
    case DeviceLinkEvent::switchEnded:
        if (link.state == S::switching) out = DeviceLink{};
        break;
    case DeviceLinkEvent::identityDoubted: out.identity = DeviceIdentityCheck::recheckDue; break;
    case DeviceLinkEvent::identitySettled: out.identity = DeviceIdentityCheck::settled; break;
    }
    return out;
}
