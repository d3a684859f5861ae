#pragma once
#include "app_export.h"
#include <QString>
#include <QUrl>

// Which official language of the privacy policy a user reads, and where.
namespace PrivacyPolicyLocalization {
// The web platform's root that serves the policy and understands `lang`.
APP_EXPORT QUrl platformRoot();
// "zh" for every Chinese locale, "en" for every other language.
APP_EXPORT QString privacyPolicyLanguage(const QString& languageCode);
// The platform root with its query kept and `lang` set to `language`.
APP_EXPORT QUrl localizedPrivacyPolicyUri(const QString& language, const QUrl& root = platformRoot());
// The Accept-Language the policy is requested with.
APP_EXPORT QString acceptLanguage(const QString& language);
// Whether the page says only the English text is official: an English
// policy read by a user whose app language is neither Chinese nor English.
APP_EXPORT bool showsLanguagesNotice(const QString& language, const QString& appLanguageCode);
// The script run on the loaded policy: switches the site to `language` once,
// hides its own language bar and sets the document's language and title.
// Both texts enter the script as JSON string literals.
APP_EXPORT QString privacyPolicyLanguageScript(const QString& language, const QString& title);
}  // namespace PrivacyPolicyLocalization
