#pragma once
#include "app_export.h"
#include <QJsonObject>
#include <QString>
#include <optional>

// The device's answer to a request to play one CD track.
struct APP_EXPORT CurrentCdPlayResult {
    bool accepted = false;
    QString reason;
    std::optional<QString> discId;
    std::optional<qint64> trackNumber;  // none below 1

    static CurrentCdPlayResult fromJson(const QJsonObject& json);
    bool operator==(const CurrentCdPlayResult&) const = default;
};
