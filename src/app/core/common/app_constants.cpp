/*
 * Picks the manual address by a case-insensitive prefix test: "ZH-cn" gets the Chinese one, an
 * empty code the English one.
 */
#include "core/common/app_constants.h"

const QString AppConstants::kChineseManualUrl = QStringLiteral("https://manual.vessany.com/zh/");
const QString AppConstants::kEnglishManualUrl = QStringLiteral("https://manual.vessany.com/en/");

QString AppConstants::manualUrlForLanguageCode(const QString& languageCode) {
    return languageCode.toLower().startsWith(QLatin1String("zh")) ? kChineseManualUrl : kEnglishManualUrl;
}
