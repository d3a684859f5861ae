#pragma once
#include "app_export.h"
#include "app_localizations.h"
#include <QLocale>
#include <QString>
#include <optional>

// What a screen hands to the UI text gate: the catalogue of its locale and the
// locale, either of which may be missing (no localisation scope yet).
class APP_EXPORT UiTextContext {
public:
    UiTextContext() = default;
    UiTextContext(std::optional<S> catalogue, std::optional<QLocale> locale);
    // The catalogue of the locale, and the locale.
    static UiTextContext forLocale(const QLocale& locale);

    const S* catalogue() const { return m_catalogue ? &*m_catalogue : nullptr; }
    // The companions that must show a catalogue text use English when there is none.
    S catalogueOrEnglish() const { return m_catalogue.value_or(S()); }
    bool hasLocale() const { return m_hasLocale; }
    // Canonical language code ("zh"), empty without a locale.
    QString languageCode() const { return m_language; }
    // Upper-cased country code ("TW"), empty without a locale or country.
    QString countryCode() const { return m_country; }

private:
    std::optional<S> m_catalogue;
    bool m_hasLocale = false;
    QString m_language;
    QString m_country;
};
