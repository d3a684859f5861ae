#pragma once
#include <QString>
#include <QStringView>
#include <array>
#include <optional>

// The one reading of a dotted IPv4 literal for every address that comes from
// outside (QR codes, typed addresses, device replies): exactly four parts of
// one to three decimal digits, each 0 to 255, and nothing else (no blanks, no
// signs, no line feed). Leading zeros are read as decimal, and the canonical
// form drops them, so no later resolver can read "010" as octal.
// Header-only: small, and shared by the presentation, data and core floors.
namespace Ipv4Literal {
inline std::optional<std::array<int, 4>> parse(QStringView text) {
    std::array<int, 4> parts{};
    int part = 0;
    int digits = 0;
    int value = 0;
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9') {
            if (++digits > 3) return std::nullopt;
            value = value * 10 + (u - u'0');
        } else if (u == u'.') {
            if (digits == 0 || part == 3 || value > 255) return std::nullopt;
            parts[part++] = value;
            digits = value = 0;
        } else {
            return std::nullopt;
        }
    }
    if (part != 3 || digits == 0 || value > 255) return std::nullopt;
    parts[3] = value;
    return parts;
}

// Whether a literal can name one machine on a network: not "this network"
// (0.x), loopback (127.x), multicast (224 to 239.x) or reserved and
// broadcast (240.x and above).
inline bool isUnicastHost(const std::array<int, 4>& parts) {
    return parts[0] != 0 && parts[0] != 127 && parts[0] < 224;
}
inline bool isLoopback(const std::array<int, 4>& parts) { return parts[0] == 127; }

// "010.010.010.010" gives "10.10.10.10"; none when `text` is not a literal.
inline std::optional<QString> canonical(QStringView text) {
    const auto parts = parse(text);
    if (!parts) return std::nullopt;
    return QStringLiteral("%1.%2.%3.%4").arg((*parts)[0]).arg((*parts)[1]).arg((*parts)[2]).arg((*parts)[3]);
}
}  // namespace Ipv4Literal
