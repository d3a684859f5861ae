/*
 * Tests single UTF-16 units for white space or Chinese, and builds on the white space tests to
 * trim a text or to put a source's outer white space around its replacement.
 */
#include "presentation/l10n/ui_text_rules.h"

namespace UiTextRules {

bool isEdgeSpace(char16_t u) {
    return (u >= 0x09 && u <= 0x0D) || u == 0x20 || u == 0xA0 || u == 0x1680 || (u >= 0x2000 && u <= 0x200A) ||
           u == 0x2028 || u == 0x2029 || u == 0x202F || u == 0x205F || u == 0x3000 || u == 0xFEFF;
}

bool isTrimSpace(char16_t u) {
    return u == 0x85 || isEdgeSpace(u);
}

QStringView trimmed(QStringView text) {
    qsizetype begin = 0, end = text.size();
    while (begin < end && isTrimSpace(text[begin].unicode())) ++begin;
    while (end > begin && isTrimSpace(text[end - 1].unicode())) --end;
    // The view points into the caller's text, which must outlive it; for white space only, begin
    // has met end and the view is empty.
    return text.sliced(begin, end - begin);
}

bool containsChinese(QStringView text) {
    for (QChar c : text)
        if (c.unicode() >= 0x3400 && c.unicode() <= 0x9FFF) return true;
    // Surrogates lie above U+9FFF, so ideographs outside the BMP do not count.
    return false;
}

QString preserveEdgeWhitespace(QStringView source, QStringView result) {
    qsizetype lead = 0;
    while (lead < source.size() && isEdgeSpace(source[lead].unicode())) ++lead;
    qsizetype trailStart = source.size();
    while (trailStart > 0 && isEdgeSpace(source[trailStart - 1].unicode())) --trailStart;
    // A text of white space only is both runs at once, as the two edge searches find it.
    QString out;
    // For a source of two spaces lead is 2 and trailStart 0, so the result gets two spaces on each
    // side.
    out.reserve(lead + result.size() + source.size() - trailStart);
    out.append(source.first(lead)).append(result).append(source.sliced(trailStart));
    return out;
}

}  // namespace UiTextRules
