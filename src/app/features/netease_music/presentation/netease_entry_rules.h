#pragma once
#include "app_export.h"
#include <QColor>
#include <QJsonObject>
#include <QString>

// The entry page's pure rules: what a player's login reply says, which
// error texts mean the login expired, how a tab's label is coloured.
struct APP_EXPORT NetEaseEntryRules {
    static bool isDeviceLoginSuccess(const QJsonObject& reply);
    static bool isLoginTimeoutResponse(const QJsonObject& reply);
    // Either language's keyword, any case, whatever the app's language.
    static bool isTokenExpiredError(const QString& message);
    // Grey towards the tab's accent (gold for hi-fi and Dolby) as the swipe nears it.
    static QColor tabLabelColor(int index, double position);
    static constexpr int kTabCount = 6;
};
