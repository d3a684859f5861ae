/*
 * Reads loosely typed node values into lists of integers and formats single bytes for display.
 * fromRaw picks the form by shape: a variant list, then u8 elements, then plain text handed to the
 * caller's reader, which may itself call fromTokens. One unreadable element rejects the whole
 * value, so a caller never gets a list with a gap that would shift later bytes.
 */
#include "data/services/dac/dac_tunnel_bytes.h"

namespace DacTunnelBytes {
namespace {
bool isIntegerVariant(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Short:
    case QMetaType::UShort:
        return true;
    default:
        return false;
    }
}
}  // namespace

std::optional<int> parseByte(const QVariant& value) {
    qint64 n = 0;
    if (isIntegerVariant(value)) {
        n = value.toLongLong();
    } else {
        const QString t = value.toString().trimmed();
        if (t.isEmpty()) return std::nullopt;
        bool ok = false;
        // "0x65" gives 101, whereas "65" is decimal here; a bare "0x" leaves no digits and fails
        // the conversion.
        if (t.startsWith(QLatin1String("0x"), Qt::CaseInsensitive)) n = t.mid(2).toLongLong(&ok, 16);
        else n = t.toLongLong(&ok, 10);
        if (!ok) return std::nullopt;
    }
    if (n < 0 || n > 255) return std::nullopt;
    return int(n);
}

std::optional<QList<int>> fromRaw(const QVariant& raw, const TextReader& readText) {
    if (!raw.isValid() || raw.isNull()) return std::nullopt;
    if (raw.typeId() == QMetaType::QVariantList) {
        QList<int> out;
        for (const QVariant& v : raw.toList()) {
            const auto b = parseByte(v);
            if (!b) return std::nullopt;
            out << *b;
        }
        // An empty variant list returns an empty list, not none, so callers must check the length
        // themselves.
        return out;
    }
    const QString text = raw.toString().trimmed();
    if (text.isEmpty()) return std::nullopt;
    // The lazy capture ends at the nearest closing tag, which keeps neighbouring elements apart.
    static const QRegularExpression u8(QStringLiteral("<\\s*u8\\b[^>]*>\\s*(.*?)\\s*<\\s*/\\s*u8\\s*>"),
                                       QRegularExpression::CaseInsensitiveOption |
                                           QRegularExpression::DotMatchesEverythingOption);
    auto it = u8.globalMatch(text);
    // hasNext only looks ahead, so the first match is still there for the loop below.
    if (!it.hasNext()) return readText(text);
    QList<int> out;
    while (it.hasNext()) {
        const QString inner = it.next().captured(1);
        // A plain number is tried before the text reader, so an element holding 65 stays 65 even
        // if that reader takes bare digit pairs as hexadecimal.
        if (const auto b = parseByte(inner)) {
            out << *b;
            continue;
        }
        const auto more = readText(inner.trimmed());
        if (!more) return std::nullopt;
        out += *more;
    }
    return out;
}

std::optional<QList<int>> fromTokens(const QString& text, const QRegularExpression& pattern, bool upperCaseQuoted) {
    QList<int> out;
    bool any = false;
    auto it = pattern.globalMatch(text);
    while (it.hasNext()) {
        const QString token = it.next().captured(0);
        any = true;
        // The pattern must not match an empty text, because front() needs at least one character.
        const QChar first = token.front();
        if (token.size() >= 2 && (first == u'\'' || first == u'"') && token.back() == first) {
            const QString inner = token.mid(1, token.size() - 2);
            // Character codes are added without a range check and can exceed 255;
            // DacTunnelMessage::fromBytes rejects such lists.
            for (QChar c : upperCaseQuoted ? inner.toUpper() : inner) out << c.unicode();
            continue;
        }
        if (token.size() == 3 && token.front().isLetter() && token[1].isLetter() && token[2].isLetter()) {
            for (QChar c : token.toUpper()) out << c.unicode();
            continue;
        }
        const auto b = parseByte(token);
        if (!b) return std::nullopt;
        out << *b;
    }
    // Tells a text without tokens, which gives none, from an empty quoted token, which gives an
    // empty list.
    if (!any) return std::nullopt;
    return out;
}

QString hex(int value) {
    if (value < 0) return QStringLiteral("0x??");
    // Only the digits are upper-cased, so the prefix keeps its small x: 10 becomes "0x0A".
    return QStringLiteral("0x") + QStringLiteral("%1").arg(value, 2, 16, QLatin1Char('0')).toUpper();
}
}  // namespace DacTunnelBytes
