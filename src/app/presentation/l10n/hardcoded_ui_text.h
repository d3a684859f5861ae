#pragma once
#include "app_export.h"
#include <QString>
#include <optional>

class UiTextContext;

// The one gate through which UI literals and texts received at run time
// (toasts, device and service errors) reach the screen in the chosen locale.
// Only UI strings belong here: a song called "设置" or an album called "Music"
// would come back as catalogue text, so names go through
// localizeMusicArtist / localizeMusicAlbum instead.
//
// Order: the fixed connection texts, the catalogue read backwards, then in a
// Chinese locale the Traditional conversion (TW, HK) or the text as written,
// elsewhere the English rendering and the catalogue on that rendering. Never
// fails; a missing catalogue or locale only skips the steps that need it.
APP_EXPORT QString localizeHardcodedUiText(const UiTextContext& context, const QString& text);

// The gate for failure texts: shows the text only where it reads fully in the
// user's language, else `fallback`, else the catalogue's generic retry text.
// Callers pass user-facing failure texts, never raw exception messages.
APP_EXPORT QString localizeUiError(const UiTextContext& context, const QString& text,
                                   const std::optional<QString>& fallback = std::nullopt);

// English rendering of a Chinese literal, keeping the source's edge white
// space; the text unchanged when neither a known text nor a pattern fits.
APP_EXPORT QString translateHardcodedUiTextToEnglish(const QString& text);
