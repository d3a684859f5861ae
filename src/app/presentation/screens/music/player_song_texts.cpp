/*
 * Turns the user's locale into a text context and looks up the page's texts through it, by key or
 * by literal.
 */
#include "presentation/screens/music/player_song_texts.h"
#include "presentation/l10n/hardcoded_ui_text.h"
#include "presentation/l10n/ui_text_context.h"
#include "providers/locale_provider.h"
#include <QLocale>

namespace {
UiTextContext playerSongTextContext(const LocaleProvider* locale) {
    // The context is built anew for each call, so a changed language takes effect at the next
    // lookup.
    return UiTextContext::forLocale(QLocale(locale ? locale->localeName() : QStringLiteral("zh_CN")));
}
}  // namespace

QString PlayerSongTexts::catalogue(const LocaleProvider* locale, const QString& key, const QVariantList& arguments) {
    return playerSongTextContext(locale).catalogueOrEnglish().message(key, arguments);
}

QString PlayerSongTexts::gate(const LocaleProvider* locale, const QString& literal) {
    return localizeHardcodedUiText(playerSongTextContext(locale), literal);
}

UiTextContext PlayerSongTexts::context(const LocaleProvider* locale) { return playerSongTextContext(locale); }
