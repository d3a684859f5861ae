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
}  // namespace PrivacyPolicyLocalization
