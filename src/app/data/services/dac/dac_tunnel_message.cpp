/*
 * Decodes tunnel payloads from the forms a node value can take and reads typed reports out of
 * them. Raw values become bytes through DacTunnelBytes, with a text reader here that tries several
 * notations in a fixed order. fromBytes then refuses empty or out-of-range lists, and the private
 * constructor makes it the only way to build a message from bytes. The first byte selects the
 * command, and each typed getter returns none unless both that command and its own payload shape
 * fit.
 */
#include "data/services/dac/dac_tunnel_message.h"
#include "data/services/dac/dac_tunnel_bytes.h"
#include "data/services/dac/dac_volume_scale.h"
#include <QRegularExpression>

namespace {
// A text whose own character codes already are a report the DAC sent as characters.
bool isStructuredCharacterPacket(const QString& text) {
    if (text.isEmpty()) return false;
    // Codes above 255 cannot be single bytes, so such a text is no packet.
    for (QChar c : text)
        if (c.unicode() > 255) return false;
    const QString rest = text.mid(1);
    // The lead byte appears as a letter here: 100 is "d", 101 is "e", 102 is "f" and 103 is "g".
    // Each case also checks length or content, because ordinary words can begin with these
    // letters.
    switch (text.front().unicode()) {
    case 100: {
        const QString name = text.mid(1, 3).toUpper();
        return text.size() == 8 && (name == u"PCM" || name == u"DSD" || name == u"DOP" || name == u"MQA");
    }
    case 101: return text.size() == 2 && text[1].unicode() <= 2;
    case 102: return text.size() >= 2 && rest.trimmed().toUpper().startsWith(QLatin1String("DAC-"));
    case 103: return text.size() == 3;
    default: return false;
    }
}

// Handles an identity whose lead byte is written as a number but whose name is plain text: "102,
// 'DAC-1'" gives 102 followed by the codes of DAC-1.
std::optional<QList<int>> identityFromText(const QString& text) {
    static const QRegularExpression identity(QStringLiteral("^(?:0[xX]66|102)\\s*[,;:\\s]\\s*(.+)$"),
                                             QRegularExpression::DotMatchesEverythingOption);
    const auto m = identity.match(text);
    if (!m.hasMatch()) return std::nullopt;
    static const QRegularExpression edges(QStringLiteral("^[,\\s'\"`]+|[,\\s'\"`]+$"));
    QString rest = m.captured(1).trimmed();
    rest.remove(edges);
    static const QRegularExpression letter(QStringLiteral("[A-Za-z]"));
    // Without a letter the rest is taken for a list of numbers, as in "102,68,65", and is left to
    // the later readers.
    if (rest.isEmpty() || !rest.contains(letter)) return std::nullopt;
    QList<int> out{102};
    for (QChar c : rest)
        if (c.unicode() <= 255) out << c.unicode();
    if (out.size() == 1) return std::nullopt;
    return out;
}

std::optional<QList<int>> tunnelBytesFromText(const QString& raw) {
    const QString text = raw.trimmed();
    if (text.isEmpty()) return std::nullopt;
    // Must run before the token reader, which would pick numbers and three-letter groups out of
    // the name and lose the other characters.
    if (auto identity = identityFromText(text)) return identity;
    static const QRegularExpression hexString(QStringLiteral("^[0-9A-Fa-f]{2,}$"));
    // An unbroken even run of hex digits is read in pairs: "67012C" gives 103, 1, 44. A lone "65"
    // therefore means 101, not 65.
    if (text.size() % 2 == 0 && hexString.match(text).hasMatch()) {
        QList<int> out;
        for (qsizetype i = 0; i < text.size(); i += 2) out << text.mid(i, 2).toInt(nullptr, 16);
        return out;
    }
    if (isStructuredCharacterPacket(text)) {
        QList<int> out;
        for (QChar c : text) out << c.unicode();
        return out;
    }
    static const QRegularExpression separators(QStringLiteral("0[xX]|[,;:\\s'\"]"));
    // Without a separator or 0x prefix the text is refused, so a bare word such as "PCM" is not
    // mistaken for a payload.
    if (!text.contains(separators)) return std::nullopt;
    // Alternatives are tried in order, so the 0x form has to precede plain digits. "100,PCM" gives
    // 100, 80, 67, 77.
    static const QRegularExpression tokens(QStringLiteral("0[xX][0-9A-Fa-f]+|\\d+|'[^']*'|\"[^\"]*\"|[A-Za-z]{3}"));
    return DacTunnelBytes::fromTokens(text, tokens);
}
}  // namespace

