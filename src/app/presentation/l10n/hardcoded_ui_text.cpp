/*
 * Carries a run-time text to the user's language in stages, each of which returns as soon as it
 * has an answer. localizeHardcodedUiText drives the stages; localizeUiError wraps it and then
 * judges whether the result is readable for the user. Lookups use the trimmed text, and the
 * source's edge white space is put back around most results. The compiled patterns run parallel to
 * their table, so an index must mean the same row in both.
 */
#include "presentation/l10n/hardcoded_ui_text.h"
#include "app_localizations.h"
#include "presentation/l10n/arb_ui_text.h"
#include "presentation/l10n/generated_ui_translations.h"
#include "presentation/l10n/traditional_chinese_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "presentation/l10n/ui_text_rules.h"
#include "presentation/l10n/ui_text_tables.h"
#include <QRegularExpression>
#include <algorithm>
#include <iterator>
#include <vector>

using UiTextRules::containsChinese;
using UiTextRules::preserveEdgeWhitespace;
using UiTextRules::trimmed;

namespace {

struct FixedConnectionText {
    const char16_t* text;
    QString (S::*message)() const;
};

// Connection states that older code paths and device replies spell several ways.
const FixedConnectionText kFixedConnectionTexts[] = {
    {u"连接中", &S::deviceConnecting},
    {u"连接中...", &S::deviceConnecting},
    {u"正在连接中", &S::deviceConnecting},
    {u"重连中", &S::deviceReconnecting},
    {u"重连中...", &S::deviceReconnecting},
    {u"已连接", &S::connected},
    {u"未连接", &S::deviceNotConnected},
    {u"连接失败", &S::connectionFailed},
    {u"WiFi连接", &S::networkWifi},
    {u"未知", &S::unknown},
    {u"WebSocket连接成功", &S::deviceWebSocketConnected},
    {u"WebSocket连接断开", &S::deviceWebSocketDisconnected},
    {u"WebSocket连接失败", &S::deviceWebSocketFailed},
    {u"WebSocket重连中...", &S::deviceWebSocketReconnecting},
    {u"WebSocket连接目标不匹配", &S::deviceWebSocketTargetMismatch},
};

// Looked for only when an English rendering still holds Chinese, to decide whether the generic
// retry text replaces it.
const char16_t* const kFailureWords[] = {u"失败", u"异常", u"错误", u"不可用", u"无法"};

bool holdsFailureWord(const QString& text) {
    return std::any_of(std::begin(kFailureWords), std::end(kFailureWords),
                       [&](const char16_t* w) { return text.contains(QStringView(w)); });
}

const std::vector<QRegularExpression>& englishRenderingPatterns() {
    static const std::vector<QRegularExpression> patterns = [] {
        const UiTextTables& t = uiTextTables();
        std::vector<QRegularExpression> out;
        out.reserve(t.patternEnglishCount);
        for (int i = 0; i < t.patternEnglishCount; ++i)
            out.emplace_back(QString::fromUtf16(t.patternEnglish[i].pattern));
        return out;
    }();
    return patterns;
}

std::optional<QString> exactEnglish(QStringView source) {
    const UiTextTables& t = uiTextTables();
    const UiTextExactRow* end = t.exactEnglish + t.exactEnglishCount;
    const UiTextExactRow* it = std::lower_bound(t.exactEnglish, end, source, [](const UiTextExactRow& r, QStringView v) {
        return QStringView(r.source).compare(v) < 0;
    });
    if (it == end || QStringView(it->source) != source) return std::nullopt;
    return QString::fromUtf16(it->english);
}

// Catalogue lookups on the trimmed text: exact first, then parameterized.
std::optional<QString> catalogueMessageFor(const S& catalogue, const QString& trimmedText) {
    // Exact wording goes first, so a text that is itself a message is not taken over by a pattern
    // that also fits it.
    if (auto exact = localizeArbUiText(catalogue, trimmedText)) return exact;
    return localizeParameterizedArbUiText(catalogue, trimmedText);
}

// The English rendering carried on to the user's language; a language or text
// the tables lack keeps the rendering. Edge white space stays the source's.
QString translateRenderingForLanguage(const QString& rendering, const QString& languageCode) {
    const QString core = trimmed(rendering).toString();
    if (core.isEmpty()) return rendering;
    if (languageCode == u"pl") {
        if (auto polish = translateGeneratedHardcodedUiTextPl(core)) return preserveEdgeWhitespace(rendering, *polish);
        return rendering;
    }
    const QString translated = translateGeneratedHardcodedUiText(core, languageCode);
    // The call reports a miss by returning its input, so equality with core is the only sign of
    // one. A translation spelled like the English ends up the same either way.
    return translated == core ? rendering : preserveEdgeWhitespace(rendering, translated);
}

}  // namespace

