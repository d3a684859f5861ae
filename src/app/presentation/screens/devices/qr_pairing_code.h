#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// A player's pairing code "vsn://device?name=..&ip=..&deviceModel=..".
struct APP_EXPORT QrPairingCode {
    std::optional<QString> name;  // none when the code carries no name
    QString ip;
    QString deviceModel;

    enum class Kind { ignored, device, unreadable };
    struct Reading;
    // Foreign codes, codes without an address and codes whose address is not
    // a dotted IPv4 literal are ignored: the address becomes the host of
    // every request, so a code must not aim them anywhere else; nor may it
    // name loopback, 0.x, multicast or broadcast. The address
    // is kept in canonical decimal form ("10.91.0.010" becomes "10.91.0.10").
    static Reading read(const QString& text);
    static bool isIpv4Literal(const QString& text);
};

struct QrPairingCode::Reading {
    Kind kind = Kind::ignored;
    QrPairingCode code;
    QString error;
};
