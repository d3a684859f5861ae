#pragma once
#include "app_export.h"
#include <QString>

// Icons and display names of the apps the player reports, by the exact name it reports.
class APP_EXPORT StreamingAppMapper {
public:
    static const QString kDefaultIcon;

    static QString getStreamAppIcon(const QString& name);
    static QString getNetfileAppIcon(const QString& name);
    // `languageCode` of the shown locale: "zh…" shows the Chinese names.
    static QString getStreamAppDisplayName(const QString& name, const QString& languageCode);
    static QString getNetfileAppDisplayName(const QString& name, const QString& languageCode);
    static bool isKnownVideoApp(const QString& name);
};
