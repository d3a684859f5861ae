#pragma once
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/locale_provider.h"
#include "providers/toast_utils.h"

// The UI text gate in the language the user chose, read at each call so a
// change of language applies to the next text. Header only, so the unity
// build keeps its grouping.
class LocaleUiTextGate : public ToastTextGate {
public:
    explicit LocaleUiTextGate(const LocaleProvider& locale) : m_locale(locale) {}
    QString localize(const QString& text) const override {
        return localizeHardcodedUiText(UiTextContext::forLocale(QLocale(m_locale.localeName())), text);
    }

private:
    const LocaleProvider& m_locale;
};
