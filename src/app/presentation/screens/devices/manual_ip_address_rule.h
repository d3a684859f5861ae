#pragma once
#include "app_export.h"
#include <QString>
#include <array>

// What the manual-address sheet accepts: a dotted IPv4 literal. A part with
// leading zeros is read as its number and connected to in canonical form, so
// "192.168.010.002" never reaches a resolver that would read it as octal.
struct APP_EXPORT ManualIpAddressRule {
    enum class Error { none, empty, format, range };
    struct Outcome {
        Error error = Error::none;
        QString address;  // canonical dotted decimal when error is none
    };
    // A literal that no player can have (0.x, loopback, multicast,
    // broadcast) is a format error; `loopbackIsLan`: players on loopback
    // count as on this computer's network (a loopback-only local address).
    static Outcome validate(const QString& typed, bool loopbackIsLan = false);
    // Whether `parts` can be a player's address.
    static bool isPlayerAddress(const std::array<int, 4>& parts, bool loopbackIsLan = false);
    // Typed or pasted text keeps only digits and dots.
    static QString filterTyped(const QString& text);
};
