#pragma once
#include <QString>

// A text as the user reads it: the marks that set its runs' direction
// (LRM, RLM, LRI, RLI, FSI, PDI) draw nothing.
inline QString shownText(QString text) {
    for (const char16_t mark : {u'\u200E', u'\u200F', u'\u2066', u'\u2067', u'\u2068', u'\u2069'}) text.remove(QChar(mark));
    return text;
}
