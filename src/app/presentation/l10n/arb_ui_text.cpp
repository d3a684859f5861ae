/*
 * Turns a known wording back into its catalogue message, by binary search over a table of whole
 * texts or by trying regular expressions in table order. The pattern path can send its captured
 * value through the exact path, so a known word inside a longer text is localized too. The
 * patterns are compiled once, on first use, and share their index with the table rows.
 */
#include "presentation/l10n/arb_ui_text.h"
#include "app_localizations.h"
#include "presentation/l10n/ui_text_rules.h"
#include "presentation/l10n/ui_text_tables.h"
#include <QRegularExpression>
#include <QVariantList>
#include <algorithm>
#include <vector>

namespace {

const std::vector<QRegularExpression>& parameterizedArbPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        const UiTextTables& t = uiTextTables();
        std::vector<QRegularExpression> out;
        out.reserve(t.parameterizedCount);
        for (int i = 0; i < t.parameterizedCount; ++i)
            out.emplace_back(QString::fromUtf16(t.parameterized[i].pattern));
        return out;
    }();
    return patterns;
}

}  // namespace

std::optional<QString> localizeArbUiText(const S& catalogue, QStringView text) {
    if (text.isEmpty()) return std::nullopt;
    const UiTextTables& t = uiTextTables();
    const UiTextIndexEntry* end = t.index + t.indexCount;
    // The index must be sorted in the order compare() uses, or the binary search misses entries
    // that are there.
    const UiTextIndexEntry* it = std::lower_bound(t.index, end, text, [](const UiTextIndexEntry& e, QStringView v) {
        return QStringView(e.text).compare(v) < 0;
    });
    if (it == end || QStringView(it->text) != text) return std::nullopt;
    return (catalogue.*(it->message))();
}

std::optional<QString> localizeParameterizedArbUiText(const S& catalogue, const QString& text) {
    if (text.isEmpty() || text.size() > UiTextRules::kPatternTextLimit) return std::nullopt;
    const UiTextTables& t = uiTextTables();
    const auto& patterns = parameterizedArbPatterns();
    for (int i = 0; i < t.parameterizedCount; ++i) {
        // match() accepts a hit anywhere in the text, so a pattern meant for the whole text has to
        // carry its own anchors.
        const QRegularExpressionMatch m = patterns[i].match(text);
        if (!m.hasMatch()) continue;
        QString value = m.captured(1);
        if (t.parameterized[i].throughIndex) value = localizeArbUiText(catalogue, value).value_or(value);
        return catalogue.message(QLatin1String(t.parameterized[i].key), QVariantList{value});
    }
    return std::nullopt;
}
