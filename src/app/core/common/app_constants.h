#pragma once
#include "app_export.h"
#include <QString>

struct APP_EXPORT AppConstants {
    static const QString kChineseManualUrl;
    static const QString kEnglishManualUrl;

    // The Chinese manual for any "zh…" code, the English one otherwise.
    static QString manualUrlForLanguageCode(const QString& languageCode);
};
