/*
 * Translates the output selection between its numeric code, two display spellings and the tunnel's
 * byte forms. Writing and reading use different lead bytes: a setting goes out as 2 and the code,
 * while a report must begin with 101. For reading, parse extracts the numbers, fromBytes checks
 * their shape and fromCode maps the code to a port.
 */
#include "data/services/dac/dac_output_port.h"
#include "data/services/dac/dac_tunnel_bytes.h"
#include <QRegularExpression>

namespace DacOutputPorts {
qint64 code(DacOutputPort port) { return qint64(port); }

QString label(DacOutputPort port) {
    switch (port) {
    case DacOutputPort::xlr: return QStringLiteral("XLR");
    case DacOutputPort::aux: return QStringLiteral("RCA");
    case DacOutputPort::xlrAux: return QStringLiteral("XLR,RCA");
    }
    return {};
}

QString protocolName(DacOutputPort port) {
    switch (port) {
    case DacOutputPort::xlr: return QStringLiteral("XLR");
    case DacOutputPort::aux: return QStringLiteral("AUX");
    case DacOutputPort::xlrAux: return QStringLiteral("XLR/AUX");
    }
    return {};
}

std::optional<DacOutputPort> fromCode(qint64 c) {
    // Compares against the known ports instead of casting, so code 3 gives none rather than an
    // enum value without a label.
    for (DacOutputPort p : {DacOutputPort::xlr, DacOutputPort::aux, DacOutputPort::xlrAux})
        if (code(p) == c) return p;
    return std::nullopt;
}

QList<int> bytes(DacOutputPort port) { return {2, int(code(port))}; }

QString tunnelValue(DacOutputPort port) { return QStringLiteral("2,%1").arg(code(port)); }

std::optional<DacOutputPort> fromBytes(const QList<int>& b) {
    if (b.size() != 2 || b[0] != 101) return std::nullopt;
    return fromCode(b[1]);
}

std::optional<DacOutputPort> parse(const QVariant& raw) {
    // The hexadecimal form must come first, or "0x65" would match as 0 and then 65. As it stands,
    // "0x65,1" reads as 101 and 1, which is the aux port.
    static const QRegularExpression tokens(QStringLiteral("0[xX][0-9A-Fa-f]+|\\d+"));
    const auto b = DacTunnelBytes::fromRaw(raw, [](const QString& text) { return DacTunnelBytes::fromTokens(text, tokens); });
    if (!b) return std::nullopt;
    return fromBytes(*b);
}
}  // namespace DacOutputPorts