std::optional<QList<int>> DacTunnelMessage::bytesFromRaw(const QVariant& raw) {
    return DacTunnelBytes::fromRaw(raw, tunnelBytesFromText);
}

std::optional<DacTunnelMessage> DacTunnelMessage::fromBytes(QList<int> bytes) {
    if (bytes.isEmpty()) return std::nullopt;
    // Needed even after parsing, since quoted characters may carry codes above 255.
    for (int b : bytes)
        if (b < 0 || b > 255) return std::nullopt;
    return DacTunnelMessage(std::move(bytes));
}

std::optional<DacTunnelMessage> DacTunnelMessage::fromRaw(const QVariant& raw) {
    auto bytes = bytesFromRaw(raw);
    if (!bytes) return std::nullopt;
    return fromBytes(std::move(*bytes));
}

int DacTunnelMessage::protocolVolumeFromPercent(double fraction) {
    return DacVolumeScale::protocolVolumeFromFraction(fraction);
}

QList<int> DacTunnelMessage::buildVolumeFromPercent(double fraction) { return DacVolumeScale::volumeSettingPayload(fraction); }

bool DacTunnelMessage::matchesNode(const QString& node) { return node.trimmed().toLower() == kNode.toLower(); }

DacTunnelCommandType DacTunnelMessage::type() const {
    switch (command()) {
    case 100: return DacTunnelCommandType::audioFormat;
    case 101: return DacTunnelCommandType::outputPort;
    case 102: return DacTunnelCommandType::identity;
    case 103: return DacTunnelCommandType::volume;
    default: return DacTunnelCommandType::unknown;
    }
}

QString DacTunnelMessage::commandHex() const { return DacTunnelBytes::hex(command()); }

QString DacTunnelMessage::byteLabel() const {
    QStringList parts;
    for (int b : m_bytes) parts << DacTunnelBytes::hex(b);
    return parts.join(u',');
}

std::optional<DacAudioFormatInfo> DacTunnelMessage::audioInfo() const {
    if (type() != DacTunnelCommandType::audioFormat) return std::nullopt;
    return DacAudioFormatInfo::fromBytes(m_bytes);
}

std::optional<DacOutputPort> DacTunnelMessage::outputPort() const {
    if (type() != DacTunnelCommandType::outputPort) return std::nullopt;
    return DacOutputPorts::fromBytes(m_bytes);
}

std::optional<DacDeviceIdentity> DacTunnelMessage::identity() const {
    if (type() != DacTunnelCommandType::identity || m_bytes.size() < 2) return std::nullopt;
    // Trailing zero bytes are treated as padding and dropped, but the scan stops at the command
    // byte. A zero between characters still fails the printable check below.
    qsizetype end = m_bytes.size();
    while (end > 1 && m_bytes[end - 1] == 0) --end;
    if (end <= 1) return std::nullopt;
    QString text;
    for (qsizetype i = 1; i < end; ++i) {
        // Accepts printable ASCII only; one other byte rejects the whole name instead of
        // shortening it.
        if (m_bytes[i] < 32 || m_bytes[i] > 126) return std::nullopt;
        text += QChar(m_bytes[i]);
    }
    text = text.trimmed();
    if (text.isEmpty()) return std::nullopt;
    return DacDeviceIdentity::parse(text);
}

std::optional<int> DacTunnelMessage::volumeProtocolValue() const {
    if (type() != DacTunnelCommandType::volume || m_bytes.size() != 3) return std::nullopt;
    // The value is sent high byte first: 103, 1, 44 gives 1 * 256 + 44 = 300.
    const int v = m_bytes[1] * 256 + m_bytes[2];
    if (v < 0 || v > DacVolumeScale::kProtocolMax) return std::nullopt;
    return v;
}

// Decodes the payload in full, so a matching command byte is not enough: a bare 101, 102 or 103,
// as the queries send, is no valid report.
bool DacTunnelMessage::isValidReport() const {
    switch (type()) {
    case DacTunnelCommandType::audioFormat: return audioInfo().has_value();
    case DacTunnelCommandType::outputPort: return outputPort().has_value();
    case DacTunnelCommandType::identity: return identity().has_value();
    case DacTunnelCommandType::volume: return volumeProtocolValue().has_value();
    case DacTunnelCommandType::unknown: return false;
    }
    return false;
}
