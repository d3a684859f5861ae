#pragma once
#include "app_export.h"
#include <QString>
#include <QStringView>
#include <optional>

class S;

// The catalogue read backwards: a text that is the Chinese or English wording
// of a message gives that message in the catalogue's own language.

// Messages without placeholders; exact, whole-text equality. None for "".
APP_EXPORT std::optional<QString> localizeArbUiText(const S& catalogue, QStringView text);
// Texts in the wording of one of the parameterized messages ("抖动 12ms"): the
// message again, filled with the captured value.
APP_EXPORT std::optional<QString> localizeParameterizedArbUiText(const S& catalogue, const QString& text);
