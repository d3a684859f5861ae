/*
 * Pairs an optional catalogue with an optional locale, reducing the locale to its language and
 * country codes once, at construction.
 */
#include "presentation/l10n/ui_text_context.h"

UiTextContext::UiTextContext(std::optional<S> catalogue, std::optional<QLocale> locale)
    : m_catalogue(std::move(catalogue)), m_hasLocale(locale.has_value()) {
    if (!locale) return;
    m_language = QLocale::languageToCode(locale->language());
    // AnyTerritory names no country, so m_country stays empty.
    if (locale->territory() != QLocale::AnyTerritory)
        m_country = QLocale::territoryToCode(locale->territory()).toUpper();
}

UiTextContext UiTextContext::forLocale(const QLocale& locale) {
    return UiTextContext(lookupS(locale), locale);
}
