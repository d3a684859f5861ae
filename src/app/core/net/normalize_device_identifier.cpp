/*
 * Applies three tests in a fixed order (empty text, placeholder word, twelve hex digits) and falls
 * back to the trimmed text when none of them settles the matter.
 */
#include "core/net/normalize_device_identifier.h"

std::optional<QString> normalizeDeviceIdentifier(const QString& value) {
    const QString trimmed = value.trimmed();
    if (trimmed.isEmpty()) return std::nullopt;
    static const QStringList placeholders{QStringLiteral("sn"),        QStringLiteral("null"),
                                          QStringLiteral("none"),      QStringLiteral("unknown"),
                                          QStringLiteral("undefined"), QStringLiteral("n/a"),
                                          QStringLiteral("na"),        QStringLiteral("-"),
                                          QStringLiteral("未知")};
    if (placeholders.contains(trimmed.toLower())) return std::nullopt;

    QString compact = trimmed;
    compact.remove(u':').remove(u'-');
    // Separators count for nothing wherever they stand, so "aa-bb:ccddeeff" also shrinks to twelve
    // digits and becomes "AA:BB:CC:DD:EE:FF".
    if (compact.size() == 12) {
        bool allHex = true;
        for (const QChar c : compact)
            if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f') || (c >= u'A' && c <= u'F'))) allHex = false;
        if (allHex) {
            const QString upper = compact.toUpper();
            QStringList pairs;
            for (int i = 0; i < 12; i += 2) pairs.append(upper.mid(i, 2));
            return pairs.join(u':');
        }
    }
    // Returns `trimmed`, not `compact`, so a serial that is no MAC keeps its separators: "AB-12"
    // stays "AB-12".
    return trimmed;
}
