/*
 * Looks the whole text up in the phrase table first and, when it is not there, replaces it unit by
 * unit from the region's character table. Both lookups are binary searches, so they find rows only
 * while the tables stay sorted by source.
 */
#include "presentation/l10n/traditional_chinese_text.h"
#include "presentation/l10n/ui_text_tables.h"
#include <algorithm>

QString translateGeneratedTraditionalChineseText(const QString& text, QStringView region) {
    const UiTextTables& t = uiTextTables();
    // The match is exact: "hk" or an empty region takes the Taiwan columns.
    const bool hongKong = region == u"HK";
    const UiTextPhraseRow* phrasesEnd = t.phrases + t.phraseCount;
    const UiTextPhraseRow* phrase = std::lower_bound(t.phrases, phrasesEnd, QStringView(text),
        [](const UiTextPhraseRow& r, QStringView v) { return QStringView(r.source).compare(v) < 0; });
    // lower_bound gives the first row not less than the text, which may be a different phrase or
    // the end, hence both tests.
    if (phrase != phrasesEnd && QStringView(phrase->source) == text)
        return QString::fromUtf16(hongKong ? phrase->hongKong : phrase->taiwan);

    const UiTextCharacterRow* chars = hongKong ? t.charactersHongKong : t.charactersTaiwan;
    const UiTextCharacterRow* charsEnd = chars + (hongKong ? t.charactersHongKongCount : t.charactersTaiwanCount);
    QString out;
    out.reserve(text.size());
    // Every key is a single BMP code unit, so surrogates (paired or not) pass through.
    for (QChar c : text) {
        const char32_t unit = c.unicode();
        const UiTextCharacterRow* row = std::lower_bound(chars, charsEnd, unit,
            [](const UiTextCharacterRow& r, char32_t v) { return r.from < v; });
        if (row != charsEnd && row->from == unit) {
            const char32_t to = row->to;
            // The target is a full code point: one above U+FFFF is appended as two units, so the
            // result can outgrow the reserved size.
            out.append(QString::fromUcs4(&to, 1));
        } else {
            out.append(c);
        }
    }
    return out;
}
