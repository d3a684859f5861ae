#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

// The last step of the UI text gate: the English rendering of a literal in
// Arabic, German, Spanish, French, Japanese, Korean, Portuguese ("pt", or
// "pt_BR" for Brazil) or Russian, from tables generated out of
// presentation/l10n/data/gate_table_<code>.json.
// An exact text first, else the first pattern that matches (lazy groups, the
// captured parts put in as they are). Never fails: a language without a table,
// a text that is no key and matches no pattern come back unchanged.
APP_EXPORT QString translateGeneratedHardcodedUiText(const QString& text, const QString& languageCode);

// The same for Polish, which answers no entry on a miss so the caller decides
// what to show.
APP_EXPORT std::optional<QString> translateGeneratedHardcodedUiTextPl(const QString& text);
