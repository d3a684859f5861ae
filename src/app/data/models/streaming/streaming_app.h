#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// One app the player runs, as "/apps/search" lists it.
struct APP_EXPORT StreamingApp {
    QString appName;
    QString install;  // "true" when installed

    // Strict: both keys must be texts.
    static std::optional<StreamingApp> tryFromJson(const QJsonObject& json, QString* error = nullptr);
    QJsonObject toJson() const { return {{"app_name", appName}, {"install", install}}; }
    // Exactly "true": no trimming, no case folding.
    bool isInstalled() const { return install == u"true"; }
    bool operator==(const StreamingApp&) const = default;
};