QString translateHardcodedUiTextToEnglish(const QString& text) {
    const QStringView core = trimmed(text);
    if (core.isEmpty()) return text;
    // This lookup precedes the length limit, so a long text with a row of its own is still
    // rendered; only the regular expressions are skipped for long input.
    if (auto english = exactEnglish(core)) return preserveEdgeWhitespace(text, *english);
    if (core.size() > UiTextRules::kPatternTextLimit) return text;

    const QString subject = core.toString();
    const UiTextTables& t = uiTextTables();
    const auto& patterns = englishRenderingPatterns();
    for (int i = 0; i < t.patternEnglishCount; ++i) {
        const QRegularExpressionMatch m = patterns[i].match(subject);
        if (!m.hasMatch()) continue;
        const UiTextPatternRow& row = t.patternEnglish[i];
        QString out;
        // The template is copied one UTF-16 unit at a time, with U+0001 standing for capture 1 and
        // U+0002 for capture 2. Captures "A" and "B" in a template of U+0001, a hyphen and U+0002
        // give "A-B".
        for (const char16_t* p = row.english; *p; ++p) {
            if (*p == u'\x01')
                out += row.nested ? translateHardcodedUiTextToEnglish(m.captured(1)) : m.captured(1);
            else if (*p == u'\x02')
                out += m.captured(2);
            else
                out += QChar(*p);
        }
        return preserveEdgeWhitespace(text, out);
    }
    return text;
}

QString localizeHardcodedUiText(const UiTextContext& context, const QString& text) {
    const S* catalogue = context.catalogue();
    const QString core = trimmed(text).toString();

    if (catalogue) {
        for (const FixedConnectionText& fixed : kFixedConnectionTexts)
            if (core == QStringView(fixed.text)) return preserveEdgeWhitespace(text, (catalogue->*fixed.message)());
        if (auto message = catalogueMessageFor(*catalogue, core)) return preserveEdgeWhitespace(text, *message);
    }

    const QString language = context.languageCode();
    if (context.hasLocale() && language == u"zh") {
        const QString country = context.countryCode();
        // The conversion starts from the source text, not from an English rendering. Any other
        // region, or none, gets the text as written.
        if (country == u"TW" || country == u"HK") return translateGeneratedTraditionalChineseText(text, country);
        return text;
    }

    const QString rendering = translateHardcodedUiTextToEnglish(text);
    if (catalogue) {
        // The rendering may itself be the English wording of a message. This second, exact lookup
        // finds the message for a Chinese text that the catalogue did not recognise directly.
        if (auto message = localizeArbUiText(*catalogue, trimmed(rendering)))
            return preserveEdgeWhitespace(text, *message);
        // A half-translated failure is replaced as a whole. The failure words are sought in the
        // source, because the rendering may already have turned them into English.
        if (containsChinese(rendering) && holdsFailureWord(text)) return catalogue->operationFailedRetry();
    }
    if (!context.hasLocale() || language == u"en") return rendering;
    // Brazil has its own table, as it has its own catalogue.
    const bool brazil = language == u"pt" && context.countryCode() == u"BR";
    return translateRenderingForLanguage(rendering, brazil ? QStringLiteral("pt_BR") : language);
}

QString localizeUiError(const UiTextContext& context, const QString& text, const std::optional<QString>& fallback) {
    const QString shown = localizeHardcodedUiText(context, text);
    // Screens call this under a localisation scope; without one, English stands in
    // rather than failing in the middle of a build.
    const S catalogue = context.catalogueOrEnglish();
    const QString core = trimmed(text).toString();
    // This lookup also works where the context has no catalogue and the gate had to skip its own.
    // The message is returned without the source's edge white space.
    if (auto message = catalogueMessageFor(catalogue, core)) return *message;

    const auto fallbackText = [&] { return fallback.value_or(catalogue.operationFailedRetry()); };
    // In Chinese, any Chinese character makes the text count as readable. An English text the
    // catalogue does not know, say "socket closed", gives the fallback.
    if (context.languageCode() == u"zh") return containsChinese(shown) ? shown : fallbackText();
    const QString rendering = translateHardcodedUiTextToEnglish(text);
    // Elsewhere the gate must have changed the text and the English rendering must be free of
    // Chinese. An unknown English text comes back unchanged, so it gives the fallback even in an
    // English locale.
    if (shown != text && !containsChinese(rendering)) return shown;
    return fallbackText();
}
