#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>

// The device's answer to removing one recent-play entry.
struct APP_EXPORT RecentPlayedRemoveResult {
    bool removed = false;  // deleted now, or already absent
    QString message;       // the device's message, trimmed; may be empty

    static RecentPlayedRemoveResult fromResponseJson(const QJsonObject& json);
    static RecentPlayedRemoveResult failure(const QString& message) { return {false, message}; }
    // The mutation contract both the removal and its capability probe answer
    // under: code 200, "complete" true, "recent_played" version 1.
    static bool answersContract(const QJsonObject& json);
    bool operator==(const RecentPlayedRemoveResult&) const = default;
};
