#pragma once
#include "app_export.h"
#include <QString>

// How the current player is reached. This is the one judgement of "offline":
// a player is usable only while `online`; everything else that asks whether a
// player is offline, unavailable or unreachable reads this state.
//  - none: no current player;
//  - connecting: a connection attempt runs (the previous link is kept aside and
//    comes back when the attempt is abandoned);
//  - online: the path to the player holds and its HTTP main connection answers;
//  - unavailable: the path holds, the HTTP main connection does not (reason set);
//  - unreachable: the player is not on a usable local path;
//  - switching: the user picked another player; the old one is being let go
//    and the attempt at the new one has not begun.
enum class DeviceLinkState { none, connecting, online, unavailable, unreachable, switching };
APP_EXPORT QString linkStateName(DeviceLinkState state);

// Whether the current player is still known to be the one we registered with.
// A player reached over a routed network is doubted after a network change or
// a failed beat; until a serial check settles it, its replies prove nothing.
enum class DeviceIdentityCheck { settled, recheckDue };

// What happens to the link; the session reports each, in one place per event.
enum class DeviceLinkEvent {
    connectStarted,    // an attempt begins
    connectCommitted,  // the player registered us and passed the checks
    pathConfirmed,     // the local path to the player holds
    pathLost,          // the player left the local path (subnet change, network loss)
    httpSucceeded,     // a heartbeat or a business reply answered
    httpFailed,        // the HTTP main connection is judged unavailable (reason given)
    cleared,           // the player is no longer current (a switch stays switching)
    switchStarted,     // the user picked another player
    switchEnded,       // the switch's attempt is over, whatever its result
    identityDoubted,   // the player must prove its serial again
    identitySettled,   // the serial check passed, or there is nothing to check
};

// The link state plus why the HTTP main connection is unavailable (empty while
// it answers), and whether the player's identity awaits a check.
struct APP_EXPORT DeviceLink {
    DeviceLinkState state = DeviceLinkState::none;
    QString reason;
    DeviceIdentityCheck identity = DeviceIdentityCheck::settled;

    bool isConnecting() const { return state == DeviceLinkState::connecting; }
    bool isSwitching() const { return state == DeviceLinkState::switching; }
    bool isOnline() const { return state == DeviceLinkState::online; }
    bool isReachable() const { return state == DeviceLinkState::online || state == DeviceLinkState::unavailable; }
    bool identityRecheckDue() const { return identity == DeviceIdentityCheck::recheckDue; }
    bool operator==(const DeviceLink&) const = default;

    // The link after `event`; `reason` is read by httpFailed only.
    static DeviceLink next(const DeviceLink& link, DeviceLinkEvent event, const QString& reason = {});
};
