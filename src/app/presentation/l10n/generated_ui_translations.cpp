/*
 * Looks a text up in one language's generated table: binary search on whole texts, then regular
 * expressions whose captures fill a template. The patterns are shared by the languages and
 * compiled once, while the templates belong to one language and use the pattern's index. On a miss
 * one public function returns its input and the other an empty optional.
 */
#include "presentation/l10n/generated_ui_translations.h"
#include "generated/l10n/message_catalogue.h"
#include "presentation/l10n/ui_text_tables.h"
#include <QRegularExpression>
#include <algorithm>
#include <cstring>
#include <vector>

namespace {

// translateGeneratedHardcodedUiText serves only the languages listed here; for another code it
// returns the text unchanged, even if a generated table exists.
const char* const kTableLanguages[] = {"ar", "de", "es", "fr", "ja", "ko", "pt", "pt_BR", "ru"};

const UiTextLanguageTable* generatedTableFor(const QString& languageCode) {
    const UiTextTables& t = uiTextTables();
    for (int i = 0; i < t.languageCount; ++i)
        if (languageCode == QLatin1String(t.languages[i].language)) return &t.languages[i];
    return nullptr;
}

const std::vector<QRegularExpression>& generatedTranslationPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        const UiTextTables& t = uiTextTables();
        std::vector<QRegularExpression> out;
        out.reserve(t.translationPatternCount);
        for (int i = 0; i < t.translationPatternCount; ++i)
            out.emplace_back(QString::fromUtf16(t.translationPatterns[i]));
        return out;
    }();
    return patterns;
}

// Exact 0, 1 and 2 take their own forms where present (as in the catalogue),
// other counts the language's CLDR category; a part that is no plain count
// reads as "other".
const char16_t* chooseTemplateForm(const UiTextTemplate& tpl, const QString& count, const QString& languageCode) {
    enum { Zero, One, Two, Few, Many, Other };
    if (tpl.countGroup == 0) return tpl.forms[Other];
    bool ok = false;
    const qint64 n = count.toLongLong(&ok);
    if (!ok || n < 0) return tpl.forms[Other];
    // Zero, One and Two have the values 0, 1 and 2, so Zero + n picks the exact form. A null form
    // falls through to the category: in Russian, 2 without a Two form goes on to Few.
    if (n <= 2 && tpl.forms[Zero + n]) return tpl.forms[Zero + n];
    static const char* const kNames[] = {"zero", "one", "two", "few", "many", "other"};
    const QString category = MessageCatalogue::pluralCategory(languageCode, n);
    for (int i = Zero; i <= Other; ++i)
        if (category == QLatin1String(kNames[i]) && tpl.forms[i]) return tpl.forms[i];
    // This form can be null as well, so the caller has to test the result before using it.
    return tpl.forms[Other];
}

// Step 1 and 2 of a lookup: the exact row, else the first matching pattern's
// filled template; none when the table has no text for it.
std::optional<QString> lookUpGenerated(const UiTextLanguageTable& table, const QString& text, const QString& languageCode) {
    const UiTextExactRow* end = table.exact + table.exactCount;
    const UiTextExactRow* it = std::lower_bound(table.exact, end, QStringView(text),
                                                [](const UiTextExactRow& r, QStringView v) { return QStringView(r.source).compare(v) < 0; });
    if (it != end && QStringView(it->source) == QStringView(text)) return QString::fromUtf16(it->english);

    const UiTextTables& t = uiTextTables();
    const auto& patterns = generatedTranslationPatterns();
    for (int k = 0; k < t.translationPatternCount; ++k) {
        // Patterns are tried in translationTrialOrder, and the first match ends the search.
        // Patterns and templates are both indexed by n, not k: an order of 2, 0, 1 tests pattern 2
        // first and fills template 2.
        const int n = t.translationTrialOrder[k];
        const QRegularExpressionMatch m = patterns[n].match(text);
        if (!m.hasMatch()) continue;
        const UiTextTemplate& tpl = table.templates[n];
        const char16_t* form = chooseTemplateForm(tpl, tpl.countGroup ? m.captured(tpl.countGroup) : QString(), languageCode);
        if (!form) return std::nullopt;  // this pattern decides, but has no text in the language yet
        QStringList groups;
        // lastCapturedIndex() leaves out trailing groups that took no part in the match, so the
        // list can be shorter than the pattern's group count. Group 1 lands at position 0.
        for (int g = 1; g <= m.lastCapturedIndex(); ++g) groups << m.captured(g);
        return MessageCatalogue::substitute(QString::fromUtf16(form), groups);
    }
    return std::nullopt;
}

}  // namespace

QString translateGeneratedHardcodedUiText(const QString& text, const QString& languageCode) {
    const bool held = std::any_of(std::begin(kTableLanguages), std::end(kTableLanguages),
                                  [&](const char* code) { return languageCode == QLatin1String(code); });
    const UiTextLanguageTable* table = held ? generatedTableFor(languageCode) : nullptr;
    if (!table) return text;
    return lookUpGenerated(*table, text, languageCode).value_or(text);
}

std::optional<QString> translateGeneratedHardcodedUiTextPl(const QString& text) {
    const QString polish = QStringLiteral("pl");
    const UiTextLanguageTable* table = generatedTableFor(polish);
    if (!table) return std::nullopt;
    return lookUpGenerated(*table, text, polish);
}
