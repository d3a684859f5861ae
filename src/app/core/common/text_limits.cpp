/*
 * Shortens text to a limit in UTF-16 units and looks for invisible characters.
 */
#include "core/common/text_limits.h"

QString TextLimits::cutWhole(const QString& text, qsizetype maxUnits) {
    if (text.size() <= maxUnits) return text;
    qsizetype cut = maxUnits;
    if (cut > 0 && text.at(cut - 1).isHighSurrogate()) --cut;
    return text.left(cut);
}

QString TextLimits::elided(const QString& text, qsizetype maxUnits) {
    if (text.size() <= maxUnits) return text;
    if (maxUnits <= 0) return {};
    // One unit is kept for the ellipsis: with maxUnits 4, "abcdef" becomes "abc…".
    return cutWhole(text, maxUnits - 1) + QChar(0x2026);
}

bool TextLimits::hasControlCharacters(const QString& text) {
    for (const QChar c : text)
        if (c.category() == QChar::Other_Control || c.category() == QChar::Other_Format) return true;
    return false;
}
